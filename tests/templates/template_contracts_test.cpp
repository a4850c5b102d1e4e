// What the prints and views rely on in the report and trend templates: lines where the
// hiding steps look, no empty row left to print, figures with a number format, headings
// as tall as Rebuild makes them.
#include <gtest/gtest.h>

#include <string>

#include "platform/book.h"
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

bool IsLine(const Book& b, int sheet, int row, const mareport::Columns& c) {
    return !b.CellText(sheet, row, c.maCode).empty() || !b.CellText(sheet, row, c.lineNo).empty() ||
           b.CellIsFormula(sheet, row, c.monthActual);
}

// A department page printed on one page shows its lines, not the empty rows between the
// first page's last line and the second page's heading: those rows carry both markers.
TEST(TemplateContracts, DepartmentSheetsLeaveNoEmptyRowToPrint) {
    for (const Report& r : kReports) {
        SCOPED_TRACE(r.name);
        Book b;
        r.build(b);
        for (int sheet = 1; sheet <= 21; ++sheet) {
            SCOPED_TRACE("sheet " + std::to_string(sheet));
            // From the department's column headings: the Standard parts block above them
            // hides whole.
            int heading = 0;
            for (int row = 1; row <= b.LastRow(sheet) && !heading; ++row)
                if (b.CellText(sheet, row, r.cols.tall) == "W") heading = row;
            int first = 0, last = 0;
            for (int row = heading + 1; row <= b.LastRow(sheet); ++row)
                if (IsLine(b, sheet, row, r.cols)) {
                    if (!first) first = row;
                    last = row;
                }
            ASSERT_GT(first, 0);
            const int secondEnd = r.split + mareport::SecondHeadingRows(r.standard);
            int empty = 0, firstEmpty = 0;
            for (int row = first; row <= last; ++row) {
                if (row >= r.split && row < secondEnd) continue;
                if (IsLine(b, sheet, row, r.cols) || b.CellText(sheet, row, r.cols.tall) == "W") continue;
                if (b.CellText(sheet, row, r.cols.marker1) == "H" && b.CellText(sheet, row, r.cols.marker2) == "H")
                    continue;
                ++empty;
                if (!firstEmpty) firstEmpty = row;
            }
            EXPECT_EQ(empty, 0) << "first at row " << firstEmpty;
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
