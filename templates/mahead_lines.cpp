// mahead.vts sheets 2 and 3: the line definitions by MA row and the schedule structure by
// SH row, computed from the headings sheet. Department, schedule and analysis lines follow
// sheet 1 cell by cell (text, summary codes, in-use switches); statistics and personnel
// lines, which the headings editor does not offer, are the template's own text.
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/mahead_internal.h"
#include "templates/session_templates.h"
#include "workbooks/mahead.h"

namespace corvanel::templates {

using namespace mahead;

namespace {

// A sheet-1 cell as a reference from sheets 2 and 3.
std::string H(Cell c) { return "Headings!" + cells::Ref(c.row, c.col); }
// Absolute form of H, used for the in-use switches: a copied formula keeps pointing at the same
// switch, while the relative references of H move with it.
std::string Abs(Cell c) {
    return "Headings!$" + cells::Col(c.col) + "$" + std::to_string(c.row);
}
// A sheet-1 cell as text: an empty cell gives "" rather than 0.
std::string AsText(Cell c) { return H(c) + "&\"\""; }

// Ma takes MA rows and Sh takes SH rows. Both are plain integers, so a row number passed to the
// wrong one still compiles and lands on the wrong sheet.
Cell Ma(int m, int col) { return MaLines.At(m, col); }
Cell Sh(int n, int col) { return ShLines.At(n, col); }

void DepartmentRows(Book& b, int d, bool tolverin) {
    const int first = DepartmentFirstRow(d, tolverin);
    // A bare condition without IF, so that it can stand alone in the title's formula and inside OR
    // for the lines. A blank switch counts as in use here, since the test is for "N".
    const std::string unused = Abs(ListTable.DepartmentUsed(d)) + "=\"N\"";
    // Heading rows and MA rows are different numberings: first and k address sheet 1, titleRow and
    // m address sheet 2. The title is the heading row just above the first line.
    const int titleRow = MaRowOfHeading(d, first - 1, tolverin);
    SetCellFormula(b, Ma(titleRow, ma_col::Text), AsText(HeadingCell(first - 1, line_col::Text)));
    SetCellText(b, Ma(titleRow, ma_col::Code), "MA CODE");
    SetCellFormula(b, Ma(titleRow, ma_col::Used), "IF(" + unused + ",\"Not Used\",\"\")");
    SetCellNumber(b, Ma(titleRow, ma_col::Section), titleRow);

    // The list supplies the number of lines and the fixed second texts; descriptions and codes
    // come from sheet 1 by formula, so edits there show through. Rows that a longer block has
    // beyond this list get no line definition.
    const std::vector<HeadingLine> lines = DepartmentLines(d);
    for (int i = 0; i < int(lines.size()); ++i) {
        const int k = first + i, m = MaRowOfHeading(d, k, tolverin);
        const std::string text = H(HeadingCell(k, line_col::Text));
        SetCellFormula(b, Ma(m, ma_col::Text), AsText(HeadingCell(k, line_col::Text)));
        if (!lines[i].second.empty()) SetCellText(b, Ma(m, ma_col::Second), lines[i].second);
        SetCellNumber(b, Ma(m, ma_col::Code), m);
        // Hidden and Not Used are independent. A total such as GROSS PROFIT is marked "N" on sheet
        // 1 and so becomes "Hidden", yet it stays in use while it has a text and its department is
        // switched on.
        SetCellFormula(b, Ma(m, ma_col::Flag),
                       "IF(" + H(HeadingCell(k, line_col::Listed)) + "=\"N\",\"Hidden\",\"\")");
        SetCellFormula(b, Ma(m, ma_col::Used),
                       "IF(OR(" + text + "=\"\"," + unused + "),\"Not Used\",\"\")");
        SetCellFormula(b, Ma(m, ma_col::ExpenseCode), AsText(HeadingCell(k, line_col::ExpenseCode)));
        SetCellFormula(b, Ma(m, ma_col::TradingCode), AsText(HeadingCell(k, line_col::TradingCode)));
        // Each line stores the MA row of its title, and the title stores its own, which ties a
        // section together.
        SetCellNumber(b, Ma(m, ma_col::Section), titleRow);
    }
}

// monthValue becomes the flag "M", which the year column in mahist.cpp reads: months of 21, 20 and
// 22 working days add up to 63, while a line without the flag shows its latest month.
struct StatLine { const char* text; bool monthValue; };

// Sections 1..18 belong to departments 3..20 and are not used while their department is
// not.
void StatisticsRows(Book& b) {
    // A text's position fixes its MA row: UNITS SOLD is one row below the title and STAFF NUMBERS
    // six. Reordering would attach existing figures to other descriptions. No list may be longer
    // than kStatisticsLines.
    const std::vector<StatLine> department = {
        {"UNITS SOLD", false}, {"UNITS DELIVERED", false}, {"ENQUIRIES", false},
        {"DEMONSTRATIONS", false}, {"ORDERS TAKEN", false}, {"STAFF NUMBERS", true},
        {"HOURS SOLD", false}, {"HOURS ATTENDED", false}};
    // The sixth line of "General" (kDaysElapsedRow) takes the days of the year from the
    // periods.
    const std::vector<StatLine> general = {
        {"WORKING DAYS IN MONTH", true}, {"WORKING DAYS IN YEAR", true}, {"BANK HOLIDAYS", true},
        {"TOTAL STAFF", true}, {"SITE AREA (SQ FT)", true}, {"DAYS ELAPSED IN YEAR", true}};
    const std::vector<StatLine> registrations = {
        {"NEW CAR REGISTRATIONS", false}, {"NEW COMMERCIAL REGISTRATIONS", false},
        {"MARKET SHARE %", true}};
    // The department sections come first, then the general one and the registrations. For the last
    // two, unused stays empty, so their lines get no switch formula and cannot be turned off from
    // sheet 1.
    for (int k = 1; k <= kStatisticsSections; ++k) {
        const int title = StatisticsTitleRow(k);
        std::string unused;
        if (k <= kDepartmentStatistics) {
            const int d = DepartmentOfStatistics(k);
            unused = Abs(ListTable.DepartmentUsed(d)) + "=\"N\"";
            // The title follows the department list and not the block's title: "New Cars" gives
            // NEW CARS STATISTICS.
            SetCellFormula(b, Ma(title, ma_col::Text),
                           "UPPER(" + H(ListTable.DepartmentName(d)) + ")&\" STATISTICS\"");
            SetCellFormula(b, Ma(title, ma_col::Used), "IF(" + unused + ",\"Not Used\",\"\")");
        } else {
            SetCellText(b, Ma(title, ma_col::Text),
                        k == kGeneralStatistics ? "GENERAL" : "GENERAL - VEHICLE REGISTRATIONS");
        }
        SetCellText(b, Ma(title, ma_col::Code), "MA CODE");
        SetCellNumber(b, Ma(title, ma_col::Section), title);
        // This choice must match the titles chosen above, as both go by the section number k.
        const std::vector<StatLine>& lines = k <= kDepartmentStatistics ? department
                                             : k == kGeneralStatistics  ? general
                                                                        : registrations;
        for (int i = 0; i < int(lines.size()); ++i) {
            const int m = title + 1 + i;
            SetCellText(b, Ma(m, ma_col::Text), lines[i].text);
            SetCellNumber(b, Ma(m, ma_col::Code), m);
            if (lines[i].monthValue) SetCellText(b, Ma(m, ma_col::Flag), "M");
            // Without this test the general sections would get a formula with an empty condition.
            if (!unused.empty())
                SetCellFormula(b, Ma(m, ma_col::Used), "IF(" + unused + ",\"Not Used\",\"\")");
            SetCellNumber(b, Ma(m, ma_col::Section), title);
        }
        // The rest of the section's lines carry no statistic.
        for (int i = int(lines.size()); i < kStatisticsLines; ++i)
            SetCellText(b, Ma(title + 1 + i, ma_col::Used), "Not Used");
    }
}

// The personnel row switches the block of personnel sections below it.
void PersonnelRows(Book& b) {
    // This row forms a section of its own, with its own row as section number; the numbered
    // sections below refer to their own titles instead.
    SetCellText(b, Ma(kPersonnelRow, ma_col::Text), "PERSONNEL");
    SetCellText(b, Ma(kPersonnelRow, ma_col::Code), "MA CODE");
    SetCellNumber(b, Ma(kPersonnelRow, ma_col::Section), kPersonnelRow);
    const char* staff[] = {"DIRECTORS", "MANAGERS", "SALES STAFF", "TECHNICIANS",
                           "ADMINISTRATION STAFF", "APPRENTICES"};
    for (int j = 1; j <= kPersonnelSections; ++j) {
        const int first = PersonnelTitleRow(j);
        SetCellText(b, Ma(first, ma_col::Text), "PERSONNEL " + std::to_string(j));
        SetCellText(b, Ma(first, ma_col::Code), "MA CODE");
        SetCellText(b, Ma(first, ma_col::Flag), "Space");  // the section's own caption line
        SetCellNumber(b, Ma(first, ma_col::Section), first);
        // Six staff lines fill the rows first + 1 to first + 6, which is why the spare rows below
        // begin at first + 7. A change to the staff list must change both numbers.
        for (int i = 0; i < 6; ++i) {
            const int m = first + 1 + i;
            SetCellText(b, Ma(m, ma_col::Text), staff[i]);
            SetCellNumber(b, Ma(m, ma_col::Code), m);
            SetCellText(b, Ma(m, ma_col::Flag), "M");
            SetCellNumber(b, Ma(m, ma_col::Section), first);
        }
        // The other sections end just before the next title. The last has none after it and runs
        // to the end of the personnel area, so that no row there is left without a mark.
        const int last = j == kPersonnelSections ? kLastPersonnelRow : first + kPersonnelSectionRows - 1;
        for (int m = first + 7; m <= last; ++m) SetCellText(b, Ma(m, ma_col::Used), "Not Used");
    }
}

// A schedule has two rows above its lines: the heading row takes the name from the schedule list,
// the name row the title of the heading block. The lines refer to the name row as their section.
void ScheduleRows(Book& b, int s) {
    const int section = SectionOfSchedule(s);
    const int heading = SectionHeadingRow(section), name = SectionNameRow(section);
    const Block block = ScheduleBlock(s);
    // Unlike the departments, a schedule must say "Y" to be in use, so a blank switch means not
    // used. The state is also written out as "Used" rather than left empty.
    const std::string used = Abs(ListTable.ScheduleUsed(s)) + "=\"Y\"";
    SetCellFormula(b, Sh(heading, sh_col::Text), AsText(ListTable.ScheduleName(s)));
    SetCellFormula(b, Sh(name, sh_col::Text), AsText(HeadingCell(block.TitleRow(), line_col::Text)));
    SetCellText(b, Sh(name, sh_col::Code), "SH CODE");
    SetCellFormula(b, Sh(name, sh_col::Used), "IF(" + used + ",\"Used\",\"Not Used\")");
    SetCellNumber(b, Sh(name, sh_col::Section), name);
    // i runs through the heading block and the SH section in step, so line i of one describes line
    // i of the other. The code written is the row itself, as on sheet 1.
    for (int i = 0; i < kScheduleLines; ++i) {
        const int k = block.first + i, row = SectionLineRow(section, i);
        SetCellFormula(b, Sh(row, sh_col::Text), AsText(HeadingCell(k, line_col::Text)));
        SetCellNumber(b, Sh(row, sh_col::Code), row);
        // A line needs both the schedule's switch and a text, so emptying a heading takes that
        // line out of use without touching the schedule.
        SetCellFormula(b, Sh(row, sh_col::Used),
                       "IF(AND(" + used + "," + H(HeadingCell(k, line_col::Text)) +
                           "<>\"\"),\"Used\",\"Not Used\")");
        SetCellNumber(b, Sh(row, sh_col::Section), name);
    }
}

void AnalysisRows(Book& b, int r) {
    const Block block = AnalysisBlock(r);
    // The title goes through the same row mapping as the lines, so AnalysisShRow must accept the
    // title row as well.
    const int title = AnalysisShRow(block.TitleRow());
    const std::string used = Abs(ListTable.AnalysisUsed(r)) + "=\"Y\"";
    // The title is the report's heading from the analysis settings, once it has one.
    const std::string heading = H(ListTable.AnalysisHeading(r));
    // With the setting empty, report 3 shows the block title ANALYSIS REPORT 3; once a heading is
    // entered it replaces that title here, while the block on sheet 1 keeps its own.
    SetCellFormula(b, Sh(title, sh_col::Text),
                   "IF(" + heading + "<>\"\"," + heading + "&\"\"," +
                       AsText(HeadingCell(block.TitleRow(), line_col::Text)) + ")");
    SetCellText(b, Sh(title, sh_col::Code), "SH CODE");
    SetCellFormula(b, Sh(title, sh_col::Used), "IF(" + used + ",\"Used\",\"Not Used\")");
    SetCellNumber(b, Sh(title, sh_col::Section), title);
    for (int i = 0; i < kAnalysisLines; ++i) {
        const int k = block.first + i, row = AnalysisShRow(k);
        SetCellFormula(b, Sh(row, sh_col::Text), AsText(HeadingCell(k, line_col::Text)));
        SetCellNumber(b, Sh(row, sh_col::Code), row);
        SetCellFormula(b, Sh(row, sh_col::Used),
                       "IF(AND(" + used + "," + H(HeadingCell(k, line_col::Text)) +
                           "<>\"\"),\"Used\",\"Not Used\")");
        SetCellNumber(b, Sh(row, sh_col::Section), title);
    }
}

}  // namespace

// Needs the sheets to exist and sheet 1 to be laid out with the same tolverin value. The three
// groups write separate row ranges, so their order does not matter.
void MaheadLineDefinitions(Book& b, bool tolverin) {
    SetCellText(b, LinesTitle, "LINE DEFINITIONS");
    SetCellText(b, Ma(kLinesCaptionRow, ma_col::Text), "DESCRIPTION");
    SetCellText(b, Ma(kLinesCaptionRow, ma_col::Code), "MA CODE");
    for (int d = 1; d <= kDepartments; ++d) DepartmentRows(b, d, tolverin);
    StatisticsRows(b);
    PersonnelRows(b);
}

// Takes no layout flag because ScheduleBlock and AnalysisBlock give the same heading rows for both
// layouts; only department blocks differ.
void MaheadScheduleStructure(Book& b) {
    SetCellText(b, SchedulesTitle, "SCHEDULE STRUCTURE");
    SetCellText(b, Sh(kSchedulesCaptionRow, sh_col::Text), "DESCRIPTION");
    SetCellText(b, Sh(kSchedulesCaptionRow, sh_col::Code), "SH CODE");
    for (int s = 1; s <= kHeadingSchedules; ++s) ScheduleRows(b, s);
    for (int r = 1; r <= kAnalysisReports; ++r) AnalysisRows(b, r);
}

}  // namespace corvanel::templates
