#include "viewing/nominal_report.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/book.h"
#include "platform/value.h"
#include "session/busy.h"
#include "session/session_state.h"

namespace corvanel::nomreport {

namespace {

namespace rec = madbase::rec;
using madbase::kFirstRecordRow;
using madbase::kRecords;
constexpr int kLineStyle = 7;

// A typed code as a number, the way adding 1 to it reads it: the whole text must spell one.
double CodeNumber(const std::string& text) {
    double n = 0;
    if (!TextToNumber(text, n))
        throw MaCodeError("\"" + text + "\" is not an MA code");
    return n;
}

// Records of one MA code: the count, and the row of the last one (the find-hit handler's
// FoundRow).
int FindCode(Book& db, const std::string& code, int lastRow) {
    db.OnFindHit = [](int row, int col) { NoteFoundCell(row, col); };
    const int count = db.FindInRange(code, kRecords, kFirstRecordRow, rec::MaCode, lastRow, rec::MaCode);
    Session().FindCount = count;
    return count;
}

void Totals(Book& db, int row, int first, int last) {
    db.SetCellEntry(kRecords, row, rec::Description, "Totals");
    const std::string span = std::to_string(first) + ":";
    for (const char* col : {"J", "K", "L", "M", "N"})
        db.SetCellEntry(kRecords, row, col[0] - 'A' + 1,
                        std::string("=SUM(") + col + span + col + std::to_string(last) + ")");
}

}  // namespace

double LeadingNumber(std::string_view text) {
    const std::string s(text);
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    const double n = std::strtod(p, &end);
    if (end == p) return 0;
    // strtod reads hexadecimal and infinities; a typed code is plain digits.
    for (const char* q = p; q < end; ++q)
        if (!std::isdigit(static_cast<unsigned char>(*q)) && *q != '.' && *q != '-' && *q != '+')
            return 0;
    return n;
}

int Prepare(Book& db, bool standardLayout) {
    db.SetActiveSheet(kRecords);
    double count = 0;
    if (!TextToNumber(CellEntry(db, madbase::RecordCount), count) || count < 0)
        throw std::runtime_error("The nominal database does not hold its number of records (S1).");
    const int lastRow = static_cast<int>(count) + kFirstRecordRow - 1;
    db.SetSelection(kFirstRecordRow, rec::Balance, lastRow, rec::MonthMovement);
    db.FormatNumbers("#,##0.00");
    if (standardLayout) {
        db.SetSelection(kFirstRecordRow, kFirstCol, lastRow, kFirstCol);
        db.FormatNumbers("0");
    }
    return lastRow;
}

Block NominalOrder(Book& db, int lastRow, bool monthBalances, bool deleteFormulaColumn) {
    db.SetActiveSheet(kRecords);
    SetCellEntry(db, madbase::SortCaption, "Sorted by Nominal Code");
    if (lastRow > kFirstRecordRow)
        db.SortRange(kFirstRecordRow, kFirstCol, lastRow, rec::LastMonthEnd, true, {{1}});
    const int totals = lastRow + 2;
    db.SetCellEntry(kRecords, totals, rec::Description, "Totals");
    db.SetCellNumber(kRecords, totals, rec::Balance, CellNumber(db, madbase::BalancesTotal));
    db.SetCellNumber(kRecords, totals, rec::Journal, CellNumber(db, madbase::JournalsTotal));
    db.SetCellNumber(kRecords, totals, rec::BalanceToDate, CellNumber(db, madbase::ToDateTotal));
    db.SetCellEntry(kRecords, totals, rec::MonthMovement, "=SUM(N5:N" + std::to_string(lastRow) + ")");
    if (monthBalances) MonthColumns(db, lastRow + 10);
    Block b;
    b.firstRow = kFirstRecordRow;
    b.lastRecord = lastRow;
    b.totalsRow = totals;
    b.lastCol = LastCol(monthBalances);
    db.SetSelection(kFirstRecordRow, kFirstCol, totals, b.lastCol);
    if (deleteFormulaColumn)
        db.DeleteRange(1, b.lastCol, madbase::kLastRecordRow, b.lastCol, ShiftDirection::Columns);
    else
        db.SetColsHidden(b.lastCol, b.lastCol, true);
    return b;
}

void SortByMaCode(Book& db, int lastRow, bool clearBmCodes, int progressAfterClear) {
    db.SetActiveSheet(kRecords);
    SetCellEntry(db, madbase::SortCaption, "Sorted by MA Code");
    if (lastRow > kFirstRecordRow)
        db.SortRange(kFirstRecordRow, kFirstCol, lastRow, rec::LastMonthEnd, true,
                     {{rec::MaCode - kFirstCol + 1}});
    // The SH (and BM) codes sit out the recalculation in the free columns C and D.
    const int first = kFirstRecordRow;
    db.CopyRange(first, rec::ShCodeAside, lastRow, rec::BmCodeAside, first, rec::ShCode, lastRow, rec::BmCode);
    db.ClearRange(first, rec::ShCode, lastRow, clearBmCodes ? rec::BmCode : rec::ShCode, ClearKind::Contents);
    if (progressAfterClear) SetBusyProgress(progressAfterClear);
    db.Recalc();
    db.CopyRange(first, rec::ShCode, lastRow, rec::BmCode, first, rec::ShCodeAside, lastRow, rec::BmCodeAside);
}

void DrawLines(Book& db, int first, int last, int progressFrom, int progressTo) {
    db.SetActiveSheet(kRecords);
    const int span = last - first + 1;
    for (int r = first; r <= last; ++r) {
        if (db.CellNumber(kRecords, r, rec::Check) != 0) {
            db.SetSelection(r, kFirstCol, r, rec::MonthMovement);
            db.SetBorder(BorderSide::Bottom, kLineStyle);
        }
        if (progressTo > progressFrom && span > 0 && (r - first) % 50 == 0)
            SetBusyProgress(progressFrom + (progressTo - progressFrom) * (r - first + 1) / span);
    }
}

Block MaOrder(Book& db, int lastRow, const std::string& startText, const std::string& finishText,
              bool monthBalances, bool drawLines, bool exportSteps) {
    SortByMaCode(db, lastRow, true, exportSteps ? 30 : 10);
    if (exportSteps) SetBusyProgress(60);
    if (drawLines) {
        SetBusyProgress(40);
        DrawLines(db, kFirstRecordRow, lastRow, 40, 60);
    }
    db.SetSelection(kFirstRecordRow, kFirstCol, lastRow, kFirstCol);
    db.SetAlignment(HAlign::Left, false, VAlign::Bottom);

    // Start: the first record of the first MA code in use from the typed start on.
    std::string start = startText;
    int count = FindCode(db, start, lastRow);
    while (count == 0) {
        const double next = CodeNumber(start) + 1;
        if (next > madbase::kLastMaRow)
            throw MaCodeError("No MA code is in use from " + startText + " to " +
                              std::to_string(madbase::kLastMaRow));
        start = NumberToText(next);
        count = FindCode(db, start, lastRow);
    }
    const int first = Session().FoundRow - count + 1;

    // Finish: the last record of the finish code, else the row before the next code in use.
    std::string finish = finishText;
    int last = 0;
    count = FindCode(db, finish, lastRow);
    if (count) last = Session().FoundRow;
    while (!last) {
        const double n = CodeNumber(finish);
        if (n >= madbase::kLastMaRow) {
            last = lastRow;
            break;
        }
        finish = NumberToText(n + 1);
        count = FindCode(db, finish, lastRow);
        if (count) last = Session().FoundRow - count;
    }
    // The first code in use lies beyond the finish code: the range holds no record, and the
    // rows cleared below it would be records of other codes.
    if (last < first)
        throw MaCodeError("No MA code is in use from " + startText + " to " + finishText);

    db.ClearRange(last + 1, kFirstCol, last + 3, rec::MonthMovement, ClearKind::Contents);
    db.ClearRange(last + 1, kFirstCol, last + 1, rec::MonthMovement, ClearKind::Formats);
    Totals(db, last + 3, first, last);
    if (monthBalances) MonthColumns(db, lastRow + 10);
    Block b;
    b.firstRow = first;
    b.lastRecord = last;
    b.totalsRow = last + 3;
    b.lastCol = LastCol(monthBalances);
    db.SetSelection(first, kFirstCol, b.totalsRow, b.lastCol);
    return b;
}

void MonthColumns(Book& db, int lastRow) {
    db.SetActiveSheet(kRecords);
    const CellRange keep = db.Selection();
    db.InsertRange(1, rec::Balance, lastRow, rec::Balance, ShiftDirection::Columns);
    db.SetColWidth(rec::Balance, rec::Balance, 3328);
    // The month movement, one column right of N after the insert, moves into the new J.
    const int moved = rec::MonthMovement + 1;
    db.MoveRange(1, moved, lastRow, moved, 0, rec::Balance - moved);
    db.SetSelection(keep.row1, keep.col1, keep.row2, keep.col2);
}

void HideZeroRows(Book& db, int first, int last) {
    for (int r = first; r <= last; ++r) {
        bool zero = true;
        for (int c = rec::Balance; c <= rec::MonthMovement && zero; ++c)
            zero = db.CellNumber(kRecords, r, c) == 0;
        if (zero) db.SetRowsHidden(r, r, true);
    }
}

void PageSetup(Book& db, double fontSize, bool landscape, bool composites) {
    db.SetActiveSheet(kRecords);
    if (!composites) db.SetColsHidden(rec::BmCode, rec::BmCode, true);
    db.SetColWidth(rec::Description, rec::Description, 5632);
    db.SetFontName("Arial Narrow");
    if (fontSize > 0) db.SetFontSize(fontSize);
    db.Print().leftMargin = 0.5;
    db.SetPrintTitles("$A$1:$IV$4");
    db.SetPrintAreaFromSelection();
    if (landscape) db.Print().landscape = true;
    // One page wide, as many tall as the records need: the month balances would otherwise
    // push the last columns onto pages of their own.
    db.SetPrintScale(100, true, 1, 0);
}

}  // namespace corvanel::nomreport
