#pragma once
// Builders of the company and site templates that company and site creation copy, and the
// layout facts they share (department captions, heading block rows, the MA row of a
// heading line). One builder per template file; each fills an empty book.
#include <string>
#include <string_view>

namespace corvanel {
class Book;

namespace templates {

void BuildMaparam(Book& book);   // maparam.vts: company and per-site settings
// The print areas of maparam.vts (report sheets, schedules, summary codes) that fit the
// report template of the book's layout group (B4).
void ReportPrintAreas(Book& param);
void BuildMadate(Book& book);    // madate.vts: periods and the captions derived from them
void BuildMadbase(Book& book);   // madbase.vts: nominal mapping database
void BuildMahead(Book& book);    // mahead.vts: headings, line definitions, schedule structure
void BuildMahead95(Book& book);  // mahead95.vts: the same in the 95-row "Tolverin" block layout
void BuildMadata(Book& book);    // madata.vts: site data, schedule controls, validation
void BuildMahist(Book& book);    // mahist.vts: history years, budget, work sheet
void BuildMacons(Book& book);    // macons.vts: consolidation workbook
void BuildMareport(Book& book);  // mareport.vts: report template of the non-Standard groups
void BuildMareport1(Book& book); // mareport1.vts: Standard, report style 1
void BuildMareport2(Book& book); // mareport2.vts: Standard, report style 2
void BuildMasample(Book& book);  // masample.vts: sample report of each style
void BuildMaweek(Book& book);    // maweek.vts: weekly management controls
void BuildMatrend(Book& book);   // matrend.vts: history and trend report template

namespace layout {

constexpr int kDepartments = 25;       // 21 departments and 4 summaries
constexpr int kScheduleReports = 12;
constexpr int kHeadingSchedules = 30;  // schedule heading blocks of mahead.vts
constexpr int kAnalysisReports = 30;
constexpr int kLastSiteRow = 199;      // the site table may run from row 96 to here

struct Department {
    const char* caption;
    bool enabled;  // "ENABLED" in maparam.vts, in use in mahead.vts
};
const Department& DepartmentAt(int d);            // d = 1..25
const char* ScheduleReportName(int k);            // k = 1..12, also the report sheet name
const char* HeadingScheduleName(int s);           // s = 1..30, "" when the template has none
bool HeadingScheduleUsed(int s);

// Heading block rows of department d (1..21) on mahead.vts sheet 1: the ordinary 90-row
// layout, or the "Tolverin" 95-row one.
int DepartmentFirstRow(int d, bool tolverin = false);
int DepartmentLastRow(int d, bool tolverin = false);
// MA row (line definitions) that the heading line at sheet-1 row k of department d feeds.
// The MA rows are those of the ordinary layout in both: a 95-row block's line i feeds the
// 90-row block's line i, and its lines past the ordinary block's length feed none (0).
int MaRowOfHeading(int d, int k, bool tolverin = false);
// The schedule section (1..120) of mahead.vts sheet 3 fed by schedule heading block s.
int SectionOfSchedule(int s);

}  // namespace layout

namespace cells {
// Writers by A1 name, so that the builders read like the cell maps they implement.
void Entry(Book& b, int sheet, std::string_view a1, std::string_view entry);
void Text(Book& b, int sheet, std::string_view a1, std::string_view text);
void Number(Book& b, int sheet, std::string_view a1, double n);
void Formula(Book& b, int sheet, std::string_view a1, std::string_view formula);
// Row and column of an A1 name ("E91" -> 91, 5). Throws std::invalid_argument.
void Parse(std::string_view a1, int& row, int& col);
std::string Col(int col);                    // 1 -> "A"
// The text of a cell as a MATCH pattern that matches only itself: MATCH treats * ? and ~
// as wildcards, and a name "A*" must not find "Alpha Cars".
std::string MatchLiteral(const std::string& cell);
std::string Ref(int row, int col);           // 91, 5 -> "E91"
// Copies the values (not formulas) of a block of src onto dst, cell by cell.
void CopyValues(Book& dst, int dstSheet, int dstRow, int dstCol, const Book& src,
                int srcSheet, int row1, int col1, int row2, int col2);
}  // namespace cells

}  // namespace templates
}  // namespace corvanel
