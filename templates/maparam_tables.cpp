// maparam.vts: the numbered tables (departments, schedules, site department names,
// two-page printing, analysis reports, import departments) with site 1's column.
#include <string>

#include "platform/book.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::templates {

namespace {

using maparam::kSheet;
using maparam::SiteDepartmentName;
constexpr int kSiteOne = 1;

using report::Style;

// The print-area cell of report sheet 1..37.
workbooks::Cell AreaOf(int sheet) {
    return sheet <= mareport::kReportSheets
               ? maparam::DepartmentTable.PrintArea(sheet)
               : maparam::ScheduleTable.PrintArea(sheet - mareport::kReportSheets);
}

// Of two areas "A1:XN" the one reaching further down (same columns).
std::string Taller(const std::string& a, const std::string& b) {
    auto rows = [](const std::string& area) {
        const std::size_t digits = area.find_last_not_of("0123456789");
        return std::stoi(area.substr(digits + 1));
    };
    return rows(a) >= rows(b) ? a : b;
}

// Department d at row 44 + d; the site's own names of departments at row 94 + d.
void DepartmentTable(Book& b) {
    const char* headers[] = {"Department", "Print Area", "Consolidate", "Print Order",
                             "Split Row", "Summary Print Area", "Marker"};
    for (int c = 1; c <= 7; ++c) b.SetCellText(kSheet, maparam::DepartmentTable.headRow, c, headers[c - 1]);
    for (int d = 1; d <= layout::kDepartments; ++d) {
        const layout::Department& dep = layout::DepartmentAt(d);
        const maparam::Departments& t = maparam::DepartmentTable;
        SetCellText(b, t.Caption(d), dep.caption);
        SetCellText(b, t.Consolidate(d), dep.enabled ? "Y" : "N");
        // Print orders are the positions 1..25, which add up to 325 as the settings demand.
        SetCellText(b, t.PrintOrder(d), std::to_string(d));
        SetCellNumber(b, t.SplitRow(d), report::kTemplateSplitRow);
        if (dep.enabled) SetCellText(b, t.Marker(d), "ENABLED");
        SetCellText(b, t.Site(d, kSiteOne), dep.enabled ? "Y" : "N");
        // Site 1 starts as a new site does: the captions of the enabled departments.
        if (dep.enabled) SetCellText(b, SiteDepartmentName(d, kSiteOne), dep.caption);
    }
}

// Schedule k at row 74 + k; its report sheet is 25 + k and carries the same name.
void ScheduleTable(Book& b) {
    const maparam::Schedules& t = maparam::ScheduleTable;
    b.SetCellText(kSheet, t.headRow, 1, "Schedule");
    b.SetCellText(kSheet, t.headRow, 2, "Print Area");
    b.SetCellText(kSheet, t.headRow, 3, "Consolidate");
    for (int k = 1; k <= layout::kScheduleReports; ++k) {
        const std::string name = layout::ScheduleReportName(k);
        SetCellText(b, t.Name(k), name);
        SetCellText(b, t.Consolidate(k), "Y");
        SetCellText(b, t.Site(k, kSiteOne), "Y");
    }
}

// Department d at row 124 + d: F consolidated two pages, G marks the departments that the
// consolidation settings may choose.
void TwoPageTable(Book& b) {
    const maparam::TwoPages& t = maparam::TwoPageTable;
    SetCellText(b, t.Consolidated(0), "Consolidated 2-Page");
    SetCellText(b, t.Marker(0), "Marker");
    for (int d = 1; d <= layout::kDepartments; ++d) {
        SetCellText(b, t.Consolidated(d), "N");
        if (layout::DepartmentAt(d).enabled) SetCellText(b, t.Marker(d), "Y");
        SetCellText(b, t.Site(d, kSiteOne), "N");
    }
}

// Analysis report r at row 160 + r; headings come from the analysis settings.
void AnalysisReportTable(Book& b) {
    SetCellText(b, maparam::AnalysisTable.Heading(0), "Analysis Report Heading");
    for (int r = 1; r <= layout::kAnalysisReports; ++r)
        SetCellText(b, maparam::AnalysisTable.Site(r, kSiteOne), "N");
}

// Departments of the dealer system "I" from row 200, and of "IR" at row 300 + the
// department number (where a mapping import's refresh from the matrix header puts them),
// so that the first import of either system has departments to choose from.
void ImportDepartmentTable(Book& b) {
    struct Dept { const char* code; const char* name; };
    const Dept depts[] = {
        {"10", "New Vehicles"}, {"20", "Used Vehicles"}, {"30", "Service"},
        {"40", "Parts"},        {"50", "Bodyshop"},      {"60", "Administration"},
        {"70", "Fleet"},        {"80", "Rental"},
    };
    int n = 1;
    for (const Dept& d : depts) {
        SetCellText(b, maparam::ImportDepartmentTable.Code(n), d.code);
        SetCellText(b, maparam::ImportDepartmentTable.Name(n), d.name);
        ++n;
        const int number = std::stoi(d.code);
        SetCellText(b, maparam::MatrixDepartmentTable.Code(number), d.code);
        SetCellText(b, maparam::MatrixDepartmentTable.Name(number), d.name);
    }
}

}  // namespace

void ReportPrintAreas(Book& b) {
    const bool standard = CellText(b, maparam::LayoutGroup) == "Standard";
    for (int sheet = 1; sheet <= mareport::kSheets; ++sheet) {
        // A Standard company may take either report style: its areas cover both.
        const std::string area =
            standard ? Taller(report::TemplatePrintArea(Style::Standard1, sheet),
                              report::TemplatePrintArea(Style::Standard2, sheet))
                     : report::TemplatePrintArea(Style::Other, sheet);
        SetCellText(b, AreaOf(sheet), area);
    }
    for (int k = 1; k <= 3; ++k)
        SetCellText(b, maparam::DepartmentTable.SummaryArea(mareport::SummarySheet(k)),
                      report::SummaryCodesArea(standard ? Style::Standard1 : Style::Other, k));
}

void MaparamTables(Book& b) {
    DepartmentTable(b);
    ScheduleTable(b);
    ReportPrintAreas(b);
    TwoPageTable(b);
    AnalysisReportTable(b);
    ImportDepartmentTable(b);
}

}  // namespace corvanel::templates
