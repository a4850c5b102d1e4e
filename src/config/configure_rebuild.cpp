// The derived workbooks of a configuration save. Line columns and headers travel as values,
// as a paste of the clipboard would leave them; the report takes the configured widths and
// line switches.
#include "config/configure_rebuild.h"

#include <cmath>
#include <stdexcept>

#include "config/configure_save.h"
#include "generate/write_month.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"
#include "workbooks/matrend.h"

namespace corvanel {

namespace {

namespace ma = mahead::ma_col;

// The headings' line columns A to lastCol, from the caption row down, onto the same rows of
// column dstCol of dst's sheet.
void CopyLineColumns(Book& head, int lastCol, Book& dst, int dstSheet, int dstCol) {
    // Source and target start at the same row, so a line keeps its row number in each workbook;
    // only the column may differ.
    const int top = mahead::kLinesCaptionRow;
    CopyValuesBetween(head, mahead::kLines, top, ma::Text, mahead::kLastMaRow, lastCol, dst, dstSheet,
                      top, dstCol);
}

}  // namespace

// The template lies in the root folder, not the site's. Its months come from in.MaDate, which must
// already be recalculated.
void RebuildTrendMonths(const RebuildInput& in, DerivedBooks& out) {
    out.MaTrend.ReadFile(in.rootFolder + matrend::HistoryTemplate(in.layoutGroup));
    matrend::SetMonthRow(out.MaTrend, in.MaDate);
}

// This step loads mahist.vts into out.MaHist and leaves its recalculation off.
// RebuildHistoryMonths goes on with that same book and switches it on again, so it must come after
// this one.
void RebuildLineColumns(const RebuildInput& in, DerivedBooks& out) {
    Book& hist = out.MaHist;
    hist.ReadFile(in.siteFolder + "mahist.vts");
    hist.SetAutoRecalc(false);
    for (int sheet = 1; sheet <= mahist::kLastHeaderSheet; ++sheet)
        CopyLineColumns(in.MaHead, ma::Code, hist, sheet, mahist::line::Text);
    Book& dbase = out.MaDbase;
    dbase.ReadFile(in.siteFolder + "madbase.vts");
    dbase.SetAutoRecalc(false);
    CopyLineColumns(in.MaHead, ma::Code, dbase, madbase::kLists, madbase::kMaListCol);
    // Pairs count from 1 and the code arrays from 0, so pair 1 takes element 0. Both arrays hold
    // 12 codes, so kSwitchPairs must not exceed 12.
    for (int i = 1; i <= madbase::kSwitchPairs; ++i) {
        SetCellNumber(dbase, madbase::SwitchDebit(i), in.debitCodes[i - 1]);
        SetCellNumber(dbase, madbase::SwitchCredit(i), in.creditCodes[i - 1]);
    }
    dbase.SetAutoRecalc(true);
    dbase.Recalc();
}

void RebuildHistoryMonths(const RebuildInput& in, DerivedBooks& out) {
    Book& hist = out.MaHist;
    // The cells of months 1 and 12 mark the corners of one block that is copied whole, so the
    // month words must stay side by side in madate.
    const workbooks::Cell first = madate::MonthWordOf(1), last = madate::MonthWordOf(12);
    for (int sheet = 1; sheet <= mahist::kLastHeaderSheet; ++sheet) {
        const workbooks::Cell header = mahist::MonthHeader(sheet, 1);
        CopyValuesBetween(in.MaDate, first.sheet, first.row, first.col, last.row, last.col, hist, sheet,
                          header.row, header.col);
    }
    hist.SetActiveSheet(1);
    hist.SetAutoRecalc(true);
    hist.Recalc();
}

void RebuildData(const RebuildInput& in, DerivedBooks& out) {
    Book& data = out.MaData;
    data.ReadFile(in.siteFolder + "madata.vts");
    data.SetAutoRecalc(false);
    // The copy ends at TradingCode here, whereas the history and madbase take the columns up to
    // Code.
    CopyLineColumns(in.MaHead, ma::TradingCode, data, madata::kData, madata::ma::Text);
    const int top = mahead::SchedulesTitle.row;
    CopyValuesBetween(in.MaHead, mahead::kSchedules, top, mahead::sh_col::Text, mahead::kLastShRow,
                      mahead::sh_col::Code, data, madata::kData, top, madata::sh::Text);
    if (in.layoutGroup == Layout::Dravel) {
        const workbooks::Cell first = madate::RollingLabel(0), last = madate::RollingLabel(12);
        const workbooks::Cell to = madata::RollingLabel(0);
        CopyValuesBetween(in.MaDate, first.sheet, first.row, first.col, last.row, last.col, data, to.sheet,
                          to.row, to.col);
    }
    // RebuildReport reads this book through an external link, so it has to be recalculated before
    // that step.
    data.SetAutoRecalc(true);
    data.Recalc();
}

// Returns a width in 1/256 of a character, or 0 to leave the column alone. In the Standard layout
// column 5 has k 4, so w[3] = 8.5 gives 2176; column 4 has -1 and gives 512, and column 33 is past
// the table and gives 0.
int ReportColumnWidth(Layout layoutGroup, int col, const std::array<double, 13>& w) {
    // Wk by its number k, -1 two characters, 0 the column keeps its width.
    static const int dravel[] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 7, 8, 9, 9, 12, 13, 9, 12};
    static const int standard[] = {4,  5, 6,  -1, 4,  5,  6, -1, 7,  8,  -1, 4,  5,  6,  -1, 1,
                                   2,  3, -1, 9,  10, 11, -1, 9, 10, 11, -1, 12, 13, -1, 9,  10};
    static const int other[] = {4, 5, 6, 4, 5, 6, 7, 8, 4, 5, 6, 0, 1,
                                2, 3, 9, 10, 11, 9, 10, 11, 12, 13, 9, 10, 11};
    const int* table = other;
    int count = static_cast<int>(std::size(other));
    if (layoutGroup == Layout::Dravel) table = dravel, count = static_cast<int>(std::size(dravel));
    else if (layoutGroup == Layout::Standard) table = standard, count = static_cast<int>(std::size(standard));
    if (col < 1 || col > count) return 0;
    const int k = table[col - 1];
    if (k == 0) return 0;
    if (k < 0) return 2 * 256;
    return static_cast<int>(std::lround(256 * w[k - 1]));
}

// Standard starts from a root template picked by style, while other layouts rework the site's own
// file. The early return leaves reportBuilt false, and SaveConfigure then saves no report.
void RebuildReport(const RebuildInput& in, DerivedBooks& out) {
    Book& report = out.MaReport;
    const int style = static_cast<int>(CellNumber(in.MaParam, maparam::ReportStyle));
    if (in.layoutGroup == Layout::Standard) {
        // Without a style there is no template; the site keeps its report workbook rather
        // than receive a stale or empty one.
        if (style != 1 && style != 2) return;
        report.ReadFile(in.rootFolder + (style == 1 ? "mareport1.vts" : "mareport2.vts"));
    } else {
        report.ReadFile(in.siteFolder + "mareport.vts");
    }
    if (report.SheetCount() < mareport::kReportSheets)
        throw std::runtime_error("The report workbook has fewer than 25 report sheets.");
    for (int sheet = 1; sheet <= mareport::kReportSheets; ++sheet) {
        // SetColWidth takes no sheet number, so the sheet must be active first.
        report.SetActiveSheet(sheet);
        // 32 is the length of the longest table; the shorter ones yield 0 for columns past their
        // end, which then keep their width.
        for (int col = 1; col <= 32; ++col)
            if (const int width = ReportColumnWidth(in.layoutGroup, col, in.widths); width > 0)
                report.SetColWidth(col, col, width);
    }
    // A hidden block's switch is -1; a shown one takes back the formula of the line above.
    auto lineSwitch = [&](int sheet, bool hide) {
        const workbooks::Cell c = mareport::LineSwitch(sheet, style);
        if (hide) SetCellNumber(report, c, -1);
        else report.CopyRangeFrom(sheet, c.row, c.col, c.row, c.col, report, sheet, c.row - 1, c.col, c.row - 1, c.col);
    };
    lineSwitch(mareport::kFirstPartsSheet, in.hideParts);
    lineSwitch(mareport::kLastPartsSheet, in.hideParts);
    lineSwitch(mareport::kFastFitSheet, in.hideFastFit);
    report.SetActiveSheet(1);
    // Binds the link to the madata.vts just built in memory, so that Recalc uses its figures and
    // not those of the file still on disk. The link is undone right after, so the report keeps no
    // pointer to out.MaData.
    report.BindExternal("madata.vts", &out.MaData);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);
    out.reportBuilt = true;
}

}  // namespace corvanel
