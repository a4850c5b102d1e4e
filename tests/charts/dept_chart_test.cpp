// Department charts: the build of machart.vts from the site's history, the two commands'
// set-up check, and the selection and print windows.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charts/chart_fixture.h"
#include "charts/chart_window.h"
#include "charts/dept_chart.h"
#include "platform/book.h"
#include "platform/chart.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "support/pdf_prints.h"
#include "workbooks/machart.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"

namespace corvanel::test {
namespace {

namespace mc = machart;
namespace col = machart::col;

// Department 5's profit, units and budget, and the balance sheet's working capital: the
// history holds year-to-date figures (credits negative) and budget month amounts. Each sits
// on one line of what the chart adds up (the demo's charts are checked against the report
// in demo_charts_test.cpp).
double ProfitToDate(int m) { return 100.0 * m + m * m; }
double UnitsToDate(int m) { return 3.0 * m; }
double WorkingCapital(int m) { return 1000.0 + m; }
// The amount of one month, so the cumulative budget is 80 times the month: 240 for month 3.
constexpr double kBudgetProfit = 80;
constexpr int kStockRow = mahead::kFirstBalanceSheetMaRow + 8;  // a current asset

class DepartmentChartTest : public ChartsTest {
protected:
    // Fills the current year's rows with year-to-date figures and the budget row with month
    // amounts. The tests that use it set the period themselves, before the build runs.
    void History() {
        std::map<int, double> profit, units, capital, budget;
        for (int m = 1; m <= 12; ++m) {
            // Profit is a credit and so is stored negative; the chart turns it into a positive
            // figure. Month 3 goes in as -309 and is expected as 309.
            profit[m] = -ProfitToDate(m);
            units[m] = UnitsToDate(m);
            capital[m] = WorkingCapital(m);
            budget[m] = -kBudgetProfit;
        }
        SetHistory(mahist::kCurrentYear, mahead::DepartmentFirstRow(5), profit);
        SetHistory(mahist::kCurrentYear, mc::UnitsHistoryRow(5), units);
        SetHistory(mahist::kCurrentYear, kStockRow, capital);
        SetHistory(mahist::kBudget, mahead::DepartmentFirstRow(5), budget);
    }
};

// The two builds run one after the other on the same history. Period 3 leaves months 4 to 12
// without actual figures, and the build for period 12 must then fill them all, so the gaps of the
// first build may not linger in the second.
TEST_F(DepartmentChartTest, TheBuildFreezesTheActualFiguresUpToThePeriod) {
    History();
    for (int period : {3, 12}) {
        SCOPED_TRACE(period);
        SetPeriod(period);
        Book maDate, maHist, maChart;
        std::vector<int> progress;
        BuildDepartmentCharts(maDate, maHist, maChart, [&](int p) { progress.push_back(p); });
        EXPECT_EQ(Session().PeriodNumber, period);
        EXPECT_EQ(progress.size(), 21u);
        EXPECT_EQ(progress.back(), 100);

        // Read from disk into a separate book, so the checks see what was saved and not what the
        // build's own maChart still holds.
        Book chart;
        chart.ReadFile(DepartmentChartPath());
        const mc::Block& v = mc::Values;
        const mc::Block& u = mc::Units;
        EXPECT_EQ(CellText(chart, v.At(5, 1, col::Month)), CellText(maDate, madate::MonthHeader(1)));
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(m);
            // The budget stays the template's formulas in every month.
            EXPECT_EQ(CellNumber(chart, v.At(5, m, col::Budget)), kBudgetProfit);
            EXPECT_EQ(CellNumber(chart, v.At(5, m, col::CumulativeBudget)), kBudgetProfit * m);
            // Only the actual columns are emptied after the period. The budget has to be checked
            // above this point, because the continue skips the rest for those months.
            if (m > period) {
                for (int d : {1, 5, 21})
                    for (const workbooks::Cell c : {v.At(d, m, col::Actual), v.At(d, m, col::CumulativeActual),
                                                    u.At(d, m, col::Actual), u.At(d, m, col::CumulativeActual)})
                        EXPECT_TRUE(CellIsEmpty(chart, c)) << d << " " << c.row << " " << c.col;
                continue;
            }
            EXPECT_FALSE(CellIsFormula(chart, v.At(5, m, col::Actual)));
            // The monthly profit is the difference of two year-to-date figures: 309 - 204 = 105
            // for month 3. ProfitToDate(0) is 0, so month 1 gives its whole 101.
            EXPECT_EQ(CellNumber(chart, v.At(5, m, col::Actual)), ProfitToDate(m) - ProfitToDate(m - 1));
            EXPECT_EQ(CellNumber(chart, v.At(5, m, col::CumulativeActual)), ProfitToDate(m));
            EXPECT_EQ(CellNumber(chart, u.At(5, m, col::Actual)), 3);
            EXPECT_EQ(CellNumber(chart, u.At(5, m, col::CumulativeActual)), UnitsToDate(m));
            // Working capital is a balance: the same monthly and cumulative.
            EXPECT_EQ(CellNumber(chart, v.At(21, m, col::Actual)), WorkingCapital(m));
            EXPECT_EQ(CellNumber(chart, v.At(21, m, col::CumulativeActual)), WorkingCapital(m));
            // Every department sheet is frozen, used or not.
            for (int d = 1; d <= mc::kDepartments; ++d) {
                // Departments that History gives no figures must hold a value too; an empty cell
                // is kept for months after the period.
                EXPECT_FALSE(CellIsEmpty(chart, v.At(d, m, col::Actual))) << d;
                EXPECT_FALSE(CellIsFormula(chart, v.At(d, m, col::CumulativeActual))) << d;
            }
        }
    }
}

TEST_F(DepartmentChartTest, NoDepartmentInUseStopsBothCommandsBeforeTheBuild) {
    UseDepartments({});
    History();
    SetPeriod(4);
    // With any earlier workbook gone, its absence after each command proves that the build was not
    // reached.
    std::filesystem::remove(DepartmentChartPath());
    struct Case { void (*command)(Corvanel&); };
    // ViewCharts takes a second argument, so this lambda gives it the one-parameter form of
    // PrintCharts. It captures nothing, which lets it convert to the function pointer in Case.
    const auto view = [](Corvanel& m) { ViewCharts(m, DepartmentChartUse::View); };
    for (const Case c : {Case{view}, Case{PrintCharts}}) {
        dialogs.ExpectMessage({"There are no departments setup in [utilities] [settings]", "Setup Error",
                               Buttons::OK, Icon::Critical, 1},
                              AnswerOK);
        c.command(*main);
        dialogs.Verify();
        EXPECT_FALSE(std::filesystem::exists(DepartmentChartPath()));
    }
}

std::vector<std::string> Entries(QDialog& w) {
    std::vector<std::string> out;
    QListWidget* list = Find<QListWidget>(w, "Depts");
    for (int i = 0; list && i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

// Setting the row the list is already on raises no change signal in Qt, so a test that relies on
// the window's reaction has to move to a different row.
void Pick(QDialog& w, int row) { Find<QListWidget>(w, "Depts")->setCurrentRow(row); }

bool Enabled(QDialog& w, const char* name) { return Find<QWidget>(w, name)->isEnabled(); }
bool Chosen(QDialog& w, const char* name) { return Find<QRadioButton>(w, name)->isChecked(); }

TEST_F(DepartmentChartTest, TheSelectionOffersTheDataTypesEachDepartmentKeeps) {
    UseDepartments({{1, "Admin"}, {2, "Overheads"}, {5, "Parts"}, {21, "Balance Sheet"}});
    SetPeriod(2);
    dialogs.ExpectModal("ChartSelect", [](QDialog& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Chart Selection");
        EXPECT_EQ(Entries(w), (std::vector<std::string>{"Admin", "Overheads", "Parts", "Balance Sheet"}));
        EXPECT_EQ(Find<QListWidget>(w, "Depts")->currentRow(), 0);
        EXPECT_TRUE(Chosen(w, "Option5"));
        struct Case { int row; bool profit, units, capital; const char* chosen; };
        // Rows follow the list, so 2 is Parts and 3 the balance sheet. The window opens on row 0,
        // and the order 2, 3, 1, 0 makes every pick a real change of row.
        for (const Case c : {Case{2, true, true, false, "Option1"}, Case{3, false, false, true, "Option4"},
                             Case{1, true, false, false, "Option1"}, Case{0, true, false, false, "Option1"}}) {
            SCOPED_TRACE(c.row);
            // Option2, the units choice, is forced on before each pick, so the expected choice has
            // to come from the window's reaction. On row 3 that means Option1 and Option2 disabled
            // and Option4 chosen; on row 2 units stay available, yet the choice still returns to
            // Option1.
            Find<QRadioButton>(w, "Option2")->setEnabled(true);
            Find<QRadioButton>(w, "Option2")->setChecked(true);
            Pick(w, c.row);
            EXPECT_EQ(Enabled(w, "Option1"), c.profit);
            EXPECT_EQ(Enabled(w, "Option2"), c.units);
            EXPECT_EQ(Enabled(w, "Option4"), c.capital);
            EXPECT_TRUE(Chosen(w, c.chosen));
        }
        Click(w, "Cancel");
        return w.result();
    });
    ViewCharts(*main, DepartmentChartUse::View);
    dialogs.Verify();
}

TEST_F(DepartmentChartTest, OkShowsTheChosenChartAndTheSelectionStaysOpen) {
    UseDepartments({{3, "New Cars"}, {7, "Service"}, {21, "Balance Sheet"}});
    SetPeriod(6);
    struct Shown { int sheet, row, column; std::string kind, title; int categories; };
    std::vector<Shown> shown;
    // Runs once for each chart window. The values are copied here because the next OK in the
    // selection overwrites the same session fields.
    const auto chart = [&](QDialog& w) {
        auto& c = static_cast<ChartWindow&>(w).Shown();
        const SessionState& s = Session();
        shown.push_back({s.SheetNumber, s.CurrentRow, s.ColumnNumber, ChartDataName(s.ChartDataKind), c.ChartTitle(),
                         int(c.Figures().categories.size())});
        Click(w, "Cancel");
        return w.result();
    };
    dialogs.ExpectModal("ChartSelect", [](QDialog& w) {
        Pick(w, 1);
        Find<QRadioButton>(w, "Option2")->setChecked(true);
        Find<QRadioButton>(w, "Option6")->setChecked(true);
        // OK opens the chart window, whose handler closes it again before Click returns; the
        // selection is still open for the next pick.
        Click(w, "OK");
        // No data type is chosen by hand for the balance sheet: the pick itself moves the choice
        // to working capital, which is charted from the Values block.
        Pick(w, 2);
        Find<QRadioButton>(w, "Option5")->setChecked(true);
        Click(w, "OK");
        Click(w, "Cancel");
        return w.result();
    });
    dialogs.ExpectModal("Chart", chart);
    dialogs.ExpectModal("Chart", chart);
    ViewCharts(*main, DepartmentChartUse::View);
    dialogs.Verify();
    Book built;
    built.ReadFile(DepartmentChartPath());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].sheet, 7);
    EXPECT_EQ(shown[0].row, mc::Units.rangeRow);
    EXPECT_EQ(shown[0].column, mc::kMonthlyRangeCol);
    EXPECT_EQ(shown[0].kind, "Monthly");
    EXPECT_EQ(shown[0].title, "Service - Monthly " + CellText(built, mc::Units.Caption(7)));
    EXPECT_EQ(shown[0].categories, 12);
    EXPECT_EQ(shown[1].sheet, 21);
    EXPECT_EQ(shown[1].row, mc::Values.rangeRow);
    EXPECT_EQ(shown[1].column, mc::kCumulativeRangeCol);
    EXPECT_EQ(shown[1].title, "Balance Sheet - Cumulative " + CellText(built, mc::Values.Caption(21)));
}

TEST_F(DepartmentChartTest, ANameTwoDepartmentsShareChartsTheLowerNumberedOne) {
    UseDepartments({{4, "Service"}, {9, "Service"}});
    SetPeriod(1);
    int sheet = 0;
    dialogs.ExpectModal("ChartSelect", [](QDialog& w) {
        // Row 1 is the entry of department 9, yet sheet 4 is charted: entries with the same name
        // lead to the lowest department number bearing it.
        Pick(w, 1);
        Click(w, "OK");
        Click(w, "Cancel");
        return w.result();
    });
    dialogs.ExpectModal("Chart", [&](QDialog& w) {
        sheet = Session().SheetNumber;
        Click(w, "Cancel");
        return w.result();
    });
    ViewCharts(*main, DepartmentChartUse::View);
    EXPECT_EQ(sheet, 4);
}

TEST_F(DepartmentChartTest, ThePrintWindowKeepsUnitsForTradingDepartments) {
    UseDepartments({{2, "Overheads"}, {6, "Used Cars"}});
    SetPeriod(2);
    dialogs.ExpectModal("ChartPrint", [](QDialog& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Print Charts");
        EXPECT_TRUE(Chosen(w, "Option1"));
        EXPECT_TRUE(Chosen(w, "Option3"));
        EXPECT_TRUE(Chosen(w, "Option6"));
        EXPECT_FALSE(Find<QCheckBox>(w, "Check1")->isChecked());
        EXPECT_FALSE(Enabled(w, "Option4"));  // Overheads, picked first
        Pick(w, 1);
        EXPECT_TRUE(Enabled(w, "Option4"));
        // Units are chosen while Used Cars allows them. Going back to Overheads disables that
        // button, and the choice has to fall back to Option3 so that a disabled button is not left
        // chosen.
        Find<QRadioButton>(w, "Option4")->setChecked(true);
        Pick(w, 0);
        EXPECT_FALSE(Enabled(w, "Option4"));
        EXPECT_TRUE(Chosen(w, "Option3"));
        Find<QCheckBox>(w, "Check1")->setChecked(true);
        EXPECT_FALSE(Enabled(w, "Depts"));
        EXPECT_FALSE(Enabled(w, "Label1"));
        Find<QCheckBox>(w, "Check1")->setChecked(false);
        EXPECT_TRUE(Enabled(w, "Depts"));
        Click(w, "Cancel");
        return w.result();
    });
    PrintCharts(*main);
    dialogs.Verify();
}

TEST_F(DepartmentChartTest, PrintingAllDepartmentsPrintsEachUsedOneUnderItsName) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    UseDepartments({{1, "Admin"}, {5, "Parts"}, {21, "Balance Sheet"}});
    History();
    SetPeriod(5);
    PdfPrints prints(root.File("prints"));
    dialogs.ExpectModal("ChartPrint", [](QDialog& w) {
        // Parts is picked first because Option4, the units choice, is disabled for a department
        // that keeps no units.
        Pick(w, 1);
        Find<QRadioButton>(w, "Option4")->setChecked(true);
        Find<QRadioButton>(w, "Option8")->setChecked(true);
        Find<QCheckBox>(w, "Check1")->setChecked(true);
        Click(w, "OK");
        Click(w, "Cancel");
        return w.result();
    });
    // One message covers the whole run and gives the number of prints; a single print gets the
    // other wording, "The print has been saved as".
    dialogs.ExpectMessageContaining({"3 prints have been saved in - ", "Print Charts", Buttons::OK,
                                     Icon::Information, 1},
                                    AnswerOK);
    PrintCharts(*main);
    dialogs.Verify();
    Book built;
    built.ReadFile(DepartmentChartPath());
    std::vector<std::string> files = prints.Files();
    ASSERT_EQ(files.size(), 3u);
    std::string all;
    for (const std::string& f : files)
        for (const std::string& page : PdfPageTexts(f)) all += page + "\n";
    // The units caption is expected for Admin and the balance sheet as well, since the run prints
    // the chosen block for every used department.
    for (const auto& [d, name] : std::vector<std::pair<int, std::string>>{{1, "Admin"}, {5, "Parts"}, {21, "Balance Sheet"}})
        EXPECT_NE(all.find(name + " - Cumulative " + CellText(built, mc::Units.Caption(d))), std::string::npos)
            << name << "\n" << all;
    EXPECT_EQ(Session().SheetNumber, 21);
}

TEST_F(DepartmentChartTest, PrintingOneDepartmentPrintsItsChosenBlock) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    UseDepartments({{5, "Parts"}, {6, "Used Cars"}});
    History();
    SetPeriod(5);
    PdfPrints prints(root.File("prints"));
    dialogs.ExpectModal("ChartPrint", [](QDialog& w) {
        // No row is picked, so the first entry, Parts, is printed. Option3 keeps its opening
        // choice, which is why the Values block is expected.
        Find<QRadioButton>(w, "Option2")->setChecked(true);
        // Option5 means monthly in this window, whereas in the selection window it means
        // cumulative.
        Find<QRadioButton>(w, "Option5")->setChecked(true);
        Click(w, "OK");
        Click(w, "Cancel");
        return w.result();
    });
    dialogs.ExpectMessageContaining({"The print has been saved as - ", "Print Charts", Buttons::OK,
                                     Icon::Information, 1},
                                    AnswerOK);
    PrintCharts(*main);
    dialogs.Verify();
    ASSERT_EQ(prints.Files().size(), 1u);
    Book built;
    built.ReadFile(DepartmentChartPath());
    const std::string text = PdfPageTexts(prints.Files()[0]).at(0);
    EXPECT_NE(text.find("Parts - Monthly " + CellText(built, mc::Values.Caption(5))), std::string::npos)
        << text;
    // Printing leaves the session pointing at the printed chart: its sheet, and the row and column
    // of the cell with its range text.
    EXPECT_EQ(Session().SheetNumber, 5);
    EXPECT_EQ(Session().CurrentRow, mc::Values.rangeRow);
    EXPECT_EQ(Session().ColumnNumber, mc::kMonthlyRangeCol);
}

}  // namespace
}  // namespace corvanel::test
