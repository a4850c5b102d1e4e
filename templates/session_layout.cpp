// Layout facts shared by the company and site templates, and the A1 cell writers.
#include <stdexcept>
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "workbooks/mahead.h"

namespace corvanel::templates {

namespace layout {

namespace {
// Departments 19 and 20 exist in the block layout but are not enabled in a new company.
const Department kDepartmentTable[kDepartments] = {
    {"Administration", true},     {"Overheads", true},         {"New Cars", true},
    {"New Commercials", true},    {"Fleet Sales", true},       {"Used Cars", true},
    {"Used Commercials", true},   {"Trade Sales", true},       {"Motability", true},
    {"Finance & Insurance", true}, {"Rental", true},           {"Service", true},
    {"Bodyshop", true},           {"Warranty", true},          {"Fast Fit", true},
    {"Parts Retail", true},       {"Parts Trade", true},       {"Valeting", true},
    {"Forecourt", false},         {"Other Trading", false},    {"Balance Sheet", true},
    {"Vehicle Summary", true},    {"Aftersales Summary", true}, {"Trading Summary", true},
    {"Company Summary", true},
};

// The report sheets 26..37 carry these names; printing switches on several of them.
const char* const kScheduleReportNames[kScheduleReports] = {
    "New Retail Schedule",  "New Fleet Schedule",      "New Agency Schedule",
    "New Vehicle Schedule", "Used Retail Schedule",    "Service Labour Schedule",
    "Parts Turnover Schedule", "Personnel Schedule",   "Debtors Schedule",
    "Creditors Schedule",   "Stock Schedule",          "Road Map",
};

// Rows 14..19 of the schedule list (schedules 10..15) are the new-vehicle sections.
const char* const kHeadingScheduleNames[kHeadingSchedules] = {
    "NEW RETAIL STOCK", "NEW FLEET STOCK", "NEW AGENCY STOCK", "USED RETAIL STOCK",
    "DEMONSTRATORS", "SERVICE LABOUR", "PARTS TURNOVER", "PERSONNEL", "DEBTORS",
    "VEHICLE SCHEDULE NEW CARS", "VEHICLE SCHEDULE", "VEHICLE SCHEDULE", "VEHICLE SCHEDULE",
    "VEHICLE SCHEDULE", "VEHICLE SCHEDULE", "CREDITORS", "ACCRUALS", "PREPAYMENTS",
    "FIXED ASSETS", "LOANS", "", "", "", "", "", "", "", "", "", "",
};
}  // namespace

// Departments, schedule reports and schedules are numbered from 1, hence the subtraction in these
// three lookups. The number is used unchecked and must lie within the table: 1 is Administration,
// 25 Company Summary.
const Department& DepartmentAt(int d) { return kDepartmentTable[d - 1]; }
const char* ScheduleReportName(int k) { return kScheduleReportNames[k - 1]; }
const char* HeadingScheduleName(int s) { return kHeadingScheduleNames[s - 1]; }
// Schedules 11 to 15 have only the general vehicle caption and 21 to 30 a blank one, so they count
// as unused. Expects s from 1, as a lower number would also pass.
bool HeadingScheduleUsed(int s) { return s <= 10 || (s >= 16 && s <= 20); }

int DepartmentFirstRow(int d, bool tolverin) { return mahead::DepartmentFirstRow(d, tolverin); }
int DepartmentLastRow(int d, bool tolverin) { return mahead::DepartmentLastRow(d, tolverin); }
int MaRowOfHeading(int d, int k, bool tolverin) { return mahead::MaRowOfHeading(d, k, tolverin); }
int SectionOfSchedule(int s) { return mahead::SectionOfSchedule(s); }

}  // namespace layout

namespace cells {

// Reads the letters as a base-26 number with digits 1 to 26, then the row: AB12 gives column 1 *
// 26 + 2 = 28 and row 12. Only capitals followed by digits pass; lower case, $ signs, ranges and
// empty text throw.
void Parse(std::string_view a1, int& row, int& col) {
    std::size_t i = 0;
    col = 0;
    while (i < a1.size() && a1[i] >= 'A' && a1[i] <= 'Z') col = col * 26 + (a1[i++] - 'A' + 1);
    row = 0;
    std::size_t digits = i;
    while (i < a1.size() && a1[i] >= '0' && a1[i] <= '9') row = row * 10 + (a1[i++] - '0');
    if (col == 0 || i == digits || i != a1.size())
        throw std::invalid_argument("not a cell name: " + std::string(a1));
}

// Returns formula text that escapes the wildcards in a cell's value, so that a lookup takes them
// literally: 5* becomes 5~*. The tilde must be replaced first, or the tildes put before * and ?
// would themselves be doubled.
std::string MatchLiteral(const std::string& cell) {
    return "SUBSTITUTE(SUBSTITUTE(SUBSTITUTE(" + cell +
           ",\"~\",\"~~\"),\"*\",\"~*\"),\"?\",\"~?\")";
}

// Reverses the column part of Parse. The letters have no zero, so 1 is taken off before each
// division: 28 becomes 27, which gives B and carries 1, then A, hence AB. Zero or less returns an
// empty string.
std::string Col(int col) {
    std::string s;
    while (col > 0) {
        s.insert(s.begin(), char('A' + (col - 1) % 26));
        col = (col - 1) / 26;
    }
    return s;
}

std::string Ref(int row, int col) { return Col(col) + std::to_string(row); }

// Here and in the three writers below, Parse finishes before the book is touched, so a malformed
// name throws and changes no cell.
void Entry(Book& b, int sheet, std::string_view a1, std::string_view entry) {
    int r, c;
    Parse(a1, r, c);
    b.SetCellEntry(sheet, r, c, entry);
}

void Text(Book& b, int sheet, std::string_view a1, std::string_view text) {
    int r, c;
    Parse(a1, r, c);
    b.SetCellText(sheet, r, c, text);
}

void Number(Book& b, int sheet, std::string_view a1, double n) {
    int r, c;
    Parse(a1, r, c);
    b.SetCellNumber(sheet, r, c, n);
}

void Formula(Book& b, int sheet, std::string_view a1, std::string_view formula) {
    int r, c;
    Parse(a1, r, c);
    b.SetCellFormula(sheet, r, c, formula);
}

// Writes current values, so formulas arrive as their results. A cell holding neither a number nor
// non-empty text is skipped and its target keeps what it had. Positions shift with the range: row
// 7 of a source starting at row 5, copied to row 20, lands on row 22.
void CopyValues(Book& dst, int dstSheet, int dstRow, int dstCol, const Book& src,
                int srcSheet, int row1, int col1, int row2, int col2) {
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            Value v = src.CellValue(srcSheet, r, c);
            int tr = dstRow + r - row1, tc = dstCol + c - col1;
            if (v.IsNumber()) dst.SetCellNumber(dstSheet, tr, tc, v.number);
            else if (v.IsText() && !v.text.empty()) dst.SetCellText(dstSheet, tr, tc, v.text);
        }
    }
}

}  // namespace cells

}  // namespace corvanel::templates
