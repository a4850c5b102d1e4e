// The viewer: the accounts of a generated demo site, drill-down from a line, the report
// samples, and the workbook view's Save, which refuses a file changed since it was read.
#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "platform/book.h"
#include "platform/grid_view.h"
#include "session/command_table.h"
#include "session/sample_company.h"
#include "session/sel_report.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "platform/numformat.h"
#include "viewing/drill_down.h"
#include "viewing/view_file.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

// The demo company after Generate Accounts, its first site current.
class DemoViewTest : public RootTest {
protected:
    // Runs the whole generation for every test of this class, so the tests find real site files
    // and a filled session.
    DemoViewTest() {
        co = WriteSampleCompany(root.Folder(), DemoCompany());
        root.Enter();
        Book param;
        param.ReadFile(co + "maparam.vts");
        // The settings have to be in the session before GenerateAccounts runs.
        TakeCompanySettings(param, co);
        Session().SiteRowCount = 2;
        GenerateBooks books;
        // Both boxes open while GenerateAccounts is running, so their answers are queued before
        // the call, in the order they appear.
        dialogs.ExpectMessageContaining({"Generate accounts for month ending - ",
                                         "Generate Management Accounts", Buttons::OKCancel,
                                         Icon::Exclamation, 2},
                                        AnswerOK);
        dialogs.ExpectMessage({"Accounts Successfully Generated", "Generate Management Accounts",
                               Buttons::OK, Icon::Information, 1},
                              AnswerOK);
        GenerateAccounts(books.run);
        dialogs.Verify();
    }
    // Ends with a separator, as file names are appended to it directly.
    std::string co;
};

// The demo company's layout is Standard.
constexpr int kDrillCol = mareport::StandardColumns.maCode;
constexpr int kTextCol = mareport::StandardColumns.text;

// The first sheet and row of the view whose drill column holds ma.
bool FindLine(const Book& view, int ma, int& sheet, int& row) {
    // The caller's sheet and row are the loop variables, so they keep the position of the match.
    // The number test comes first, so a blank or text cell can't pass for a code of 0.
    for (sheet = 1; sheet <= view.SheetCount(); ++sheet)
        for (row = 1; row <= 1500; ++row)
            if (view.CellValue(sheet, row, kDrillCol).IsNumber() && view.CellNumber(sheet, row, kDrillCol) == ma)
                return true;
    // Nothing was found: sheet now stands one past the last sheet and must not be used.
    return false;
}

TEST_F(DemoViewTest, AccountsDrillDownToTheirRecords) {
    Book dbase;
    dbase.ReadFile(Session().SiteFolder + "madbase.vts");
    using madbase::Record;
    namespace rec = madbase::rec;
    const int first = madbase::kFirstRecordRow;
    // Any code in use would do, and the first record's is sure to have at least one record. Its
    // totals are added up here from the database, independently of the window that is checked
    // against them.
    const int ma = static_cast<int>(CellNumber(dbase, Record(first, rec::MaCode)));
    double month = 0, ytd = 0;
    int records = 0;
    // The count cell sets the end: a count of 3 reads the three rows from the first one.
    for (int r = first; r < first + static_cast<int>(CellNumber(dbase, madbase::RecordCount)); ++r)
        if (CellNumber(dbase, Record(r, rec::MaCode)) == ma) {
            month += CellNumber(dbase, Record(r, rec::MonthMovement));
            ytd += CellNumber(dbase, Record(r, rec::BalanceToDate));
            ++records;
        }
    // Without records the row numbers checked in the drill-down below would mean nothing, so the
    // test stops here.
    ASSERT_GT(records, 0);

    // The callback runs while ShowAccountsView, called at the end of the test, is showing the
    // window. It captures the totals by reference, so they are worked out beforehand.
    dialogs.ExpectModal("ViewFile", [&](QDialog& w) {
        auto& view = static_cast<WorkbookViewWindow&>(w);
        EXPECT_EQ(w.windowTitle().toStdString(), "View Accounts Worksheet");
        // isVisibleTo asks whether the button would show along with its window, so the answer
        // doesn't depend on the window itself being on screen.
        EXPECT_FALSE(view.saveButton_->isVisibleTo(&w));
        EXPECT_TRUE(view.drillButton_->isVisibleTo(&w));
        EXPECT_TRUE(view.grid_->Tabs()->isVisibleTo(&w));
        EXPECT_EQ(view.grid_->Tabs()->count(), view.shownBook_.SheetCount());
        EXPECT_EQ(view.shownBook_.ViewScale(), 70);
        EXPECT_EQ(Session().FileName, "mareport.vts");

        // A line without a number in its drill column.
        view.grid_->SetActiveCell(1, 1);
        dialogs.ExpectMessage({"Drill-down is not available for this line", "Invalid selection",
                               Buttons::OK, Icon::Information, 1},
                              AnswerOK);
        Click(w, "Drill");
        dialogs.Verify();

        int sheet = 0, row = 0;
        EXPECT_TRUE(FindLine(view.shownBook_, ma, sheet, row)) << ma;
        // The grid's model serves the sheet being shown, so the sheet is switched before a cell is
        // read. Model indexes count from 0 and book cells from 1.
        view.grid_->ShowSheet(sheet);
        // The grid shows the stored values, formatted as the report formats them.
        const QModelIndex cell = view.grid_->Table()->model()->index(row - 1, kTextCol - 1);
        EXPECT_EQ(cell.data().toString().toStdString(), view.shownBook_.CellText(sheet, row, kTextCol));
        // Column 1 is not the drill column: the row alone decides which line is opened.
        view.grid_->SetActiveCell(row, 1);
        // Queued before the double-click, which opens the window and returns only after it has
        // closed.
        dialogs.ExpectModal("DrillDown", [&](QDialog& d) {
            auto& drill = static_cast<DrillDownWindow&>(d);
            // rfind from position 0 tests the start of the text: for MA 120 the caption must begin
            // with "120 - ".
            EXPECT_EQ(drill.upperCaptionEdit_->text().toStdString().rfind(std::to_string(ma) + " - ", 0), 0u);
            // Columns 10 and 11 of row 1 carry the totals, while column 1 lists the records from
            // row 1 down. With three records, row 3 is filled and row 4 is empty.
            EXPECT_DOUBLE_EQ(drill.upperRecords_.CellNumber(1, 1, 10), month);
            EXPECT_DOUBLE_EQ(drill.upperRecords_.CellNumber(1, 1, 11), ytd);
            EXPECT_FALSE(drill.upperRecords_.CellText(1, records, 1).empty());
            EXPECT_TRUE(drill.upperRecords_.CellText(1, records + 1, 1).empty());
            Click(d, "Cancel");
            return 0;
        });
        // Stands in for the user's double-click on the line; the first cell of the row is enough.
        emit view.grid_->Table()->doubleClicked(view.grid_->Table()->model()->index(row - 1, 0));
        dialogs.Verify();
        EXPECT_EQ(Session().DrillLine, ma);
        Click(w, "Cancel");
        return 0;
    });
    ShowAccountsView(nullptr);
}

TEST_F(DemoViewTest, EverySalesLineDrillsToItsOwnCostOfSales) {
    Book dbase;
    dbase.ReadFile(Session().SiteFolder + "madbase.vts");
    int checked = 0;
    // The row of the list is also the MA code that the drill-down takes.
    for (int line = madbase::kFirstListRow; line <= 2284; ++line) {
        if (CellText(dbase, madbase::MaSecondText(line)) != "SALES") continue;
        SCOPED_TRACE("MA " + std::to_string(line) + " " + CellText(dbase, madbase::MaText(line)));
        // The window gets its line through the session and not as an argument, so this is set
        // before the window is built and loaded.
        Session().DrillLine = line;
        DrillDownWindow drill;
        ASSERT_TRUE(drill.Load());
        ASSERT_TRUE(drill.IsSales());
        const std::string sales = CellText(dbase, madbase::MaText(line));
        const std::string cost = drill.lowerCaptionEdit_->text().toStdString();
        const std::string kinds[] = {"RETAIL", "TRADE", "FLEET", "INTERNAL"};
        for (const std::string& kind : kinds)
            if (sales == kind + " SALES") {
                // "RETAIL SALES" must be paired with a caption holding "COST OF RETAIL SALES".
                // Sales lines of other names skip this check but still go through the two below.
                EXPECT_NE(cost.find("COST OF " + kind + " SALES"), std::string::npos) << cost;
            }
        EXPECT_EQ(cost.find("SALES SALES"), std::string::npos) << "a sales line is no cost: " << cost;
        // Gross profit: the sales (credits) less their cost, shown positive for a profit.
        const double gross = -(drill.upperRecords_.CellNumber(1, 1, 11) + drill.lowerRecords_.CellNumber(1, 1, 11));
        // Sales of -1000 with a cost of 700 add up to -300, which is shown as "300.00".
        EXPECT_EQ(drill.grossProfitYtdEdit_->text().toStdString(), FormatNumber(gross, "#,##0.00"));
        ++checked;
    }
    // Keeps the test from passing when the loop finds few sales lines or none.
    EXPECT_GT(checked, 20);
}

// The samples need no generated accounts, so the plain root folder is enough.
class ReportSampleTest : public RootTest {};

TEST_F(ReportSampleTest, SampleShowsItsStyleLocked) {
    for (int style : {1, 2}) {
        dialogs.ExpectModal("ViewFile", [&](QDialog& w) {
            auto& view = static_cast<WorkbookViewWindow&>(w);
            EXPECT_EQ(w.windowTitle().toStdString(),
                      "View Accounts Sample - Report " + std::to_string(style));
            // The style number is also the number of the sheet shown. With the tabs hidden there
            // is no tab to leave it by.
            EXPECT_EQ(view.shownBook_.ActiveSheet(), style);
            EXPECT_FALSE(view.grid_->Tabs()->isVisibleTo(&w));
            EXPECT_TRUE(view.shownBook_.LockView());
            // The lock is checked in the book and in the table, where NoEditTriggers keeps user
            // input from starting an edit.
            EXPECT_EQ(view.grid_->Table()->editTriggers(), QAbstractItemView::NoEditTriggers);
            EXPECT_TRUE(view.drillButton_->isVisibleTo(&w));
            return 0;
        });
        ShowReportSample(style, nullptr);
        dialogs.Verify();
    }
}

// The report-style choice's "Sample..." buttons open the sample through the session's hook.
TEST_F(ReportSampleTest, SampleButtonsOfTheStyleChoice) {
    // The hook is shared by the whole program, so it is put back at the end. The checks in between
    // are EXPECTs because a failing ASSERT would return before that.
    const auto registered = Hooks().ShowReportSample;
    Hooks().ShowReportSample = nullptr;
    {
        // Built while the hook is empty, which leaves its button disabled. The second window is
        // built only after the hook has been set.
        ReportStyleWindow choice;
        EXPECT_FALSE(Find<QPushButton>(choice, "Sample1")->isEnabled());
    }
    Hooks().ShowReportSample = [](int style, QWidget* parent) { ShowReportSample(style, parent); };
    ReportStyleWindow choice;
    dialogs.ExpectModal("ViewFile", [&](QDialog& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "View Accounts Sample - Report 2");
        return 0;
    });
    Click(choice, "Sample2");
    dialogs.Verify();
    Hooks().ShowReportSample = registered;
}

// Works on a copy of maparam.vts in a company folder of its own, so the edits and the checks on
// disk concern that copy alone.
class WorkbookViewTest : public RootTest {
protected:
    WorkbookViewTest() {
        std::filesystem::create_directories(root.File("co1"));
        std::filesystem::copy_file(root.File("maparam.vts"), root.File("co1/maparam.vts"));
        Session().CompanyFolder = root.File("co1/");
    }
    std::string Path() const { return root.File("co1/maparam.vts"); }
};

TEST_F(WorkbookViewTest, SaveWritesTheEditsBackToTheFileItCameFrom) {
    // The view isn't modal: the call returns with the window open, and the test drives it
    // directly.
    WorkbookViewWindow* w = OpenWorkbookView(FileLevel::Company, "maparam.vts", nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "View Worksheet - maparam.vts");
    EXPECT_TRUE(w->saveButton_->isVisibleTo(w));
    EXPECT_FALSE(w->drillButton_->isVisibleTo(w));
    EXPECT_EQ(w->SavePath(), Path());
    // Opening again while it is open loads nothing.
    EXPECT_EQ(OpenWorkbookView(FileLevel::Company, "madate.vts", nullptr), w);
    QAbstractItemModel* model = w->grid_->Table()->model();
    const workbooks::Cell group = maparam::GroupName;
    // Goes through the table's model, as a user's edit would. The cell's row and column count from
    // 1, the model's from 0.
    EXPECT_TRUE(model->setData(model->index(group.row - 1, group.col - 1), "Changed Group", Qt::EditRole));
    // The folder the session points at later does not move the save.
    Session().CompanyFolder = root.File("elsewhere/");
    Click(*w, "Save");
    QApplication::processEvents();
    // Read from the file by its path, so an edit that had only reached the window's own book would
    // fail here.
    EXPECT_EQ(CellTextOf(Path(), maparam::GroupName), "Changed Group");
}

TEST_F(WorkbookViewTest, SaveRefusesAFileChangedSinceItWasRead) {
    WorkbookViewWindow* w = OpenWorkbookView(FileLevel::Company, "maparam.vts", nullptr);
    ASSERT_NE(w, nullptr);
    QAbstractItemModel* model = w->grid_->Table()->model();
    const workbooks::Cell group = maparam::GroupName;
    model->setData(model->index(group.row - 1, group.col - 1), "Mine", Qt::EditRole);
    // The order matters: the file changes on disk after the window has read it and while the
    // window holds an unsaved edit to the same cell.
    WithBook(Path(), [](Book& b) { SetCellText(b, maparam::GroupName, "Theirs"); });
    dialogs.ExpectMessageContaining({"has been changed since it was opened here - it has not been saved",
                                     "View Worksheet", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    Click(*w, "Save");
    dialogs.Verify();
    EXPECT_EQ(CellTextOf(Path(), maparam::GroupName), "Theirs");
    // A refused save leaves the window open, so the edit isn't lost along with it.
    EXPECT_TRUE(w->isVisible());
    // An open view is handed back by the next OpenWorkbookView whatever file is asked for, so one
    // left open would upset later tests.
    Click(*w, "Cancel");
    QApplication::processEvents();
}

TEST_F(WorkbookViewTest, AFileNameWithAFolderIsRefused) {
    dialogs.ExpectMessageContaining({"The workbook could not be opened", "View Worksheet",
                                     Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    // From co1/ this name would lead up into the root folder. The caller gets a null window after
    // the message.
    EXPECT_EQ(OpenWorkbookView(FileLevel::Company, "../macomp.vts", nullptr), nullptr);
}

}  // namespace
}  // namespace corvanel::test
