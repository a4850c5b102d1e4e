#include "periodend/restore_extract.h"

#include <QString>

#include "periodend/backup_set.h"
#include "platform/book.h"
#include "platform/book_data.h"

namespace corvanel {

namespace {

// Values of a block through the clipboard, as a user's copy and paste would.
void PasteValues(Book& dst, int dstSheet, int row1, int col1, int row2, int col2, Book& src,
                 int srcSheet, int srcRow1, int srcCol1) {
    Clipboard::Instance().Clear();
    Clipboard::Wait();
    src.SetActiveSheet(srcSheet);
    src.SetSelection(srcRow1, srcCol1, srcRow1 + (row2 - row1), srcCol1 + (col2 - col1));
    src.CopySelection();
    Clipboard::Wait();
    dst.SetActiveSheet(dstSheet);
    dst.SetSelection(row1, col1, row2, col2);
    dst.PasteValues();
}

// A block of the backup book back where it was taken from.
void Block(Book& dst, int dstSheet, int dstCol1, const Book& backup, int col1, int col2,
           int row1, int row2) {
    dst.CopyRangeFrom(dstSheet, row1, dstCol1, row2, dstCol1 + (col2 - col1), backup, 1, row1, col1,
                      row2, col2);
}

void Progress(const SiteRestoreContext& c, int value) {
    if (c.progress) c.progress(value);
}

// The row of the last nominal code (a number or a text) of the records, 0 when none.
int LastCodeRow(const Book& db) {
    const Column& codes = db.Data().sheets.at(1).columns[4];
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        if (it->first >= 5 && (it->second.value.IsNumber() || it->second.value.IsText()) &&
            !(it->second.value.IsText() && it->second.value.text.empty()))
            return it->first;
    return 0;
}

std::string Upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

}  // namespace

void RestoreSiteBooks(const SiteRestoreBooks& b, const SiteRestoreContext& c) {
    const Book& backup = b.MaBackup;
    const bool tolverin = c.layoutGroup == "Tolverin";
    const bool dravel = c.layoutGroup == "Dravel";

    // Headings, recalculated so that the line definitions derived from them follow.
    Block(b.MaHead, 1, 1, backup, 84, 101, 2, 5100);
    b.MaHead.SetActiveSheet(1);
    b.MaHead.SetActiveCell(1, 1);
    b.MaHead.Recalc();
    Progress(c, 15);

    // History: the five years, last year's schedule months, and the line definitions.
    b.MaHist.SetAutoRecalc(false);
    for (int year = 0; year < 5; ++year)
        Block(b.MaHist, year + 1, 5, backup, 1 + 12 * year, 12 + 12 * year, 5, 3160);
    Block(b.MaHist, 2, 34, backup, 125, 136, 5, 6100);
    for (int sheet = 1; sheet <= 5; ++sheet)
        PasteValues(b.MaHist, sheet, 3, 1, 3160, 4, b.MaHead, 2, 3, 1);
    b.MaHist.SetActiveSheet(1);
    b.MaHist.SetActiveCell(1, 1);
    b.MaHist.SetAutoRecalc(true);
    Progress(c, 20);

    // Nominal database: records, the layout's own columns and the switch codes; then the
    // record count and the formulas of columns 12 and 13 over every record.
    Book& db = b.MaDbase;
    db.SetAutoRecalc(false);
    Block(db, 2, 5, backup, 67, 73, 5, 16384);
    if (tolverin) {
        Block(db, 2, 27, backup, 140, 141, 5, 16384);
        Block(db, 2, 14, backup, 74, 74, 5, 16384);
    } else {
        Block(db, 2, 16, backup, 74, 74, 5, 16384);
    }
    Block(db, 3, 1, backup, 75, 79, 2, 50);
    // The record count the workbook computes (T1: the last code's row less 4), taken from
    // the codes themselves so that the book is recalculated once, at the end.
    const int count = LastCodeRow(db) == 0 ? 0 : LastCodeRow(db) - 4;
    db.SetCellNumber(2, 1, 19, count);
    db.SetActiveSheet(2);
    db.CopyRange(5, 12, 5, 13, 2, 21, 2, 22);
    if (count > 0) db.FillDown(5, 12, count + 4, 13);
    PasteValues(db, 1, 3, 1, 3160, 4, b.MaHead, 2, 3, 1);
    db.SetActiveSheet(1);
    db.SetActiveCell(1, 1);
    db.SetAutoRecalc(true);
    db.Recalc();
    Progress(c, 30);

    // Data: current figures and schedules, last year's schedule values of this period and
    // the one before, the caption and period cells.
    Book& data = b.MaData;
    data.SetAutoRecalc(false);
    Block(data, 1, 9, backup, 105, 108, 5, 3160);
    Block(data, 1, 30, backup, 109, 110, 5, 6100);
    Block(data, 1, 34, backup, 112, 123, 5, 6100);
    if (!dravel && c.periodNumber >= 1 && c.periodNumber <= 12) {
        data.CopyRangeFrom(1, 5, 48, 6100, 48, b.MaHist, 2, 5, 34 + c.periodNumber, 6100,
                           34 + c.periodNumber);
        data.CopyRangeFrom(1, 5, 47, 6100, 47, b.MaHist, 2, 5, 33 + c.periodNumber, 6100,
                           33 + c.periodNumber);
    }
    data.SetCellEntry(1, 1, 1, Upper(c.companyName) + " - " + Upper(c.siteName));
    data.SetCellNumber(1, 4, 25, c.periodNumber);
    data.SetCellText(1, 5, 25, c.periodText);

    // The copies the headings step makes into the data workbook.
    PasteValues(data, 1, 3, 1, 3160, 7, b.MaHead, 2, 3, 1);
    PasteValues(data, 1, 1, 27, 6100, 29, b.MaHead, 3, 1, 1);
    PasteValues(data, 1, 1, 28, 6100, 28, b.MaHead, 3, 1, 5);
    data.SetActiveSheet(1);
    data.SetActiveCell(1, 1);
    Progress(c, 40);
    // A caller that rebuilds the data next recalculates it there.
    if (c.recalcReport) data.SetAutoRecalc(true);
    Progress(c, 50);

    if (c.recalcReport) {
        b.MaReport.BindExternal("madata.vts", &data);
        b.MaReport.Recalc();
        b.MaReport.BindExternal("madata.vts", nullptr);
    }
    Progress(c, 60);
}

}  // namespace corvanel
