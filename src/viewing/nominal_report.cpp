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

constexpr int kCodeCol = 7;                     // G: MA code
constexpr int kBalanceCol = 10, kMonthCol = 14; // J, N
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
    const int count = db.FindInRange(code, kSheet, kFirstRecord, kCodeCol, lastRow, kCodeCol);
    Session().FindCount = count;
    return count;
}

void Totals(Book& db, int row, int first, int last) {
    db.SetCellEntry(kSheet, row, 6, "Totals");
    const std::string span = std::to_string(first) + ":";
    for (const char* col : {"J", "K", "L", "M", "N"})
        db.SetCellEntry(kSheet, row, col[0] - 'A' + 1,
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
    db.SetActiveSheet(kSheet);
    double count = 0;
    if (!TextToNumber(db.CellEntry(kSheet, kRecordCount[0], kRecordCount[1]), count) || count < 0)
        throw std::runtime_error("The nominal database does not hold its number of records (S1).");
    const int lastRow = static_cast<int>(count) + 4;
    db.SetSelection(kFirstRecord, kBalanceCol, lastRow, kMonthCol);
    db.FormatNumbers("#,##0.00");
    if (standardLayout) {
        db.SetSelection(kFirstRecord, kFirstCol, lastRow, kFirstCol);
        db.FormatNumbers("0");
    }
    return lastRow;
}

Block NominalOrder(Book& db, int lastRow, bool monthBalances, bool deleteFormulaColumn) {
    db.SetActiveSheet(kSheet);
    db.SetCellEntry(kSheet, 2, kBalanceCol, "Sorted by Nominal Code");
    if (lastRow > kFirstRecord)
        db.SortRange(kFirstRecord, kFirstCol, lastRow, kLastSortCol, true, {{1}});
    const int totals = lastRow + 2;
    db.SetCellEntry(kSheet, totals, 6, "Totals");
    for (int i = 0; i < 3; ++i)
        db.SetCellNumber(kSheet, totals, kBalanceCol + i, db.CellNumber(kSheet, 4 + i, 19));
    db.SetCellEntry(kSheet, totals, kMonthCol, "=SUM(N5:N" + std::to_string(lastRow) + ")");
    if (monthBalances) MonthColumns(db, lastRow + 10);
    Block b;
    b.firstRow = kFirstRecord;
    b.lastRecord = lastRow;
    b.totalsRow = totals;
    b.lastCol = monthBalances ? 14 : 13;
    db.SetSelection(kFirstRecord, kFirstCol, totals, b.lastCol);
    if (deleteFormulaColumn)
        db.DeleteRange(1, b.lastCol, 16384, b.lastCol, ShiftDirection::Columns);
    else
        db.SetColsHidden(b.lastCol, b.lastCol, true);
    return b;
}

void SortByMaCode(Book& db, int lastRow, bool clearBmCodes, int progressAfterClear) {
    db.SetActiveSheet(kSheet);
    db.SetCellEntry(kSheet, 2, kBalanceCol, "Sorted by MA Code");
    if (lastRow > kFirstRecord)
        db.SortRange(kFirstRecord, kFirstCol, lastRow, kLastSortCol, true, {{3}});
    // The SH (and BM) codes sit out the recalculation in the free columns C and D.
    db.CopyRange(kFirstRecord, 3, lastRow, 4, kFirstRecord, 8, lastRow, 9);
    db.ClearRange(kFirstRecord, 8, lastRow, clearBmCodes ? 9 : 8, ClearKind::Contents);
    if (progressAfterClear) SetBusyProgress(progressAfterClear);
    db.Recalc();
    db.CopyRange(kFirstRecord, 8, lastRow, 9, kFirstRecord, 3, lastRow, 4);
}

void DrawLines(Book& db, int first, int last, int progressFrom, int progressTo) {
    db.SetActiveSheet(kSheet);
    const int span = last - first + 1;
    for (int r = first; r <= last; ++r) {
        if (db.CellNumber(kSheet, r, kFormulaCol) != 0) {
            db.SetSelection(r, kFirstCol, r, kMonthCol);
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
        DrawLines(db, kFirstRecord, lastRow, 40, 60);
    }
    db.SetSelection(kFirstRecord, kFirstCol, lastRow, kFirstCol);
    db.SetAlignment(HAlign::Left, false, VAlign::Bottom);

    // Start: the first record of the first MA code in use from the typed start on.
    std::string start = startText;
    int count = FindCode(db, start, lastRow);
    while (count == 0) {
        const double next = CodeNumber(start) + 1;
        if (next > kHighestMa)
            throw MaCodeError("No MA code is in use from " + startText + " to " +
                              std::to_string(kHighestMa));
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
        if (n >= kHighestMa) {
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

    db.ClearRange(last + 1, kFirstCol, last + 3, kMonthCol, ClearKind::Contents);
    db.ClearRange(last + 1, kFirstCol, last + 1, kMonthCol, ClearKind::Formats);
    Totals(db, last + 3, first, last);
    if (monthBalances) MonthColumns(db, lastRow + 10);
    Block b;
    b.firstRow = first;
    b.lastRecord = last;
    b.totalsRow = last + 3;
    b.lastCol = monthBalances ? 14 : 13;
    db.SetSelection(first, kFirstCol, b.totalsRow, b.lastCol);
    return b;
}

void MonthColumns(Book& db, int lastRow) {
    db.SetActiveSheet(kSheet);
    const CellRange keep = db.Selection();
    db.InsertRange(1, kBalanceCol, lastRow, kBalanceCol, ShiftDirection::Columns);
    db.SetColWidth(kBalanceCol, kBalanceCol, 3328);
    db.MoveRange(1, 15, lastRow, 15, 0, -5);
    db.SetSelection(keep.row1, keep.col1, keep.row2, keep.col2);
}

void HideZeroRows(Book& db, int first, int last) {
    for (int r = first; r <= last; ++r) {
        bool zero = true;
        for (int c = kBalanceCol; c <= kMonthCol && zero; ++c)
            zero = db.CellNumber(kSheet, r, c) == 0;
        if (zero) db.SetRowsHidden(r, r, true);
    }
}

void PageSetup(Book& db, double fontSize, bool landscape, bool composites) {
    db.SetActiveSheet(kSheet);
    if (!composites) db.SetColsHidden(9, 9, true);
    db.SetColWidth(6, 6, 5632);
    db.SetFontName("Arial Narrow");
    if (fontSize > 0) db.SetFontSize(fontSize);
    db.Print().leftMargin = 0.5;
    db.SetPrintTitles("$A$1:$IV$4");
    db.SetPrintAreaFromSelection();
    if (landscape) db.Print().landscape = true;
}

}  // namespace corvanel::nomreport
