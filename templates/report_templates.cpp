// The report templates: mareport1.vts and mareport2.vts of the Standard layout's two report
// styles, mareport.vts of the other layout groups. Every report
// sheet reads the site's data workbook through '[madata.vts]AccountsData' references, bound
// to the loaded data workbook before each recalculation.
#include <string>

#include "platform/book.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"

namespace corvanel::templates {

namespace {

using report::Style;

void BuildReport(Book& b, Style style) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(mareport::kSheets);
    for (int d = 1; d <= layout::kDepartments; ++d)
        b.SetSheetName(d, layout::DepartmentAt(d).caption);
    for (int k = 1; k <= layout::kScheduleReports; ++k)
        b.SetSheetName(mareport::ScheduleSheet(k), layout::ScheduleReportName(k));
    for (int d = 1; d <= mareport::kDepartments; ++d) report::DepartmentSheet(b, style, d);
    for (int k = 1; k <= mareport::kSummaries; ++k) report::SummarySheet(b, style, k);
    for (int k = 1; k <= layout::kScheduleReports; ++k) report::ScheduleSheet(b, style, k);
    // Stored values as for a site with no data yet (every line zero, so hidden), rather
    // than the #REF! an unbound data workbook gives. The site's copy is recalculated
    // against its own data workbook after every change of the data.
    Book noData;
    noData.NewBook();
    noData.SetSheetName(madata::kData, "AccountsData");
    b.BindExternal("madata.vts", &noData);
    b.SetAutoRecalc(true);
    b.BindExternal("madata.vts", nullptr);
    b.SetActiveSheet(1);
}

}  // namespace

void BuildMareport1(Book& b) { BuildReport(b, Style::Standard1); }
void BuildMareport2(Book& b) { BuildReport(b, Style::Standard2); }
void BuildMareport(Book& b) { BuildReport(b, Style::Other); }

}  // namespace corvanel::templates
