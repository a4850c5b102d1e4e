// What the prints and views rely on in the report and trend templates: lines where the
// hiding steps look, no empty row left to print, figures with a number format, headings
// as tall as Rebuild makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/print_layout.h"
#include "templates/matrend.h"
#include "templates/session_templates.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"
#include "workbooks/matrend.h"

namespace corvanel::test {
namespace {

namespace mt = corvanel::matrend;

struct Trend {
    const char* name;
    void (*build)(Book&);
    bool dravel;
};

const Trend kTrends[] = {
    {"matrend", templates::BuildMatrend, false},
    {"matrend26", templates::BuildMatrendDravel, true},
    {"matrendp", templates::BuildTrendTemplate, false},
    {"matrendp26", templates::BuildTrendTemplateDravel, true},
};

// The trend print hides "H" rows up to kHideRows only and sets the font there: every line
// must sit in those rows, and every row between the first line and that limit either holds
// a line, belongs to the second page's heading or is marked to hide.
TEST(TemplateContracts, TrendLinesStayInTheRowsThePrintHides) {
    for (const Trend& t : kTrends) {
        SCOPED_TRACE(t.name);
        Book b;
        t.build(b);
        for (int sheet = 1; sheet <= 21; ++sheet) {
            SCOPED_TRACE("sheet " + std::to_string(sheet));
            int lastLine = 0, unmarked = 0, firstUnmarked = 0, secondEnd = 0;
            for (int row = mt::kFirstLineRow; row <= b.LastRow(sheet); ++row) {
                const bool line = !b.CellText(sheet, row, mt::kMaCodeCol).empty();
                if (line) lastLine = row;
                const std::string text = b.CellText(sheet, row, mt::kTextCol);
                if (text.find("(continued)") != std::string::npos)
                    secondEnd = row + mareport::SecondHeadingRows(false);
                const bool heading = row < secondEnd;
                if (row <= mt::kHideRows && !line && !heading && b.CellText(sheet, row, mt::kHideCol) != "H" &&
                    b.CellText(sheet, row, mt::kFirstMonthCol).empty()) {
                    ++unmarked;
                    if (!firstUnmarked) firstUnmarked = row;
                }
            }
            EXPECT_GT(lastLine, mt::kFirstLineRow);
            EXPECT_LE(lastLine, mt::kHideRows);
            EXPECT_EQ(unmarked, 0) << "first at row " << firstUnmarked;
        }
    }
}

struct Report {
    const char* name;
    void (*build)(Book&);
    const mareport::Columns& cols;
    int split;
    bool standard;
};

const Report kReports[] = {
    {"mareport1", templates::BuildMareport1, mareport::StandardColumns, mareport::kStandardSplitRow, true},
    {"mareport2", templates::BuildMareport2, mareport::StandardColumns, mareport::kStandardSplitRow, true},
    {"mareport", templates::BuildMareport, mareport::OtherColumns, 101, false},
};

// A row of the print area with nothing in it: no text, number or formula in its columns.
bool EmptyInArea(const Book& b, int sheet, int row, const CellRange& area) {
    for (int col = area.col1; col <= area.col2; ++col)
        if (!b.CellIsEmpty(sheet, row, col)) return false;
    return true;
}

CellRange AreaOf(const Book& b, int sheet) {
    std::vector<CellRange> areas;
    EXPECT_TRUE(printlayout::ParseAreas(b.PrintOf(sheet).printArea, areas)) << b.PrintOf(sheet).printArea;
    return areas.empty() ? CellRange{1, 1, 0, 0} : areas.front();
}

// A page printed on one page shows its lines, not empty rows between them (the gap before
// the second page's heading, or between a summary's sections): every empty row of the
// print area from the first line to the last carries both hide markers. Department and
// summary sheets from their first line below the column headings, schedules from their
// first section, the road map from its headings.
TEST(TemplateContracts, EverySheetThatPrintsLeavesNoEmptyRowToPrint) {
    for (const Report& r : kReports) {
        SCOPED_TRACE(r.name);
        Book b;
        r.build(b);
        for (int sheet = 1; sheet <= mareport::kSheets; ++sheet) {
            SCOPED_TRACE(b.SheetName(sheet));
            const CellRange area = AreaOf(b, sheet);
            const bool report = sheet <= mareport::kReportSheets;
            const std::string name = b.SheetName(sheet);
            int first = 0, marker1 = r.cols.marker1, marker2 = r.cols.marker2;
            if (report) {
                // From the department's column headings: the Standard parts block above
                // them hides whole.
                int heading = 0;
                for (int row = 1; row <= area.row2 && !heading; ++row)
                    if (b.CellText(sheet, row, r.cols.tall) == "W") heading = row;
                for (int row = heading + 1; row <= area.row2 && !first; ++row)
                    if (!EmptyInArea(b, sheet, row, area)) first = row;
            } else if (sheet == mareport::roadmap::kSheet) {
                first = mareport::roadmap::kHeadingRow;
            } else {
                first = mareport::schedule::kFirstSectionRow;
                // Only these schedules' prints hide rows by their markers.
                if (!mareport::schedule::Marked(name, r.standard)) marker1 = marker2 = 0;
                else marker1 = mareport::schedule::kMarker1, marker2 = mareport::schedule::kMarker2;
            }
            ASSERT_GT(first, 0);
            const int secondEnd = r.split + mareport::SecondHeadingRows(r.standard);
            int empty = 0, firstEmpty = 0;
            for (int row = first; row <= area.row2; ++row) {
                if (report && row >= r.split && row < secondEnd) continue;
                if (!EmptyInArea(b, sheet, row, area)) continue;
                if (marker1 && b.CellText(sheet, row, marker1) == "H" && b.CellText(sheet, row, marker2) == "H")
                    continue;
                ++empty;
                if (!firstEmpty) firstEmpty = row;
            }
            EXPECT_EQ(empty, 0) << "first at row " << firstEmpty << " of " << area.row2;
        }
    }
}

// Every figure a report sheet computes prints through a number format, and every row the
// template marks "W" is as tall as Rebuild Report File makes it.
TEST(TemplateContracts, FiguresHaveANumberFormatAndTallRowsTheirHeight) {
    for (const Report& r : kReports) {
        SCOPED_TRACE(r.name);
        Book b;
        r.build(b);
        const mareport::Columns& c = r.cols;
        const int figures[] = {c.monthActual, c.monthBudget, c.monthVar, c.monthVarPct, c.monthLy, c.monthLyDiff,
                               c.ytdActual,   c.ytdBudget,   c.ytdVar,   c.ytdVarPct,   c.ytdLy,   c.ytdLyDiff};
        for (int sheet = 1; sheet <= mareport::kReportSheets; ++sheet) {
            b.SetActiveSheet(sheet);
            int unformatted = 0;
            std::string firstUnformatted;
            for (int row = 1; row <= b.LastRow(sheet); ++row) {
                const bool line = !b.CellText(sheet, row, c.maCode).empty() || !b.CellText(sheet, row, c.lineNo).empty();
                for (int col : figures)
                    if (line && b.CellIsFormula(sheet, row, col) && b.Format(sheet, row, col).numberFormat.empty() &&
                        ++unformatted == 1)
                        firstUnformatted = std::to_string(row) + "," + std::to_string(col);
                if (b.CellText(sheet, row, c.tall) == "W") {
                    EXPECT_EQ(b.RowHeight(row), mareport::kTallRowHeight) << "sheet " << sheet << " row " << row;
                }
            }
            EXPECT_EQ(unformatted, 0) << "sheet " << sheet << " first at " << firstUnformatted;
        }
    }
}

}  // namespace
}  // namespace corvanel::test
