// macons.vts, the consolidation template as company creation copies it: its sheets and
// the line definitions of the template headings already in place.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "templates/template_sources.h"
#include "workbooks/macons.h"

namespace corvanel::templates {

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
    b.SetActiveSheet(kConsolidated);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
