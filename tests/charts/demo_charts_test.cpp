// Charts on the demo company after a real Generate of its first month: the department
// charts chart the figures the site's report shows, and a profile chart has no figures for
// the months after the current period.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "charts/chart_data.h"
#include "charts/dept_chart.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "workbooks/machart.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/maprochart.h"
#include "workbooks/maprofile.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace mc = machart;
namespace col = machart::col;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class DemoChartsTest : public RootTest {
protected:
    DemoChartsTest() : company(CopyGeneratedDemo(root)) {}
    std::string Site(const std::string& file) const { return Session().SiteFolder + file; }
    std::string company;
};

// The row of the site's report sheet d whose MA code is ma (0 when none).
int ReportRow(const Book& report, int d, int ma) {
    const int codeCol = mareport::StandardColumns.maCode;
    for (int row = 1; row <= report.LastRow(d); ++row)
        if (report.CellValue(d, row, codeCol).IsNumber() && report.CellNumber(d, row, codeCol) == ma) return row;
    return 0;
}

TEST_F(DemoChartsTest, ADepartmentChartShowsTheReportsNetProfitAndBudget) {
    const std::string installed = Bytes(root.File("machart.vts"));
    Book maDate, maHist, maChart;
    BuildDepartmentCharts(maDate, maHist, maChart);
    ASSERT_EQ(Session().PeriodNumber, 1);
    // The root's template stays as installed; the charts are built in the run's folder.
    EXPECT_EQ(Bytes(root.File("machart.vts")), installed);
    Book chart, report, param;
    chart.ReadFile(DepartmentChartPath());
    report.ReadFile(Site("mareport.vts"));
    param.ReadFile(company + "maparam.vts");
    const mareport::Columns& c = mareport::StandardColumns;
    int charted = 0;
    for (int d = 1; d <= mc::kDepartments; ++d) {
        if (CellText(param, maparam::DepartmentTable.Site(d, 1)) != "Y") continue;
        SCOPED_TRACE(CellText(param, maparam::SiteDepartmentName(d, 1)));
        const int row = ReportRow(report, d, mc::ValuesHistoryRow(d));
        ASSERT_GT(row, 0);
        const mc::Block& v = mc::Values;
        EXPECT_NEAR(CellNumber(chart, v.At(d, 1, col::Actual)), report.CellNumber(d, row, c.monthActual), 0.005);
        EXPECT_NEAR(CellNumber(chart, v.At(d, 1, col::Budget)), report.CellNumber(d, row, c.monthBudget), 0.005);
        EXPECT_NEAR(CellNumber(chart, v.At(d, 1, col::CumulativeActual)), report.CellNumber(d, row, c.ytdActual),
                    0.005);
        EXPECT_NEAR(CellNumber(chart, v.At(d, 1, col::CumulativeBudget)), report.CellNumber(d, row, c.ytdBudget),
                    0.005);
        // Months after the period carry no figures.
        EXPECT_TRUE(CellIsEmpty(chart, v.At(d, 2, col::Actual)));
        EXPECT_TRUE(CellIsEmpty(chart, v.At(d, 2, col::CumulativeActual)));
        if (report.CellNumber(d, row, c.monthActual) != 0) ++charted;
    }
    // Service, among others, has a net profit to chart.
    EXPECT_GE(charted, 4);
    const int service = 12;
    const int row = ReportRow(report, service, mc::ValuesHistoryRow(service));
    EXPECT_NE(report.CellNumber(service, row, c.monthActual), 0);
    EXPECT_NE(report.CellNumber(service, row, c.monthBudget), 0);
}

class DemoProfileChartTest : public DemoChartsTest {
protected:
    // Chart profile 1 "Service": line 1 this year's, line 2 last year's service sales and
    // costs (the department's first 22 lines), line 3 its budget.
    DemoProfileChartTest() {
        WithBook(root.File("maprofile.vts"), [](Book& b) { WriteServiceChartProfile(b); });
    }

    Book Build(bool cumulative) {
        Book dates, profile, data, hist;
        dates.ReadFile(company + "madate.vts");
        BuildChartData({maprofile::ProfileColumn(1), "Service", cumulative}, dates, profile, data, hist);
        Book built;
        built.ReadFile(ProfileChartPath());
        return built;
    }

    // The history's month m of the line's rows added up.
    double History(int sheet, int m) {
        Book hist;
        hist.ReadFile(Site("mahist.vts"));
        double total = 0;
        for (int r = first; r <= first + 21; ++r) total += hist.CellNumber(sheet, r, mahist::MonthCol(m));
        return total;
    }

    const int first = mahead::DepartmentFirstRow(12);  // Service
};

TEST_F(DemoProfileChartTest, ThisYearsLineHasNoFiguresAfterTheCurrentPeriod) {
    const std::string installed = Bytes(root.File("maprochart.vts"));
    for (bool cumulative : {false, true}) {
        SCOPED_TRACE(cumulative);
        const Book b = Build(cumulative);
        const double january = History(mahist::kCurrentYear, 1);
        ASSERT_NE(january, 0);
        EXPECT_NEAR(CellNumber(b, maprochart::LineFigure(1, 1)), january, 0.005);
        for (int m = 2; m <= 12; ++m) {
            EXPECT_EQ(b.CellValue(1, maprochart::LineRow(1), 1 + m).IsNumber(), false) << m;
            // The plotted block leaves the month out rather than charting a fall.
            EXPECT_FALSE(b.CellValue(1, maprochart::kPlotRow + m, maprochart::kPlotCol + 1).IsNumber()) << m;
        }
        // Last year and the budget have all twelve months.
        double lastToDate = 0, budgetToDate = 0;
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(m);
            const double last = History(mahist::kLastYear, m), before = m > 1 ? History(mahist::kLastYear, m - 1) : 0;
            const double budget = History(mahist::kBudget, m);
            budgetToDate += budget;
            lastToDate = last;
            EXPECT_NEAR(CellNumber(b, maprochart::LineFigure(2, m)), cumulative ? lastToDate : last - before, 0.005);
            EXPECT_NEAR(CellNumber(b, maprochart::LineFigure(3, m)), cumulative ? budgetToDate : budget, 0.005);
        }
    }
    EXPECT_EQ(Bytes(root.File("maprochart.vts")), installed);
}

}  // namespace
}  // namespace corvanel::test
