// One site's year end: the nominal database's last month-end balances emptied, the history
// years rolled (or realigned), the current year emptied and the data workbook reset for
// period 1 of the new year.
#include <string>

#include "generate/write_month.h"
#include "periodend/change_year_end.h"
#include "periodend/month_close.h"
#include "periodend/backup_set.h"
#include "periodend/month_end_files.h"
#include "periodend/year_end.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

constexpr int kData = 1, kRecords = 2;
constexpr int kCurrentYear = 1, kLastYear = 2, kPrev1 = 3, kPrev2 = 4, kBudget = 5;
constexpr int kFirstRow = 5, kLastMaRow = 3160, kLastShRow = 6100, kLastRecordRow = 16384;
constexpr int kE = 5, kP = 16, kCaptionCol = 25;
constexpr int kShMonthsFirst = 34, kShMonthsLast = 45;  // AH-AS

void Step(const std::function<void(int)>& progress, int value) {
    if (progress) progress(value);
}

void CopyMonths(Book& hist, int to, int from) {
    hist.CopyRangeFrom(to, kFirstRow, kE, kLastMaRow, kP, hist, from, kFirstRow, kE, kLastMaRow, kP);
}

bool KeepOldBudgets(const std::string& siteName) {
    const int answer = TheDialogs().Msg(
        "If you have not yet imported the budgets for the new year for " + siteName +
            " - do you want to keep the remaining budgets for the old financial year until you "
            "are ready to import new budgets?",
        "Year End", Buttons::YesNo, Icon::Question, 1);
    Session().Answer = std::to_string(answer);
    return answer == AnswerYes;
}

// The data workbook's figures of the old year go; period 1's comparisons come in.
void ResetData(const YearEndInput& in, Book& data, const Book& hist) {
    const bool dravel = in.layoutGroup == "Dravel";
    data.SetActiveSheet(kData);
    data.ClearRange(kFirstRow, 10, kLastMaRow, 12, ClearKind::Contents);
    data.ClearRange(kFirstRow, 15, kLastMaRow, 15, ClearKind::Contents);
    data.ClearRange(kFirstRow, 18, kLastMaRow, 21, ClearKind::Contents);
    data.ClearRange(kFirstRow, 23, kLastMaRow, 23, ClearKind::Contents);
    if (!dravel) {
        data.ClearRange(kFirstRow, 30, kLastShRow, 31, ClearKind::Contents);
        data.ClearRange(kFirstRow, 34, kLastShRow, 48, ClearKind::Contents);
        data.Recalc();
    }
    data.CopyRangeFrom(kData, kFirstRow, 19, kLastMaRow, 19, hist, kBudget, kFirstRow, kE, kLastMaRow, kE);
    data.CopyRangeFrom(kData, kFirstRow, 20, kLastMaRow, 20, hist, kLastYear, kFirstRow, kE, kLastMaRow, kE);
    if (!dravel)
        data.CopyRangeFrom(kData, kFirstRow, 48, kLastShRow, 48, hist, kLastYear, kFirstRow,
                           kShMonthsFirst, kLastShRow, kShMonthsFirst);
    data.CopyRangeFrom(kData, kFirstRow, 23, kLastMaRow, 23, hist, kLastYear, kFirstRow, kP, kLastMaRow, kP);

    data.SetCellNumber(kData, 4, kCaptionCol, 1);
    data.SetCellText(kData, 5, kCaptionCol, in.newCaption);
    if (dravel) WriteDravelCaptions(data, in.rollingCaptions, in.daysInMonth, in.daysToDate);
}

}  // namespace

void YearEndSite(const YearEndInput& in, const std::string& folder, const std::string& siteName,
                 Book& dbase, Book& data, Book& hist, Book& report, PeriodEndFiles& files,
                 const std::function<void(int)>& progress) {
    // Every book is read afresh: a failed read never leaves another site's workbook in hand.
    dbase = Book();
    data = Book();
    hist = Book();
    report = Book();
    Step(progress, 10);
    ReadWorkbook(dbase, folder + "madbase.vts");
    dbase.SetActiveSheet(kRecords);
    dbase.ClearRange(kFirstRow, 16, kLastRecordRow, 16, ClearKind::Contents);
    files.Stage(dbase, folder + "madbase.vts");
    dbase = Book();
    Step(progress, 20);

    ReadWorkbook(data, folder + "madata.vts");
    ReadWorkbook(hist, folder + "mahist.vts");
    {
        NoAutoRecalc quietHist(hist);
        NoAutoRecalc quietData(data);
        if (in.change) {
            RealignHistory(hist, in.shift, in.monthNames);
            if (KeepOldBudgets(siteName)) ShiftBudget(hist, in.shift);
        } else {
            CopyMonths(hist, kPrev2, kPrev1);
            CopyMonths(hist, kPrev1, kLastYear);
            CopyMonths(hist, kLastYear, kCurrentYear);
            if (in.layoutGroup != "Dravel")
                hist.CopyRangeFrom(kLastYear, kFirstRow, kShMonthsFirst, kLastShRow, kShMonthsLast,
                                   data, kData, kFirstRow, kShMonthsFirst, kLastShRow, kShMonthsLast);
        }
        hist.SetActiveSheet(kCurrentYear);
        hist.ClearRange(kFirstRow, kE, kLastMaRow, kP, ClearKind::Contents);
        Step(progress, 30);
        ResetData(in, data, hist);
        data.Recalc();
    }
    Step(progress, 40);
    data.SetActiveSheet(kData);
    data.SetActiveCell(1, 1);
    files.Stage(data, folder + "madata.vts");

    Step(progress, 50);
    ReadWorkbook(report, folder + "mareport.vts");
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);
    files.Stage(report, folder + "mareport.vts");

    hist.SetActiveSheet(kCurrentYear);
    hist.SetActiveCell(1, 1);
    files.Stage(hist, folder + "mahist.vts");
    Step(progress, 100);
}

}  // namespace corvanel
