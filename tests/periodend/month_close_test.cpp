// The month close over a two-site company: what each site's workbooks hold afterwards, the
// company's period, the year end falling due, and runs that fail part-way.
#include <filesystem>
#include <fstream>

#include "month_end_fixture.h"
#include "periodend/month_end.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using madbase::Record;
namespace rec = madbase::rec;

namespace fs = std::filesystem;

class MonthCloseTest : public PeriodEndTest {
protected:
    // The stored report agrees with the stored data: recalculating it changes nothing.
    void ExpectReportMatchesData(int site) {
        Book data, report, again;
        data.ReadFile(SiteFile(site, "madata.vts"));
        report.ReadFile(SiteFile(site, "mareport.vts"));
        again.ReadFile(SiteFile(site, "mareport.vts"));
        again.BindExternal("madata.vts", &data);
        again.Recalc();
        for (int row = 1; row <= 300; ++row)
            for (int col = 1; col <= 30; ++col)
                ASSERT_EQ(report.CellText(1, row, col), again.CellText(1, row, col))
                    << "site " << site << " report row " << row << " column " << col;
    }
};

TEST_F(MonthCloseTest, PeriodFourRollsEverySiteAndAdvancesThePeriod) {
    SetUpCompany(4);
    Book before[3];
    for (int site = 1; site <= 2; ++site) before[site].ReadFile(SiteFile(site, "madata.vts"));
    const std::string april = Session().PeriodText;
    ExpectMonthEndQuestions(april);
    MonthEnd(Books(), Services());

    EXPECT_EQ(backupOccasions, std::vector<BackupOccasion>{BackupOccasion::MonthEnd});
    EXPECT_EQ(prints, 1);
    EXPECT_FALSE(Session().BackupFailed);
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 5);
    const std::string may = CellTextOf(CompanyFile("madate.vts"), madate::PeriodCaption);
    EXPECT_NE(may, april);
    EXPECT_EQ(Session().PeriodText, may);
    EXPECT_EQ(periodShown, std::vector<bool>{false});
    EXPECT_TRUE(yearEndItem.empty());

    for (int site = 1; site <= 2; ++site) {
        SCOPED_TRACE("site " + std::to_string(site));
        Book data, hist, dbase;
        data.ReadFile(SiteFile(site, "madata.vts"));
        hist.ReadFile(SiteFile(site, "mahist.vts"));
        dbase.ReadFile(SiteFile(site, "madbase.vts"));
        for (int line : {kSales, kCost, kBank}) {
            SCOPED_TRACE("line " + std::to_string(line));
            const double cumulative = CellNumber(before[site], madata::MaCell(line, madata::ma::Total));
            ASSERT_NE(cumulative, 0);
            EXPECT_EQ(CellNumber(hist, mahist::Month(mahist::kCurrentYear, line, 4)), cumulative);  // month 4 of the current year
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::LastMonth)), cumulative);
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::BudgetBefore)), CellNumber(before[site], madata::MaCell(line, madata::ma::BudgetToDate)));
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::Budget)), HistFigure(site, line, 5, 5));
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::LastYear)), HistFigure(site, line, 2, 5));
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::LastYearBefore)), HistFigure(site, line, 2, 4));
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::LastYearWhole)), HistFigure(site, line, 2, 12));
            // The month's own value is nothing yet: the cumulative is last month's.
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::Month)), 0);
        }
        EXPECT_EQ(CellNumber(data, madata::ShCell(kShLine, madata::sh::LastYear)), 500 + 10 * site + 5);
        EXPECT_EQ(CellNumber(data, madata::ShCell(kShLine, madata::sh::LastYearBefore)), 500 + 10 * site + 4);
        EXPECT_EQ(CellNumber(data, madata::Period), 5);
        EXPECT_EQ(CellText(data, madata::PeriodCaption), may);
        // The other months of the history are as they were.
        EXPECT_EQ(CellNumber(hist, mahist::Month(mahist::kCurrentYear, kSales, 3)), HistFigure(site, kSales, 1, 3));
        EXPECT_TRUE(CellIsEmpty(hist, mahist::Month(mahist::kCurrentYear, kSales, 5)));

        // Records in code order, journals gone, balances carried with the month's journals.
        const char* codes[] = {"1000", "4000", "5000"};
        const double journals[] = {25, -25, 0};
        for (int i = 0; i < 3; ++i) {
            const int row = 5 + i;
            EXPECT_EQ(CellText(dbase, Record(row, rec::Code)), codes[i]);
            EXPECT_TRUE(CellIsEmpty(dbase, Record(row, rec::Journal))) << codes[i];
            EXPECT_EQ(CellNumber(dbase, Record(row, rec::LastMonthEnd)),
                      CellNumber(dbase, Record(row, rec::BalanceToDate)) + journals[i])
                << codes[i];
            EXPECT_EQ(CellNumber(dbase, Record(row, rec::BalanceToDate)),
                      CellNumber(dbase, Record(row, rec::Balance)))
                << codes[i];
        }
        EXPECT_EQ(CellText(dbase, Record(6, rec::Description)),
                  "Account 4000");  // a record moves whole
        ExpectReportMatchesData(site);
    }
}

TEST_F(MonthCloseTest, PeriodTwelveRaisesTheYearEndAndRefusesAnotherMonthEnd) {
    SetUpCompany(12);
    ExpectMonthEndQuestions(Session().PeriodText);
    MonthEnd(Books(), Services());

    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 1);
    EXPECT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::YearEndDue), "Y");
    EXPECT_EQ(periodShown, std::vector<bool>{true});
    EXPECT_EQ(yearEndItem, std::vector<bool>{true});
    EXPECT_EQ(Session().PeriodNumber, 0);
    Book data, hist;
    data.ReadFile(SiteFile(1, "madata.vts"));
    hist.ReadFile(SiteFile(1, "mahist.vts"));
    EXPECT_EQ(CellNumber(data, madata::Period), 13);
    EXPECT_EQ(CellNumber(hist, mahist::Month(mahist::kCurrentYear, kSales, 12)), CellNumber(data, madata::MaCell(kSales, madata::ma::LastMonth)));
    // The next month's comparisons are the year figures until the year end sets them.
    EXPECT_EQ(CellNumber(data, madata::MaCell(kSales, madata::ma::LastYear)), HistFigure(1, kSales, 2, 12));
    EXPECT_EQ(CellNumber(data, madata::MaCell(kSales, madata::ma::LastYearBefore)), HistFigure(1, kSales, 2, 12));

    // A second month end would close period 1 over last year's: refused, nothing touched.
    const FolderBytes stored = ReadFolder(companyFolder);
    dialogs.ExpectMessageContaining({"The year end is due", "Month-End", Buttons::OK,
                                     Icon::Exclamation, 1},
                                    AnswerOK);
    MonthEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), stored), std::vector<std::string>{});
    EXPECT_EQ(backupOccasions.size(), 1u);
}

// A run that fails at the second site leaves every file as it was; once the file is put
// right, the run gives what one clean run gives.
TEST_F(MonthCloseTest, AnUnreadableSiteLeavesTheCompanyAsItWasAndARerunIsClean) {
    SetUpCompany(4);
    const FolderBytes start = ReadFolder(companyFolder);
    const std::string april = Session().PeriodText;

    ExpectMonthEndQuestions(april);
    MonthEnd(Books(), Services());
    const FolderBytes clean = ReadFolder(companyFolder);
    ASSERT_FALSE(Differences(clean, start).empty());

    // Back to the start, with site 2's data workbook damaged.
    for (const auto& [name, bytes] : start) std::ofstream(companyFolder + name, std::ios::binary) << bytes;
    // A damaged workbook: the first half of its file.
    const std::string& whole = start.at("site2/madata.vts");
    std::ofstream(SiteFile(2, "madata.vts"), std::ios::binary | std::ios::trunc)
        << whole.substr(0, whole.size() / 2);
    Session().PeriodText = april;
    const FolderBytes damaged = ReadFolder(companyFolder);
    ExpectMonthEndQuestions(april);
    dialogs.ExpectMessageContaining({"Month end was stopped (site South)", "Month-End",
                                     Buttons::OK, Icon::Critical, 1},
                                    AnswerOK);
    MonthEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), damaged), std::vector<std::string>{});
    EXPECT_EQ(Session().PeriodText, april);
    EXPECT_EQ(periodShown.back(), false);

    std::ofstream(SiteFile(2, "madata.vts"), std::ios::binary | std::ios::trunc)
        << start.at("site2/madata.vts");
    ExpectMonthEndQuestions(april);
    MonthEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), clean), std::vector<std::string>{});
}

}  // namespace
}  // namespace corvanel::test
