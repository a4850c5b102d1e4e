// One site's month close in memory: the moves of the closed month into the history and the
// next month's comparison figures, the period cells, the Dravel layout's rolling columns,
// the report's recalculation and the nominal database's roll.
#include <string>

#include "generate/write_month.h"
#include "periodend/month_close.h"
#include "periodend/backup_set.h"
#include "periodend/month_end_files.h"
#include "platform/book.h"

namespace corvanel {

namespace {

constexpr int kData = 1;          // madata.vts AccountsData
constexpr int kRecords = 2;       // madbase.vts NominalRecords
constexpr int kCurrentYear = 1, kLastYear = 2, kBudget = 5;  // mahist.vts sheets
constexpr int kFirstRow = 5, kLastMaRow = 3160, kLastShRow = 6100, kLastRecordRow = 16384;
// madata.vts sheet 1 columns.
constexpr int kCumulative = 14, kPrevCumulative = 15, kMonthValue = 16, kBudgetToDate = 17,
              kPrevBudgetToDate = 18, kMonthBudget = 19, kLastYearMonth = 20,
              kLastYearPrevMonth = 21, kLastYearPeriod12 = 23, kCaptionCol = 25,
              kShTotal = 32, kShLastYearPrev = 47, kShLastYearMonth = 48;
constexpr int kPeriodRow = 4, kCaptionRow = 5;
// Dravel: month-ends of the schedule lines in 34-45, months of the account lines in 46-57.
constexpr int kShMonthsFirst = 34, kShMonthsLast = 45, kRollFirst = 46, kRollLast = 57;
constexpr int kFirstBalanceRow = 2285, kLastBalanceRow = 2396, kBalancingRow = 2385,
              kTotalRow = 2400, kDaysRow = 2950;
// madbase.vts NominalRecords columns.
constexpr int kCodeCol = 5, kJournalCol = 11, kToDateCol = 12, kMovementCol = 14,
              kLastMonthEndCol = 16, kLastCodeCol = 27, kLastToDateCol = 28;

void Step(const std::function<void(int)>& progress, int value) {
    if (progress) progress(value);
}

// The closed month into the history and the next month's figures into madata.
void MoveMonth(const MonthCloseInput& in, Book& data, Book& hist) {
    const int p = in.period;
    CopyValues(data, kData, kFirstRow, kCumulative, kLastMaRow, kCumulative, hist, kCurrentYear,
               kFirstRow, p + 4);
    CopyValues(data, kData, kFirstRow, kCumulative, kLastMaRow, kCumulative, data, kData,
               kFirstRow, kPrevCumulative);
    CopyValues(data, kData, kFirstRow, kBudgetToDate, kLastMaRow, kBudgetToDate, data, kData,
               kFirstRow, kPrevBudgetToDate);
    // The history's month cells hold values; after period 12 the next month's column is the
    // year's figure (Q), taken as its value.
    CopyValues(hist, kBudget, kFirstRow, p + 5, kLastMaRow, p + 5, data, kData, kFirstRow,
               kMonthBudget);
    CopyValues(hist, kLastYear, kFirstRow, p + 5, kLastMaRow, p + 5, data, kData, kFirstRow,
               kLastYearMonth);
    if (in.layoutGroup != "Dravel") {
        CopyValues(hist, kLastYear, kFirstRow, p + 34, kLastShRow, p + 34, data, kData, kFirstRow,
                   kShLastYearMonth);
        CopyValues(hist, kLastYear, kFirstRow, p + 33, kLastShRow, p + 33, data, kData, kFirstRow,
                   kShLastYearPrev);
    }
    CopyValues(hist, kLastYear, kFirstRow, p + 4, kLastMaRow, p + 4, data, kData, kFirstRow,
               kLastYearPrevMonth);
    CopyValues(hist, kLastYear, kFirstRow, 16, kLastMaRow, 16, data, kData, kFirstRow,
               kLastYearPeriod12);

    data.SetCellNumber(kData, kPeriodRow, kCaptionCol, p + 1);
    data.SetCellText(kData, kCaptionRow, kCaptionCol, in.nextCaption);
}

// The Dravel layout's last twelve months move on by one.
void RollDravelColumns(const MonthCloseInput& in, Book& data) {
    data.SetActiveSheet(kData);
    data.MoveRange(kFirstRow, kShMonthsFirst + 1, kLastShRow, kShMonthsLast, 0, -1);
    CopyValues(data, kData, kFirstRow, kShTotal, kLastShRow, kShTotal, data, kData, kFirstRow,
               kShMonthsLast);
    data.MoveRange(kFirstRow, kRollFirst + 1, kLastMaRow, kRollLast, 0, -1);
    CopyValues(data, kData, kFirstRow, kMonthValue, kFirstBalanceRow - 1, kMonthValue, data,
               kData, kFirstRow, kRollLast);
    CopyValues(data, kData, kFirstBalanceRow, kCumulative, kLastBalanceRow, kCumulative, data,
               kData, kFirstBalanceRow, kRollLast);
    CopyValues(data, kData, kLastBalanceRow + 1, kMonthValue, kLastMaRow, kMonthValue, data,
               kData, kLastBalanceRow + 1, kRollLast);

    // The newest month balances: its difference goes to the balancing line.
    data.SetCellFormula(kData, kTotalRow, kRollLast, "SUM(BE5:BE2396)");
    data.Recalc();
    data.SetCellNumber(kData, kBalancingRow, kRollLast,
                       data.CellNumber(kData, kBalancingRow, kRollLast) -
                           data.CellNumber(kData, kTotalRow, kRollLast));

    WriteDravelCaptions(data, in.rollingCaptions, in.daysInMonth, in.daysToDate);
}

// The month's journals go; the year-to-date balances become last month's.
void RollNominalRecords(const MonthCloseInput& in, Book& dbase) {
    NoAutoRecalc quiet(dbase);
    dbase.SetActiveSheet(kRecords);
    dbase.ClearRange(kFirstRow, kJournalCol, kLastRecordRow, kJournalCol, ClearKind::Contents);
    if (in.layoutGroup == "Tolverin") {
        dbase.ClearRange(kFirstRow, kMovementCol, kLastRecordRow, kMovementCol, ClearKind::Contents);
        dbase.Recalc();
        CopyValues(dbase, kRecords, kFirstRow, kCodeCol, kLastRecordRow, kCodeCol, dbase, kRecords,
                   kFirstRow, kLastCodeCol);
        CopyValues(dbase, kRecords, kFirstRow, kToDateCol, kLastRecordRow, kToDateCol, dbase,
                   kRecords, kFirstRow, kLastToDateCol);
    } else {
        double count = 0;
        TextToNumber(dbase.CellText(kRecords, 1, 19), count);
        const int last = static_cast<int>(count) + 4;
        if (last >= kFirstRow) {
            dbase.SortRange(kFirstRow, kCodeCol, last, kLastMonthEndCol, true, {{1, true}});
            dbase.Recalc();
            CopyValues(dbase, kRecords, kFirstRow, kToDateCol, last, kToDateCol, dbase, kRecords,
                       kFirstRow, kLastMonthEndCol);
        }
    }
    dbase.Recalc();
    dbase.SetActiveSheet(1);
    dbase.SetActiveCell(1, 1);
}

}  // namespace

void WriteDravelCaptions(Book& data, const std::vector<Value>& captions, double daysInMonth,
                         double daysToDate) {
    data.SetActiveSheet(kData);
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        const Value& v = captions[i];
        const int row = kFirstRow + i;
        if (v.IsNumber()) data.SetCellNumber(kData, row, kCaptionCol, v.number);
        else if (v.IsEmpty()) data.ClearRange(row, kCaptionCol, row, kCaptionCol, ClearKind::Contents);
        else data.SetCellText(kData, row, kCaptionCol, ValueToText(v));
    }
    data.SetCellNumber(kData, 20, kCaptionCol, daysInMonth);
    data.SetCellNumber(kData, 21, kCaptionCol, daysToDate);
    data.SetCellNumber(kData, kDaysRow, 10, daysToDate);
}

void CopyValues(const Book& src, int srcSheet, int row1, int col1, int row2, int col2, Book& dst,
                int dstSheet, int dstRow, int dstCol) {
    NoAutoRecalc quiet(dst);
    const int rows = row2 - row1, cols = col2 - col1;
    // Read first: the source may be the target's own cells.
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(rows + 1) * (cols + 1));
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) values.push_back(src.CellValue(srcSheet, r, c));
    const int active = dst.ActiveSheet();
    dst.SetActiveSheet(dstSheet);
    dst.ClearRange(dstRow, dstCol, dstRow + rows, dstCol + cols, ClearKind::Contents);
    dst.SetActiveSheet(active);
    std::size_t i = 0;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c, ++i) {
            const Value& v = values[i];
            switch (v.kind) {
            case ValueKind::Empty: break;
            case ValueKind::Number: dst.SetCellNumber(dstSheet, dstRow + r, dstCol + c, v.number); break;
            case ValueKind::Bool: dst.SetCellNumber(dstSheet, dstRow + r, dstCol + c, v.boolean ? 1 : 0); break;
            default: dst.SetCellText(dstSheet, dstRow + r, dstCol + c, ValueToText(v)); break;
            }
        }
}

void CloseSiteMonth(const MonthCloseInput& in, const std::string& folder, Book& data, Book& hist,
                    Book& report, Book& dbase, PeriodEndFiles& files,
                    const std::function<void(int)>& progress) {
    // Every book is read afresh, so a failed read can never leave another site's workbook
    // in hand to be written here.
    data = Book();
    hist = Book();
    report = Book();
    dbase = Book();
    Step(progress, 10);
    ReadWorkbook(data, folder + "madata.vts");
    ReadWorkbook(hist, folder + "mahist.vts");
    {
        NoAutoRecalc quietData(data);
        NoAutoRecalc quietHist(hist);
        MoveMonth(in, data, hist);
        if (in.layoutGroup == "Dravel") RollDravelColumns(in, data);
        data.Recalc();
    }
    data.SetActiveSheet(kData);
    data.SetActiveCell(1, 1);
    Step(progress, 30);
    files.Stage(data, folder + "madata.vts");

    // The report reads the madata in hand, as the saved file will be.
    ReadWorkbook(report, folder + "mareport.vts");
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);
    files.Stage(report, folder + "mareport.vts");
    Step(progress, 60);

    hist.SetActiveSheet(kCurrentYear);
    hist.SetActiveCell(1, 1);
    files.Stage(hist, folder + "mahist.vts");

    ReadWorkbook(dbase, folder + "madbase.vts");
    RollNominalRecords(in, dbase);
    Step(progress, 80);
    files.Stage(dbase, folder + "madbase.vts");
    Step(progress, 100);
}

}  // namespace corvanel
