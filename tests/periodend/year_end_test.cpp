// The year end after the month end of period 12: the history years roll, the data
// workbook starts the new year, and a run that fails part-way changes nothing.
#include <filesystem>
#include <fstream>

#include "month_end_fixture.h"
#include "periodend/month_end.h"
#include "periodend/year_end.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

using madbase::Record;
namespace rec = madbase::rec;

// Each test closes period 12 first, queues the dialogs it expects in the order they will appear,
// and only then calls YearEnd, which meets the queued answers while it runs.
class YearEndTest : public PeriodEndTest {
protected:
    // Period 12 closed: the year end is due.
    void CloseTheYear() {
        SetUpCompany(12);
        // Queued while the session still carries period 12's caption, since the month end moves
        // the period on.
        ExpectMonthEndQuestions(Session().PeriodText);
        MonthEnd(Books(), Services());
        ASSERT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::YearEndDue), "Y");
        // Read between the month end and the year end: the questions name the year being closed,
        // and the year end itself raises FirstYear.
        yearLabel = CellTextOf(CompanyFile("madate.vts"), madate::FinancialYear);
    }
    // Both questions are accepted, the one about budgets first and the confirmation second. The
    // texts contain yearLabel, so CloseTheYear must have run.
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

// Keeps the figures from before the run and checks that each has arrived where the new year
// expects it, first in the company files and the session, then site by site in the history, data
// and database workbooks.
TEST_F(YearEndTest, RollsTheYearsAndStartsTheNewYear) {
    CloseTheYear();
    // Three elements let the site number be the index; element 0 stays empty.
    Book oldHist[3], oldData[3];
    for (int site = 1; site <= 2; ++site) {
        oldHist[site].ReadFile(SiteFile(site, "mahist.vts"));
        oldData[site].ReadFile(SiteFile(site, "madata.vts"));
    }
    // The old figures and the old year have to be read before YearEnd, which overwrites the files
    // they come from.
    const double year = CellNumberOf(CompanyFile("madate.vts"), madate::FirstYear);
    ExpectYearEndQuestions();
    YearEnd(Books(), Services());

    // The first occasion comes from the month end in CloseTheYear, the second from the year end
    // itself.
    EXPECT_EQ(backupOccasions, (std::vector<BackupOccasion>{BackupOccasion::MonthEnd, BackupOccasion::Ordinary}));
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 1);
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::FirstYear), year + 1);
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::FirstMonth), 1);
    EXPECT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::YearEndDue), "N");
    // The month end has reported to these lists too, so only the last value speaks for the year
    // end.
    EXPECT_EQ(yearEndItem.back(), false);
    EXPECT_EQ(periodShown.back(), false);
    // Period 1's caption, which the session and every site's data workbook must also show.
    const std::string january = CellTextOf(CompanyFile("madate.vts"), madate::PeriodCaption);
    EXPECT_EQ(Session().PeriodText, january);

    for (int site = 1; site <= 2; ++site) {
        SCOPED_TRACE("site " + std::to_string(site));
        Book hist, data, dbase;
        hist.ReadFile(SiteFile(site, "mahist.vts"));
        data.ReadFile(SiteFile(site, "madata.vts"));
        dbase.ReadFile(SiteFile(site, "madbase.vts"));
        for (int line : {kSales, kCost, kBank, kMonthLine})
            for (int col = mahist::kFirstMonthCol; col <= mahist::kLastMonthCol; ++col) {
                SCOPED_TRACE("line " + std::to_string(line) + " column " + std::to_string(col));
                // The years move one sheet on; the budget stays.
                auto now = [&](int sheet) { return CellNumber(hist, mahist::At(sheet, line, col)); };
                auto was = [&](int sheet) {
                    return CellNumber(oldHist[site], mahist::At(sheet, line, col));
                };
                // Each figure is looked for one sheet further back, at the same line and column.
                // What stood in the current year is now last year's, last year's is in kPrev1, and
                // kPrev1's is in kPrev2. What kPrev2 held before is not looked for.
                EXPECT_EQ(now(mahist::kPrev2), was(mahist::kPrev1));
                EXPECT_EQ(now(mahist::kPrev1), was(mahist::kLastYear));
                EXPECT_EQ(now(mahist::kLastYear), was(mahist::kCurrentYear));
                // The current year must be empty, not merely hold zeros.
                EXPECT_TRUE(CellIsEmpty(hist, mahist::At(mahist::kCurrentYear, line, col)));
                EXPECT_EQ(now(mahist::kBudget), was(mahist::kBudget));
            }
        for (int sheet = mahist::kCurrentYear; sheet <= mahist::kLastYearSheet; ++sheet) {
            // Line texts and month headers belong to their sheet and must not travel with the
            // figures, so the same sheet is compared before and after.
            EXPECT_EQ(CellText(hist, mahist::At(sheet, kSales, mahist::line::Text)), CellText(oldHist[site], mahist::At(sheet, kSales, mahist::line::Text)));
            EXPECT_EQ(CellText(hist, mahist::MonthHeader(sheet, 1)), CellText(oldHist[site], mahist::MonthHeader(sheet, 1)));
        }
        // Schedule months roll as well. The expected figures run from 311 for site 1 in month 1 to
        // 332 for site 2 in month 12.
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(CellNumber(hist, mahist::At(mahist::kLastYear, kShLine, mahist::ScheduleMonthCol(m))), 300 + 10 * site + m);

        for (int line : {kSales, kCost, kBank}) {
            SCOPED_TRACE("line " + std::to_string(line));
            using namespace madata::ma;
            // Columns that build up during a period must start the new year empty.
            for (int col : {Manual, Ledger, Direct, LastMonth, BudgetBefore, LastYearBefore})
                EXPECT_TRUE(CellIsEmpty(data, madata::MaCell(line, col))) << "column " << col;
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::Budget)), HistFigure(site, line, 5, 1));
            // The new year stands in period 1, so the comparison figure is month 1 of the year
            // just closed, and the whole-year figure is its month 12. Both are taken from the old
            // history's current-year sheet.
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::LastYear)), CellNumber(oldHist[site], mahist::Month(mahist::kCurrentYear, line, 1)));
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::LastYearWhole)), CellNumber(oldHist[site], mahist::Month(mahist::kCurrentYear, line, 12)));
            // The total is read as a number, so it may be a zero or an empty cell, unlike the
            // columns above.
            EXPECT_EQ(CellNumber(data, madata::MaCell(line, madata::ma::Total)), 0);
        }
        EXPECT_TRUE(CellIsEmpty(data, madata::ShCell(kShLine, madata::sh::Ledger)));
        // Both ends of the column range are included.
        for (int col = madata::kFirstMonthTotalCol; col <= madata::sh::LastYearBefore; ++col)
            EXPECT_TRUE(CellIsEmpty(data, madata::ShCell(kShLine, col))) << col;
        // The schedule's month 1 figure from the closed year: 311 for site 1 and 321 for site 2,
        // the same series as in the history check above.
        EXPECT_EQ(CellNumber(data, madata::ShCell(kShLine, madata::sh::LastYear)), 301 + 10 * site);
        EXPECT_EQ(CellNumber(data, madata::Period), 1);
        EXPECT_EQ(CellText(data, madata::PeriodCaption), january);
        for (int row = 5; row <= 7; ++row)
            EXPECT_TRUE(CellIsEmpty(dbase, Record(row, rec::LastMonthEnd))) << row;
    }
}

TEST_F(YearEndTest, CancelAtTheConfirmationChangesNothing) {
    CloseTheYear();
    // Taken after the month end, so that only what the year end writes can show up as a
    // difference.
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
    // After a completed year end the last value is false; a cancelled one must leave it true.
    EXPECT_EQ(periodShown.back(), true);
}

TEST_F(YearEndTest, AFailedBackupStopsTheYearEnd) {
    CloseTheYear();
    const FolderBytes stored = ReadFolder(companyFolder);
    // Set only after CloseTheYear, whose month end takes a backup too and has to succeed.
    backupAnswer = BackupOutcome::Failed;
    // Only the first question is queued: the backup comes between it and the confirmation, so a
    // failed backup means the confirmation is never asked.
    dialogs.ExpectMessageContaining({"Before processing the Year End", "Year End",
                                     Buttons::OKCancel, Icon::Exclamation, 2},
                                    AnswerOK);
    YearEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), stored), std::vector<std::string>{});
}

// Runs the year end three times from the same starting files: once whole for reference, once with
// a damaged site, and once more after the repair, which must end byte for byte like the first.
TEST_F(YearEndTest, AnUnreadableSiteLeavesTheCompanyAsItWasAndARerunIsClean) {
    CloseTheYear();
    const FolderBytes start = ReadFolder(companyFolder);
    ExpectYearEndQuestions();
    YearEnd(Books(), Services());
    const FolderBytes clean = ReadFolder(companyFolder);
    // Without this check a year end that wrote nothing would satisfy the comparisons below.
    ASSERT_FALSE(Differences(clean, start).empty());

    // Puts back every file of the starting state. Files that the first run added stay, and are
    // part of both later snapshots.
    for (const auto& [name, bytes] : start) std::ofstream(companyFolder + name, std::ios::binary) << bytes;
    // A damaged workbook: the first half of its file.
    const std::string& whole = start.at("site2/madata.vts");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the folder is read. Site 1 is still whole, so a roll already stored for it would show
    // as a difference.
    std::ofstream(SiteFile(2, "madata.vts"), std::ios::binary | std::ios::trunc)
        << whole.substr(0, whole.size() / 2);
    const FolderBytes damaged = ReadFolder(companyFolder);
    // yearLabel still fits, because madate.vts is back at the year being closed.
    ExpectYearEndQuestions();
    dialogs.ExpectMessageContaining({"Year end was stopped (site South)", "Year End", Buttons::OK,
                                     Icon::Critical, 1},
                                    AnswerOK);
    YearEnd(Books(), Services());
    // Compared with the damaged state and not with start, since the cut file itself differs from
    // start.
    EXPECT_EQ(Differences(ReadFolder(companyFolder), damaged), std::vector<std::string>{});
    EXPECT_EQ(periodShown.back(), true);

    // Only the damaged workbook needs replacing, the failed run having been shown to change
    // nothing.
    std::ofstream(SiteFile(2, "madata.vts"), std::ios::binary | std::ios::trunc)
        << start.at("site2/madata.vts");
    ExpectYearEndQuestions();
    YearEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), clean), std::vector<std::string>{});
}


// The item of a window opened before the first run still offers the year end: the second
// run must not roll the empty current year over last year's, whatever B20 says short of "Y".
TEST_F(YearEndTest, IsRefusedWhenItIsNotDue) {
    CloseTheYear();
    ExpectYearEndQuestions();
    YearEnd(Books(), Services());
    ASSERT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::YearEndDue), "N");
    const double year = CellNumberOf(CompanyFile("madate.vts"), madate::FirstYear);
    for (const char* due : {"N", "", "y"}) {
        SCOPED_TRACE(std::string("B20 \"") + due + "\"");
        SetParam(maparam::YearEndDue, due);
        // Taken after SetParam, so the test's own edit does not count as a change.
        const FolderBytes before = ReadFolder(companyFolder);
        // The number of backups must stay the same: the refusal comes before any backup is made.
        const std::size_t backups = backupOccasions.size();
        dialogs.ExpectMessage({"The year end is not due - it follows the month end of the last "
                               "period of the financial year.",
                               "Year End", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        YearEnd(Books(), Services());
        // Verified inside the loop, so a refusal that did not appear is reported under the value
        // that caused it.
        dialogs.Verify();
        EXPECT_EQ(Differences(ReadFolder(companyFolder), before), std::vector<std::string>{});
        EXPECT_EQ(backupOccasions.size(), backups);
        EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::FirstYear), year);
        EXPECT_EQ(yearEndItem.back(), false);
    }
}


TEST_F(YearEndTest, WithoutBackupsAFailedCopyStopsTheYearEnd) {
    CloseTheYear();
    // Set after CloseTheYear, so that its month end runs in the usual way.
    Session().NoMonthEndBackup = true;
    SetParam(maparam::BackupToHardDisk, "Y");
    // A folder with something in it stands where the copy of mahist should go; a plain remove or
    // rename does not displace it, so that copy fails.
    fs::create_directories(SiteFile(1, "backup/mahist.bak/in-the-way"));
    const FolderBytes before = ReadFolder(companyFolder);
    dialogs.ExpectMessageContaining({"Before processing the Year End", "Year End",
                                     Buttons::OKCancel, Icon::Exclamation, 2},
                                    AnswerOK);
    // This notice is titled "Year-End" with a hyphen, unlike the other dialogs, and must be
    // expected that way.
    dialogs.ExpectMessageContaining({"PLEASE NOTE", "Year-End", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    dialogs.ExpectMessageContaining({"The safety copies below could not be made, so the year end "
                                     "has been stopped before any figure was rolled:\n" +
                                         SiteFile(1, "backup/mahist.bak"),
                                     "Year End", Buttons::OK, Icon::Critical, 1},
                                    AnswerOK);
    YearEnd(Books(), Services());
    dialogs.Verify();
    // Only the copies that could be made have changed.
    for (const std::string& changed : Differences(ReadFolder(companyFolder), before))
        EXPECT_NE(changed.find("/backup/"), std::string::npos) << changed;
    // The flag stays "Y", so the year end can be run again once the obstacle is gone.
    EXPECT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::YearEndDue), "Y");
}

}  // namespace
}  // namespace corvanel::test
