// The consolidated view over companies made from the installed templates.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "consolidation/cons_view.h"
#include "consolidation/cons_view_window.h"
#include "platform/book.h"
#include "platform/grid_view.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "workbooks/macons.h"
#include "workbooks/madata.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
namespace mp = maparam;
namespace mr = mareport;
using workbooks::CellText;
using workbooks::ClearCell;
using workbooks::SetCellNumber;
using workbooks::SetCellText;

constexpr int kLine = 122;  // the MA line report sheet 3 shows in its row 5

// Reads the whole file without newline translation, so comparing two results compares the files
// byte for byte. A file that cannot be opened gives an empty string, not an error.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test calls Make first, adjusts the workbooks on disk through Param and Cons, runs the build
// and then reads the result from grid. The other four books are lent to the build along with it.
class ConsolidatedViewTest : public RootTest {
protected:
    Book grid, temp, data, cons, param;
    // The tests read grid after this temporary is gone, so the struct has to refer to the
    // fixture's books and not hold copies.
    ConsolidatedViewBooks Books() { return {grid, temp, data, cons, param}; }

    // Sets folder_, which Param and Cons need, and enters site 2. LayoutRules calls it again for
    // each layout, so nothing here may depend on a first run.
    void Make(const std::string& layout = "Standard") {
        TemplateCompany c;
        c.layoutGroup = layout;
        c.sites = {{"North"}, {"South"}};
        folder_ = MakeTemplateCompany(root, c);
        EnterTemplateSite(root, c, 2);
        // Site 1 gets 100 and site 2 gets 200. The figures differ so that a total of 300 can only
        // be both sites added, not one site alone or one counted twice.
        for (int s = 1; s <= 2; ++s)
            WithBook(folder_ + "site" + std::to_string(s) + "/madata.vts", [&](Book& b) {
                SetCellNumber(b, madata::MaCell(kLine, madata::ma::Month), 100 * s);
            });
        Param([](Book& p) {
            SetCellNumber(p, mp::ReportStyle, 1);
            SetCellText(p, mp::TwoPagePrinting, "Y");
        });
        Session().CompanyName = "Alpha Motors";
    }
    void Param(const std::function<void(Book&)>& fn) { WithBook(folder_ + "maparam.vts", fn); }
    void Cons(const std::function<void(Book&)>& fn) { WithBook(folder_ + "macons.vts", fn); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int i = 1; i <= grid.SheetCount(); ++i) out.push_back(grid.SheetName(i));
        return out;
    }
    // Reads the name from the template of the session's layout on each call, so the expected names
    // follow the installed template and not a list kept here. Make must have set the layout
    // before.
    std::string TemplateName(int sheet) const {
        Book t;
        t.ReadFile(root.File(Session().LayoutGroup == Layout::Standard ? "mareport1.vts" : "mareport.vts"));
        return t.SheetName(sheet);
    }
    // Empty until Make runs. File names are appended directly, so the path has to end in a
    // separator.
    std::string folder_;
};

TEST_F(ConsolidatedViewTest, PrintOrderSettingsAndNamesShapeTheSheets) {
    Make();
    // Departments 1 and 2 change places; department 3 and schedule 2 are left out;
    // department 4 has a consolidated name.
    Param([](Book& p) {
        SetCellNumber(p, mp::DepartmentTable.PrintOrder(1), 2);
        SetCellNumber(p, mp::DepartmentTable.PrintOrder(2), 1);
        SetCellText(p, mp::DepartmentTable.Consolidate(3), "N");
        SetCellText(p, mp::ScheduleTable.Consolidate(2), "N");
        // The template leaves departments 19 and 20 out, so they are switched on here to make
        // department 3 the one report missing.
        for (int d = 19; d <= 20; ++d) SetCellText(p, mp::DepartmentTable.Consolidate(d), "Y");
    });
    Cons([](Book& m) {
        // With every consolidated name cleared the sheets fall back to the template's names, and
        // only department 4 can show a name from macons.vts.
        for (int d = 1; d <= 25; ++d) ClearCell(m, macons::ListTable.DepartmentName(d));
        SetCellText(m, macons::ListTable.DepartmentName(4), "Group Fleet");
    });
    // Widths follow the position: the template's first two sheets get widths of their own.
    WithBook(root.File("mareport1.vts"), [](Book& t) {
        // Position 1 will show department 2 after the swap, yet must have width 1111. A width that
        // travelled with the department would be 2222 there.
        t.SetActiveSheet(1);
        t.SetColWidth(2, 2, 1111);
        t.SetActiveSheet(2);
        t.SetColWidth(2, 2, 2222);
    });
    // Taken before the build, which has to leave the session's site and macons.vts as it found
    // them.
    const std::string before = Session().SiteFolder;
    const std::string consBytes = Bytes(folder_ + "macons.vts");

    BuildConsolidatedView(Books());

    // Department 4 moves up to position 3 because department 3 is out. With departments 5 to 25
    // that makes 24 reports, and eleven schedules follow, 35 sheets in all.
    std::vector<std::string> expected = {TemplateName(2), TemplateName(1), "Group Fleet"};
    for (int d = 5; d <= 25; ++d) expected.push_back(TemplateName(d));
    for (int k = 1; k <= 12; ++k)
        if (k != 2) expected.push_back(TemplateName(mr::ScheduleSheet(k)));
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(grid.ActiveSheet(), 1) << "the view opens on its first sheet";
    grid.SetActiveSheet(1);
    EXPECT_EQ(grid.ColWidth(2), 1111) << "position 1 keeps the widths of template sheet 1";
    grid.SetActiveSheet(2);
    EXPECT_EQ(grid.ColWidth(2), 2222);

    for (int i = 1; i <= grid.SheetCount(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i) + " " + grid.SheetName(i));
        EXPECT_EQ(grid.CellText(i, 1, 1), "ALPHA MOTORS - CONSOLIDATED");
        grid.SetActiveSheet(i);
        // In the Standard layout the hidden marker columns are 35 to 39; LayoutRules checks 28 to
        // 32 for the other two layouts.
        for (int col = 35; col <= 39; ++col) EXPECT_TRUE(grid.ColHidden(col)) << col;
        EXPECT_EQ(grid.ViewScale(), 70);
        const bool report = i <= 24;  // the 25 reports less department 3, then the schedules
        // Both rows must be hidden on a report. On a schedule the conjunction has to be false, for
        // which one visible row is enough.
        EXPECT_EQ(grid.RowHidden(101) && grid.RowHidden(105), report);
        // The view holds values only. ASSERT ends the test at the first formula found, instead of
        // reporting up to 2,400 cells for each sheet.
        for (int row = 1; row <= 60; ++row)
            for (int col = 1; col <= 40; ++col) ASSERT_FALSE(grid.CellIsFormula(i, row, col));
    }
    EXPECT_TRUE(grid.LockView());
    EXPECT_TRUE(grid.ShowTabs());
    // Session and disk as before.
    EXPECT_EQ(Session().SiteFolder, before);
    EXPECT_EQ(Bytes(folder_ + "macons.vts"), consBytes);
}

TEST_F(ConsolidatedViewTest, ShowsConsolidatedFiguresFrozen) {
    Make();
    BuildConsolidatedView(Books());
    // 25 departments and 12 schedules make 37 sheets before the two are taken off.
    ASSERT_EQ(grid.SheetCount(), 37 - 2) << "the template leaves departments 19 and 20 out";
    // Department 3 at position 3: line kLine's month, both sites added.
    EXPECT_EQ(grid.SheetName(3), TemplateName(3));
    // 100 from North and 200 from South give 300, which the report shows with its sign turned.
    EXPECT_DOUBLE_EQ(grid.CellNumber(3, mr::kFirstLineRow, mr::StandardColumns.monthActual), -300);
    EXPECT_FALSE(grid.CellIsFormula(3, mr::kFirstLineRow, mr::StandardColumns.monthActual));
}

TEST_F(ConsolidatedViewTest, NamesThatCannotBeSheetNamesKeepTheTemplates) {
    Make();
    Cons([&](Book& m) {
        SetCellText(m, macons::ListTable.DepartmentName(1), "");
        SetCellText(m, macons::ListTable.DepartmentName(2), "Cars/Vans");
        // Department 5 has a blank name and so keeps its template name. Department 4 asking for
        // that same name would make two equal sheet names, and it must give way although its sheet
        // comes first.
        SetCellText(m, macons::ListTable.DepartmentName(4), TemplateName(5));  // taken by 5
        SetCellText(m, macons::ListTable.DepartmentName(5), "");
        SetCellText(m, macons::ListTable.DepartmentName(6), "Used");
    });
    BuildConsolidatedView(Books());
    EXPECT_EQ(grid.SheetName(1), TemplateName(1));
    EXPECT_EQ(grid.SheetName(2), TemplateName(2));
    EXPECT_EQ(grid.SheetName(4), TemplateName(4));
    EXPECT_EQ(grid.SheetName(5), TemplateName(5));
    EXPECT_EQ(grid.SheetName(6), "Used");
}

TEST_F(ConsolidatedViewTest, APrintOrderGivenTwiceShowsTheLaterDepartmentOnce) {
    Make();
    // Departments 1 and 2 now both claim position 1. The later one takes it, and position 2 is
    // left without a report.
    Param([](Book& p) { SetCellNumber(p, mp::DepartmentTable.PrintOrder(2), 1); });
    BuildConsolidatedView(Books());
    // Departments 19 and 20 are out by the template's settings, and department 1 is displaced by
    // department 2.
    ASSERT_EQ(grid.SheetCount(), 37 - 2 - 1);
    EXPECT_EQ(grid.SheetName(1), TemplateName(2));
    EXPECT_EQ(grid.SheetName(2), TemplateName(3)) << "the empty position is gone";
}

TEST_F(ConsolidatedViewTest, NothingToConsolidateLeavesOneEmptySheet) {
    Make();
    Param([](Book& p) {
        for (int d = 1; d <= 25; ++d) SetCellText(p, mp::DepartmentTable.Consolidate(d), "N");
        for (int k = 1; k <= 12; ++k) SetCellText(p, mp::ScheduleTable.Consolidate(k), "N");
    });
    BuildConsolidatedView(Books());
    // The grid is left with one named sheet instead of none, and a last row of 0 shows that it
    // holds no cells.
    EXPECT_EQ(Names(), std::vector<std::string>{"No Reports"});
    EXPECT_EQ(grid.LastRow(1), 0);
}

TEST_F(ConsolidatedViewTest, LayoutRules) {
    struct Case {
        std::string layout;
        std::string splitRow;          // department 1's split row
        std::vector<int> hiddenRows;   // of rows 90-110 on department 1's sheet, markers apart
        int firstMarker, lastMarker;   // hidden on every sheet
        std::string frozen;            // print titles of sheet 1 (the grid freezes them)
    };
    // A split row of 99 hides rows 101 and 102 in the first layout, and 100 hides 101 to 103 in
    // the other. The x is no number and hides nothing. The same books serve all three cases, so a
    // build must also undo the hidden rows of the one before.
    const Case cases[] = {
        // The rows before 101 are the template's empty rows, which its markers hide.
        {"Tolverin", "99", {101, 102}, 28, 32, ""},
        {"Tolverin", "x", {}, 28, 32, ""},
        {"Dravel", "100", {101, 102, 103}, 28, 32, "$1:$4,$A:$C"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layout + " split " + k.splitRow);
        Make(k.layout);
        Param([&](Book& p) { p.SetCellEntry(1, mp::DepartmentTable.SplitRow(1).row, mp::DepartmentTable.SplitRow(1).col, k.splitRow); });
        BuildConsolidatedView(Books());
        grid.SetActiveSheet(1);
        std::vector<int> hidden;
        // Rows marked H in column 28 are hidden by the template itself. They are passed over,
        // which leaves the rows hidden because of the split row.
        for (int row = 90; row <= 110; ++row)
            if (grid.RowHidden(row) && grid.CellText(1, row, 28) != "H") hidden.push_back(row);
        EXPECT_EQ(hidden, k.hiddenRows);
        // The first sheet is a department report and the last a schedule, so both kinds are
        // checked.
        for (int i : {1, grid.SheetCount()}) {
            grid.SetActiveSheet(i);
            for (int col = k.firstMarker; col <= k.lastMarker; ++col) EXPECT_TRUE(grid.ColHidden(col)) << i;
            EXPECT_FALSE(grid.ColHidden(k.lastMarker + 1)) << i;
        }
        EXPECT_EQ(grid.PrintOf(1).printTitles, k.frozen);
        EXPECT_EQ(grid.PrintOf(grid.SheetCount()).printTitles, "") << "the schedules beyond sheet 26";
    }
}

TEST_F(ConsolidatedViewTest, WindowShowsTheGridAndCloses) {
    Make();
    // Set by hand so that the last check can tell whether the window put the session's site back.
    Session().SiteFolder = folder_ + "site2/";
    dialogs.ExpectModal("ConsView", [](QDialog& w) {
        auto& view = static_cast<ConsolidatedViewWindow&>(w);
        EXPECT_EQ(view.windowTitle().toStdString(), "View Consolidated Accounts");
        EXPECT_EQ(view.grid_->ShownBook(), &view.report_);
        EXPECT_EQ(view.grid_->Sheet(), 1);
        view.resize(300, 200);
        // The grid keeps a margin of 8 and gives up 24 of the width and 100 of the height, so a
        // 300 by 200 window leaves 276 by 100.
        EXPECT_EQ(view.grid_->geometry(), QRect(8, 8, 300 - 24, 200 - 100));
        EXPECT_EQ(view.closeButton_->pos(), QPoint(300 - 100, 200 - 80));
        view.resize(50, 40);
        // A width of 50 less 24 is 26. The height would be 40 less 100, which is negative, and is
        // held at 0.
        EXPECT_EQ(view.grid_->width(), 26);
        EXPECT_EQ(view.grid_->height(), 0);
        EXPECT_EQ(TextOf(w, "Cancel"), "Close");
        Click(w, "Cancel");
        return w.result();
    });
    ShowConsolidatedView(nullptr);
    EXPECT_EQ(dialogs.Modals().size(), 1u);
    EXPECT_EQ(Session().SiteFolder, folder_ + "site2/");
}

TEST_F(ConsolidatedViewTest, UnreadableWorkbookIsReportedAndNothingOpens) {
    Make();
    // Site 1 loses its workbook while the session stands at site 2. The failure must still leave
    // the session's folder and site name at South.
    fs::remove(folder_ + "site1/madata.vts");
    Session().SiteFolder = folder_ + "site2/";
    Session().SiteName = "South";
    dialogs.ExpectMessageContaining({"madata.vts", "View Consolidated Accounts", Buttons::OK, Icon::Critical, 1}, 1);
    ShowConsolidatedView(nullptr);
    EXPECT_TRUE(dialogs.Modals().empty());
    EXPECT_EQ(Session().SiteFolder, folder_ + "site2/");
    EXPECT_EQ(Session().SiteName, "South");
}

}  // namespace
}  // namespace corvanel::test
