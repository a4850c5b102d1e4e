// The month end's chain of questions: what each answer and each way of securing the data
// leads to. The roll itself is month_close_test's.
#include <QDialog>

#include <filesystem>
#include <fstream>

#include "month_end_fixture.h"
#include "periodend/backup.h"
#include "periodend/backup_parallel.h"
#include "periodend/month_close_ahead.h"
#include "periodend/month_end.h"
#include "periodend/month_end_backup.h"
#include "platform/file_set.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

const char kPleaseNote[] =
    "PLEASE NOTE - You have chosen not to back-up files to floppy disk!  You must take "
    "alternative steps to back-up Corvanel - if you do not then Ostrevy Computer Services can "
    "accept no responsibility for any future loss of data due to back-ups being unavailable. If "
    "you want to re-instate back-up to floppy disk please call Ostrevy Computer Services";

class MonthEndTest : public PeriodEndTest {
protected:
    MonthEndTest() { SetUpCompany(4); }
    void ExpectProcess(int answer) {
        dialogs.ExpectMessage({"Process Month End for " + Session().PeriodText + "?", "Month-End",
                               Buttons::OKCancel, Icon::Exclamation, 2},
                              answer);
    }
    void ExpectPrint(int answer) {
        dialogs.ExpectMessage({"Print Database Balances? - Cancel will abort month-end process",
                               "Month-End", Buttons::YesNoCancel, Icon::Exclamation, 3},
                              answer);
    }
    void ExpectClose(int answer) {
        dialogs.ExpectMessage({"Close Month End for " + Session().PeriodText +
                                   "? - Cancel will abort month-end process",
                               "Month-End", Buttons::OKCancel, Icon::Exclamation, 2},
                              answer);
    }
    void ExpectSureToCancel(int answer) {
        dialogs.ExpectMessage({"Are you sure you want to cancel the month-end?", "Month-End",
                               Buttons::YesNo, Icon::Exclamation, 2},
                              answer);
    }
    bool Rolled() const {
        return CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod) != 4;
    }
};

TEST_F(MonthEndTest, CancelAtTheFirstQuestionTouchesNothing) {
    const FolderBytes stored = ReadFolder(companyFolder);
    Session().BackupFailed = true;
    ExpectProcess(AnswerCancel);
    MonthEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), stored), std::vector<std::string>{});
    EXPECT_TRUE(backupOccasions.empty());
    EXPECT_FALSE(Session().BackupFailed);
}

// A backup that did not complete stops the month end before its other questions.
TEST_F(MonthEndTest, ABackupThatDidNotCompleteStopsTheMonthEnd) {
    for (BackupOutcome outcome : {BackupOutcome::Cancelled, BackupOutcome::Failed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        backupAnswer = outcome;
        ExpectProcess(AnswerOK);
        MonthEnd(Books(), Services());
        dialogs.Verify();
        EXPECT_FALSE(Rolled());
        EXPECT_EQ(prints, 0);
    }
    EXPECT_EQ(backupOccasions, (std::vector<BackupOccasion>{BackupOccasion::MonthEnd, BackupOccasion::MonthEnd}));
}

TEST_F(MonthEndTest, WithoutBackupsEveryActiveSiteGetsItsCopies) {
    Session().NoMonthEndBackup = true;
    SetParam(maparam::BackupToHardDisk, "Y");
    fs::remove_all(SiteFile(2, "backup"));
    ExpectProcess(AnswerOK);
    dialogs.ExpectMessage({kPleaseNote, "Month-End", Buttons::OK, Icon::Exclamation, 1}, AnswerOK);
    ExpectPrint(AnswerNo);
    ExpectClose(AnswerCancel);
    ExpectSureToCancel(AnswerYes);
    MonthEnd(Books(), Services());

    EXPECT_TRUE(backupOccasions.empty());
    EXPECT_FALSE(Rolled());
    for (int site = 1; site <= 2; ++site)
        for (const char* name : {"maparam.bak", "madate.bak", "macons.bak", "madbase.bak",
                                 "mahead.bak", "mahist.bak", "madata.bak"})
            EXPECT_TRUE(fs::exists(SiteFile(site, std::string("backup/") + name)))
                << "site " << site << " " << name;
    EXPECT_NE(CellTextOf(CompanyFile("maparam.vts"), maparam::LastBackupDate), "");
    EXPECT_NE(CellTextOf(CompanyFile("maparam.vts"), maparam::LastHardDiskBackupDate), "");
}

TEST_F(MonthEndTest, WithoutBackupsOrCopiesOnlyTheNoteIsShown) {
    Session().NoMonthEndBackup = true;
    ExpectProcess(AnswerOK);
    dialogs.ExpectMessage({kPleaseNote, "Month-End", Buttons::OK, Icon::Exclamation, 1}, AnswerOK);
    ExpectPrint(AnswerCancel);
    MonthEnd(Books(), Services());
    EXPECT_FALSE(fs::exists(SiteFile(1, "backup/madata.bak")));
    EXPECT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::LastBackupDate), "");
    EXPECT_FALSE(Rolled());
}

TEST_F(MonthEndTest, CancellingTheCloseCanBeTakenBack) {
    ExpectProcess(AnswerOK);
    ExpectPrint(AnswerNo);
    ExpectClose(AnswerCancel);
    ExpectSureToCancel(AnswerNo);
    ExpectClose(AnswerOK);
    MonthEnd(Books(), Services());
    EXPECT_TRUE(Rolled());
    EXPECT_EQ(prints, 0);
}

TEST_F(MonthEndTest, DirectTrialBalanceSystemsAreNotOfferedThePrint) {
    Session().SystemCode = "S";
    ExpectProcess(AnswerOK);
    ExpectClose(AnswerCancel);
    ExpectSureToCancel(AnswerYes);
    MonthEnd(Books(), Services());
    EXPECT_FALSE(Rolled());
}


// A disk that cannot take every copy: the failure is told, no date is written and nothing is
// rolled, for the month end and for the year end alike.
TEST_F(MonthEndTest, WithoutBackupsAFailedCopyStopsTheRunAndWritesNoDate) {
    Session().NoMonthEndBackup = true;
    SetParam(maparam::BackupToHardDisk, "Y");
    // A folder where the copy must go: it cannot be replaced by a file.
    fs::create_directories(SiteFile(2, "backup/madata.bak/in-the-way"));
    ExpectProcess(AnswerOK);
    dialogs.ExpectMessage({kPleaseNote, "Month-End", Buttons::OK, Icon::Exclamation, 1}, AnswerOK);
    dialogs.ExpectMessageContaining({"The safety copies below could not be made, so the month end "
                                     "has been stopped before any figure was rolled:\n" +
                                         SiteFile(2, "backup/madata.bak"),
                                     "Month-End", Buttons::OK, Icon::Critical, 1},
                                    AnswerOK);
    MonthEnd(Books(), Services());
    dialogs.Verify();
    EXPECT_FALSE(Rolled());
    EXPECT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::LastBackupDate), "");
    EXPECT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::LastHardDiskBackupDate), "");
}

}  // namespace
}  // namespace corvanel::test

namespace corvanel::test {
namespace {

// The month end with the real backup, into a folder of the test.
class MonthEndBackupTest : public PeriodEndTest {
protected:
    MonthEndBackupTest() {
        SetUpCompany(4);
        backups = root.File("backups/");
        fs::create_directories(backups);
        SetParam(maparam::BackupFolder, backups);
    }
    PeriodEndServices WithRealBackup() {
        PeriodEndServices services = Services();
        services.BackupData = [this](BackupOccasion occasion) {
            return RunPeriodEndBackup({MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp}, occasion);
        };
        return services;
    }
    void ExpectFolder() {
        dialogs.ExpectModal("FindPath", [](QDialog& w) {
            Click(w, "OK");
            return w.result();
        });
    }
    // The backup, print and close questions answered through to a close: `print` and
    // `close` are the answers at those two questions (a Cancel at the close is confirmed).
    void ExpectToTheClose(int print, int close) {
        const std::string period = Session().PeriodText;
        dialogs.ExpectMessage({"Process Month End for " + period + "?", "Month-End",
                               Buttons::OKCancel, Icon::Exclamation, 2},
                              AnswerOK);
        ExpectFolder();
        dialogs.ExpectMessageContaining({"Backup is complete - your backup files have been copied to - ",
                                         "Backup", Buttons::OK, Icon::Information, 1},
                                        AnswerOK);
        dialogs.ExpectMessage({"Print Database Balances? - Cancel will abort month-end process",
                               "Month-End", Buttons::YesNoCancel, Icon::Exclamation, 3},
                              print);
        if (print == AnswerCancel) return;
        dialogs.ExpectMessage({"Close Month End for " + period + "? - Cancel will abort month-end process",
                               "Month-End", Buttons::OKCancel, Icon::Exclamation, 2},
                              close);
        if (close == AnswerCancel)
            dialogs.ExpectMessage({"Are you sure you want to cancel the month-end?", "Month-End",
                                   Buttons::YesNo, Icon::Exclamation, 2},
                                  AnswerYes);
    }
    // The company's files that a month end changed beyond what its backup writes (the
    // backup dates in maparam.vts and each site's backup folder).
    std::vector<std::string> ChangedBeyondTheBackup(const FolderBytes& before) const {
        std::vector<std::string> out;
        for (const std::string& f : Differences(before, ReadFolder(companyFolder)))
            if (f != "maparam.vts" && f.find("/backup/") == std::string::npos) out.push_back(f);
        return out;
    }
    // Site work on this many workers for the test's lifetime (0: the machine's count).
    struct Workers {
        explicit Workers(int n) { SetSiteWorkersForTest(n); }
        ~Workers() { SetSiteWorkersForTest(0); }
    };
    void PutBack(const FolderBytes& bytes) {
        for (const auto& [name, content] : bytes)
            std::ofstream(companyFolder + name, std::ios::binary | std::ios::trunc) << content;
    }
    std::string backups;
    Book MaHead, MaBackup, Temp;
};

// The sites roll while the backup runs, from the same reads; the close then files what they
// staged. The files are those of a roll that reads the sites after the backup (the stand-in
// backup leaves the whole roll to the close), whether the sites roll side by side or one
// after another.
TEST_F(MonthEndBackupTest, SitesRolledDuringTheBackupAreThoseRolledAfterIt) {
    const FolderBytes before = ReadFolder(companyFolder);
    const std::string april = Session().PeriodText;
    ExpectMonthEndQuestions(april);
    MonthEnd(Books(), Services());
    ASSERT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 5);
    const FolderBytes rolledAfter = ReadFolder(companyFolder);

    for (const int workers : {0, 1}) {
        const Workers width(workers);
        PutBack(before);
        Session().PeriodText = april;
        ExpectToTheClose(AnswerNo, AnswerOK);
        MonthEnd(Books(), WithRealBackup());
        ASSERT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 5) << workers;
        const FolderBytes rolledDuring = ReadFolder(companyFolder);
        for (int site = 1; site <= 2; ++site)
            for (const char* book : {"madata.vts", "mahist.vts", "mareport.vts", "madbase.vts"}) {
                const std::string name = "site" + std::to_string(site) + "/" + book;
                ASSERT_NE(rolledAfter.at(name), before.at(name)) << name;
                EXPECT_EQ(rolledDuring.at(name), rolledAfter.at(name)) << name << ", workers " << workers;
            }
    }
}

// Stopped after its backup, the month end leaves the sites as they were: nothing of what
// the backup rolled is filed, and no staged file is left beside them.
TEST_F(MonthEndBackupTest, AMonthEndStoppedAfterItsBackupFilesNothingItRolled) {
    struct Case {
        const char* where;
        int print, close;
    };
    for (const Case& c : {Case{"cancel at the print", AnswerCancel, AnswerOK},
                          Case{"cancel at the close", AnswerNo, AnswerCancel}}) {
        const FolderBytes before = ReadFolder(companyFolder);
        ExpectToTheClose(c.print, c.close);
        MonthEnd(Books(), WithRealBackup());
        EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 4) << c.where;
        EXPECT_EQ(ChangedBeyondTheBackup(before), std::vector<std::string>{}) << c.where;
        EXPECT_TRUE(fs::exists(SiteFile(1, "backup/mendbackup.zip"))) << c.where;
    }
}

// A site whose roll fails while the backup runs is reported at the close, as a roll after
// the backup would be: nothing is filed for any site. With one worker the sites roll one
// after another, the backup taking each as it is read.
TEST_F(MonthEndBackupTest, ARollThatFailsDuringTheBackupStopsTheClose) {
    struct Case {
        int workers, site;
        const char* name;
    };
    const FolderBytes stored = ReadFolder(companyFolder);
    for (const Case& c : {Case{0, 2, "South"}, Case{1, 1, "North"}, Case{1, 2, "South"}}) {
        const Workers width(c.workers);
        PutBack(stored);
        std::ofstream(SiteFile(c.site, "mareport.vts"), std::ios::trunc) << "not a workbook";
        const FolderBytes before = ReadFolder(companyFolder);
        ExpectToTheClose(AnswerNo, AnswerOK);
        dialogs.ExpectMessageContaining({"Month end was stopped (site " + std::string(c.name) + "): ",
                                         "Month-End", Buttons::OK, Icon::Critical, 1},
                                        AnswerOK);
        MonthEnd(Books(), WithRealBackup());
        dialogs.Verify();
        EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 4) << c.site;
        EXPECT_EQ(ChangedBeyondTheBackup(before), std::vector<std::string>{}) << c.site;
    }
}

// The sites roll while the backup asks for its folder; a cancel there leaves the company as
// it was, nothing of what they staged included.
TEST_F(MonthEndBackupTest, ACancelAtTheBackupFolderLeavesNothingOfTheRoll) {
    const FolderBytes before = ReadFolder(companyFolder);
    dialogs.ExpectMessage({"Process Month End for " + Session().PeriodText + "?", "Month-End",
                           Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerOK);
    bool staged = false;
    dialogs.ExpectModal("FindPath", [&](QDialog& w) {
        // Every site has rolled by now, its workbooks staged beside them.
        OfferedRollAhead()->Settle();
        staged = fs::exists(FileSet::StagedPathForTest(SiteFile(1, "madata.vts"))) &&
                 fs::exists(FileSet::StagedPathForTest(SiteFile(2, "madbase.vts")));
        Click(w, "Cancel");
        return w.result();
    });
    MonthEnd(Books(), WithRealBackup());
    dialogs.Verify();
    EXPECT_TRUE(staged);
    EXPECT_EQ(Differences(before, ReadFolder(companyFolder)), std::vector<std::string>{});
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 4);
}

TEST_F(MonthEndBackupTest, EverySiteIsBackedUpBeforeTheClose) {
    const std::string april = Session().PeriodText;
    dialogs.ExpectMessage({"Process Month End for " + april + "?", "Month-End", Buttons::OKCancel,
                           Icon::Exclamation, 2},
                          AnswerOK);
    ExpectFolder();
    dialogs.ExpectMessageContaining({"Backup is complete - your backup files have been copied to - ",
                                     "Backup", Buttons::OK, Icon::Information, 1},
                                    AnswerOK);
    dialogs.ExpectMessage({"Print Database Balances? - Cancel will abort month-end process",
                           "Month-End", Buttons::YesNoCancel, Icon::Exclamation, 3},
                          AnswerNo);
    dialogs.ExpectMessage({"Close Month End for " + april + "? - Cancel will abort month-end process",
                           "Month-End", Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerOK);
    MonthEnd(Books(), WithRealBackup());
    for (int site = 1; site <= 2; ++site) {
        EXPECT_TRUE(fs::exists(SiteFile(site, "backup/mendbackup.zip"))) << site;
        EXPECT_FALSE(fs::exists(SiteFile(site, "backup/mabackup.zip"))) << site;
    }
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 5);
}

// The backup's failure on an unreadable site file leaves no stop word; the month end stops
// all the same, before anything is rolled. The sites are read for the roll and the backup
// together, side by side or one after another.
TEST_F(MonthEndBackupTest, ABackupThatCannotReadASiteStopsTheMonthEnd) {
    std::ofstream(SiteFile(2, "madbase.vts"), std::ios::trunc) << "not a workbook";
    const FolderBytes stored = ReadFolder(companyFolder);
    for (const int workers : {0, 1}) {
        const Workers width(workers);
        dialogs.ExpectMessage({"Process Month End for " + Session().PeriodText + "?", "Month-End",
                               Buttons::OKCancel, Icon::Exclamation, 2},
                              AnswerOK);
        ExpectFolder();
        dialogs.ExpectMessage({"Backup was unsuccessful - one of the site files cannot be read!",
                               "Backup Error", Buttons::OK, Icon::Critical, 1},
                              AnswerOK);
        MonthEnd(Books(), WithRealBackup());
        dialogs.Verify();
        EXPECT_FALSE(Session().BackupFailed) << workers;
        EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 4) << workers;
        for (const char* name : {"site1/madata.vts", "site1/mahist.vts", "site1/madbase.vts",
                                 "site2/madata.vts", "madate.vts"})
            EXPECT_EQ(ReadFolder(companyFolder).at(name), stored.at(name)) << name << ", workers " << workers;
    }
}

}  // namespace
}  // namespace corvanel::test
