// The formatted Excel accounts: sheets in the site's print order under the site's names,
// the widths of the position's own report sheet, the report options as hidden columns and
// rows, the page setup, the sheets left out, and the export from the menu to the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "exports/export_excel.h"
#include "exports/export_fixture.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "exports/commands.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
using namespace maparam;

// Starts from a plain setup in which everything is printed and shown, so that each test changes
// only the option it is about.
class FormattedExcel : public ExportTest {
protected:
    FormattedExcel() {
        report.ReadFile(SitePath("mareport.vts"));
        param.ReadFile(companyFolder + "maparam.vts");
        // Every department printed, in its own order, and every schedule used.
        for (int d = 1; d <= kDepartments; ++d) {
            SetCellNumber(param, DepartmentTable.PrintOrder(d), d);
            SetCellText(param, DepartmentTable.Site(d, 1), "Y");
            // An empty site name lets the report's own sheet name through, which the print order
            // test relies on.
            SetCellText(param, SiteDepartmentName(d, 1), "");
            SetCellText(param, TwoPageTable.Site(d, 1), "N");
        }
        for (int k = 1; k <= kSchedules; ++k) SetCellText(param, ScheduleTable.Site(k, 1), "Y");
        for (Cell c : {ShowVarianceMonth, ShowVarianceYtd, ShowMonthPreviousYtd, ShowYtdPreviousYear,
                       ShowMaCode, ShowLineNo})
            SetCellText(param, c, "Y");
        for (Cell c : {HideZeroRows, TwoPagePrinting, HidePartsSplLines, HideFastFitSphLines})
            SetCellText(param, c, "N");
        SetCellNumber(param, ReportStyle, 2);
    }
    // The layout group goes both to the session and into the build's arguments, and the two must
    // agree. Tests that build several times reuse out, so nothing of an earlier build may survive:
    // after columns 9 and 10 are hidden for Standard, the Dravel case needs column 9 shown again.
    void Build(const std::string& group = "Standard") {
        Session().LayoutGroup = LayoutOf(group);  // the company's group, as the session holds it
        exports::BuildFormattedAccounts(report, param, out, {1, LayoutOf(group), "3.29"});
    }
    Book report, param, out;
};

// Departments 3 and 5 trade places. Contents and names move with the department, but widths stay
// with the position: department 5 appears on sheet 3 with the 5000 of report sheet 3, not its own
// 1234.
TEST_F(FormattedExcel, PrintOrderPlacesDepartmentsUnderSiteNamesWithThePositionsWidths) {
    SetCellNumber(param, DepartmentTable.PrintOrder(3), 5);
    SetCellNumber(param, DepartmentTable.PrintOrder(5), 3);
    SetCellText(param, SiteDepartmentName(5, 1), "Body Shop");
    report.SetCellFormula(5, 30, 1, "2+3");
    report.SetCellText(3, 30, 1, "dept three");
    report.SetActiveSheet(3);
    report.SetColWidth(2, 2, 5000);
    report.SetActiveSheet(5);
    report.SetColWidth(2, 2, 1234);
    const std::string third = report.SheetName(3);
    Build();
    // 25 departments and 12 schedules.
    ASSERT_EQ(out.SheetCount(), 37);
    EXPECT_EQ(out.SheetName(3), "Body Shop");
    EXPECT_EQ(out.SheetName(5), third);
    EXPECT_EQ(out.CellNumber(3, 30, 1), 5);
    EXPECT_FALSE(out.CellIsFormula(3, 30, 1));  // frozen to its value
    EXPECT_EQ(out.CellText(5, 30, 1), "dept three");
    out.SetActiveSheet(3);
    EXPECT_EQ(out.ColWidth(2), 5000);  // the widths of report sheet 3, where the sheet stands
    out.SetActiveSheet(5);
    EXPECT_EQ(out.ColWidth(2), 1234);
    EXPECT_EQ(out.ActiveSheet(), 5);
}

// Both "N" and an empty mark leave a department out, and the sheets behind close up. Two
// departments and one schedule go, so 37 becomes 34; department 8 moves to 6, and schedule 2 from
// 27 to 24.
TEST_F(FormattedExcel, SheetsNotPrintedOrNotUsedAreLeftOut) {
    SetCellText(param, DepartmentTable.Site(2, 1), "N");
    SetCellText(param, DepartmentTable.Site(7, 1), "");
    SetCellText(param, ScheduleTable.Site(1, 1), "N");
    const std::string third = report.SheetName(3), eighth = report.SheetName(8),
                      schedule2 = report.SheetName(mareport::ScheduleSheet(2));
    Build();
    ASSERT_EQ(out.SheetCount(), 34);
    EXPECT_EQ(out.SheetName(2), third);
    EXPECT_EQ(out.SheetName(6), eighth);
    EXPECT_EQ(out.SheetName(24), schedule2);
    EXPECT_EQ(out.ActiveSheet(), 1);
}

// The same option covers different columns in each layout group: the month variance is 9 to 10 in
// Standard but 7 to 8 in Dravel.
TEST_F(FormattedExcel, OptionsHideColumnsOnDepartmentSheetsOnly) {
    struct Case {
        const char* group;
        Cell option;
        int first, last;
    };
    const Case cases[] = {
        {"Standard", ShowVarianceMonth, 9, 10}, {"Dravel", ShowVarianceMonth, 7, 8},
        {"Standard", ShowMonthPreviousYtd, 12, 14}, {"Tolverin", ShowYtdPreviousYear, 24, 26},
        {"Standard", ShowMaCode, 17, 17}, {"Dravel", ShowLineNo, 4, 4}, {"Tolverin", ShowMaCode, 14, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.first));
        report.ReadFile(SitePath("mareport.vts"));
        SetCellText(param, c.option, "N");
        Build(c.group);
        // Switched back on at once, so that the next case hides only its own columns.
        SetCellText(param, c.option, "Y");
        // One column on each side is included to catch a range that is too wide: for 9 to 10 the
        // loop runs from 8 to 11, and 8 and 11 must stay visible.
        for (int col = c.first - 1; col <= c.last + 1; ++col) {
            out.SetActiveSheet(1);
            EXPECT_EQ(out.ColHidden(col), col >= c.first && col <= c.last) << col;
            out.SetActiveSheet(26);
            EXPECT_FALSE(out.ColHidden(col)) << col;  // schedules keep every figure column
        }
        out.SetActiveSheet(26);
        const bool standard = std::string(c.group) == "Standard";
        // On schedules the column hidden here is the first row-marker column, 35 for Standard and
        // 28 for the other groups; the one before it stays visible.
        EXPECT_TRUE(out.ColHidden(standard ? 35 : 28));
        EXPECT_FALSE(out.ColHidden(standard ? 34 : 27));
    }
}

// A row is hidden when both markers of its pair hold "H", or the first alone when HideZeroRows is
// "Y". The pair is 35 and 36 for Standard, 28 and 29 for the other groups, except that customer
// Berundelli uses 35 and 36 on sheet 25 but not on sheet 24.
TEST_F(FormattedExcel, MarkedRowsAreHiddenByTheRulesOfLayoutAndOption) {
    struct Case {
        const char* group;
        const char* hideZero;
        const char* customer;
        int sheet;
        std::vector<int> markers;  // columns holding "H" on row 40
        bool hidden;
    };
    const Case cases[] = {
        {"Standard", "N", "", 1, {35, 36}, true},
        {"Standard", "N", "", 1, {35}, false},
        {"Standard", "N", "", 1, {28, 29}, false},
        {"Standard", "Y", "", 1, {35}, true},       // the option tests the first marker alone
        {"Standard", "Y", "", 1, {28}, false},      // the Standard styles' variance column
        {"Tolverin", "N", "", 1, {28, 29}, true},
        {"Tolverin", "N", "", 1, {28}, false},
        {"Tolverin", "N", "Berundelli", 25, {35, 36}, true},
        {"Tolverin", "N", "Berundelli", 25, {28, 29}, false},
        {"Tolverin", "N", "Berundelli", 24, {28, 29}, true},
        {"Dravel", "Y", "", 3, {28}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.hideZero + " " + c.customer + " sheet " +
                     std::to_string(c.sheet) + " first " + std::to_string(c.markers[0]));
        report.ReadFile(SitePath("mareport.vts"));
        // All four marker columns are emptied first, since an "H" already in the template could
        // hide row 40 and decide the case.
        for (int col : {28, 29, 35, 36}) report.SetCellText(c.sheet, 40, col, "");
        for (int col : c.markers) report.SetCellText(c.sheet, 40, col, "H");
        SetCellText(param, HideZeroRows, c.hideZero);
        SetCellText(param, CustomerWord, c.customer);
        Session().CustomerCode = c.customer;  // as the session takes it when the company opens
        Build(c.group);
        out.SetActiveSheet(c.sheet);
        EXPECT_EQ(out.RowHidden(40), c.hidden);
    }
}

// Two-page printing is on for the company, but only department 4 is marked for it, so sheet 1
// shows the one-page setup and sheet 4 the two-page one.
TEST_F(FormattedExcel, PageSetupAndTwoPageDepartments) {
    SetCellText(param, TwoPagePrinting, "Y");
    SetCellText(param, SiteDepartmentName(4, 1), "Workshop Two");
    SetCellText(param, TwoPageTable.Site(4, 1), "Y");
    Build();
    const PrintSettings& one = out.PrintOf(1);
    EXPECT_TRUE(one.landscape);
    EXPECT_EQ(one.scale, 100);
    EXPECT_EQ(one.fitPagesWide, 1);
    EXPECT_EQ(one.fitPagesTall, 1);
    EXPECT_EQ(one.topMargin, 0.25);
    EXPECT_EQ(one.bottomMargin, 0.5);
    // In Excel's footer codes &L and &C start the left and centre parts, &09 sets the font size,
    // and &D and &T print date and time. The 3.29 is the revision text passed in by Build.
    EXPECT_EQ(one.footer, "&L&09          Printed - &D @ &T&CRevision - 3.29");
    EXPECT_EQ(one.header, "");
    out.SetActiveSheet(1);
    EXPECT_TRUE(out.RowHidden(101));   // Standard two-page printing hides the second heading
    EXPECT_EQ(out.ViewScale(), 75);
    EXPECT_TRUE(out.ShowZeroCells());

    const PrintSettings& four = out.PrintOf(4);
    EXPECT_EQ(out.SheetName(4), "Workshop Two");
    EXPECT_EQ(four.scale, 50);
    // Zero here leaves the page count unfixed, so the scale of 50 and the break at row 101 divide
    // the sheet instead of a fit to one page.
    EXPECT_EQ(four.fitPagesWide, 0);
    EXPECT_EQ(four.rowBreaks, std::vector<int>{101});
    out.SetActiveSheet(4);
    // The second page's title and headings show; row 100 keeps what its markers say.
    for (int r = 101; r <= 105; ++r) EXPECT_FALSE(out.RowHidden(r)) << r;

    const PrintSettings& schedule = out.PrintOf(26);
    EXPECT_EQ(schedule.scale, 50);
    EXPECT_EQ(schedule.fitPagesTall, 0);
    EXPECT_TRUE(schedule.landscape);
}

// With the parts lines hidden, sheets 16 and 17 lose their headings in row 3, so department 1's
// headings are written lower down, at row 20 in style 1 and row 23 in style 2. That row must show
// while the row just above it is hidden.
TEST_F(FormattedExcel, PartsLinesShowDepartmentOnesHeadingsInTheirPlace) {
    struct Case {
        int style, row;
    };
    for (const Case c : {Case{1, 20}, Case{2, 23}}) {
        SCOPED_TRACE(c.style);
        // Read again for each style, because the texts, emptied markers and border of the first
        // pass would otherwise still be in the report.
        report.ReadFile(SitePath("mareport.vts"));
        SetCellNumber(param, ReportStyle, c.style);
        SetCellText(param, HidePartsSplLines, "Y");
        report.SetCellText(1, 3, 16, "Month");
        report.SetCellText(1, 3, 18, "Budget");
        for (int sheet : {15, 16, 17})   // rows the template itself hides stay out of the way
            for (int row : {3, c.row})
                for (int col : {35, 36}) report.SetCellText(sheet, row, col, "");
        // The border goes to the selection on the active sheet, so sheet, selection and border
        // must be set in this order. It gives the build a top line on the new heading row that it
        // has to remove.
        report.SetActiveSheet(16);
        report.SetSelection(c.row, 1, c.row, 50);
        report.SetBorder(BorderSide::Top, 1);
        Build();
        for (int sheet : {16, 17}) {
            out.SetActiveSheet(sheet);
            EXPECT_EQ(out.CellText(sheet, c.row, 16), "Month");
            EXPECT_EQ(out.CellText(sheet, c.row, 18), "Budget");
            EXPECT_TRUE(out.RowHidden(3));
            EXPECT_TRUE(out.RowHidden(c.row - 1));
            EXPECT_FALSE(out.RowHidden(c.row));
        }
        out.SetActiveSheet(16);
        EXPECT_EQ(out.GetBorder(c.row, 5, BorderSide::Top), 0);
        out.SetActiveSheet(15);   // fast-fit lines stay
        EXPECT_FALSE(out.RowHidden(3));
    }
}

// Has no books of its own: the command gets only the window, so input goes through the site's
// files and the result is read back from disk.
class FormattedExcelCommand : public ExportTest {
protected:
    void Run() {
        CommandTable table;
        RegisterExportsCommands(table);
        const CommandTable::Handler* handler = table.Find("mnuExportExcelFormatted");
        ASSERT_NE(handler, nullptr);
        (*handler)(window);
    }
    Corvanel window;
};

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(FormattedExcelCommand, WritesTheWorkbookAndLeavesTheSiteUnchanged) {
    SetExportSettings({"N", "Accounts", "", OutFolder()});
    WithBook(SitePath("mareport.vts"), [](Book& r) { r.SetCellText(2, 40, 1, "USED CARS LINE"); });
    // The copy is made after the test's own edit, so any later difference would come from the
    // export.
    const std::string before = Bytes(SitePath("mareport.vts"));
    const std::string path = OutFolder() + "/Accounts.xlsx";
    ExpectPath(path, "Export Excel File", OutFolder() + "/Accounts.xlsx");
    ExpectSaved("The Excel file has been saved as - ", path);
    Run();
    dialogs.Verify();
    Book written;
    written.ReadFile(path);
    // Looks for the stored line in the written workbook, which shows that the export took its data
    // from the site's report file.
    EXPECT_EQ(written.CellText(2, 40, 1), "USED CARS LINE");
    EXPECT_EQ(Bytes(SitePath("mareport.vts")), before);
}

// The picked path lies in a folder that does not exist. The command must end with the failure
// message and must not create the folder.
TEST_F(FormattedExcelCommand, MissingFolderGivesTheFailureMessage) {
    SetExportSettings({"N", "Accounts", "", OutFolder()});
    ExpectPath(OutFolder() + "/missing/Accounts.xlsx");
    ExpectFailed();
    Run();
    dialogs.Verify();
    EXPECT_FALSE(fs::exists(OutFolder() + "/missing"));
}

}  // namespace
}  // namespace corvanel::test
