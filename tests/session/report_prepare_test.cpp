// The preparation of consolidated department sheets, on small report books.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "session/report_prepare.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace mp = maparam;
namespace mr = mareport;
using workbooks::SetCellNumber;
using workbooks::SetCellText;

// Checks the functions that hide columns and rows, set the zero display and move headings on the
// department sheets of a report book, and the one that reads a department's print position. In the
// fixture, param holds the settings of a case and report is the book that the code under test
// changes. A case fills param, sets the session's layout where it matters, calls one function and
// reads the result back through HiddenCols, HiddenRows or the cells. The session outlives a single
// test, so it is reset before and after each one.
class ConsPrepareTest : public ::testing::Test {
protected:
    ConsPrepareTest() {
        ResetSession();
        report.SetSheetCount(mp::kDepartments);
    }
    ~ConsPrepareTest() override { ResetSession(); }
    // ReadReportOptions runs last, once the five cells are written, so a test has to call this
    // before the function that depends on the options. A test that says nothing about zero values
    // gets them shown.
    void Options(const std::string& month, const std::string& ytd, const std::string& monthLy,
                 const std::string& ytdLy, const std::string& zero = "Y") {
        // As an operation takes them from maparam.vts.
        SetCellText(param, mp::ShowVarianceMonth, month);
        SetCellText(param, mp::ShowVarianceYtd, ytd);
        SetCellText(param, mp::ShowMonthPreviousYtd, monthLy);
        SetCellText(param, mp::ShowYtdPreviousYear, ytdLy);
        SetCellText(param, mp::ShowZeroValue, zero);
        ReadReportOptions(param);
    }
    // ColHidden takes no sheet number and answers for the active sheet, so the sheet is made
    // active first and stays so after the call. Columns beyond 60 are not looked at.
    std::set<int> HiddenCols(int sheet) {
        report.SetActiveSheet(sheet);
        std::set<int> out;
        for (int col = 1; col <= 60; ++col)
            if (report.ColHidden(col)) out.insert(col);
        return out;
    }
    // Looks no further than row 40 unless told to, so a marker far down the sheet, such as the one
    // in row 1500 below, needs a check of its own.
    std::set<int> HiddenRows(int sheet, int last = 40) {
        report.SetActiveSheet(sheet);
        std::set<int> out;
        for (int row = 1; row <= last; ++row)
            if (report.RowHidden(row)) out.insert(row);
        return out;
    }
    Book report, param;
};

TEST_F(ConsPrepareTest, ColumnsHiddenByOptionsLayoutAndCodes) {
    struct Case {
        std::string layout;
        int style;
        std::string options;  // B24..B27 as four letters
        std::string maCode, lineNo;
        std::set<int> hidden;
    };
    // The first two rows differ only in the first option letter, and the N there adds columns 9
    // and 10. The first row hides seven columns although each option is Y, so those follow from
    // layout and style. In the fourth row lineNo is the single N, and only column 18 is hidden.
    const Case cases[] = {
        {"Standard", 1, "YYYY", "Y", "Y", {4, 8, 11, 19, 23, 27, 30}},
        {"Standard", 1, "NYYY", "Y", "Y", {4, 8, 9, 10, 11, 19, 23, 27, 30}},
        {"Standard", 2, "NNNN", "N", "N", {9, 10, 12, 13, 14, 17, 18, 28, 29, 31, 32, 33}},
        {"Standard", 2, "YYYY", "Y", "N", {18}},
        {"Tolverin", 1, "NNNN", "N", "N", {7, 8, 9, 10, 11, 14, 15, 22, 23, 24, 25, 26}},
        {"Tolverin", 2, "YNYY", "N", "Y", {14, 22, 23}},
        {"Dravel", 1, "YYYN", "N", "N", {3, 4, 24, 25, 26}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layout + " " + std::to_string(k.style) + " " + k.options + k.maCode + k.lineNo);
        // Each case needs a new book, since columns hidden for the last one would be counted
        // again, and the sheet count must be set again with it. param is kept, which works because
        // each case rewrites the cells it depends on.
        report.NewBook();
        report.SetSheetCount(mp::kDepartments);
        Session().LayoutGroup = LayoutOf(k.layout);
        SetCellNumber(param, mp::ReportStyle, k.style);
        SetCellText(param, mp::ShowMaCode, k.maCode);
        SetCellText(param, mp::ShowLineNo, k.lineNo);
        const std::string& o = k.options;
        // The letters go in the order of the parameters of Options: NYYY turns off the month
        // variance and leaves the other three on.
        Options(o.substr(0, 1), o.substr(1, 1), o.substr(2, 1), o.substr(3, 1));
        PrepareDepartmentSheet(report, 7, param);
        EXPECT_EQ(HiddenCols(7), k.hidden);
        EXPECT_TRUE(HiddenCols(6).empty()) << "only the sheet prepared";
    }
}

TEST_F(ConsPrepareTest, RowsHiddenByTheirMarkers) {
    struct Case {
        std::string layout, hideZeroRows;
        std::set<int> hidden;
    };
    // Row 5: "H" in the first marker column only; 6: in both; 7: in the second only; 8: in
    // column 28 only, which is the first marker of the other layouts but a figure of the
    // Standard one.
    const Case cases[] = {
        {"Standard", "N", {6}},
        {"Standard", "Y", {5, 6}},
        {"Tolverin", "N", {6}},
        {"Tolverin", "Y", {5, 6, 8}},
        {"Dravel", "Y", {5, 6, 8}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layout + " " + k.hideZeroRows);
        report.NewBook();
        report.SetSheetCount(mp::kDepartments);
        Session().LayoutGroup = LayoutOf(k.layout);
        // Tolverin and Dravel share one set of marker columns, Standard has its own. The markers
        // must go where the layout set above looks for them.
        const mr::Columns& c = k.layout == "Standard" ? mr::StandardColumns : mr::OtherColumns;
        SetCellText(param, mp::HideZeroRows, k.hideZeroRows);
        const int sheet = 22;
        report.SetCellText(sheet, 5, c.marker1, "H");
        report.SetCellText(sheet, 6, c.marker1, "H");
        report.SetCellText(sheet, 6, c.marker2, "H");
        report.SetCellText(sheet, 7, c.marker2, "H");
        report.SetCellText(sheet, 8, 28, "H");
        // A small h is no marker, so row 9 appears in none of the expected sets.
        report.SetCellText(sheet, 9, c.marker1, "h");
        // Rows 1500 and 1501 carry both markers and so do not depend on hideZeroRows; only the row
        // limit can tell them apart.
        report.SetCellText(sheet, 1500, c.marker1, "H");
        report.SetCellText(sheet, 1500, c.marker2, "H");
        report.SetCellText(sheet, 1501, c.marker1, "H");
        report.SetCellText(sheet, 1501, c.marker2, "H");
        PrepareDepartmentSheet(report, sheet, param);
        EXPECT_EQ(HiddenRows(sheet), k.hidden);
        report.SetActiveSheet(sheet);
        EXPECT_TRUE(report.RowHidden(1500));
        EXPECT_FALSE(report.RowHidden(1501)) << "rows 1-1500 only";
    }
}

TEST_F(ConsPrepareTest, ZeroDisplayFollowsTheOption) {
    for (const std::string zero : {"Y", "N", ""}) {
        Options("Y", "Y", "Y", "Y", zero);
        report.SetActiveSheet(3);
        // Starts from the opposite setting, so the check holds only if ApplyZeroDisplay changes
        // it: from off to on for Y, from on to off for N or an empty entry.
        report.SetShowZeroCells(zero != "Y");
        ApplyZeroDisplay(report, 3);
        // ShowZeroCells answers for the active sheet, so the result must not depend on which sheet
        // the call left active.
        report.SetActiveSheet(3);
        EXPECT_EQ(report.ShowZeroCells(), zero == "Y") << "'" << zero << "'";
    }
}

// An adjusted department gets the headings of department 1 in row 20, or in row 23 for style 2,
// and the rows from 3 down to the one above are hidden. hideParts at Y picks departments 16 and
// 17, hideFastFit at Y picks 15, and styles 0 and 3 pick none.
TEST_F(ConsPrepareTest, PartsHeadingsLandOnTheDepartmentsSheets) {
    struct Case {
        int style;
        std::string hideParts, hideFastFit;
        bool reversed;              // sheets in reverse print order
        std::vector<int> adjusted;  // departments
    };
    const Case cases[] = {
        {1, "Y", "Y", false, {15, 16, 17}},
        {2, "Y", "N", false, {16, 17}},
        {2, "N", "Y", true, {15}},
        {1, "Y", "Y", true, {15, 16, 17}},
        {3, "Y", "Y", false, {}},
        {0, "Y", "Y", true, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.style) + k.hideParts + k.hideFastFit + (k.reversed ? " reversed" : ""));
        report.NewBook();
        report.SetSheetCount(mp::kDepartments);
        Session().LayoutGroup = Layout::Standard;
        SetCellNumber(param, mp::ReportStyle, k.style);
        SetCellText(param, mp::HidePartsSplLines, k.hideParts);
        SetCellText(param, mp::HideFastFitSphLines, k.hideFastFit);
        // In reverse order department 1 is on the last sheet and department 15 on sheet
        // kDepartments - 14, so code that took a department number for a sheet number would change
        // the wrong sheets.
        auto sheetOf = [&](int d) { return k.reversed ? mp::kDepartments + 1 - d : d; };
        const int p = mr::StandardColumns.text, r = mr::StandardColumns.lineNo;
        // Each heading names its own sheet and column, so a copied heading shows where it came
        // from.
        for (int sheet = 1; sheet <= mp::kDepartments; ++sheet)
            for (int col = p; col <= r; ++col)
                report.SetCellText(sheet, mr::kHeadingRow, col, "head " + std::to_string(sheet) + "/" + std::to_string(col));
        AdjustPartsHeadings(report, param, sheetOf);
        // Styles 0 and 3 are also checked at row 20, where nothing may have arrived.
        const int h = k.style == 2 ? 23 : 20;
        for (int d = 1; d <= mp::kDepartments; ++d) {
            const int sheet = sheetOf(d);
            const bool adjusted = std::find(k.adjusted.begin(), k.adjusted.end(), d) != k.adjusted.end();
            for (int col = p; col <= r; ++col)
                EXPECT_EQ(report.CellText(sheet, h, col),
                          adjusted ? "head " + std::to_string(sheetOf(1)) + "/" + std::to_string(col) : "")
                    << "department " << d << " col " << col;
            // Rows 3 to 22 for style 2 and 3 to 19 for style 1; for a department that is not
            // adjusted the set stays empty.
            std::set<int> rows;
            if (adjusted)
                for (int row = 3; row < h; ++row) rows.insert(row);
            EXPECT_EQ(HiddenRows(sheet), rows) << "department " << d;
        }
    }
}

TEST(PrintPosition, OnlyPositionsOneToTwentyFive) {
    Book param;
    const struct {
        std::string entry;
        int position;
    } cases[] = {{"1", 1}, {"25", 25}, {"26", 0}, {"0", 0}, {"3.5", 0}, {"", 0}, {"x", 0}};
    for (const auto& k : cases) {
        // SetCellEntry takes the text as if typed in, so 25 becomes a number and x stays text.
        // Whatever is not a whole number from 1 to 25 gives 0; 3.5 is neither rounded nor cut to
        // 3.
        param.SetCellEntry(1, mp::DepartmentTable.PrintOrder(4).row, mp::DepartmentTable.PrintOrder(4).col, k.entry);
        EXPECT_EQ(PrintPosition(param, 4), k.position) << "'" << k.entry << "'";
    }
}

}  // namespace
}  // namespace corvanel::test
