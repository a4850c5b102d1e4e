// One site's year end: the nominal database's last month-end balances emptied, the history
// years rolled (or realigned), the current year emptied and the data workbook reset for
// period 1 of the new year.
#include <string>

#include "generate/write_month.h"
#include "periodend/backup_set.h"
#include "periodend/change_year_end.h"
#include "periodend/month_close.h"
#include "periodend/year_end.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"

namespace corvanel {

namespace {

namespace ma = madata::ma;
namespace sh = madata::sh;
using madata::kData;

// Moves one site's four workbooks into the new year in memory and stages each, leaving the commit
// to the caller. YearEndSite first empties the last month-end balances, then moves the history
// back a year or realigns it, and only then clears the current year. ResetData follows, because it
// fills the data workbook's comparisons from the history just moved. The report is recalculated
// last of all against the reset data. Step passes progress on and does nothing when no callback
// was given.
void Step(const std::function<void(int)>& progress, int value) {
    if (progress) progress(value);
}

// Copies the month columns of the rows down to kLastMaRow from one year's sheet to another in the
// same book. The schedule columns are not included; YearEndSite fills those separately.
void CopyMonths(Book& hist, int to, int from) {
    using namespace mahist;
    hist.CopyRangeFrom(to, kFirstRow, kFirstMonthCol, kLastMaRow, kLastMonthCol, hist, from,
                       kFirstRow, kFirstMonthCol, kLastMaRow, kLastMonthCol);
}

// Yes is the default button. Any other answer leaves the budget sheet without the shift.
bool KeepOldBudgets(const std::string& siteName) {
    const int answer = TheDialogs().Msg(
        "If you have not yet imported the budgets for the new year for " + siteName +
            " - do you want to keep the remaining budgets for the old financial year until you "
            "are ready to import new budgets?",
        "Year End", Buttons::YesNo, Icon::Question, 1);
    Session().Answer = AsAnswer(answer);
    return answer == AnswerYes;
}

// The data workbook's figures of the old year go; period 1's comparisons come in.
void ResetData(const YearEndInput& in, Book& data, const Book& hist) {
    using madata::kFirstMaRow, madata::kLastMaRow, madata::kFirstShRow, madata::kLastShRow;
    // Needs `hist` already rolled or realigned. The Dravel layout skips the schedule ranges here
    // and gets its own captions at the end.
    const bool dravel = in.layoutGroup == Layout::Dravel;
    data.SetActiveSheet(kData);
    data.ClearRange(kFirstMaRow, ma::Manual, kLastMaRow, ma::Direct, ClearKind::Contents);
    data.ClearRange(kFirstMaRow, ma::LastMonth, kLastMaRow, ma::LastMonth, ClearKind::Contents);
    data.ClearRange(kFirstMaRow, ma::BudgetBefore, kLastMaRow, ma::LastYearBefore, ClearKind::Contents);
    data.ClearRange(kFirstMaRow, ma::LastYearWhole, kLastMaRow, ma::LastYearWhole, ClearKind::Contents);
    if (!dravel) {
        data.ClearRange(kFirstShRow, sh::Ledger, kLastShRow, sh::Entry, ClearKind::Contents);
        // These month totals are the source of last year's schedule history, so YearEndSite must
        // have copied them before this clears them.
        data.ClearRange(kFirstShRow, madata::kFirstMonthTotalCol, kLastShRow, sh::LastYear,
                        ClearKind::Contents);
        data.Recalc();
    }
    // One history column into one data column, rows from 5 down to the last row given.
    auto fromHistory = [&](int col, int lastRow, int sheet, int histCol) {
        // Source and target end at the same row number, so a line's history lands on the line's
        // own row.
        data.CopyRangeFrom(kData, kFirstMaRow, col, lastRow, col, hist, sheet, mahist::kFirstRow,
                           histCol, lastRow, histCol);
    };
    fromHistory(ma::Budget, kLastMaRow, mahist::kBudget, mahist::MonthCol(1));
    // In an ordinary year end this sheet has just received the closed year, so period 1 is
    // compared with period 1 of the year just ended.
    fromHistory(ma::LastYear, kLastMaRow, mahist::kLastYear, mahist::MonthCol(1));
    if (!dravel)
        fromHistory(sh::LastYear, kLastShRow, mahist::kLastYear, mahist::ScheduleMonthCol(1));
    // The whole-year comparison is the twelfth month column alone, not a sum over the twelve.
    fromHistory(ma::LastYearWhole, kLastMaRow, mahist::kLastYear, mahist::MonthCol(12));

    SetCellNumber(data, madata::Period, 1);
    SetCellText(data, madata::PeriodCaption, in.newCaption);
    if (dravel) WriteDravelCaptions(data, in.rollingCaptions, in.daysInMonth, in.daysToDate);
}

}  // namespace

void YearEndSite(const YearEndInput& in, const std::string& folder, const std::string& siteName,
                 Book& dbase, Book& data, Book& hist, Book& report, FileSet& files,
                 const std::function<void(int)>& progress) {
    // Every book is read afresh: a failed read never leaves another site's workbook in hand.
    dbase = Book();
    data = Book();
    hist = Book();
    report = Book();
    Step(progress, 10);
    ReadWorkbook(dbase, folder + "madbase.vts");
    dbase.SetActiveSheet(madbase::kRecords);
    // The new year's first month moves from nothing: the last month-end balances go from
    // where the layout keeps them (LastMonthBalances), the Tolverin layout's with their codes.
    namespace rec = madbase::rec;
    // The Tolverin layout clears the run of columns from LastMonthCode to LastMonthToDate; the
    // others clear the single column LastMonthEnd.
    const bool tolverin = in.layoutGroup == Layout::Tolverin;
    dbase.ClearRange(madbase::kFirstRecordRow, tolverin ? rec::LastMonthCode : rec::LastMonthEnd,
                     madbase::kLastRecordRow, tolverin ? rec::LastMonthToDate : rec::LastMonthEnd,
                     ClearKind::Contents);
    files.StageBook(dbase, folder + "madbase.vts");
    dbase = Book();
    Step(progress, 20);

    ReadWorkbook(data, folder + "madata.vts");
    ReadWorkbook(hist, folder + "mahist.vts");
    {
        // Automatic recalculation is held off in both books until the end of this block, so the
        // many range changes do not each set one off; the explicit Recalc calls do the work
        // instead.
        NoAutoRecalc quietHist(hist);
        NoAutoRecalc quietData(data);
        if (in.change) {
            // A change of year end realigns the years by `shift` months instead of rolling them.
            // The budget is moved by the same shift only if the user keeps the old one.
            RealignHistory(hist, in.shift, in.monthNames);
            if (KeepOldBudgets(siteName)) ShiftBudget(hist, in.shift);
        } else {
            // Oldest first, since each copy overwrites its target. With 2023 closing, Prev2 takes
            // 2021, Prev1 takes 2022 and LastYear takes 2023; in the reverse order 2023 would end
            // up in all three.
            CopyMonths(hist, mahist::kPrev2, mahist::kPrev1);
            CopyMonths(hist, mahist::kPrev1, mahist::kLastYear);
            CopyMonths(hist, mahist::kLastYear, mahist::kCurrentYear);
            // The closed year's schedule months come from the data workbook's month totals, not
            // from a history sheet, so this must run before ResetData empties them.
            if (in.layoutGroup != Layout::Dravel)
                hist.CopyRangeFrom(mahist::kLastYear, mahist::kFirstRow, mahist::kFirstScheduleMonthCol,
                                   mahist::kLastShRow, mahist::kLastScheduleMonthCol, data, kData,
                                   madata::kFirstShRow, madata::kFirstMonthTotalCol,
                                   madata::kLastShRow, madata::kLastMonthTotalCol);
        }
        hist.SetActiveSheet(mahist::kCurrentYear);
        // Clears the current year in both modes, and only after its months have been copied or
        // realigned.
        hist.ClearRange(mahist::kFirstRow, mahist::kFirstMonthCol, mahist::kLastMaRow,
                        mahist::kLastMonthCol, ClearKind::Contents);
        Step(progress, 30);
        ResetData(in, data, hist);
        // Brings the formulas up to date with the new figures before the report reads this book.
        data.Recalc();
    }
    Step(progress, 40);
    data.SetActiveSheet(kData);
    data.SetActiveCell(1, 1);
    files.StageBook(data, folder + "madata.vts");

    Step(progress, 50);
    ReadWorkbook(report, folder + "mareport.vts");
    // The madata.vts on disk still holds the old year until the commit, so the report's links are
    // pointed at the reset book in memory for the recalculation.
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    // The binding is a plain pointer to a book that the caller reuses for the next site, so it is
    // taken off once the figures are in.
    report.BindExternal("madata.vts", nullptr);
    files.StageBook(report, folder + "mareport.vts");

    // Leaves the emptied current year as the active sheet, with the cursor in its first cell, in
    // the staged history.
    hist.SetActiveSheet(mahist::kCurrentYear);
    hist.SetActiveCell(1, 1);
    files.StageBook(hist, folder + "mahist.vts");
    Step(progress, 100);
}

}  // namespace corvanel
