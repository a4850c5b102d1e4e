// Writing a site's month: the ledger values of the nominal database into madata.vts, the
// captions, the formula refill, the frozen schedule month, the report and the history, and
// for a one-site company the test that the financial lines balance.
//
// All four books are made ready in memory before the first file is written, and then
// written together (WriteSiteFiles), so a failure never leaves a site with a new madbase.vts
// beside an old madata.vts: the report reads the madata in hand through the engine's binding
// instead of the saved file.
#include <stdexcept>
#include <string>
#include <vector>

#include "mapping/fill_and_clear.h"
#include "generate/generate_phases.h"
#include "generate/write_month.h"
#include "generate/site_month_pipeline.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/numformat.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

using madata::kData;
namespace ma = madata::ma;
namespace sh = madata::sh;

}  // namespace

void OneSiteBalanceTest(Book& data) {
    SetCellFormula(data, madata::LedgerTotal, "round(sum(K5:K2399),2)");
    if (!data.AutoRecalc()) data.Recalc();
    const double total = CellNumber(data, madata::LedgerTotal);
    if (total == 0) return;
    const std::string text =
        "The financial nominal codes of the trial balance total to £ " +
        FormatNumber(total, "0.00") +
        " - this means that you may have financial nominal codes mapped to statistical MA "
        "codes or statistical nominal codes mapped to financial MA codes - you need to "
        "investigate the mapping for statistics to identify and correct this situation - "
        "this balance has been mapped to MA code " +
        CellEntry(data, madata::InterSiteCode) + " to force the management accounts to balance";
    const int answer = TheDialogs().Msg(text, "Mapping Error", Buttons::OK, Icon::Information);
    Session().Answer = AsAnswer(answer);
}

NoAutoRecalc::NoAutoRecalc(Book& b) : b_(b), was_(b.AutoRecalc()) { b_.SetAutoRecalc(false); }
NoAutoRecalc::~NoAutoRecalc() { b_.SetAutoRecalc(was_); }

void CopyValuesBetween(Book& src, int srcSheet, int row1, int col1, int row2, int col2,
                       Book& dst, int dstSheet, int dstRow, int dstCol) {
    Clipboard::Instance().Clear();
    Clipboard::Wait();
    const int srcActive = src.ActiveSheet();
    src.SetActiveSheet(srcSheet);
    src.SetSelection(row1, col1, row2, col2);
    src.CopySelection();
    src.SetActiveSheet(srcActive);
    Clipboard::Wait();
    dst.SetActiveSheet(dstSheet);
    dst.SetSelection(dstRow, dstCol, dstRow + row2 - row1, dstCol + col2 - col1);
    dst.PasteValues();
}

namespace {

// As CopyValuesBetween, selections included, but without the clipboard: a worker's
// clipboard is nobody's to see, and the cells go straight across. Readers of the target
// are left to the whole recalculation that follows.
void CopyValuesAcross(Book& src, int srcSheet, int row1, int col1, int row2, int col2,
                      Book& dst, int dstSheet, int dstRow, int dstCol) {
    const int srcActive = src.ActiveSheet();
    src.SetActiveSheet(srcSheet);
    src.SetSelection(row1, col1, row2, col2);
    src.SetActiveSheet(srcActive);
    dst.SetActiveSheet(dstSheet);
    dst.SetSelection(dstRow, dstCol, dstRow + row2 - row1, dstCol + col2 - col1);
    dst.CopyValuesFrom(dstSheet, dstRow, dstCol, src, srcSheet, row1, col1, row2, col2);
}

}  // namespace

int CheckedPeriod() {
    const int period = Session().PeriodNumber;
    if (period < 1 || period > 12)
        throw std::runtime_error("madate.vts: the current period " + std::to_string(period) +
                                 " is not a month from 1 to 12");
    return period;
}

SiteMonthInput SiteMonthInputNow(const GenerateContext& run) {
    const SessionState& s = Session();
    SiteMonthInput in;
    in.folder = s.SiteFolder;
    in.siteName = s.SiteName;
    in.layoutGroup = s.LayoutGroup;
    in.periodText = s.PeriodText;
    in.period = CheckedPeriod();
    // The run read both codes from maparam.vts at its start; MaParam still holds them.
    in.roundingCode = CellNumber(run.MaParam, maparam::RoundingCode);
    in.interSiteCode = CellNumber(run.MaParam, maparam::InterSiteCode);
    return in;
}

void WriteCaptions(Book& data, const SiteMonthInput& in) {
    SetCellNumber(data, madata::RoundingCode, in.roundingCode);
    SetCellNumber(data, madata::InterSiteCode, in.interSiteCode);
    SetCellNumber(data, madata::Period, in.period);
    if (in.layoutGroup != Layout::Dravel) SetCellText(data, madata::PeriodCaption, in.periodText);
}

int ScheduleMonthToFreeze(const SiteMonthInput& in) {
    return in.layoutGroup == Layout::Dravel ? 0 : in.period;
}

void RefillData(Book& data, const std::array<double, 3>& barStarts,
                const std::function<void(int)>& progress, int freezePeriod) {
    {
        NoAutoRecalc quiet(data);
        FillAndClearLines(data, kFillAllStages, barStarts, progress ? progress : [](int) {},
                          AfterFill::WholeRecalc);
        if (freezePeriod) {
            // The month's schedule totals as the refilled lines give them, so that a month
            // generated once and one generated again keep the same figures: only the totals
            // are recalculated here, the whole recalculation below brings up their readers.
            data.RecalcReadBy(kData,
                              {{madata::kFirstShRow, sh::Total, madata::kLastShRow, sh::Total}});
            CopyValuesAcross(data, kData, madata::kFirstShRow, sh::Total, madata::kLastShRow,
                             sh::Total, data, kData, madata::kFirstShRow,
                             madata::MonthTotalCol(freezePeriod));
        }
        data.Recalc();
    }
    data.SetActiveSheet(kData);
    data.SetActiveCell(1, 1);
}

void RecalcReport(Book& report, Book& data) {
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    // The computed values stay; nothing recalculates the report again in this run.
    report.BindExternal("madata.vts", nullptr);
}

void SelectHistorySource(Book& data) {
    const int active = data.ActiveSheet();
    data.SetActiveSheet(kData);
    data.SetSelection(madata::kFirstMaRow, ma::Total, madata::kLastMaRow, ma::Total);
    data.SetActiveSheet(active);
}

void FileHistoryMonthFrom(const Book& data, Book& hist, int period) {
    constexpr int rows = madata::kLastMaRow - madata::kFirstMaRow;
    const int col = mahist::MonthCol(period);
    hist.SetActiveSheet(mahist::kCurrentYear);
    hist.SetSelection(mahist::kFirstRow, col, mahist::kFirstRow + rows, col);
    hist.CopyValuesFrom(mahist::kCurrentYear, mahist::kFirstRow, col, data, kData, madata::kFirstMaRow,
                        ma::Total, madata::kLastMaRow, ma::Total, true);
}

void FileHistoryMonth(Book& data, Book& hist, int period) {
    SelectHistorySource(data);
    FileHistoryMonthFrom(data, hist, period);
}

void PrepareDataReportHistory(Book& data, Book& report, Book& hist, const SiteMonthInput& in,
                              const std::array<double, 3>& barStarts,
                              const std::function<void(int)>& progress, int freezePeriod) {
    RefillData(data, barStarts, progress, freezePeriod);
    report.ReadFile(in.folder + "mareport.vts");
    RecalcReport(report, data);
    hist.ReadFile(in.folder + "mahist.vts");
    FileHistoryMonth(data, hist, in.period);
}

void TakeLedgerValues(Book& dbase, Book& data, const SiteMonthInput& in) {
    // Ledger values of the MA lines; column L belongs to the direct trial balances.
    CopyValuesAcross(dbase, madbase::kLists, madbase::kFirstListRow, madbase::kMaTotalCol,
                     madbase::kLastMaRow, madbase::kMaTotalCol, data, kData, madata::kFirstMaRow,
                     ma::Ledger);
    data.ClearRange(madata::kFirstMaRow, ma::Direct, madata::kLastMaRow, ma::Direct,
                    ClearKind::Contents);
    WriteCaptions(data, in);
    // Ledger values of the SH lines.
    CopyValuesAcross(dbase, madbase::kLists, madbase::kFirstListRow, madbase::kShTotalCol,
                     madbase::kLastShRow, madbase::kShTotalCol, data, kData, madata::kFirstShRow,
                     sh::Ledger);
    // What the refill decides on: only that is recalculated now, the refill's whole
    // recalculation does the rest.
    if (in.layoutGroup != Layout::Dravel) data.RecalcReadBy(kData, FillAndClearReads(kFillAllStages));
}

void PrepareSiteMonth(Book& dbase, Book& data, Book& report, Book& hist,
                      const SiteMonthInput& in) {
    data.ReadFile(in.folder + "madata.vts");
    {
        NoAutoRecalc quiet(data);
        TakeLedgerValues(dbase, data, in);
        // Away from the main thread: no progress bar to move.
        PrepareDataReportHistory(data, report, hist, in, {40, 60, 70}, {},
                                 ScheduleMonthToFreeze(in));
    }
}

void WriteSiteMonth(GenerateContext& run) {
    // One site through the same steps the run's site loop takes.
    SiteMonthPipeline months(run);
    months.Submit();
    months.Finish();
}

}  // namespace corvanel
