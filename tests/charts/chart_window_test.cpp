// The Chart window: a department chart from machart.vts or a profile chart from
// maprochart.vts, its type buttons, "Modify...", "Default", "Print" and "Close".
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charts/chart_data.h"
#include "charts/chart_fixture.h"
#include "charts/chart_window.h"
#include "charts/dept_chart.h"
#include "platform/book.h"
#include "platform/chart.h"
#include "session/session_state.h"
#include "support/pdf_prints.h"
#include "workbooks/machart.h"
#include "workbooks/mahist.h"
#include "workbooks/maprochart.h"

namespace corvanel::test {
namespace {

namespace mc = machart;

// Department 5 has units history and the chart workbook is built for period 4. The handlers given
// to ExpectModal press the buttons and close the window, so they are set before ShowChartWindow is
// called.
class ChartWindowTest : public ChartsTest {
protected:
    ChartWindowTest() {
        std::map<int, double> units;
        // Year-to-date units: 3 in month 1, 12 by month 4 and 36 by month 12, which makes 3 a
        // month.
        for (int m = 1; m <= 12; ++m) units[m] = 3.0 * m;
        SetHistory(mahist::kCurrentYear, mc::UnitsHistoryRow(5), units);
        // The period has to be set before the build, which leaves the actual figures of later
        // months empty. With period 4 the chart's first series stops after the fourth month.
        SetPeriod(4);
        Book maDate, maHist, maChart;
        BuildDepartmentCharts(maDate, maHist, maChart);
        built.ReadFile(DepartmentChartPath());
    }

    // Department 5, cumulative units, as the selection hands it over.
    void DepartmentFive() {
        // ShowChartWindow is only told which source to use. The department, the cell that holds
        // the range text, and the name and data kind in the title reach it through these session
        // fields, so they must be set before it is called.
        SessionState& s = Session();
        s.SheetNumber = 5;
        s.CurrentRow = mc::Units.rangeRow;
        s.ColumnNumber = mc::kCumulativeRangeCol;
        s.DeptName = "Parts";
        s.ChartDataKind = ChartData::Cumulative;
    }

    // A profile chart workbook as the chart data build leaves it: the name, the range text
    // and two lines of three months.
    void ProfileWorkbook() {
        Book b;
        b.NewBook();
        b.SetSheetCount(maprochart::kSheetCount);
        b.SetSheetName(1, maprochart::kChartSheetName);
        SetCellText(b, maprochart::ChartCaption, "Gross Margins");
        // Row 9 holds the two line names and rows 10 to 12 the months, with the month names in
        // column A. A9 itself stays empty, as it heads neither line.
        SetCellText(b, maprochart::ChartRange, "A9:C12");
        b.SetCellText(1, 9, 2, "New");
        b.SetCellText(1, 9, 3, "Used");
        const char* months[] = {"Jan", "Feb", "Mar"};
        for (int i = 0; i < 3; ++i) {
            b.SetCellText(1, 10 + i, 1, months[i]);
            b.SetCellNumber(1, 10 + i, 2, 10.0 * (i + 1));
            b.SetCellNumber(1, 10 + i, 3, 5.0 * (i + 1));
        }
        b.WriteFile(ProfileChartPath(), FileType::Workbook);
    }

    Book built;
};

// The cast is unchecked, so this may only be given the window of a handler set for "Chart", never
// that of "EditChart".
ChartWindow& Of(QDialog& w) { return static_cast<ChartWindow&>(w); }

// The states come back in the order 2D bars, 3D bars, 2D line, 3D line. The type in force is the
// one whose button is disabled, so {false, true, true, true} means 2D bars.
std::vector<bool> TypeButtons(QDialog& w) {
    std::vector<bool> enabled;
    for (const char* name : {"Chart2D", "Chart3D", "ChartLine", "Line3D"})
        enabled.push_back(Find<QPushButton>(w, name)->isEnabled());
    return enabled;
}

TEST_F(ChartWindowTest, ADepartmentChartShowsTheBlockTheSelectionNamed) {
    DepartmentFive();
    dialogs.ExpectModal("Chart", [&](QDialog& w) {
        ChartWindow& c = Of(w);
        EXPECT_EQ(w.windowTitle().toStdString(), "View Chart");
        // Comparing addresses shows which of the window's two chart objects is on view, which a
        // matching title or range could not prove.
        EXPECT_EQ(&c.Shown(), c.departmentChart_.get());
        EXPECT_FALSE(c.departmentChart_->Widget()->isHidden());
        EXPECT_TRUE(c.profileChart_->Widget()->isHidden());
        EXPECT_EQ(c.Shown().ChartTitle(), "Parts - Cumulative " + CellText(built, mc::Units.Caption(5)));
        EXPECT_EQ(c.Shown().ChartDataRange(), "Sheet5!" + CellText(built, mc::Units.CumulativeRange(5)));
        EXPECT_EQ(c.Shown().ChartDataBook(), "machart");
        EXPECT_EQ(c.Shown().ChartType(), kChartBar2D);
        EXPECT_EQ(TypeButtons(w), (std::vector<bool>{false, true, true, true}));
        const ChartFigures& f = c.Shown().Figures();
        EXPECT_EQ(f.series, (std::vector<std::string>{"Actual", "Budget"}));
        EXPECT_EQ(f.categories.size(), 12u);
        // A failed EXPECT lets the handler run on, so the sizes are tested again before anything
        // is indexed.
        if (f.categories.size() == 12u && f.values.size() == 2u) {
            EXPECT_EQ(f.categories[0], CellText(built, mc::Units.At(5, 1, mc::col::CumulativeMonth)));
            // The actual figures to period 4, none after it.
            for (int m = 1; m <= 12; ++m)
                EXPECT_EQ(f.values[0][m - 1], m <= 4 ? std::optional<double>(3.0 * m) : std::nullopt) << m;
        }
        Click(w, "Cancel");
        return w.result();
    });
    ShowChartWindow(ChartSource::Department);
    dialogs.Verify();
}

// Chart2D comes last because the window opens in that type with its button disabled. By then
// Line3D is in force and the button can be pressed again.
TEST_F(ChartWindowTest, EachTypeButtonSetsItsTypeAndIsTheOneDisabled) {
    DepartmentFive();
    dialogs.ExpectModal("Chart", [](QDialog& w) {
        struct Case { const char* button; int type; std::vector<bool> enabled; };
        const Case cases[] = {
            {"Chart3D", kChartBar3D, {true, false, true, true}},
            {"ChartLine", kChartLine2D, {true, true, false, true}},
            {"Line3D", kChartLine3D, {true, true, true, false}},
            {"Chart2D", kChartBar2D, {false, true, true, true}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            Click(w, c.button);
            EXPECT_EQ(Of(w).Shown().ChartType(), c.type);
            EXPECT_EQ(TypeButtons(w), c.enabled);
        }
        Click(w, "Cancel");
        return w.result();
    });
    ShowChartWindow(ChartSource::Department);
    dialogs.Verify();
}

// One ShowChartWindow call opens two chart windows here: pressing Default ends the first, and a
// fresh one follows. The session still names the same department and range, which is why the title
// survives while the type and look do not.
TEST_F(ChartWindowTest, DefaultOpensAFreshWindowWithoutTheChanges) {
    DepartmentFive();
    const ChartLook designLook;
    dialogs.ExpectModal("Chart", [](QDialog& w) {
        Click(w, "ChartLine");
        Click(w, "ChartOptions");
        // ChartOptions opens the EditChart window, and its handler further down has run to the end
        // before Click returns. The unticked legend has therefore already reached the chart here.
        EXPECT_FALSE(Of(w).Shown().Look().legend);
        Click(w, "DefaultChart");
        return w.result();
    });
    dialogs.ExpectModal("EditChart", [](QDialog& w) {
        Find<QCheckBox>(w, "Legend")->setChecked(false);
        Click(w, "OK");
        return w.result();
    });
    dialogs.ExpectModal("Chart", [&](QDialog& w) {
        EXPECT_EQ(Of(w).Shown().ChartType(), kChartBar2D);
        EXPECT_EQ(TypeButtons(w), (std::vector<bool>{false, true, true, true}));
        EXPECT_EQ(Of(w).Shown().Look(), designLook);
        EXPECT_EQ(Of(w).Shown().ChartTitle(), "Parts - Cumulative " + CellText(built, mc::Units.Caption(5)));
        Click(w, "Cancel");
        return w.result();
    });
    ShowChartWindow(ChartSource::Department);
    dialogs.Verify();
}

TEST_F(ChartWindowTest, AProfileChartShowsTheProfileAgainAfterDefault) {
    ProfileWorkbook();
    // For a profile chart the session supplies the data kind, seen as "Monthly" in the title,
    // while the caption and range are read from the workbook.
    Session().ChartDataKind = ChartData::Monthly;
    const auto check = [](QDialog& w) {
        ChartWindow& c = Of(w);
        EXPECT_EQ(&c.Shown(), c.profileChart_.get());
        EXPECT_TRUE(c.departmentChart_->Widget()->isHidden());
        EXPECT_EQ(c.Shown().ChartTitle(), "Gross Margins - Monthly");
        EXPECT_EQ(c.Shown().ChartDataRange(), "Chart Data!A9:C12");
        EXPECT_EQ(c.Shown().Figures().series, (std::vector<std::string>{"New", "Used"}));
        EXPECT_EQ(c.Shown().Figures().values[1],
                  (std::vector<std::optional<double>>{5.0, 10.0, 15.0}));
    };
    dialogs.ExpectModal("Chart", [&](QDialog& w) {
        check(w);
        Click(w, "Chart3D");
        Click(w, "DefaultChart");
        return w.result();
    });
    dialogs.ExpectModal("Chart", [&](QDialog& w) {
        check(w);
        // The first window was left in 3D bars, so 2D bars here show that the type was not carried
        // over.
        EXPECT_EQ(Of(w).Shown().ChartType(), kChartBar2D);
        Click(w, "Cancel");
        return w.result();
    });
    ShowChartWindow(ChartSource::Profile);
    dialogs.Verify();
}

// Close and the close box end the showing: no fresh window follows, and the next chart is
// the one its own opener asks for.
TEST_F(ChartWindowTest, CloseAndTheCloseBoxBothEndTheShowing) {
    ProfileWorkbook();
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        dialogs.ExpectModal("Chart", [&](QDialog& w) {
            EXPECT_EQ(&Of(w).Shown(), Of(w).profileChart_.get());
            // QDialog answers its close box by calling reject, so calling it directly takes the
            // same way out.
            if (closeBox)
                w.reject();
            else
                Click(w, "Cancel");
            EXPECT_FALSE(Of(w).Restart());
            return w.result();
        });
        ShowChartWindow(ChartSource::Profile);
        dialogs.Verify();
    }
    DepartmentFive();
    dialogs.ExpectModal("Chart", [](QDialog& w) {
        EXPECT_EQ(&Of(w).Shown(), Of(w).departmentChart_.get());
        Click(w, "Cancel");
        return w.result();
    });
    ShowChartWindow(ChartSource::Department);
    dialogs.Verify();
}

TEST_F(ChartWindowTest, PrintPrintsTheChartInTheTypeInForce) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    DepartmentFive();
    PdfPrints prints(root.File("prints"));
    int printedType = -1;
    ChartPrintSettings settings;
    dialogs.ExpectModal("Chart", [&](QDialog& w) {
        Click(w, "Line3D");
        Click(w, "PrintChart");
        // Type and settings are copied out because the window may be gone by the time
        // ShowChartWindow returns.
        printedType = Of(w).Shown().ChartType();
        settings = Of(w).Shown().PrintSettings();
        EXPECT_FALSE(w.isHidden());  // the window stays open
        Click(w, "Cancel");
        return w.result();
    });
    dialogs.ExpectMessageContaining({"The print has been saved as - ", "View Chart", Buttons::OK,
                                     Icon::Information, 1},
                                    AnswerOK);
    ShowChartWindow(ChartSource::Department);
    dialogs.Verify();
    EXPECT_EQ(printedType, kChartLine3D);
    // Printing uses 1300 for three of the margins and leaves the bottom one at the default of
    // ChartPrintSettings.
    EXPECT_EQ(settings.leftMargin, 1300);
    EXPECT_EQ(settings.topMargin, 1300);
    EXPECT_EQ(settings.rightMargin, 1300);
    EXPECT_EQ(settings.bottomMargin, ChartPrintSettings{}.bottomMargin);
    ASSERT_EQ(prints.Files().size(), 1u);
    const std::string text = PdfPageTexts(prints.Files()[0]).at(0);
    EXPECT_NE(text.find("Parts - Cumulative " + CellText(built, mc::Units.Caption(5))), std::string::npos)
        << text;
}

TEST_F(ChartWindowTest, AChartThatCannotBeDrawnIsReportedAndNoWindowOpens) {
    struct Case { const char* what; ChartSource source; std::function<void()> setUp; const char* reason; };
    // The order matters: the third case removes the department workbook and nothing rebuilds it,
    // so the department cases that fail for other reasons stand before it. The last case asks for
    // the other source; remove does not throw when its file is already absent.
    const Case cases[] = {
        {"no such department", ChartSource::Department, [] { Session().SheetNumber = 0; }, "department 0"},
        {"no range text", ChartSource::Department, [] { Session().ColumnNumber = 20; }, "is not a range of cells"},
        {"no chart workbook", ChartSource::Department, [&] { std::filesystem::remove(DepartmentChartPath()); },
         "machart.vts"},
        {"no profile workbook", ChartSource::Profile, [&] { std::filesystem::remove(ProfileChartPath()); },
         "maprochart.vts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back a complete selection, so each setUp then spoils one thing and the reason in
        // the message can be traced to it.
        DepartmentFive();
        c.setUp();
        dialogs.ExpectMessageContaining({"The chart cannot be shown - ", "View Chart", Buttons::OK,
                                         Icon::Exclamation, 1},
                                        AnswerOK);
        ShowChartWindow(c.source);
        dialogs.Verify();
        // Calling back on an empty container would be undefined, so the test stops here if no
        // message was recorded.
        ASSERT_FALSE(dialogs.Messages().empty());
        EXPECT_NE(dialogs.Messages().back().text.find(c.reason), std::string::npos)
            << dialogs.Messages().back().text;
    }
    EXPECT_TRUE(dialogs.Modals().empty());
}

}  // namespace
}  // namespace corvanel::test
