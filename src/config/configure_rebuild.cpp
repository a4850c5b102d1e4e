// The derived workbooks of a configuration save. Line columns and headers travel as values,
// as a paste of the clipboard would leave them; the report takes the configured widths and
// line switches.
#include "config/configure_rebuild.h"

#include <cmath>
#include <stdexcept>

#include "config/configure_save.h"
#include "generate/write_month.h"
#include "workbooks/matrend.h"

namespace corvanel {

namespace {
constexpr int kLines = 2, kSchedules = 3, kSwitches = 3;
}  // namespace

void RebuildTrendMonths(const RebuildInput& in, DerivedBooks& out) {
    out.MaTrend.ReadFile(in.rootFolder + "matrend.vts");
    matrend::SetMonthRow(out.MaTrend, in.MaDate);
}

void RebuildLineColumns(const RebuildInput& in, DerivedBooks& out) {
    Book& hist = out.MaHist;
    hist.ReadFile(in.siteFolder + "mahist.vts");
    hist.SetAutoRecalc(false);
    for (int sheet = 1; sheet <= 6; ++sheet)
        CopyValuesBetween(in.MaHead, kLines, 2, 1, 3160, 3, hist, sheet, 2, 1);
    Book& dbase = out.MaDbase;
    dbase.ReadFile(in.siteFolder + "madbase.vts");
    dbase.SetAutoRecalc(false);
    CopyValuesBetween(in.MaHead, kLines, 2, 1, 3160, 3, dbase, 1, 2, 1);
    for (int i = 1; i <= 12; ++i) {
        dbase.SetCellNumber(kSwitches, 6 + i, 2, in.debitCodes[i - 1]);
        dbase.SetCellNumber(kSwitches, 6 + i, 5, in.creditCodes[i - 1]);
    }
    dbase.SetAutoRecalc(true);
    dbase.Recalc();
}

void RebuildHistoryMonths(const RebuildInput& in, DerivedBooks& out) {
    Book& hist = out.MaHist;
    for (int sheet = 1; sheet <= 6; ++sheet)
        CopyValuesBetween(in.MaDate, 1, 3, 14, 3, 25, hist, sheet, 1, 5);
    hist.SetActiveSheet(1);
    hist.SetAutoRecalc(true);
    hist.Recalc();
}

void RebuildData(const RebuildInput& in, DerivedBooks& out) {
    Book& data = out.MaData;
    data.ReadFile(in.siteFolder + "madata.vts");
    data.SetAutoRecalc(false);
    CopyValuesBetween(in.MaHead, kLines, 2, 1, 3160, 7, data, 1, 2, 1);
    CopyValuesBetween(in.MaHead, kSchedules, 1, 1, 6100, 3, data, 1, 1, 27);
    if (in.layoutGroup == "Dravel") CopyValuesBetween(in.MaDate, 1, 24, 6, 36, 6, data, 1, 5, 25);
    data.SetAutoRecalc(true);
    data.Recalc();
}

int ReportColumnWidth(const std::string& layoutGroup, int col, const std::array<double, 13>& w) {
    // Wk by its number k, -1 two characters, 0 the column keeps its width.
    static const int dravel[] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 7, 8, 9, 9, 12, 13, 9, 12};
    static const int standard[] = {4,  5, 6,  -1, 4,  5,  6, -1, 7,  8,  -1, 4,  5,  6,  -1, 1,
                                   2,  3, -1, 9,  10, 11, -1, 9, 10, 11, -1, 12, 13, -1, 9,  10};
    static const int other[] = {4, 5, 6, 4, 5, 6, 7, 8, 4, 5, 6, 0, 1,
                                2, 3, 9, 10, 11, 9, 10, 11, 12, 13, 9, 10, 11};
    const int* table = other;
    int count = static_cast<int>(std::size(other));
    if (layoutGroup == "Dravel") table = dravel, count = static_cast<int>(std::size(dravel));
    else if (layoutGroup == "Standard") table = standard, count = static_cast<int>(std::size(standard));
    if (col < 1 || col > count) return 0;
    const int k = table[col - 1];
    if (k == 0) return 0;
    if (k < 0) return 2 * 256;
    return static_cast<int>(std::lround(256 * w[k - 1]));
}

void RebuildReport(const RebuildInput& in, DerivedBooks& out) {
    Book& report = out.MaReport;
    const int style = static_cast<int>(in.MaParam.CellNumber(1, 7, 2));
    if (in.layoutGroup == "Standard") {
        // Without a style there is no template; the site keeps its report workbook rather
        // than receive a stale or empty one.
        if (style != 1 && style != 2) return;
        report.ReadFile(in.rootFolder + (style == 1 ? "mareport1.vts" : "mareport2.vts"));
    } else {
        report.ReadFile(in.siteFolder + "mareport.vts");
    }
    if (report.SheetCount() < 25)
        throw std::runtime_error("The report workbook has fewer than 25 report sheets.");
    for (int sheet = 1; sheet <= 25; ++sheet) {
        report.SetActiveSheet(sheet);
        for (int col = 1; col <= 32; ++col)
            if (const int width = ReportColumnWidth(in.layoutGroup, col, in.widths); width > 0)
                report.SetColWidth(col, col, width);
    }
    const int row = style == 1 ? 18 : 19;
    auto lineSwitch = [&](int sheet, bool hide) {
        if (hide) report.SetCellNumber(sheet, row, 18, -1);
        else report.CopyRangeFrom(sheet, row, 18, row, 18, report, sheet, row - 1, 18, row - 1, 18);
    };
    lineSwitch(16, in.hideParts);
    lineSwitch(17, in.hideParts);
    lineSwitch(15, in.hideFastFit);
    report.SetActiveSheet(1);
    report.BindExternal("madata.vts", &out.MaData);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);
    out.reportBuilt = true;
}

}  // namespace corvanel
