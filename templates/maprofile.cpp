// maprofile.vts as an installation provides it: both profile sheets with no profile (a
// count of 0) and labels in columns A and B, which no profile column reaches.
#include "templates/maprofile.h"

#include <string>

#include "platform/book.h"
#include "workbooks/maprofile.h"

namespace corvanel::templates {

namespace {

namespace mp = corvanel::maprofile;

// Lays out one profile sheet, trend or chart by its number. Titles and line numbers go in column A
// and field labels in column B, so a label never overwrites its line's number. The sheet must
// already exist in the book, and it is left as the active one.
void Frame(Book& b, int sheet, const char* title) {
    b.SetSheetName(sheet, title);
    b.SetCellText(sheet, 1, 1, title);
    b.SetCellText(sheet, mp::kCountRow, mp::kCountCol - 1, "Profiles");
    workbooks::SetCellNumber(b, mp::ProfileCount(sheet), 0);
    b.SetCellText(sheet, mp::kNameRow, 1, "Profile name");
    const bool trend = sheet == mp::kTrendSheet;
    // Lines count from 1. LineRow gives a line's base row for both sheets, and the field constants
    // are offsets from it.
    for (int i = 1; i <= mp::LineCount(sheet); ++i) {
        const int row = mp::LineRow(i);
        b.SetCellText(sheet, row, 1, "Line " + std::to_string(i));
        b.SetCellText(sheet, row + mp::field::Company, 2, "Source company");
        b.SetCellText(sheet, row + mp::field::Site, 2, "Source site");
        b.SetCellText(sheet, row + mp::field::SourcePath, 2, "Source path");
        b.SetCellText(sheet, row + mp::field::Year, 2, "Source year");
        // The two kinds share the four source fields above; a trend line then ends with its
        // heading fields and skips the ranges, operator and axis settings.
        if (trend) {
            b.SetCellText(sheet, row + mp::field::Heading, 2, "Column heading");
            b.SetCellText(sheet, row + mp::field::UseHeadings, 2, "Use headings");
            continue;
        }
        b.SetCellText(sheet, row + mp::field::Range1From, 2, "Range 1 from");
        b.SetCellText(sheet, row + mp::field::Range1To, 2, "Range 1 to");
        b.SetCellText(sheet, row + mp::field::Operator, 2, "Operator");
        b.SetCellText(sheet, row + mp::field::Range2From, 2, "Range 2 from");
        b.SetCellText(sheet, row + mp::field::Range2To, 2, "Range 2 to");
        b.SetCellText(sheet, row + mp::field::AxisLabel, 2, "Axis label");
        b.SetCellText(sheet, row + mp::field::ReverseSign, 2, "Reverse sign");
    }
    // SetColWidth takes no sheet number and works on the active sheet, so this must come before
    // the widths.
    b.SetActiveSheet(sheet);
    b.SetColWidth(1, 2, 16 * 256);
    // Both ends count, so 21 profile columns get this width.
    b.SetColWidth(mp::kFirstProfileCol, mp::kFirstProfileCol + 20, 18 * 256);
}

}  // namespace

void BuildMaprofile(Book& b) {
    b.NewBook();
    b.SetSheetCount(mp::kSheetCount);
    Frame(b, mp::kTrendSheet, "Trend Profiles");
    Frame(b, mp::kChartSheet, "Chart Profiles");
    // The second Frame call leaves the chart sheet active; this makes the book open on the trend
    // sheet.
    b.SetActiveSheet(mp::kTrendSheet);
}

}  // namespace corvanel::templates
