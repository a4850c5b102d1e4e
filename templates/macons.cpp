// macons.vts, the consolidation template as company creation copies it: its sheets and
// the line definitions of the template headings already in place.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "templates/template_sources.h"

namespace corvanel::templates {

// macons.vts: sheet 1 the consolidated image of a data sheet (schedule columns AA:AC from
// the headings), sheets 2-21 one per site row, sheet 22 the consolidation headings.
void BuildMacons(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(22);
    b.SetSheetName(1, "Consolidated");
    for (int s = 1; s <= 20; ++s) b.SetSheetName(s + 1, "Site " + std::to_string(s));
    b.SetSheetName(22, "Headings");

    const Book& head = TemplateHeadings();
    cells::CopyValues(b, 1, 1, 27, head, 3, 1, 1, 6100, 3);
    cells::CopyValues(b, 22, 2, 1, head, 1, 2, 1, 5100, 6);
    // The list columns of the headings layout (G-R of rows 4-34: names, flags and entry
    // numbers), which the headings editor reads on this sheet as on mahead.vts.
    cells::CopyValues(b, 22, 4, 7, head, 1, 4, 7, 34, 18);
    // Names of the consolidated reports 1..25 and the consolidate flags of departments
    // 1..21 (as the company's department table has them).
    for (int d = 1; d <= layout::kDepartments; ++d) {
        const layout::Department& dep = layout::DepartmentAt(d);
        if (dep.enabled) b.SetCellText(22, 4 + d, 7, dep.caption);
        if (d <= 21) b.SetCellText(22, 4 + d, 8, dep.enabled ? "Y" : "N");
    }
    b.SetActiveSheet(1);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
