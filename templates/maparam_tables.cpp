// maparam.vts: the numbered tables (departments, schedules, site department names,
// two-page printing, analysis reports, import departments) with site 1's column.
#include <string>

#include "platform/book.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"

namespace corvanel::templates {

namespace {

constexpr int kSheet = 1;
constexpr int kSiteOne = 8;  // settings column of site 1
constexpr int kTemplateCol = 7;

using report::Style;

// Row of the print-area text of report sheet 1..37.
int AreaRow(int sheet) { return sheet <= 25 ? 44 + sheet : 74 + sheet - 25; }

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
    for (int c = 1; c <= 7; ++c) b.SetCellText(kSheet, 44, c, headers[c - 1]);
    for (int d = 1; d <= layout::kDepartments; ++d) {
        const layout::Department& dep = layout::DepartmentAt(d);
        const int row = 44 + d;
        b.SetCellText(kSheet, row, 1, dep.caption);
        b.SetCellText(kSheet, row, 3, dep.enabled ? "Y" : "N");
        // Print orders are the positions 1..25, which add up to 325 as the settings demand.
        b.SetCellText(kSheet, row, 4, std::to_string(d));
        b.SetCellNumber(kSheet, row, 5, report::kTemplateSplitRow);
        if (dep.enabled) b.SetCellText(kSheet, row, kTemplateCol, "ENABLED");
        b.SetCellText(kSheet, row, kSiteOne, dep.enabled ? "Y" : "N");
        // Site 1 starts as a new site does: the captions of the enabled departments.
        if (dep.enabled) b.SetCellText(kSheet, 94 + d, kSiteOne, dep.caption);
    }
}

// Schedule k at row 74 + k; its report sheet is 25 + k and carries the same name.
void ScheduleTable(Book& b) {
    b.SetCellText(kSheet, 74, 1, "Schedule");
    b.SetCellText(kSheet, 74, 2, "Print Area");
    b.SetCellText(kSheet, 74, 3, "Consolidate");
    for (int k = 1; k <= layout::kScheduleReports; ++k) {
        const int row = 74 + k;
        const std::string name = layout::ScheduleReportName(k);
        b.SetCellText(kSheet, row, 1, name);
        b.SetCellText(kSheet, row, 3, "Y");
        b.SetCellText(kSheet, row, kSiteOne, "Y");
    }
}

// Department d at row 124 + d: F consolidated two pages, G marks the departments that the
// consolidation settings may choose.
void TwoPageTable(Book& b) {
    b.SetCellText(kSheet, 124, 6, "Consolidated 2-Page");
    b.SetCellText(kSheet, 124, kTemplateCol, "Marker");
    for (int d = 1; d <= layout::kDepartments; ++d) {
        const int row = 124 + d;
        b.SetCellText(kSheet, row, 6, "N");
        if (layout::DepartmentAt(d).enabled) b.SetCellText(kSheet, row, kTemplateCol, "Y");
        b.SetCellText(kSheet, row, kSiteOne, "N");
    }
}

// Analysis report r at row 160 + r; headings come from the analysis settings.
void AnalysisReportTable(Book& b) {
    b.SetCellText(kSheet, 160, 6, "Analysis Report Heading");
    for (int r = 1; r <= layout::kAnalysisReports; ++r)
        b.SetCellText(kSheet, 160 + r, kSiteOne, "N");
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
    int row = 200;
    for (const Dept& d : depts) {
        b.SetCellText(kSheet, row, 6, d.code);
        b.SetCellText(kSheet, row, kTemplateCol, d.name);
        ++row;
        const int matrixRow = 300 + std::stoi(d.code);
        b.SetCellText(kSheet, matrixRow, 6, d.code);
        b.SetCellText(kSheet, matrixRow, kTemplateCol, d.name);
    }
}

}  // namespace

void ReportPrintAreas(Book& b) {
    const bool standard = b.CellText(kSheet, 4, 2) == "Standard";
    for (int sheet = 1; sheet <= 37; ++sheet) {
        // A Standard company may take either report style: its areas cover both.
        const std::string area =
            standard ? Taller(report::TemplatePrintArea(Style::Standard1, sheet),
                              report::TemplatePrintArea(Style::Standard2, sheet))
                     : report::TemplatePrintArea(Style::Other, sheet);
        b.SetCellText(kSheet, AreaRow(sheet), 2, area);
    }
    for (int k = 1; k <= 3; ++k)
        b.SetCellText(kSheet, 65 + k, 6,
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
