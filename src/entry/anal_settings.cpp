#include "entry/anal_settings.h"

#include "entry/entry_support.h"
#include "mapping/fill_and_clear.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "workbooks/maanal.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {
constexpr int kFirstHeadRow = 5;
}

AnalysisSettings ReadAnalysisSettings(const Book& param, int siteNumber) {
    AnalysisSettings out;
    for (int r = 1; r <= maanal::kReports; ++r) {
        out.headings[r - 1] = CellText(param, maparam::AnalysisTable.Heading(r));
        out.used[r - 1] = CellText(param, maparam::AnalysisTable.Site(r, siteNumber)) == "Y";
    }
    return out;
}

void SaveAnalysisSettings(const AnalysisSettings& settings, const SessionState& s) {
    using maparam::AnalysisTable;
    const int siteCol = maparam::SiteColumn(s.SiteNumber);
    Book param, head, data;
    param.ReadFile(s.CompanyFolder + "maparam.vts");
    for (int r = 1; r <= maanal::kReports; ++r) {
        SetCellText(param, AnalysisTable.Heading(r), settings.headings[r - 1]);
        SetCellText(param, AnalysisTable.Site(r, s.SiteNumber), settings.used[r - 1] ? "Y" : "N");
    }
    param.Recalc();

    head.ReadFile(s.SiteFolder + "mahead.vts");
    for (int r = 1; r <= 30; ++r) head.SetCellText(1, 4 + r, 17, settings.headings[r - 1]);
    head.CopyRangeFrom(1, kFirstHeadRow, 18, kFirstHeadRow + 29, 18, param, maparam::kSheet,
                       AnalysisTable.Row(1), siteCol, AnalysisTable.Row(maanal::kReports), siteCol);
    head.Recalc();

    // The schedule-line part of the headings copy: line texts, SH codes and the "Not Used"
    // markers, the total formula spread again and the lines out of use emptied.
    data.ReadFile(s.SiteFolder + "madata.vts");
    {
        NoAutoRecalc quiet(data);
        CopyValuesBetween(head, 3, 1, 1, 6100, 3, data, 1, 1, 27);
        CopyValuesBetween(head, 3, 1, 5, 6100, 5, data, 1, 1, 28);
        head.SetActiveSheet(1);
        head.SetActiveCell(1, 1);
        data.SetActiveSheet(1);
        FillAndClearLines(data, kFillShLines, {0, 0, 60}, {});
    }
    data.Recalc();
    data.SetActiveCell(1, 1);

    WriteBooksTogether({{&param, s.CompanyFolder + "maparam.vts"},
                        {&head, s.SiteFolder + "mahead.vts"},
                        {&data, s.SiteFolder + "madata.vts"}});
}

}  // namespace corvanel
