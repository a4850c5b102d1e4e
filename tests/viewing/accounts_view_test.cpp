// The accounts view build: print order, the site's names, hidden columns and rows, removed
// sheets, and the report options taken into the session.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/book.h"
#include "session/session_state.h"
#include "viewing/accounts_view.h"
#include "viewing/viewing_fixture.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

using maparam::DepartmentTable;
using maparam::ScheduleTable;
// The test company's layout is Standard.
constexpr const mareport::Columns& kCols = mareport::StandardColumns;

// Each test first writes its changes into the parameter workbook or the site 1 report on disk,
// then calls Build and reads the result from view. A change made after a Build shows only once
// Build has run again, as the schedules test does for row 12.
class AccountsViewTest : public ViewingTest {
protected:
    // Changes the workbook on disk, not the member param, so it has to come before Build.
    void Param(const std::function<void(Book&)>& change) {
        WithBook(companyFolder + "maparam.vts", change);
    }
    // Hands over the same three books every time. A test that builds twice therefore also checks
    // that nothing hidden by the first build stays hidden wrongly after the second.
    void Build() { BuildAccountsView(view, temp, param); }
    // Marks a row of a report sheet on disk, with a text in the drill column.
    void Mark(int sheet, int row, const char* first, const char* second) {
        // The sheet is the report's own sheet number, not a position in the view, and an empty
        // string leaves that marker blank. The path is fixed to site 1, which must agree with
        // kSite.
        WithBook(SitePath(1, "mareport.vts"), [&](Book& b) {
            b.SetCellText(sheet, row, kCols.marker1, first);
            b.SetCellText(sheet, row, kCols.marker2, second);
        });
    }
    // The tests read view alone; temp and param are only passed to the build.
    Book view, temp, param;
    static constexpr int kSite = 1;
};

TEST_F(AccountsViewTest, SheetsStandInPrintOrderUnderTheSiteNames) {
    // The figures 111 and 222 tell the two sheets apart once their order is swapped.
    WithBook(SitePath(1, "mareport.vts"), [](Book& b) {
        b.SetActiveSheet(1);
        // The width goes to the active sheet, since the call takes no sheet number; the cell
        // writes below name theirs.
        b.SetColWidth(20, 20, 4000);
        b.SetCellNumber(2, 7, kCols.monthActual, 222);
        b.SetCellNumber(1, 7, kCols.monthActual, 111);
    });
    Param([](Book& b) {
        // Department 1 prints second and department 2 first, so report sheet 2 with its 222 must
        // come out as view sheet 1.
        SetCellText(b, DepartmentTable.PrintOrder(1), "2");
        SetCellText(b, DepartmentTable.PrintOrder(2), "1");
        SetCellText(b, maparam::SiteDepartmentName(2, kSite), "Second Dept Here");
        SetCellText(b, maparam::SiteDepartmentName(1, kSite), "");
    });
    Build();
    EXPECT_EQ(view.SheetName(1), "Second Dept Here");
    EXPECT_EQ(view.CellNumber(1, 7, kCols.monthActual), 222);
    EXPECT_EQ(view.CellNumber(2, 7, kCols.monthActual), 111);
    // Sizes go by sheet number, not by print position.
    view.SetActiveSheet(1);
    // The width was set on report sheet 1, whose figures now stand second, yet it is expected on
    // view sheet 1.
    EXPECT_EQ(view.ColWidth(20), 4000);
    // A department without a site name keeps the report's own sheet name.
    Book report;
    report.ReadFile(SitePath(1, "mareport.vts"));
    EXPECT_EQ(view.SheetName(2), report.SheetName(1));
    EXPECT_FALSE(view.CellIsFormula(1, 7, kCols.monthActual));
    EXPECT_EQ(view.ActiveSheet(), 1);
    EXPECT_TRUE(view.LockView());
}

TEST_F(AccountsViewTest, OnlyTheSheetsTheSiteUsesRemain) {
    Param([](Book& b) {
        // Four departments and two schedules stay in use, which gives the 6 sheets expected below.
        for (int d = 1; d <= maparam::kDepartments; ++d)
            SetCellText(b, DepartmentTable.Site(d, kSite), d <= 4 ? "Y" : "N");
        for (int k = 1; k <= maparam::kSchedules; ++k)
            SetCellText(b, ScheduleTable.Site(k, kSite), k == 2 || k == 5 ? "Y" : "N");
    });
    Build();
    // Asserted, not just expected, because sheets 5 and 6 are read next.
    ASSERT_EQ(view.SheetCount(), 6);
    Book report;
    report.ReadFile(SitePath(1, "mareport.vts"));
    // The schedules kept close up behind the four departments: schedule 2 becomes sheet 5 and
    // schedule 5 becomes sheet 6.
    EXPECT_EQ(view.SheetName(5), report.SheetName(mareport::ScheduleSheet(2)));
    EXPECT_EQ(view.SheetName(6), report.SheetName(mareport::ScheduleSheet(5)));
}

TEST_F(AccountsViewTest, OptionsHideColumnsAndTakeTheSession) {
    Param([](Book& b) {
        // The month variance is switched off and the year-to-date variance on, so a build that
        // treats both alike fails one of the column checks.
        SetCellText(b, maparam::ShowVarianceMonth, "N");
        SetCellText(b, maparam::ShowVarianceYtd, "Y");
        SetCellText(b, maparam::ShowZeroValue, "Y");
        SetCellText(b, maparam::ShowMaCode, "N");
        SetCellText(b, maparam::ShowLineNo, "Y");
    });
    Build();
    view.SetActiveSheet(1);
    // Month variance and MA code by the options, style 1's spacers, the marker columns.
    for (int col : {kCols.monthVar, kCols.monthVarPct, kCols.maCode, kCols.marker1, kCols.tall})
        EXPECT_TRUE(view.ColHidden(col)) << col;
    for (int col : mareport::kStandardSpacers) EXPECT_TRUE(view.ColHidden(col)) << col;
    // Without these columns a build that hid everything would pass the checks above.
    for (int col : {kCols.monthActual, kCols.monthBudget, kCols.text, kCols.lineNo, kCols.ytdVar,
                    kCols.ytdVarPct})
        EXPECT_FALSE(view.ColHidden(col)) << col;
    EXPECT_TRUE(view.ShowZeroCells());
    // The build must also leave the options in the session, one tested as N and one as Y.
    EXPECT_FALSE(Session().ShowVarianceMonth);
    EXPECT_TRUE(Session().ShowZeroValue);
}

TEST_F(AccountsViewTest, ZeroLinesHideByTheFirstMarkerOrBoth) {
    // Y runs before N on the same books, so row 150 must be shown again in the second round.
    for (const char* option : {"Y", "N"}) {
        Param([&](Book& b) { SetCellText(b, maparam::HideZeroRows, option); });
        // The three rows cover first marker alone, both, and second alone. Only the first case
        // depends on the option.
        Mark(1, 150, "H", "");
        Mark(1, 151, "H", "H");
        Mark(1, 152, "", "H");
        Build();
        view.SetActiveSheet(1);
        EXPECT_EQ(view.RowHidden(150), std::string(option) == "Y") << option;
        EXPECT_TRUE(view.RowHidden(151)) << option;
        EXPECT_FALSE(view.RowHidden(152)) << option;
    }
}

TEST_F(AccountsViewTest, TwoPageRowsHiddenOnEverySheet) {
    for (const char* option : {"Y", "N"}) {
        Param([&](Book& b) { SetCellText(b, maparam::TwoPagePrinting, option); });
        Build();
        for (int p : {1, 5}) {
            view.SetActiveSheet(p);
            // Row 101 holds the second page's title, which no marker hides.
            const int split = mareport::kStandardSplitRow;
            // Three rows from the split on follow the option, on sheet 1 and sheet 5 alike.
            for (int r = split; r <= split + 2; ++r)
                EXPECT_EQ(view.RowHidden(r), std::string(option) == "Y") << option << p << "," << r;
        }
    }
}

TEST_F(AccountsViewTest, PartsLinesFoldedInStyleTwo) {
    Param([](Book& b) {
        SetCellNumber(b, maparam::ReportStyle, 2);
        SetCellText(b, maparam::HidePartsSplLines, "Y");
    });
    // The heading is written on report sheet 1 only, but is looked for on the parts sheet at the
    // end of the test.
    WithBook(SitePath(1, "mareport.vts"),
             [](Book& b) { b.SetCellText(1, mareport::kHeadingRow, kCols.text, "HEADING"); });
    Build();
    Book report;
    report.ReadFile(SitePath(1, "mareport.vts"));
    // Looked up by name, because the sheet's position in the view need not be its number in the
    // report.
    const int sheet16 = view.FindSheet(report.SheetName(mareport::kFirstPartsSheet));
    ASSERT_GT(sheet16, 0);
    view.SetActiveSheet(sheet16);
    // The block's end depends on the report style, so the 2 here must match the ReportStyle set
    // above.
    const int blockEnd = mareport::BlockEnd(2);
    for (int r = mareport::kFirstBlockRow; r <= blockEnd; ++r) EXPECT_TRUE(view.RowHidden(r)) << r;
    // The first row after the folded block must carry the heading text.
    EXPECT_EQ(view.CellText(sheet16, blockEnd + 1, kCols.text), "HEADING");
}

TEST_F(AccountsViewTest, MarkedSchedulesHideTheirRows) {
    Book report;
    report.ReadFile(SitePath(1, "mareport.vts"));
    // These numbers serve to mark the report on disk; the view is searched again by name after
    // each build.
    const int retail = report.FindSheet("New Retail Schedule");
    const int labour = report.FindSheet("Service Labour Schedule");
    // A number above kReportSheets shows that the sheet was found and lies behind the report
    // sheets.
    ASSERT_GT(retail, mareport::kReportSheets);
    ASSERT_GT(labour, mareport::kReportSheets);
    Mark(retail, 10, "H", "H");
    Mark(labour, 10, "H", "H");
    Build();
    view.SetActiveSheet(view.FindSheet("New Retail Schedule"));
    EXPECT_TRUE(view.RowHidden(10));
    view.SetActiveSheet(view.FindSheet("Service Labour Schedule"));
    EXPECT_TRUE(view.RowHidden(10));  // marked for print as well
    // One marker alone hides nothing.
    Mark(retail, 12, "H", "");
    Build();
    view.SetActiveSheet(view.FindSheet("New Retail Schedule"));
    EXPECT_FALSE(view.RowHidden(12));
}

}  // namespace
}  // namespace corvanel::test
