// macons.vts, the consolidation template as company creation copies it: its sheets and
// the line definitions of the template headings already in place.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "templates/template_sources.h"
#include "workbooks/macons.h"
#include "workbooks/madata.h"

namespace corvanel::templates {

namespace {
void ConsolidationRules(Book& b);
}  // namespace

// macons.vts: sheet 1 the consolidated image of a data sheet (schedule columns AA:AC from
// the headings), sheets 2-21 one per site row, sheet 22 the consolidation headings.
void BuildMacons(Book& b) {
    using namespace macons;
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(kHeadings);
    b.SetSheetName(kConsolidated, "Consolidated");
    for (int s = 1; s <= kSites; ++s) b.SetSheetName(SiteSheet(s), "Site " + std::to_string(s));
    b.SetSheetName(kHeadings, "Headings");

    const Book& head = TemplateHeadings();
    cells::CopyValues(b, kConsolidated, 1, kShTextCol, head, mahead::kSchedules, 1,
                      mahead::sh_col::Text, mahead::kLastShRow, mahead::sh_col::Code);
    cells::CopyValues(b, kHeadings, mahead::kFirstImportedRow, mahead::line_col::Text, head,
                      mahead::kHeadings, mahead::kFirstImportedRow, mahead::line_col::Text,
                      mahead::kLastImportedRow, mahead::line_col::Last);
    // The list columns of the headings layout (names, flags and entry numbers), which the
    // headings editor reads on this sheet as on mahead.vts.
    cells::CopyValues(b, kHeadings, mahead::kListHeadRow, mahead::list_col::First, head,
                      mahead::kHeadings, mahead::kListHeadRow, mahead::list_col::First,
                      mahead::kLastListRow, mahead::list_col::Last);
    // Names of the consolidated reports 1..25 and the consolidate flags of departments
    // 1..21 (as the company's department table has them).
    for (int d = 1; d <= kReports; ++d) {
        const layout::Department& dep = layout::DepartmentAt(d);
        if (dep.enabled) SetCellText(b, ListTable.DepartmentName(d), dep.caption);
        if (d <= kFlaggedDepartments) SetCellText(b, ListTable.DepartmentUsed(d), dep.enabled ? "Y" : "N");
    }
    ConsolidationRules(b);
    b.SetActiveSheet(kConsolidated);
    b.SetAutoRecalc(true);
    b.Recalc();
}

namespace {

// What the sites' figures mean for a consolidation: the lines' codes and the caption cells
// are the same at every site, the general statistics of the calendar (working days, bank
// holidays, days elapsed) too; a market share is a ratio; everything else adds up.
void ConsolidationRules(Book& b) {
    using namespace macons;
    SetCellText(b, ColumnRule(madata::ma::Code), kIdentity);
    SetCellText(b, ColumnRule(madata::ma::Captions), kIdentity);
    const int general = mahead::StatisticsTitleRow(mahead::kGeneralStatistics);
    for (int line : {1, 2, 3}) SetCellText(b, RowRule(general + line), kIdentity);  // working days, holidays
    SetCellText(b, RowRule(mahead::kDaysElapsedRow), kIdentity);
    const int registrations = mahead::StatisticsTitleRow(mahead::kRegistrationStatistics);
    SetCellText(b, RowRule(registrations + 3), kRatio);  // market share %
}

}  // namespace

}  // namespace corvanel::templates
