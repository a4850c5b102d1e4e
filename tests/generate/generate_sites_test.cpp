// Whole runs through the installed parser workbook: each system's sample file to the parsed
// list, and runs over two sites with hand-on, backup copies, a duplicated code and codes no
// site maps; the menu item and the toolbar button start the run.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generate/generate_fixture.h"
#include "generate/generate_run.h"
#include "platform/disk_sync.h"
#include "platform/file_set.h"
#include "session/main_window.h"
#include "support/named_cells.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
constexpr char kTitle[] = "Generate Management Accounts";

std::string Fixture(const std::string& name) {
    return std::string(CORVANEL_FIXTURES_DIR) + "/tb/" + name;
}

class SitesTest : public GenerateTest {
protected:
    void UseSample(const std::string& name) {
        fs::copy_file(Fixture(name), tbPath, fs::copy_options::overwrite_existing);
    }
    void ExpectConfirmation() {
        Book date;
        date.ReadFile(companyFolder + "madate.vts");
        dialogs.ExpectMessage({"Generate accounts for month ending - " + CellText(date, madate::PeriodCaption) + " ?",
                               kTitle, Buttons::OKCancel, Icon::Exclamation, 2},
                              AnswerOK);
    }
    // The confirmation answered OK, then the success message.
    void ExpectSuccess() {
        ExpectConfirmation();
        dialogs.ExpectMessage({"Accounts Successfully Generated", kTitle, Buttons::OK, Icon::Information, 1},
                              AnswerOK);
    }
    void ExpectAborted(const std::string& extra = "") {
        dialogs.ExpectMessage({"Accounts Generation Aborted" + extra, kTitle, Buttons::OK,
                               Icon::Exclamation, 1},
                              AnswerOK);
    }
    double BalanceOf(int site, int row) const {
        return CellNumberOf(SiteFile(site, "madbase.vts"), madbase::Record(row, madbase::rec::Balance));
    }
};

// The sample of each system through import, clean-up and the installed parser sheet: the
// four accounts of every sample, each with its code, totalling zero, so no question is asked.
TEST_F(SitesTest, SampleOfEachSystemParsesToItsBalances) {
    struct Case {
        std::string system, file;
    };
    const std::vector<Case> cases = {
        {"K", "kerridge.csv"}, {"B", "bmw.csv"},      {"M", "mercedes.csv"},
        {"A", "adp.csv"},      {"N", "navigator.csv"}, {"G", "global.csv"},
        {"P", "axapta.csv"},   {"SA", "sage.csv"},     {"EG", "ego.csv"},
        {"F", "darts.txt"},    {"D", "datawork.txt"},  {"L", "elite.csv"},
        {"X", "special.txt"},  {"I", "kerridge-ir.csv"}, {"IR", "kerridge-ir2012.csv"},
        {"SP", "sap.txt"},     {"C", "pinnacle.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system + " " + c.file);
        Session().SystemCode = c.system;
        UseSample(c.file);
        books.MaParam.ReadFile(companyFolder + "maparam.vts");
        ImportTrialBalance(books.run);
        CleanUpTrialBalance(books.run);
        ASSERT_EQ(ParseTrialBalance(books.run), PhaseEnd::Continue);
        const SessionState& s = Session();
        std::vector<double> balances;
        // Lines of no amount (headings, blanks) may stay in the list: no site looks them up.
        for (int r = 1; r <= s.LastRow; ++r) {
            const double balance =
                CellNumber(books.MaImport, maimport::Line(s.SheetNumber, r, maimport::col::Balance));
            if (balance == 0) continue;
            EXPECT_FALSE(
                CellText(books.MaImport, maimport::Line(s.SheetNumber, r, maimport::col::Code)).empty())
                << r;
            balances.push_back(balance);
        }
        std::sort(balances.begin(), balances.end());
        EXPECT_EQ(balances, (std::vector<double>{-1500.3, -750.2, 1000.4, 1250.1}));
    }
}

// North maps the bank, the creditors and the cost of sales (South's 5000 is never offered);
// the sales are handed on to South.
class TwoSitesTest : public SitesTest {
protected:
    TwoSitesTest() {
        MakeCompany({{"North"}, {"South"}});
        PutRecords(1, {{"1000", "100"}, {"2100", "100"}, {"5000", "100"}});
        PutRecords(2, {{"4000", "100"}, {"5000", "101"}, {"6000", "100"}});
        UseSample("kerridge.csv");
    }
    // South's records repeat a code: the run will stop there, after North's month went in.
    // Each site's backup folder holding an earlier copy of each book: "old madbase", ...
    void PutOldBackupCopies(const std::vector<std::string>& names) {
        for (int site : {1, 2}) {
            fs::remove_all(SiteFile(site, "backup"));
            fs::create_directory(SiteFile(site, "backup"));
            for (const std::string& name : names)
                std::ofstream(SiteFile(site, "backup/" + name + ".bak"), std::ios::binary) << "old " << name;
        }
    }
    void PutSouthsDuplicate() { PutRecords(2, {{"4000", "100"}, {"5000", "101"}, {"4000", "102"}}); }
    void ExpectStopAtSouthsDuplicate() {
        ExpectConfirmation();
        dialogs.ExpectMessage({"Nominal code 4000 is duplicated - delete duplicates and re-generate",
                               "Nominal Code Duplicated", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        ExpectAborted("\n\nThe month was written for these sites before the run stopped: North");
    }
};

TEST_F(TwoSitesTest, SuccessWritesEverySiteAndMakesBackupCopiesWhenAllowed) {
    for (const std::string backup : {"Y", "N"}) {
        SCOPED_TRACE(backup);
        SetParam(maparam::BackupToHardDisk, backup);
        for (int site : {1, 2}) fs::remove_all(SiteFile(site, "backup"));
        Session().SiteFolder = "elsewhere/";
        ExpectSuccess();
        GenerateAccounts(books.run);
        dialogs.Verify();

        EXPECT_EQ(books.run.SitesWritten, (std::vector<std::string>{"North", "South"}));
        EXPECT_EQ(BalanceOf(1, 5), 1250.1);
        EXPECT_EQ(BalanceOf(1, 6), -750.2);
        EXPECT_EQ(BalanceOf(1, 7), 1000.4);
        EXPECT_EQ(BalanceOf(2, 5), -1500.3);
        EXPECT_EQ(CellTextOf(SiteFile(2, "madbase.vts"), madbase::Record(6, madbase::rec::Balance)), "");
        EXPECT_EQ(CellTextOf(SiteFile(2, "madbase.vts"), madbase::RecordsTitle), "ALPHA MOTORS - SOUTH");
        for (int site : {1, 2})
            for (const char* name : {"madbase", "mahead", "mahist", "madata"}) {
                const std::string copy = SiteFile(site, std::string("backup/") + name + ".bak");
                if (backup == "Y")
                    EXPECT_EQ(Bytes(copy), Bytes(SiteFile(site, std::string(name) + ".vts"))) << copy;
                else
                    EXPECT_FALSE(fs::exists(copy)) << copy;
            }
        const std::string today =
            QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat).toStdString();
        EXPECT_EQ(CellTextOf(companyFolder + "maparam.vts", maparam::LastBackupDate), today);
        EXPECT_EQ(Session().SiteFolder, "elsewhere/");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A site's backup copies are made as soon as its month is on disk, but they replace the
// earlier copies only once the run has succeeded: a run that stops at a later site leaves
// every .bak as it was, and neither ending leaves a staged copy behind.
TEST_F(TwoSitesTest, BackupCopiesReplaceTheEarlierOnesOnlyWhenTheRunSucceeds) {
    SetParam(maparam::BackupToHardDisk, "Y");
    const char* names[] = {"madbase", "mahead", "mahist", "madata"};
    struct Case {
        const char* what;
        bool duplicateAtSouth;
    };
    for (const Case& c : {Case{"aborted at South", true}, Case{"successful", false}}) {
        SCOPED_TRACE(c.what);
        PutOldBackupCopies({names, names + 4});
        if (c.duplicateAtSouth) {
            PutSouthsDuplicate();
            ExpectStopAtSouthsDuplicate();
        } else {
            PutRecords(2, {{"4000", "100"}, {"5000", "101"}, {"6000", "100"}});
            ExpectSuccess();
        }
        GenerateAccounts(books.run);
        dialogs.Verify();

        for (int site : {1, 2}) {
            std::vector<std::string> inFolder;
            for (const auto& e : fs::directory_iterator(SiteFile(site, "backup")))
                inFolder.push_back(e.path().filename().string());
            std::sort(inFolder.begin(), inFolder.end());
            EXPECT_EQ(inFolder, (std::vector<std::string>{"madata.bak", "madbase.bak", "mahead.bak",
                                                          "mahist.bak"}))
                << site;
            for (const char* name : names) {
                const std::string copy = SiteFile(site, std::string("backup/") + name + ".bak");
                const std::string expected = c.duplicateAtSouth
                                                 ? std::string("old ") + name
                                                 : Bytes(SiteFile(site, std::string(name) + ".vts"));
                EXPECT_EQ(Bytes(copy), expected) << copy;
            }
        }
    }
}

// The copies are staged as each month goes in, in a backup folder made for them if need be;
// a run that does not succeed takes such a folder away again with its staged copies.
TEST_F(TwoSitesTest, AnAbortedRunLeavesNoBackupFolderWhereThereWasNone) {
    SetParam(maparam::BackupToHardDisk, "Y");
    for (int site : {1, 2}) fs::remove_all(SiteFile(site, "backup"));
    PutSouthsDuplicate();
    ExpectStopAtSouthsDuplicate();
    GenerateAccounts(books.run);
    dialogs.Verify();
    for (int site : {1, 2}) {
        EXPECT_FALSE(fs::exists(SiteFile(site, "backup"))) << site;
        for (const auto& e : fs::directory_iterator(SiteFile(site, "")))
            EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
    }
}

// Every site's copies go in with one commit, the settings with them; when that fails (a
// folder stands where one of South's copies should go), each site's copies are put in on
// their own, all or none, so that South's trouble costs North nothing, and the settings are
// saved on their own.
TEST_F(TwoSitesTest, OneSitesBackupTroubleCostsNoOtherSiteItsCopies) {
    SetParam(maparam::BackupToHardDisk, "Y");
    const char* names[] = {"madbase", "mahead", "mahist", "madata"};
    PutOldBackupCopies({names, names + 4});
    fs::remove(SiteFile(2, "backup/mahist.bak"));
    fs::create_directory(SiteFile(2, "backup/mahist.bak"));
    ExpectSuccess();
    GenerateAccounts(books.run);
    dialogs.Verify();
    EXPECT_EQ(books.run.SitesWritten, (std::vector<std::string>{"North", "South"}));
    for (const char* name : names) {
        const std::string north = SiteFile(1, std::string("backup/") + name + ".bak");
        EXPECT_EQ(Bytes(north), Bytes(SiteFile(1, std::string(name) + ".vts"))) << north;
        const std::string south = SiteFile(2, std::string("backup/") + name + ".bak");
        if (std::string(name) == "mahist") EXPECT_TRUE(fs::is_directory(south));
        else EXPECT_EQ(Bytes(south), std::string("old ") + name) << south;
    }
    for (int site : {1, 2})
        for (const auto& e : fs::directory_iterator(SiteFile(site, "backup")))
            EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
    const std::string today =
        QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat).toStdString();
    EXPECT_EQ(CellTextOf(companyFolder + "maparam.vts", maparam::LastBackupDate), today);
    for (const auto& e : fs::directory_iterator(companyFolder))
        EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
}

TEST_F(TwoSitesTest, DuplicateAtTheSecondSiteNamesTheSiteAlreadyWritten) {
    PutSouthsDuplicate();
    const std::string south = Bytes(SiteFile(2, "madbase.vts"));
    const std::string param = Bytes(companyFolder + "maparam.vts");
    ExpectStopAtSouthsDuplicate();
    GenerateAccounts(books.run);
    dialogs.Verify();
    EXPECT_EQ(BalanceOf(1, 5), 1250.1);
    EXPECT_EQ(Bytes(SiteFile(2, "madbase.vts")), south);
    EXPECT_EQ(Bytes(companyFolder + "maparam.vts"), param);
}

TEST_F(TwoSitesTest, CodesNoSiteMapsEndTheRunWithTheLastSiteUntouched) {
    PutRecords(2, {{"6000", "100"}});
    std::vector<std::string> before;
    for (const char* name : {"madbase.vts", "madata.vts", "mareport.vts", "mahist.vts"})
        before.push_back(Bytes(SiteFile(2, name)));
    ExpectConfirmation();
    dialogs.ExpectModal("UnMapped", [](QDialog& w) {
        EXPECT_EQ(TextOf(w, "Label1"), "There are 1 unmapped records totalling £  -1500.30");
        return int(QDialog::Rejected);
    });
    ExpectAborted("\n\nThe month was written for these sites before the run stopped: North");
    GenerateAccounts(books.run);
    dialogs.Verify();
    EXPECT_FALSE(fs::exists(companyFolder + "unmapped.vts"));
    std::vector<std::string> after;
    for (const char* name : {"madbase.vts", "madata.vts", "mareport.vts", "mahist.vts"})
        after.push_back(Bytes(SiteFile(2, name)));
    EXPECT_TRUE(after == before);
    EXPECT_FALSE(fs::exists(SiteFile(1, "backup")));
}

// A failure that has nothing to do with the import file says what it was, on a second line
// under the fixed text.
TEST_F(SitesTest, ErrorEndingGivesTheCauseOnASecondLine) {
    MakeCompany({{"North"}});
    PutRecords(1, {{"1000", "2300"}, {"2100", "2305"}, {"4000", "122"}, {"5000", "123"}});
    UseSample("kerridge.csv");
    Book date;
    date.ReadFile(companyFolder + "madate.vts");
    SetCellNumber(date, madate::CurrentPeriod, 13);
    date.WriteFile(companyFolder + "madate.vts", FileType::Workbook);
    ExpectConfirmation();
    dialogs.ExpectMessage({"Import of file " + tbPath +
                               " was unsuccessful! Please check path of import file in "
                               "[utilities] [settings]\nmadate.vts: the current period 13 is not a "
                               "month from 1 to 12",
                           "Import Error", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    ExpectAborted();
    GenerateAccounts(books.run);
    dialogs.Verify();
}

// Each site's nominal database is read while the site before it is looked up, and each
// site's month is made ready while the next site is looked up; months are put in place in
// site order. A site that fails either way stops the run there: the sites before it stay
// written, the site after it (already made ready) is not, and nothing staged is left over.
// The books of a month are read side by side, yet the failure named is the one a month
// made step by step meets first: madata, then mareport, then mahist.
TEST_F(SitesTest, AFailingSiteStopsTheWritingThereThoughLaterSitesWereMadeReady) {
    struct Case {
        std::vector<const char*> broken;
        const char* named;
    };
    const std::vector<Case> cases = {
        {{"mahist.vts"}, "mahist.vts"},
        {{"madbase.vts"}, "madbase.vts"},
        {{"mareport.vts"}, "mareport.vts"},
        {{"mahist.vts", "mareport.vts"}, "mareport.vts"},
        {{"mahist.vts", "madata.vts", "mareport.vts"}, "madata.vts"},
    };
    for (const Case& c : cases) {
        const char* broken = c.named;
        SCOPED_TRACE(broken);
        MakeCompany({{"North"}, {"South"}, {"East"}});
        PutRecords(1, {{"1000", "100"}, {"2100", "100"}, {"5000", "100"}});
        PutRecords(2, {{"4000", "100"}});
        PutRecords(3, {{"6000", "100"}});
        UseSample("kerridge.csv");
        // Folders where some of South's workbooks should be.
        for (const char* name : c.broken) {
            fs::remove(SiteFile(2, name));
            fs::create_directory(SiteFile(2, name));
        }
        std::vector<std::string> south, east;
        for (const char* name : {"madbase.vts", "madata.vts", "mareport.vts", "mahist.vts"}) {
            south.push_back(fs::is_directory(SiteFile(2, name)) ? "" : Bytes(SiteFile(2, name)));
            east.push_back(Bytes(SiteFile(3, name)));
        }

        ExpectConfirmation();
        dialogs.ExpectMessageContaining({"Import of file " + tbPath +
                                             " was unsuccessful! Please check path of import file in "
                                             "[utilities] [settings]\n" + SiteFile(2, broken),
                                         "Import Error", Buttons::OK, Icon::Exclamation, 1},
                                        AnswerOK);
        ExpectAborted("\n\nThe month was written for these sites before the run stopped: North");
        GenerateAccounts(books.run);
        dialogs.Verify();

        EXPECT_EQ(books.run.SitesWritten, std::vector<std::string>{"North"});
        EXPECT_EQ(BalanceOf(1, 5), 1250.1);
        std::vector<std::string> southAfter, eastAfter;
        for (const char* name : {"madbase.vts", "madata.vts", "mareport.vts", "mahist.vts"}) {
            southAfter.push_back(fs::is_directory(SiteFile(2, name)) ? "" : Bytes(SiteFile(2, name)));
            eastAfter.push_back(Bytes(SiteFile(3, name)));
        }
        EXPECT_TRUE(southAfter == south);
        EXPECT_TRUE(eastAfter == east);
        for (int site : {1, 2, 3})
            for (const auto& entry : fs::directory_iterator(SiteFile(site, "")))
                EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        for (const char* name : c.broken) fs::remove_all(SiteFile(2, name));
    }
}

// A disk that fills while the months are written: the user is told the disk is full and
// where (the folder as stored, below the installation), not that the import path is wrong,
// and no message names a file of the run's own; no site takes the new month. A failing
// disk is still a failure of its own kind.
TEST_F(SitesTest, AFullDiskIsToldAsSuchNamingTheFolder) {
    const struct {
        int err;
        bool full;
    } cases[] = {{ENOSPC, true}, {EDQUOT, true}, {EIO, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.err));
        MakeCompany({{"North"}, {"South"}, {"East"}});
        root.Enter();
        PutRecords(1, {{"1000", "100"}, {"2100", "100"}, {"5000", "100"}});
        PutRecords(2, {{"4000", "100"}});
        PutRecords(3, {{"6000", "100"}});
        UseSample("kerridge.csv");
        std::vector<std::string> before;
        for (int site : {1, 2, 3})
            for (const char* name : {"madbase.vts", "madata.vts", "mareport.vts", "mahist.vts"})
                before.push_back(Bytes(SiteFile(site, name)));
        const std::string south = fs::relative(SiteFile(2, ""), root.Folder()).string() + "/";
        ASSERT_EQ(south.find(root.Folder()), std::string::npos);

        ExpectConfirmation();
        if (c.full)
            dialogs.ExpectMessage({"The disk is full - there is no room in the folder " + south +
                                       " for the month's files. Free some space on the disk, then "
                                       "generate the accounts again.",
                                   kTitle, Buttons::OK, Icon::Exclamation, 1},
                                  AnswerOK);
        else
            dialogs.ExpectMessage({"Import of file " + tbPath +
                                       " was unsuccessful! Please check path of import file in "
                                       "[utilities] [settings]\n" + south + "madata.vts: cannot be written (" +
                                       std::strerror(c.err) + ")",
                                   "Import Error", Buttons::OK, Icon::Exclamation, 1},
                                  AnswerOK);
        ExpectAborted();
        disk::FailSyncsOfFilesEndingForTest(FileSet::StagedPathForTest(SiteFile(2, "madata.vts")), c.err);
        GenerateAccounts(books.run);
        disk::FailSyncsOfFilesEndingForTest("");
        dialogs.Verify();

        EXPECT_EQ(books.run.SitesWritten, std::vector<std::string>{});
        std::vector<std::string> after;
        for (int site : {1, 2, 3})
            for (const char* name : {"madbase.vts", "madata.vts", "mareport.vts", "mahist.vts"})
                after.push_back(Bytes(SiteFile(site, name)));
        EXPECT_TRUE(after == before) << "a site took the new month";
        for (int site : {1, 2, 3})
            for (const auto& entry : fs::directory_iterator(SiteFile(site, "")))
                EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

TEST_F(SitesTest, MenuItemAndToolbarButtonStartTheRun) {
    Corvanel w;
    for (QAction* action : {w.Item("mnuGenerate"), w.Button("Generate")}) {
        ASSERT_NE(action, nullptr);
        dialogs.ExpectMessageContaining({"Generate accounts for month ending - ", kTitle,
                                         Buttons::OKCancel, Icon::Exclamation, 2},
                                        AnswerCancel);
        ExpectAborted();
        action->trigger();
        dialogs.Verify();
    }
}

}  // namespace
}  // namespace corvanel::test
