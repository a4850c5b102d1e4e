// The data, history and consolidation templates as company and site creation copy them:
// their sheets, names and control cells, with the line definitions of the template
// headings already in place (as applying the headings would leave them). The report
// formulas of these books come with the issues that compute them.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"

namespace corvanel::templates {

namespace {

using cells::Number;
using cells::Text;

}  // namespace

// madata.vts: sheet 1 the line data by MA row (columns 1-25) and SH row (27-45), sheet 2
// the schedule controls, sheet 3 the validation checks, sheet 4 empty.
void BuildMadata(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(4);
    b.SetSheetName(1, "AccountsData");
    b.SetSheetName(2, "ScheduleControls");
    b.SetSheetName(3, "ValidationControls");
    b.SetSheetName(4, "Export");

    Book head;
    BuildMahead(head);
    cells::CopyValues(b, 1, 3, 1, head, 2, 3, 1, 3160, 7);
    cells::CopyValues(b, 1, 1, 27, head, 3, 1, 1, 6100, 1);   // line text
    cells::CopyValues(b, 1, 1, 28, head, 3, 1, 5, 6100, 5);   // "Not Used" marker
    cells::CopyValues(b, 1, 1, 29, head, 3, 1, 3, 6100, 3);   // SH code

    Text(b, 2, "B1", "SCHEDULE CONTROLS:");
    Text(b, 2, "I5", "A1:F105");
    Number(b, 2, "I7", 105);  // the row whose column E totals the schedule controls
    Text(b, 2, "A105", "TOTAL");
    Number(b, 2, "E105", 0);

    Number(b, 3, "I2", 0);  // checks that disagree
    Text(b, 3, "I3", "A1:E150");
    Number(b, 3, "I4", 4);
    Text(b, 3, "A1", "DATA VALIDATION");
    b.SetActiveSheet(1);
    b.SetAutoRecalc(true);
    b.Recalc();
}

// mahist.vts: sheets 1-5 the history years and the budget (line definitions in A3:D3160,
// month names of the financial year in E1:P1), sheet 6 the month row, sheet 7 scratch.
void BuildMahist(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(7);
    const char* names[] = {"Current Year", "Last Year", "Previous Year 1", "Previous Year 2",
                           "Budget", "Months", "Work"};
    for (int s = 1; s <= 7; ++s) b.SetSheetName(s, names[s - 1]);

    Book head;
    BuildMahead(head);
    Book dates;
    BuildMadate(dates);
    for (int s = 1; s <= 6; ++s) {
        cells::CopyValues(b, s, 1, 5, dates, 1, 3, 14, 3, 25);  // madate N3:Y3
        if (s <= 5) cells::CopyValues(b, s, 3, 1, head, 2, 3, 1, 3160, 4);
    }
    b.SetActiveSheet(1);
    b.SetAutoRecalc(true);
    b.Recalc();
}

// macons.vts: sheet 1 the consolidated image of a data sheet (schedule columns AA:AC from
// the headings), sheets 2-21 one per site row, sheet 22 the consolidation headings.
void BuildMacons(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(22);
    b.SetSheetName(1, "Consolidated");
    for (int s = 1; s <= 20; ++s) b.SetSheetName(s + 1, "Site " + std::to_string(s));
    b.SetSheetName(22, "Headings");

    Book head;
    BuildMahead(head);
    cells::CopyValues(b, 1, 1, 27, head, 3, 1, 1, 6100, 3);
    cells::CopyValues(b, 22, 2, 1, head, 1, 2, 1, 5100, 6);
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
