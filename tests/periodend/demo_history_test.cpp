// The generated demo's history read back through the history reports as a user prints them:
// after a month end the month filed, last year's twelve months and the budget each give a
// balance sheet that balances, in every layout group.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/book.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "round_fixture.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/named_cells.h"
#include "workbooks/macomp.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"
#include "workbooks/matrend.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
namespace mt = matrend;
constexpr int kBalanceSheet = 21;

class DemoHistory : public RoundTest, public ::testing::WithParamInterface<const char*> {
protected:
    void EnterDemo() {
        co = CopyGeneratedDemo(root, GetParam());
        siteCount = 2;
        archives = root.File("archives/");
        fs::create_directories(archives);
        SetParamText(maparam::BackupFolder, archives);
        Book param;
        param.ReadFile(co + "maparam.vts");
        SessionState& s = Session();
        TakeCompanySettings(param, co);
        s.CompanyNumber = 1;
        s.RevisionNumber = CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber);
        s.PeriodNumber = static_cast<int>(CellNumberOf(co + "madate.vts", madate::CurrentPeriod));
        s.PeriodText = CellTextOf(co + "madate.vts", madate::PeriodCaption);
    }

    // A history report of site 1 as the print builds it.
    Book Report(printing::ReportYear year) {
        printing::PrintBooks books;
        books.Param.ReadFile(co + "maparam.vts");
        books.MaDate.ReadFile(co + "madate.vts");
        printing::BuildTrendReportBook(books, {.kind = printing::PrintKind::Reports, .year = year});
        return std::move(books.Report);
    }

    // The balance sheet's figure of month m on the line whose text is `text`.
    static double Figure(const Book& report, const std::string& text, int m) {
        for (int r = mt::kFirstLineRow; r <= mt::kHideRows; ++r)
            if (report.CellText(kBalanceSheet, r, mt::kTextCol) == text)
                return report.CellNumber(kBalanceSheet, r, mt::kFirstMonthCol + m - 1);
        ADD_FAILURE() << "the balance sheet has no line " << text;
        return 0;
    }
    static void ExpectBalances(const Book& report, int months) {
        for (int m = 1; m <= months; ++m) {
            SCOPED_TRACE("month " + std::to_string(m));
            const double assets = Figure(report, "NET ASSETS", m);
            const double capital = Figure(report, "TOTAL CAPITAL AND RESERVES", m);
            EXPECT_NE(assets, 0);
            EXPECT_NEAR(assets + capital, 0, 0.5) << assets << " against " << capital;
        }
    }
};

TEST_P(DemoHistory, EachMonthsBalanceSheetBalancesAndTheBudgetsProfitIsACredit) {
    EnterDemo();
    // The accounts' budgeted profit for January, as printed (a credit).
    Book report;
    report.ReadFile(SiteFile(1, "mareport.vts"));
    const mareport::Columns& c =
        std::string(GetParam()) == "Standard" ? mareport::StandardColumns : mareport::OtherColumns;
    double budgetedProfit = 0;
    for (int r = mareport::kFirstLineRow; r <= 250; ++r)
        if (report.CellText(kBalanceSheet, r, c.text) == "CURRENT YEAR PROFIT")
            budgetedProfit = report.CellNumber(kBalanceSheet, r, c.monthBudget);
    EXPECT_LT(budgetedProfit, 0) << "the demo budgets a profit, a credit on the balance sheet";

    MonthEnd();
    {
        SCOPED_TRACE("current year");
        const Book current = Report(printing::ReportYear::CurrentYear);
        ExpectBalances(current, 1);
    }
    {
        SCOPED_TRACE("last year");
        const Book last = Report(printing::ReportYear::LastYear);
        ExpectBalances(last, 12);
        // No ledger moves its profits of earlier years during the year.
        for (int m = 2; m <= 12; ++m)
            EXPECT_EQ(Figure(last, "PROFIT AND LOSS ACCOUNT B/F", m), Figure(last, "PROFIT AND LOSS ACCOUNT B/F", 1))
                << "month " << m;
    }
    {
        SCOPED_TRACE("budget");
        const Book budget = Report(printing::ReportYear::Budgets);
        ExpectBalances(budget, 12);
        EXPECT_NEAR(Figure(budget, "CURRENT YEAR PROFIT", 1), budgetedProfit, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DemoHistory, ::testing::Values("Standard", "Dravel", "Tolverin"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace corvanel::test
