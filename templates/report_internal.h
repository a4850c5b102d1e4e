#pragma once
// What the builders of the report workbooks (mareport1.vts, mareport2.vts, mareport.vts)
// share: the column map of each template, the line plan of a department derived from the
// template headings, and the writers of the report rows.
#include <string>
#include <utility>
#include <vector>

#include "workbooks/madata.h"
#include "workbooks/mareport.h"

namespace corvanel {
class Book;
struct CellFormat;

namespace templates::report {

enum class Style { Standard1, Standard2, Other };

using Columns = mareport::Columns;
const Columns& ColumnsOf(Style style);
bool IsStandard(Style style);
// The report style number of maparam.vts B7: 1, 2, or 0 for the other groups' template.
constexpr int StyleNumber(Style style) {
    return style == Style::Standard1 ? 1 : style == Style::Standard2 ? 2 : 0;
}
// A department sheet of the Standard styles that holds the parts and fast-fit block.
bool HasPartsBlock(Style style, int d);

// The columns of the data workbook's MA and SH lines.
namespace macol = madata::ma;
namespace shcol = madata::sh;
// A cell of the site's data workbook as the report formulas read it: "'[madata.vts]AccountsData'!P12".
std::string Data(int col, int row);
std::string Data(workbooks::Cell c);  // a cell of the data sheet

// One MA line of a department block, in block order.
struct PlanLine {
    int ma = 0;
    bool total = false;          // computed by the report from the lines in `parts`
    std::vector<int> parts;      // indices of the lines a total adds up
};

struct DepartmentPlan {
    int titleMa = 0;             // MA row of the block's title
    std::vector<PlanLine> lines;
    int splitIndex = 0;          // first line printed on page 2
    int salesTotal = -1, grossProfit = -1, netProfit = -1;  // key totals (indices), -1 none
};
const DepartmentPlan& PlanOf(int d);  // d = 1..21
// The MA rows of the lines (not totals) that line `index` of department d's plan adds up,
// ascending; the line's own row when it is not a total.
std::vector<int> LeafRows(int d, int index);

// Where department d's rows sit on its report sheet.
struct Placement {
    std::vector<int> rowOf;      // report row of each plan line
    int secondHeading = 0;       // first of the page-2 heading rows
    int lastRow = 0;
};
// The split row the company settings template gives every sheet (maparam.vts column E).
constexpr int kTemplateSplitRow = 101;
// The first row of the second page's heading of sheet 1..25: row 101 on the Standard
// styles, elsewhere the split row the company settings template gives the sheet.
int SplitRowOf(Style style, int sheet);
Placement PlaceDepartment(Style style, int d);
// Department d on a trend sheet, whose print looks at rows up to `lastRow` only: the first
// page takes the lines before the accounts' split and as many more as the second page
// cannot hold below its heading. `gaps` are the rows left empty between the first line
// and `lastRow` (the page-2 heading rows apart), which the sheet marks to hide.
Placement PlaceTrendDepartment(int d, int firstRow, int lastRow, std::vector<int>& gaps);
int FirstLineRow(Style style, int d);
// Standard style's parts and fast-fit block on sheets 15-17: the switch cell's row and the
// last row of the block.
int SwitchRow(Style style);
int BlockEnd(Style style);

// Writers of one report row. sign -1 shows credits positive (profit and loss), 1 as stored.
struct RowWriter {
    Book& b;
    int sheet;
    const Columns& c;
    int extraMarker1 = 0, extraMarker2 = 0;  // a second marker pair, where a customer reads one
    void Line(int row, int ma, int sign, const std::string& lineNo);
    // A total: the base columns add up the rows given, the rest as on a line.
    void Total(int row, int ma, const std::vector<int>& rows, const std::string& lineNo,
               const std::string& text);
    // A row whose base columns add up the same cells of other rows (sheet, row).
    void Linked(int row, int ma, const std::vector<std::pair<int, int>>& sources,
                const std::string& lineNo, const std::string& textEntry,
                const std::string& unused);
    void Derived(int row, const std::string& unused);
    void Headings(int row, const char* monthTitle, const char* ytdTitle);
    // figures: the base cells, comma-separated; unused: a condition of the line being out of use.
    void Markers(int row, const std::string& figures, const std::string& unused);
    // The rows first..last that hold none of `rows` and are not the second page's heading
    // (from `second`) hold nothing: marked "H" in both marker columns, so that they always
    // hide and a one-page print is not mostly empty rows.
    void MarkEmptyRows(int first, int last, const std::vector<int>& rows, int second, bool standard);
};

std::string LineNo(int n);  // a constant line number as a formula text
// Widths in characters of the default type of a figure column, which takes a seven-digit
// negative amount, "(2,262,366)", whole in bold at 12 points, and of a percentage column,
// "-6,041.5%" at 12 points.
constexpr int kAmountWidth = 12, kPercentWidth = 10;
// A description column takes "PROFIT AND LOSS ACCOUNT B/F" whole in bold at 12 points.
constexpr int kDescriptionWidth = 42;
// Formats of one sheet's report rows (every row listed) and its columns.
void FormatReportSheet(Book& b, int sheet, Style style, const std::vector<int>& rows,
                       const std::vector<int>& headingRows);

// Page setup of the department and summary sheets.
void ReportPageSetup(Book& b, int sheet, Style style, int lastRow);

// The print area each template stores on its sheet 1..37, and the area of the summary-code
// view of summary k (1..3) once the summary-code print has hidden or removed its columns.
std::string TemplatePrintArea(Style style, int sheet);
std::string SummaryCodesArea(Style style, int k);

void DepartmentSheet(Book& b, Style style, int d);
void SummarySheet(Book& b, Style style, int k);
void ScheduleSheet(Book& b, Style style, int k);

}  // namespace templates::report
}  // namespace corvanel
