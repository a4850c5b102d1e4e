/*
 * Reads the account analysis settings from the company's parameter workbook and carries changes
 * through to the site's books. SaveAnalysisSettings works as a chain: settings into param, param
 * into head, head into data, each book recalculated before the next copies from it. The files are
 * written in one step at the end, so an error on the way leaves them untouched.
 */
#include "entry/anal_settings.h"

#include "entry/entry_support.h"
#include "mapping/fill_and_clear.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "workbooks/maanal.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel {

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
    // Each site has its own column in maparam.vts, whereas the site's mahead.vts has a single
    // column for the choice.
    const int siteCol = maparam::SiteColumn(s.SiteNumber);
    Book param, head, data;
    // Read afresh, then only the headings and this site's column are set, which keeps the other
    // sites' choices.
    param.ReadFile(s.CompanyFolder + "maparam.vts");
    for (int r = 1; r <= maanal::kReports; ++r) {
        SetCellText(param, AnalysisTable.Heading(r), settings.headings[r - 1]);
        SetCellText(param, AnalysisTable.Site(r, s.SiteNumber), settings.used[r - 1] ? "Y" : "N");
    }
    param.Recalc();

    using mahead::ListTable;
    head.ReadFile(s.SiteFolder + "mahead.vts");
    for (int r = 1; r <= maanal::kReports; ++r)
        SetCellText(head, ListTable.AnalysisHeading(r), settings.headings[r - 1]);
    // Copies 30 rows of one column, from the site's column of param to the used column of head.
    head.CopyRangeFrom(mahead::kHeadings, ListTable.Row(1), mahead::list_col::AnalysisUsed,
                       ListTable.Row(maanal::kReports), mahead::list_col::AnalysisUsed, param,
                       maparam::kSheet, AnalysisTable.Row(1), siteCol,
                       AnalysisTable.Row(maanal::kReports), siteCol);
    // The copies below take values from head, so its formulas must already reflect the new
    // headings.
    head.Recalc();

    // The schedule-line part of the headings copy: line texts, SH codes and the "Not Used"
    // markers, the total formula spread again and the lines out of use emptied.
    data.ReadFile(s.SiteFolder + "madata.vts");
    {
        // Holds recalculation back during the bulk copies; the block ends before the one Recalc
        // that follows.
        NoAutoRecalc quiet(data);
        namespace sh_col = mahead::sh_col;
        // From the top of the sheets: the texts and codes, then the "Not Used" markers.
        static_assert(madata::sh::Code - madata::sh::Text == sh_col::Code - sh_col::Text);
        // Text and code go over as one block, which is right only while both workbooks keep the
        // same distance between those columns, as the assertion checks.
        CopyValuesBetween(head, mahead::kSchedules, 1, sh_col::Text, mahead::kLastShRow,
                          sh_col::Code, data, madata::kData, 1, madata::sh::Text);
        CopyValuesBetween(head, mahead::kSchedules, 1, sh_col::Used, mahead::kLastShRow,
                          sh_col::Used, data, madata::kData, 1, madata::sh::Use);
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
