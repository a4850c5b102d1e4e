/*
 * Prints the composite records of a site with a total, or copies them as values into another
 * workbook. Both jobs begin with ReadDatabase, which loads the book, makes the list sheet active
 * and stores the last record's row in the session; all ranges are then worked out from that row.
 */
#include "exports/comp_balances.h"

#include <stdexcept>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "platform/value.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"

namespace corvanel {

namespace {

using madbase::kBmBalanceCol;
using madbase::kBmCodeCol;
using madbase::kBmDescCol;
using madbase::kLists;

constexpr int kFirstRow = 5;
// The same fixed format for the print and the export.
constexpr const char* kBalanceFormat = "#,##0.00";

// The sheet must be active because the callers' selections name no sheet and the export copies
// from the active one.
void ReadDatabase(Book& maDbase) {
    maDbase.ReadFile(Session().SiteFolder + "madbase.vts");
    maDbase.SetActiveSheet(kLists);
    Session().LastRow = CompositeLastRow(maDbase);
}

}  // namespace

int CompositeLastRow(const Book& maDbase) {
    const std::string text = CellText(maDbase, madbase::CompositeCount);
    double count = 0;
    if (!TextToNumber(text, count) || count < 0 || count > madbase::kLastRecordRow - kFirstRow)
        throw std::runtime_error("The composite records of madbase.vts cannot be read: their number (AI1) reads \"" +
                                 text + "\"");
    // A count of 10 gives row 14, for records in rows 5 to 14; a count of 0 gives 4, the row above
    // the first record. A fraction is cut off.
    return static_cast<int>(count) + kFirstRow - 1;
}

void PrintCompositeBalances(Book& db) {
    ReadDatabase(db);
    const int last = Session().LastRow;
    // With the last record in row 14, row 15 is the spacer and row 16 the total.
    const int total = last + 2;
    db.SetSelection(kFirstRow, kBmBalanceCol, total, kBmBalanceCol);
    db.FormatNumbers(kBalanceFormat);

    BeginBusy();
    SetBusyText("  Printing composite balances - please wait...   ");
    SetBusyProgress(10);
    // A thin rule under the spacer row and under the total; the cells' other borders stay.
    for (int r = last + 1; r <= total; ++r) {
        db.SetSelection(r, kBmBalanceCol, r, kBmBalanceCol);
        db.SetBorder(BorderSide::Bottom, 1);
    }
    SetBusyProgress(70);
    db.SetCellEntry(kLists, total, kBmDescCol, "Total");
    db.SetCellFormula(kLists, total, kBmBalanceCol, "SUM(AC5:AC" + std::to_string(last) + ")");

    // The selection now widens from the balances to all the record columns, as both the font and
    // the print area are taken from it.
    db.SetSelection(kFirstRow, kBmCodeCol, total, kBmBalanceCol);
    db.SetFontName("Arial Narrow");
    db.SetFontSize(11);
    db.Print().leftMargin = 0.75;
    db.SetPrintTitles("$A$1:$IV$4");
    db.SetPrintAreaFromSelection();
    PrintSheet(db, "Composite Balances");
    SetBusyProgress(100);
    EndBusy();
}

void BuildCompositeExport(Book& db, Book& temp) {
    ReadDatabase(db);
    const int last = Session().LastRow;
    // As values: the records start in row 1 with their balances frozen.
    temp.NewBook();
    // Source row 5 lands in row 1, so a last record in row 14 ends up in row 10.
    temp.CopyValuesFrom(1, 1, 1, db, db.ActiveSheet(), kFirstRow, kBmCodeCol, last + 2, kBmBalanceCol);
    temp.SetSelection(1, 3, last + 10, 3);
    temp.FormatNumbers(kBalanceFormat);
    temp.FitColWidths(1, 2, last + 10, 3);
}

}  // namespace corvanel
