// The generated demo reads as real accounts: every figure stands on a described line,
// validation agrees, each page names the company and site, each balance sheet balances, and
// each site prints the departments and schedules it trades in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "print_fixture.h"
#include "printing/print_dialog.h"
#include "platform/print_sheet.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace mr = mareport;
// Used as a sheet number of the report workbook; department 21 of the parameters is the same
// balance sheet.
constexpr int kBalanceSheet = 21;
// Figures are read through these columns on all the report sheets, so the tests depend on the demo
// keeping the Standard layout.
const mr::Columns& kCols = mr::StandardColumns;

// Reads the generated workbooks as they were stored, without recalculating them, so the tests of
// figures judge the values that the generator wrote.
class DemoAccounts : public PrintTest {
protected:
    Book Stored(int site, const char* file) {
        Book b;
        b.ReadFile(Site(site) + file);
        return b;
    }
    // The report row of the balance sheet whose description is `text`.
    static int RowOf(const Book& report, const std::string& text) {
        // The text must match exactly and the first match wins. A missing line records a failure
        // and gives 0, which is no valid row, so callers have to check the result before reading
        // cells with it.
        for (int r = mr::kFirstLineRow; r <= 200; ++r)
            if (report.CellText(kBalanceSheet, r, kCols.text) == text) return r;
        ADD_FAILURE() << "no balance sheet line " << text;
        return 0;
    }
};

// Works from the data to the report: first the trial balance lines and the workbook's own checks,
// then the captions and figures of each report sheet, for both sites.
TEST_F(DemoAccounts, EveryFigureStandsOnADescribedLineAndValidationAgrees) {
    for (int site : {1, 2}) {
        SCOPED_TRACE("site " + std::to_string(site));
        const Book data = Stored(site, "madata.vts");
        for (int r = madata::kFirstMaRow; r <= madata::kLastTrialBalanceRow; ++r) {
            const double total = CellNumber(data, madata::MaCell(r, madata::ma::Total));
            // A line without a balance may be undescribed or marked as not used, so only lines
            // that hold a total are judged.
            if (total == 0) continue;
            EXPECT_NE(CellText(data, madata::MaCell(r, madata::ma::Text)), "") << "MA " << r << " holds " << total;
            EXPECT_NE(CellText(data, madata::MaCell(r, madata::ma::Use)), "Not Used") << "MA " << r;
        }
        std::string failing;
        // The cell gives the row of the last check, and taking off the head row turns it into a
        // count: with a head row of 10 and a last row of 34, n would run from 1 to 24.
        for (int n = 1; n <= CellNumber(data, madata::LastCheckRow) - madata::CheckTable.headRow; ++n)
            if (CellNumber(data, madata::CheckTable.Disagrees(n)) != 0)
                failing += "\n  " + CellText(data, madata::CheckTable.PrintText(n));
        // The workbook's own count of failing checks decides; the texts gathered above only make
        // the failure readable.
        EXPECT_EQ(CellNumber(data, madata::ChecksFailing), 0) << failing;

        const Book report = Stored(site, "mareport.vts");
        const std::string caption = site == 1 ? "DEMO MOTORS - MAIN DEALERSHIP" : "DEMO MOTORS - USED CAR CENTRE";
        for (int d = 1; d <= mr::kReportSheets; ++d) {
            EXPECT_EQ(report.CellText(d, mr::kCaptionRow, 1), caption) << report.SheetName(d);
            for (int r = mr::kFirstLineRow; r <= 200; ++r) {
                // One figure other than zero in these four columns is enough to need a
                // description. Rows of zeros, such as spacers, may go without one.
                bool figure = false;
                for (int col : {kCols.monthActual, kCols.ytdActual, kCols.monthBudget, kCols.ytdLy})
                    figure = figure || report.CellNumber(d, r, col) != 0;
                if (figure) {
                    EXPECT_NE(report.CellText(d, r, kCols.text), "")
                        << report.SheetName(d) << " row " << r << " has figures and no description";
                }
            }
        }
    }
}

// Lines are found by their description and not by a fixed row, so the test survives rows being
// inserted above them as long as the wording stays.
TEST_F(DemoAccounts, EachBalanceSheetBalancesWithTheYearsProfit) {
    for (int site : {1, 2}) {
        SCOPED_TRACE("site " + std::to_string(site));
        const Book report = Stored(site, "mareport.vts");
        const int netAssets = RowOf(report, "NET ASSETS");
        const int capital = RowOf(report, "TOTAL CAPITAL AND RESERVES");
        const int profit = RowOf(report, "CURRENT YEAR PROFIT");
        // RowOf gives 0 for a line it did not find; stopping here keeps that 0 from being used as
        // a row below.
        ASSERT_TRUE(netAssets && capital && profit);
        // Assets less liabilities meet capital and reserves, which the balance sheet shows
        // as credits.
        for (int col : {kCols.ytdActual, kCols.monthActual, kCols.ytdLy, kCols.ytdBudget}) {
            SCOPED_TRACE("column " + std::to_string(col));
            const double assets = report.CellNumber(kBalanceSheet, netAssets, col);
            const double reserves = report.CellNumber(kBalanceSheet, capital, col);
            if (col != kCols.ytdBudget) {  // the demo budgets no balances
                EXPECT_NE(assets, 0);
            }
            // Credits are negative, so the two sides cancel when added: assets of 1250.00 meet
            // reserves of -1250.00. The tolerance of half a hundredth absorbs floating-point
            // residue but not a difference of 0.01.
            EXPECT_NEAR(assets + reserves, 0, 0.005) << assets << " against " << reserves;
        }
        // The profit line is the profit and loss's result: the company summary's net profit.
        const int summary = mr::kCompanySummarySheet;
        // Stays 0 if the summary has no such line, which the check after the loop reports. If
        // several lines carried the text, the last one would count.
        double netProfit = 0;
        for (int r = mr::kFirstLineRow; r <= 200; ++r)
            if (report.CellText(summary, r, kCols.text) == "NET PROFIT") netProfit = report.CellNumber(summary, r, kCols.ytdActual);
        EXPECT_NE(netProfit, 0);
        // The sign turns between the sheets: a net profit of 300 on the summary stands as -300 in
        // the balance sheet, where it is a credit.
        EXPECT_NEAR(report.CellNumber(kBalanceSheet, profit, kCols.ytdActual), -netProfit, 0.005);
    }
}

TEST_F(DemoAccounts, EachSitePrintsWhatItTradesInAndAnEmptyChoiceSaysSo) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    Book param;
    param.ReadFile(Company() + "maparam.vts");
    // The used car centre flags its own department, the balance sheet and its summaries.
    for (int d : {6, 21, 22, 24, 25}) EXPECT_EQ(CellText(param, maparam::DepartmentTable.Site(d, 2)), "Y") << d;
    // The main dealership trades in these four, so a flag read from the wrong site's column would
    // show here.
    for (int d : {1, 3, 12, 16}) EXPECT_EQ(CellText(param, maparam::DepartmentTable.Site(d, 2)), "N") << d;

    // With nothing flagged, a print of all the site's schedules says that nothing printed.
    Param([](Book& p) {
        for (int k = 1; k <= maparam::kSchedules; ++k) SetCellText(p, maparam::ScheduleTable.Site(k, 1), "N");
    });
    printing::PrintBooks books;
    // Read after Param has cleared the flags, as the books would otherwise still hold the old
    // ones. RunPrint is called directly, with no dialog to choose entries, so the request is
    // filled in by hand.
    books.Param.ReadFile(Company() + "maparam.vts");
    printing::PrintRequest request;
    request.all = true;
    request.pdfPath = Pdf("none.pdf");
    // Has to be set up before RunPrint, which shows the message while it runs and then returns
    // false.
    dialogs.ExpectMessageContaining({"Nothing was printed - none of the sheets chosen is set to print",
                                     "Print Schedules", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    EXPECT_FALSE(printing::RunPrint({.kind = printing::PrintKind::Schedules}, books, request, "Print Schedules"));
    dialogs.Verify();
    EXPECT_TRUE(prints->Files().empty());
}

// Spreadsheet programs limit a sheet name to 31 characters, forbid a slash in it and want it
// unique within the workbook. Each of the three names breaks one of these rules, yet its
// department must still print.
TEST_F(DemoAccounts, DepartmentNamesASheetCannotTakeStillPrint) {
    const std::string tooLong = "New and Used Car Sales Department";  // 33 characters
    Param([&](Book& p) {
        SetCellText(p, maparam::SiteDepartmentName(3, 1), "New/Used Cars");
        SetCellText(p, maparam::SiteDepartmentName(12, 1), tooLong);
        SetCellText(p, maparam::SiteDepartmentName(13, 1), "Balance Sheet");  // the name of sheet 21
    });
    struct Case {
        const char* name;
        std::vector<std::string> entries;  // none: print all
        int sheets;
    };
    // Twelve is the number of departments flagged for the main dealership: a name that cannot
    // become a sheet name must not cost a sheet.
    const Case cases[] = {
        {"print all", {}, 12},
        {"a name with a slash", {"New/Used Cars"}, 1},
        {"a name too long", {tooLong}, 1},
        {"another sheet's name", {"Balance Sheet"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with books and a job of its own, so nothing that one print did to the
        // names carries over to the next.
        printing::PrintBooks books;
        StartPrint(books);
        printing::PrintRequest request;
        request.all = c.entries.empty();
        if (!request.all) {
            request.index = 0;
            request.entry = c.entries.front();
        }
        PrintJob job("names", Pdf(std::string(c.name) + ".pdf"));
        // An exception is recorded as a failure of this case, and the remaining cases still run.
        EXPECT_NO_THROW(printing::PrintSelection({.kind = printing::PrintKind::Accounts}, books, request, job));
        // The sheets are counted on the job itself, so this test needs no tool to read the PDF.
        EXPECT_EQ(job.Sheets(), c.sheets);
        job.Finish();
    }
}

}  // namespace
}  // namespace corvanel::test
