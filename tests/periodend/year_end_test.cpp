// The year end after the month end of period 12: the history years roll, the data
// workbook starts the new year, and a run that fails part-way changes nothing.
#include <filesystem>
#include <fstream>

#include "month_end_fixture.h"
#include "periodend/month_end.h"
#include "periodend/year_end.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using madbase::Record;
namespace rec = madbase::rec;

class YearEndTest : public PeriodEndTest {
protected:
    // Period 12 closed: the year end is due.
    void CloseTheYear() {
        SetUpCompany(12);
        ExpectMonthEndQuestions(Session().PeriodText);
        MonthEnd(Books(), Services());
        ASSERT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::YearEndDue), "Y");
        yearLabel = CellTextOf(CompanyFile("madate.vts"), madate::FinancialYear);
    }
    void ExpectYearEndQuestions() {
        dialogs.ExpectMessage(
            {"Before processing the Year End for " + yearLabel +
                 " you should Import Budgets for each site, although you can still import the "
                 "budgets after the Year End has been completed - click [OK] to continue with "
                 "Year End or [Cancel] so that you can Import Budgets",
             "Year End", Buttons::OKCancel, Icon::Exclamation, 2},
            AnswerOK);
        dialogs.ExpectMessage({"Close Year End for " + yearLabel +
                                   "? - Cancel will abort year end process",
                               "Year End", Buttons::OKCancel, Icon::Exclamation, 2},
                              AnswerOK);
    }
    std::string yearLabel;
};

TEST_F(YearEndTest, RollsTheYearsAndStartsTheNewYear) {
    CloseTheYear();
    Book oldHist[3], oldData[3];
    for (int site = 1; site <= 2; ++site) {
        oldHist[site].ReadFile(SiteFile(site, "mahist.vts"));
        oldData[site].ReadFile(SiteFile(site, "madata.vts"));
    }
    const double year = CellNumberOf(CompanyFile("madate.vts"), madate::FirstYear);
    ExpectYearEndQuestions();
    YearEnd(Books(), Services());

    EXPECT_EQ(backupSubModes, (std::vector<std::string>{"MonthEnd", ""}));
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 1);
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::FirstYear), year + 1);
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::FirstMonth), 1);
    EXPECT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::YearEndDue), "N");
    EXPECT_EQ(yearEndItem.back(), false);
    EXPECT_EQ(periodShown.back(), false);
    const std::string january = CellTextOf(CompanyFile("madate.vts"), madate::PeriodCaption);
    EXPECT_EQ(Session().PeriodText, january);

    for (int site = 1; site <= 2; ++site) {
        SCOPED_TRACE("site " + std::to_string(site));
        Book hist, data, dbase;
        hist.ReadFile(SiteFile(site, "mahist.vts"));
        data.ReadFile(SiteFile(site, "madata.vts"));
        dbase.ReadFile(SiteFile(site, "madbase.vts"));
        for (int line : {kSales, kCost, kBank, kMonthLine})
            for (int col = 5; col <= 16; ++col) {
                SCOPED_TRACE("line " + std::to_string(line) + " column " + std::to_string(col));
                EXPECT_EQ(hist.CellNumber(4, line, col), oldHist[site].CellNumber(3, line, col));
                EXPECT_EQ(hist.CellNumber(3, line, col), oldHist[site].CellNumber(2, line, col));
                EXPECT_EQ(hist.CellNumber(2, line, col), oldHist[site].CellNumber(1, line, col));
                EXPECT_TRUE(hist.CellIsEmpty(1, line, col));
                EXPECT_EQ(hist.CellNumber(5, line, col), oldHist[site].CellNumber(5, line, col));
            }
        for (int sheet = 1; sheet <= 5; ++sheet) {
            EXPECT_EQ(hist.CellText(sheet, kSales, 1), oldHist[site].CellText(sheet, kSales, 1));
            EXPECT_EQ(hist.CellText(sheet, 1, 5), oldHist[site].CellText(sheet, 1, 5));
        }
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(hist.CellNumber(2, kShLine, 33 + m), 300 + 10 * site + m);

        for (int line : {kSales, kCost, kBank}) {
            SCOPED_TRACE("line " + std::to_string(line));
            for (int col : {10, 11, 12, 15, 18, 21})
                EXPECT_TRUE(data.CellIsEmpty(1, line, col)) << "column " << col;
            EXPECT_EQ(data.CellNumber(1, line, 19), HistFigure(site, line, 5, 1));
            EXPECT_EQ(data.CellNumber(1, line, 20), oldHist[site].CellNumber(1, line, 5));
            EXPECT_EQ(data.CellNumber(1, line, 23), oldHist[site].CellNumber(1, line, 16));
            EXPECT_EQ(data.CellNumber(1, line, 14), 0);
        }
        EXPECT_TRUE(data.CellIsEmpty(1, kShLine, 30));
        for (int col = 34; col <= 47; ++col) EXPECT_TRUE(data.CellIsEmpty(1, kShLine, col)) << col;
        EXPECT_EQ(data.CellNumber(1, kShLine, 48), 301 + 10 * site);
        EXPECT_EQ(data.CellNumber(1, 4, 25), 1);
        EXPECT_EQ(data.CellText(1, 5, 25), january);
        for (int row = 5; row <= 7; ++row)
            EXPECT_TRUE(CellIsEmpty(dbase, Record(row, rec::LastMonthEnd))) << row;
    }
}

TEST_F(YearEndTest, CancelAtTheConfirmationChangesNothing) {
    CloseTheYear();
    const FolderBytes stored = ReadFolder(companyFolder);
    const std::string periodText = Session().PeriodText;
    dialogs.ExpectMessageContaining({"Before processing the Year End", "Year End",
                                     Buttons::OKCancel, Icon::Exclamation, 2},
                                    AnswerOK);
    dialogs.ExpectMessageContaining({"Close Year End for", "Year End", Buttons::OKCancel,
                                     Icon::Exclamation, 2},
                                    AnswerCancel);
    YearEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), stored), std::vector<std::string>{});
    EXPECT_EQ(Session().PeriodText, periodText);
    EXPECT_EQ(periodShown.back(), true);
}

TEST_F(YearEndTest, AFailedBackupStopsTheYearEnd) {
    CloseTheYear();
    const FolderBytes stored = ReadFolder(companyFolder);
    backupAnswer = BackupOutcome::Failed;
    dialogs.ExpectMessageContaining({"Before processing the Year End", "Year End",
                                     Buttons::OKCancel, Icon::Exclamation, 2},
                                    AnswerOK);
    YearEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), stored), std::vector<std::string>{});
}

TEST_F(YearEndTest, AnUnreadableSiteLeavesTheCompanyAsItWasAndARerunIsClean) {
    CloseTheYear();
    const FolderBytes start = ReadFolder(companyFolder);
    ExpectYearEndQuestions();
    YearEnd(Books(), Services());
    const FolderBytes clean = ReadFolder(companyFolder);
    ASSERT_FALSE(Differences(clean, start).empty());

    for (const auto& [name, bytes] : start) std::ofstream(companyFolder + name, std::ios::binary) << bytes;
    // A damaged workbook: the first half of its file.
    const std::string& whole = start.at("site2/madata.vts");
    std::ofstream(SiteFile(2, "madata.vts"), std::ios::binary | std::ios::trunc)
        << whole.substr(0, whole.size() / 2);
    const FolderBytes damaged = ReadFolder(companyFolder);
    ExpectYearEndQuestions();
    dialogs.ExpectMessageContaining({"Year end was stopped (site South)", "Year End", Buttons::OK,
                                     Icon::Critical, 1},
                                    AnswerOK);
    YearEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), damaged), std::vector<std::string>{});
    EXPECT_EQ(periodShown.back(), true);

    std::ofstream(SiteFile(2, "madata.vts"), std::ios::binary | std::ios::trunc)
        << start.at("site2/madata.vts");
    ExpectYearEndQuestions();
    YearEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), clean), std::vector<std::string>{});
}

}  // namespace
}  // namespace corvanel::test
