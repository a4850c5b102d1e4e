// mahead.vts sheets 2 and 3: the line definitions by MA row and the schedule structure by
// SH row, computed from the headings sheet. Department, schedule and analysis lines follow
// sheet 1 cell by cell (text, summary codes, in-use switches); statistics and personnel
// lines, which the headings editor does not offer, are the template's own text.
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/mahead_internal.h"
#include "templates/session_templates.h"

namespace corvanel::templates {

namespace {

constexpr int kLines = 2, kSchedules = 3;

std::string H(const char* col, int row) { return std::string("Headings!") + col + std::to_string(row); }
std::string Abs(const char* col, int row) {
    return std::string("Headings!$") + col + "$" + std::to_string(row);
}
// A sheet-1 cell as text: an empty cell gives "" rather than 0.
std::string AsText(const char* col, int row) { return H(col, row) + "&\"\""; }

void DepartmentRows(Book& b, int d, bool tolverin) {
    const int first = layout::DepartmentFirstRow(d, tolverin);
    const std::string unused = Abs("H", 4 + d) + "=\"N\"";
    const int titleRow = layout::MaRowOfHeading(d, first - 1, tolverin);
    b.SetCellFormula(kLines, titleRow, 1, AsText("A", first - 1));
    b.SetCellText(kLines, titleRow, 3, "MA CODE");
    b.SetCellFormula(kLines, titleRow, 5, "IF(" + unused + ",\"Not Used\",\"\")");
    b.SetCellNumber(kLines, titleRow, 8, titleRow);

    const std::vector<HeadingLine> lines = DepartmentLines(d);
    for (int i = 0; i < int(lines.size()); ++i) {
        const int k = first + i, m = layout::MaRowOfHeading(d, k, tolverin);
        b.SetCellFormula(kLines, m, 1, AsText("A", k));
        if (!lines[i].second.empty()) b.SetCellText(kLines, m, 2, lines[i].second);
        b.SetCellNumber(kLines, m, 3, m);
        b.SetCellFormula(kLines, m, 4, "IF(" + H("C", k) + "=\"N\",\"Hidden\",\"\")");
        b.SetCellFormula(kLines, m, 5,
                         "IF(OR(" + H("A", k) + "=\"\"," + unused + "),\"Not Used\",\"\")");
        b.SetCellFormula(kLines, m, 6, AsText("E", k));
        b.SetCellFormula(kLines, m, 7, AsText("F", k));
        b.SetCellNumber(kLines, m, 8, titleRow);
    }
}

struct StatLine { const char* text; bool monthValue; };

// Section k (1..20): title at 2404 + 30(k - 1), 25 lines below. Sections 1..18 belong to
// departments 3..20 and are not used while their department is not.
void StatisticsRows(Book& b) {
    const std::vector<StatLine> department = {
        {"UNITS SOLD", false}, {"UNITS DELIVERED", false}, {"ENQUIRIES", false},
        {"DEMONSTRATIONS", false}, {"ORDERS TAKEN", false}, {"STAFF NUMBERS", true},
        {"HOURS SOLD", false}, {"HOURS ATTENDED", false}};
    // Line 2950 (the sixth of "General") takes the days of the year from the periods.
    const std::vector<StatLine> general = {
        {"WORKING DAYS IN MONTH", true}, {"WORKING DAYS IN YEAR", true}, {"BANK HOLIDAYS", true},
        {"TOTAL STAFF", true}, {"SITE AREA (SQ FT)", true}, {"DAYS ELAPSED IN YEAR", true}};
    const std::vector<StatLine> registrations = {
        {"NEW CAR REGISTRATIONS", false}, {"NEW COMMERCIAL REGISTRATIONS", false},
        {"MARKET SHARE %", true}};
    for (int k = 1; k <= 20; ++k) {
        const int title = 2404 + 30 * (k - 1);
        std::string unused;
        if (k <= 18) {
            unused = Abs("H", k + 6) + "=\"N\"";
            b.SetCellFormula(kLines, title, 1, "UPPER(" + H("G", k + 6) + ")&\" STATISTICS\"");
            b.SetCellFormula(kLines, title, 5, "IF(" + unused + ",\"Not Used\",\"\")");
        } else {
            b.SetCellText(kLines, title, 1, k == 19 ? "GENERAL" : "GENERAL - VEHICLE REGISTRATIONS");
        }
        b.SetCellText(kLines, title, 3, "MA CODE");
        b.SetCellNumber(kLines, title, 8, title);
        const std::vector<StatLine>& lines = k <= 18 ? department : k == 19 ? general : registrations;
        for (int i = 0; i < int(lines.size()); ++i) {
            const int m = title + 1 + i;
            b.SetCellText(kLines, m, 1, lines[i].text);
            b.SetCellNumber(kLines, m, 3, m);
            if (lines[i].monthValue) b.SetCellText(kLines, m, 4, "M");
            if (!unused.empty()) b.SetCellFormula(kLines, m, 5, "IF(" + unused + ",\"Not Used\",\"\")");
            b.SetCellNumber(kLines, m, 8, title);
        }
        // The rest of the section's 25 lines carry no statistic.
        for (int i = int(lines.size()); i < 25; ++i) b.SetCellText(kLines, title + 1 + i, 5, "Not Used");
    }
}

// Row 3004 switches the personnel block; section j starts at 3005 + 24(j - 1).
void PersonnelRows(Book& b) {
    b.SetCellText(kLines, 3004, 1, "PERSONNEL");
    b.SetCellText(kLines, 3004, 3, "MA CODE");
    b.SetCellNumber(kLines, 3004, 8, 3004);
    const char* staff[] = {"DIRECTORS", "MANAGERS", "SALES STAFF", "TECHNICIANS",
                           "ADMINISTRATION STAFF", "APPRENTICES"};
    for (int j = 1; j <= 7; ++j) {
        const int first = 3005 + 24 * (j - 1);
        b.SetCellText(kLines, first, 1, "PERSONNEL " + std::to_string(j));
        b.SetCellText(kLines, first, 3, "MA CODE");
        b.SetCellText(kLines, first, 4, "Space");  // the section's own caption line
        b.SetCellNumber(kLines, first, 8, first);
        for (int i = 0; i < 6; ++i) {
            const int m = first + 1 + i;
            b.SetCellText(kLines, m, 1, staff[i]);
            b.SetCellNumber(kLines, m, 3, m);
            b.SetCellText(kLines, m, 4, "M");
            b.SetCellNumber(kLines, m, 8, first);
        }
        const int last = j == 7 ? 3156 : first + 23;
        for (int m = first + 7; m <= last; ++m) b.SetCellText(kLines, m, 5, "Not Used");
    }
}

void ScheduleRows(Book& b, int s) {
    const int section = layout::SectionOfSchedule(s);
    const int heading = 30 * section - 27, name = 30 * section - 26;
    const int first = ScheduleFirstRow(s);
    const std::string used = Abs("N", 4 + s) + "=\"Y\"";
    b.SetCellFormula(kSchedules, heading, 1, AsText("M", 4 + s));
    b.SetCellFormula(kSchedules, name, 1, AsText("A", first - 1));
    b.SetCellText(kSchedules, name, 3, "SH CODE");
    b.SetCellFormula(kSchedules, name, 5, "IF(" + used + ",\"Used\",\"Not Used\")");
    b.SetCellNumber(kSchedules, name, 6, name);
    for (int i = 0; i < 25; ++i) {
        const int k = first + i, row = ScheduleLineShRow(s, i);
        b.SetCellFormula(kSchedules, row, 1, AsText("A", k));
        b.SetCellNumber(kSchedules, row, 3, row);
        b.SetCellFormula(kSchedules, row, 5,
                         "IF(AND(" + used + "," + H("A", k) + "<>\"\"),\"Used\",\"Not Used\")");
        b.SetCellNumber(kSchedules, row, 6, name);
    }
}

// Analysis report r: its SH rows are its sheet-1 rows plus 1000.
void AnalysisRows(Book& b, int r) {
    const int first = AnalysisFirstRow(r), title = first - 1 + 1000;
    const std::string used = Abs("R", 4 + r) + "=\"Y\"";
    // The title is the report's heading from the analysis settings, once it has one.
    const std::string heading = H("Q", 4 + r);
    b.SetCellFormula(kSchedules, title, 1,
                     "IF(" + heading + "<>\"\"," + heading + "&\"\"," + AsText("A", first - 1) + ")");
    b.SetCellText(kSchedules, title, 3, "SH CODE");
    b.SetCellFormula(kSchedules, title, 5, "IF(" + used + ",\"Used\",\"Not Used\")");
    b.SetCellNumber(kSchedules, title, 6, title);
    for (int i = 0; i < 60; ++i) {
        const int k = first + i, row = k + 1000;
        b.SetCellFormula(kSchedules, row, 1, AsText("A", k));
        b.SetCellNumber(kSchedules, row, 3, row);
        b.SetCellFormula(kSchedules, row, 5,
                         "IF(AND(" + used + "," + H("A", k) + "<>\"\"),\"Used\",\"Not Used\")");
        b.SetCellNumber(kSchedules, row, 6, title);
    }
}

}  // namespace

void MaheadLineDefinitions(Book& b, bool tolverin) {
    b.SetCellText(kLines, 1, 1, "LINE DEFINITIONS");
    b.SetCellText(kLines, 2, 1, "DESCRIPTION");
    b.SetCellText(kLines, 2, 3, "MA CODE");
    for (int d = 1; d <= 21; ++d) DepartmentRows(b, d, tolverin);
    StatisticsRows(b);
    PersonnelRows(b);
}

void MaheadScheduleStructure(Book& b) {
    b.SetCellText(kSchedules, 1, 1, "SCHEDULE STRUCTURE");
    b.SetCellText(kSchedules, 2, 1, "DESCRIPTION");
    b.SetCellText(kSchedules, 2, 3, "SH CODE");
    for (int s = 1; s <= layout::kHeadingSchedules; ++s) ScheduleRows(b, s);
    for (int r = 1; r <= layout::kAnalysisReports; ++r) AnalysisRows(b, r);
}

}  // namespace corvanel::templates
