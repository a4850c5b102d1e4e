// The backup: archives, site zips, .bak copies and dates of a run; every way a run can fail
// is told and writes no dates.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/company_lock.h"
#include "platform/work_folder.h"
#include "session/long_date.h"
#include "support/named_cells.h"
#include "tests/periodend/backup_fixture.h"
#include "workbooks/macomp.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Drives backups over the fixture's company and judges them by what they leave behind: archives,
// site zips, .bak files, the two dates in maparam.vts and the session's flag. A test prepares the
// disk and workbooks it needs, queues the dialog answers in the order the run raises them, and
// only then calls BackUp or BackupData, since the questions come up inside that call.
// BackupFailureTest checks message, flag and empty dates through one helper, and
// RemovableMediumTest adds a mounted medium. Bytes reads a file whole, in binary, so contents can
// be compared exactly.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BackupTest : public BackupFixture {};

TEST_F(BackupTest, ActiveSitesGetArchivesZipsCopiesAndTheDates) {
    BackUp();
    const SessionState& s = Session();
    EXPECT_FALSE(s.BackupFailed);
    // The run goes through the active sites in turn, so the session has to be back on site 1
    // afterwards; otherwise later work that goes by SiteFolder would act on the last site visited.
    EXPECT_EQ(s.SiteFolder, Site(1));
    EXPECT_EQ(s.SiteName, "North");

    EXPECT_TRUE(fs::exists(backups + ArchiveOf(1)));
    EXPECT_FALSE(fs::exists(backups + ArchiveOf(2))) << "site 2 is inactive";
    // Comparing the whole list makes a stray entry fail as well as a lost one. The company's own
    // files travel once, with the first active site; site 3's archive carries just its data and
    // its identity.
    EXPECT_EQ(Entries(backups + ArchiveOf(1)),
              (Names{"mabackup.vts", "macomp.vts", "madate.vts", "maparam.vts", "maprofile.vts",
                     "siteid.vts"}));
    EXPECT_EQ(Entries(backups + ArchiveOf(3)), (Names{"mabackup.vts", "siteid.vts"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(backups), fs::directory_iterator()), 2)
        << "two archives and nothing else in the folder";

    for (int i : {1, 3}) {
        SCOPED_TRACE(i);
        const std::string b = Site(i) + "backup/";
        for (const char* copy : {"maparam.bak", "madate.bak", "macons.bak", "madbase.bak",
                                 "mahead.bak", "mahist.bak", "madata.bak"})
            EXPECT_TRUE(fs::exists(b + copy)) << copy;
        EXPECT_FALSE(fs::exists(b + "import.bak")) << "the company has no import.txt";
        EXPECT_EQ(Entries(b + "mabackup.zip"), (Names{"mabackup.vts", "siteid.vts"}));
        // The workbook belongs inside mabackup.zip; a loose copy beside the zip would be a
        // leftover of the run.
        EXPECT_FALSE(fs::exists(b + "mabackup.vts"));
    }
    EXPECT_FALSE(fs::exists(Site(2) + "backup"));
    EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::LastBackupDate), LongDateToday());
    EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::LastHardDiskBackupDate), LongDateToday());
}

TEST_F(BackupTest, ArchiveHoldsTheSitesBlocksAndIdentityWithoutTheUserRegister) {
    // The user and hash are planted before the run so that the later check for an empty password
    // can fail: with an empty register it would pass even if macomp.vts were archived as it
    // stands.
    WithBook(root.File("macomp.vts"), [](Book& reg) {
        SetCellText(reg, macomp::UserId(macomp::UserColumn(1)), "SUPER");
        SetCellText(reg, macomp::UserPassword(macomp::UserColumn(1)), "$argon2id$secret-hash");
    });
    BackUp();
    WorkFolder out;
    zip::ExtractArchive(backups + ArchiveOf(3), out.Path(), ArchiveEntryNames());
    EXPECT_EQ(CellTextOf(out.Path() + "siteid.vts", 1, 1, 1), "Alpha Motors");
    EXPECT_EQ(CellTextOf(out.Path() + "siteid.vts", 1, 2, 1), "East");
    const std::string b = out.Path() + "mabackup.vts";
    struct Cell {
        int row, col;
        const char* text;
    };
    // Row, column and text on sheet 1 of site 3's mabackup.vts. The figures 301 to 310 each stand
    // at one place in the list (305 with its sign turned), so a block written one column off, or
    // mixed up with another, fails at a cell that names it.
    const Cell cells[] = {
        {1, 1, "CURRENT DATA"}, {1, 13, "LAST YEAR DATA"}, {1, 49, "BUDGET DATA"},
        {1, 67, "DATABASE"}, {1, 75, "SWITCH CODES"}, {1, 84, "HEADINGS"},
        {1, 105, "CURRENT CUMULATIVES"}, {1, 109, "SCHEDULE DATA"},
        {1, 112, "PREV SCHEDULE/ACCOUNT ANALYSIS DATA"},
        {1, 125, "LAST YEAR SCHEDULE/ACCOUNT ANALYSIS DATA"},
        {10, 1, "301"}, {10, 24, "302"}, {12, 51, "303"}, {6, 125, "304"},
        {5, 67, "1000"}, {5, 68, "Sales new cars"}, {5, 69, "10"}, {5, 70, "20"}, {5, 71, "BM1"},
        {5, 72, "-305"}, {5, 73, "5"}, {5, 74, "306"}, {6, 67, "2000"}, {8, 76, "307"},
        {40, 86, "Heading 3"}, {10, 105, "308"}, {6, 109, "309"}, {6, 113, "310"},
        {11, 2, ""},  // a stored zero is left out
    };
    for (const Cell& c : cells) EXPECT_EQ(CellTextOf(b, 1, c.row, c.col), c.text) << c.row << "," << c.col;
    EXPECT_TRUE(CellTextOf(b, 1, 1, 74).empty());

    // Unpacked into the same folder, over site 3's files, which is why the checks on site 3 come
    // first. macomp.vts can only stem from this archive, as site 3's has no such entry.
    zip::ExtractArchive(backups + ArchiveOf(1), out.Path(), ArchiveEntryNames());
    const std::string comp = out.Path() + "macomp.vts";
    // The register's copy is emptied of users and companies but not of everything: the revision
    // number must come through.
    EXPECT_EQ(CellTextOf(comp, macomp::RevisionNumber), Session().RevisionNumber);
    EXPECT_EQ(CellTextOf(comp, macomp::UserPassword(macomp::UserColumn(1))), "")
        << "no password hash leaves the installation";
    EXPECT_EQ(CellTextOf(comp, macomp::CompanyTable.Name(1)), "");
}

TEST_F(BackupTest, CompanyFilesGoWithTheFirstActiveSiteWhenSiteOneIsInactive) {
    // With site 2 inactive from the start, this leaves site 3 as the only active one. The company
    // files follow the first active site, not site number 1, or this backup would hold none of
    // them.
    WithBook(co + "maparam.vts",
             [](Book& p) { SetCellText(p, maparam::SiteTable.Active(1), "N"); });
    // import.txt is optional. Once it exists it must turn up twice, as an entry of the archive and
    // as import.bak in the site's backup folder.
    std::ofstream(co + "import.txt") << "1000\t5\n";
    BackUp();
    EXPECT_FALSE(fs::exists(backups + ArchiveOf(1)));
    EXPECT_EQ(Entries(backups + ArchiveOf(3)),
              (Names{"import.txt", "mabackup.vts", "macomp.vts", "madate.vts", "maparam.vts",
                     "maprofile.vts", "siteid.vts"}));
    EXPECT_TRUE(fs::exists(Site(3) + "backup/import.bak"));
}

TEST_F(BackupTest, MonthEndRunWritesMendbackupAndLeavesMabackup) {
    BackUp();
    // The ordinary run has to come first, so that there is a mabackup.zip whose write time can
    // show that the month end run did not touch it.
    const auto before = fs::last_write_time(Site(1) + "backup/mabackup.zip");
    ExpectFolder();
    ExpectComplete();
    EXPECT_EQ(BackupData(Books(), BackupOccasion::MonthEnd), BackupOutcome::Completed);
    EXPECT_TRUE(fs::exists(Site(1) + "backup/mendbackup.zip"));
    EXPECT_EQ(fs::last_write_time(Site(1) + "backup/mabackup.zip"), before);
}

TEST_F(BackupTest, CancelledFolderChoiceWritesNothing) {
    // Both occasions run in the same company, which works because a cancelled run leaves nothing
    // behind: the second pass finds the folder as empty as the first did.
    for (const BackupOccasion occasion : {BackupOccasion::Ordinary, BackupOccasion::MonthEnd}) {
        SCOPED_TRACE(occasion == BackupOccasion::MonthEnd ? "month end" : "ordinary");
        Session().BackupFailed = true;  // an earlier run's word does not survive
        ExpectFolder(false);
        EXPECT_EQ(BackupData(Books(), occasion), BackupOutcome::Cancelled);
        EXPECT_FALSE(Session().BackupFailed);
        EXPECT_TRUE(fs::is_empty(backups));
        EXPECT_FALSE(fs::exists(Site(1) + "backup"));
        EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::LastBackupDate), "");
    }
}

TEST_F(BackupTest, NoBakCopiesWhenHardDiskBackupIsOff) {
    // The setting governs the .bak copies alone; the site zip is still written, so the site's
    // backup folder is needed either way.
    WithBook(co + "maparam.vts", [](Book& p) { SetCellText(p, maparam::BackupToHardDisk, "N"); });
    BackUp();
    EXPECT_FALSE(fs::exists(Site(1) + "backup/maparam.bak"));
    EXPECT_TRUE(fs::exists(Site(1) + "backup/mabackup.zip")) << "the folder is made for the zip";
}

// Each failure is told, and no date is written.
class BackupFailureTest : public BackupFixture {
protected:
    // Queues the expected dialogs, runs an ordinary backup and checks the state it leaves. Pass
    // folderAsked as false when the run stops before the folder dialog, or when the test has
    // queued that dialog itself because another question follows it. backupFailed is separate from
    // the outcome: an unreadable site workbook gives Failed with the flag false, while the other
    // callers expect true.
    void ExpectFailure(const std::string& message, bool backupFailed,
                       bool folderAsked = true) {
        if (folderAsked) ExpectFolder();
        dialogs.ExpectMessageContaining({message, "Backup Error", Buttons::OK, Icon::Critical, 1},
                                        AnswerOK);
        EXPECT_EQ(BackupData(Books()), BackupOutcome::Failed);
        dialogs.Verify();
        EXPECT_EQ(Session().BackupFailed, backupFailed);
        // The fixture's company starts without dates, so an empty cell means that this run wrote
        // none. Both are checked because a failure must not leave one of them filled.
        EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::LastBackupDate), "");
        EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::LastHardDiskBackupDate), "");
        EXPECT_EQ(Session().SiteFolder, Site(1));
        EXPECT_EQ(Session().SiteName, "North");
    }
};

// The archives of a run go in together: one that stops at a site leaves the earlier set of
// the month as it was, and nothing of its own in the folder.
TEST_F(BackupFailureTest, UnreadableSiteWorkbook) {
    // Plain text stands in for the earlier archives, as the run need not read them. Site 3's
    // workbook is the broken one, so site 1 has already been dealt with when the run stops, and
    // its archive must still not replace the old one.
    for (int site : {1, 3}) std::ofstream(backups + ArchiveOf(site)) << "the earlier backup " << site;
    std::ofstream(Site(3) + "madbase.vts") << "not a workbook";
    ExpectFailure("Backup was unsuccessful - one of the site files cannot be read!", false);
    // Lists everything in the folder, so that a temporary or half-written file would also fail the
    // test.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(backups)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{ArchiveOf(1), ArchiveOf(3)}));
    for (int site : {1, 3})
        EXPECT_EQ(Bytes(backups + ArchiveOf(site)), "the earlier backup " + std::to_string(site));
}

MessageInfo CreateFolderOffer(const std::string& folder) {
    return {"The backup folder " + folder + " does not exist - do you want to create it?", "Backup",
            Buttons::YesNo, Icon::Question, 1};
}

TEST_F(BackupFailureTest, FolderThatDoesNotExist) {
    fs::remove(backups);
    // The folder dialog is queued here, ahead of the offer to create the folder, and ExpectFailure
    // is told not to queue it again; the other way round the offer would be expected first.
    ExpectFolder();
    dialogs.ExpectMessage(CreateFolderOffer(backups), AnswerNo);
    ExpectFailure("Backup was unsuccessful - the folder " + backups + " does not exist", true, false);
    EXPECT_FALSE(fs::exists(backups));
}

TEST_F(BackupFailureTest, FolderThatDoesNotExistIsMadeWhenTheUserAgrees) {
    fs::remove(backups);
    ExpectFolder();
    dialogs.ExpectMessage(CreateFolderOffer(backups), AnswerYes);
    ExpectComplete();
    BackupData(Books());
    dialogs.Verify();
    EXPECT_TRUE(fs::exists(backups + ArchiveOf(1)));
}

TEST_F(BackupFailureTest, SiteBackupFolderThatCannotBeMade) {
    // A plain file of that name makes creating the folder fail whatever rights the test runs with,
    // which removed permissions would not do for root.
    std::ofstream(Site(1) + "backup") << "a file in the way";
    ExpectFailure("Backup was unsuccessful - " + Site(1) + "backup/ cannot be made", true);
    EXPECT_FALSE(fs::exists(backups + ArchiveOf(1)));
}

// A nearly full disk: the copies that could not be made are named, the archives are still
// written, and the run counts as failed (no dates, the stop word for a month end).
TEST_F(BackupFailureTest, SafetyCopyThatCannotBeMade) {
    // A folder with something in it stands where the copy goes, so neither writing the file nor a
    // plain remove can clear the way. Just this one copy fails, and the message must list its path
    // and no other.
    fs::create_directories(Site(3) + "backup/madbase.bak/in-the-way");
    ExpectFailure("Backup was unsuccessful - the safety copies below could not be made, so no "
                  "backup date has been written (the archives have been written to " +
                      backups + "):\n" + Site(3) + "backup/madbase.bak", true);
    EXPECT_TRUE(fs::exists(backups + ArchiveOf(1)));
    EXPECT_TRUE(fs::exists(backups + ArchiveOf(3)));
}

TEST_F(BackupFailureTest, MissingCompanyFile) {
    // The run stops before it asks for a folder, so no folder dialog is queued. Only the start of
    // the message is matched here.
    fs::remove(co + "madate.vts");
    ExpectFailure("Backup was unsuccessful - ", true, false);
}

TEST_F(BackupFailureTest, ArchiveThatCannotBeWritten) {
    fs::create_directories(backups + ArchiveOf(1));  // a folder where the archive goes
    ExpectFailure("Backup was unsuccessful - " + backups + ArchiveOf(1) + ": cannot be written (a folder stands in its place)", true);
}

TEST_F(BackupTest, SecondProgramIsRefusedByTheLock) {
    // Plays the other program from within the same process: flock belongs to the open file
    // description, so the run's own opening of the file conflicts with this one. The first line of
    // the file supplies the name "Month End" that the message must show. The text is 12 bytes
    // long, newlines included.
    const int fd = ::open(CompanyLockFile(co).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::write(fd, "Month End\n1\n", 12), 12);
    // LOCK_NB makes a lock that is already taken fail the assertion at once instead of hanging the
    // test. The descriptor stays open until after the run, because closing it gives up the lock.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    dialogs.ExpectMessageContaining({"Backup cannot start - Month End is already running",
                                     "Backup Error", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    EXPECT_EQ(BackupData(Books()), BackupOutcome::Failed);
    ::close(fd);
    EXPECT_TRUE(Session().BackupFailed);
    EXPECT_TRUE(fs::is_empty(backups));
}


// "A:" is the removable medium mounted for the user. The question names it (label and path),
// each site's backup replaces only that site's earlier archives on it, and with two media
// mounted the run is refused until the user picks one as the folder.
class RemovableMediumTest : public BackupFixture {
protected:
    RemovableMediumTest() {
        // The list of media folders outlives the test object, so the destructor empties it;
        // otherwise later tests in the process would look for media in this test's folder.
        RemovableMediaFolders() = {root.File("media")};
        stick = root.File("media/STICK/");
        fs::create_directories(stick);
        WithBook(co + "maparam.vts", [](Book& p) { SetCellText(p, maparam::BackupFolder, "A:"); });
    }
    ~RemovableMediumTest() override { RemovableMediaFolders().clear(); }
    // The file's content is its own name, which lets a test tell an untouched file from one
    // rewritten under the same name.
    void Put(const std::string& name) { std::ofstream(stick + name) << name; }
    void ExpectWarning() {
        dialogs.ExpectMessageContaining({"You must use a separate floppy disk for each site",
                                         "Backup to Floppy Disk", Buttons::OKCancel,
                                         Icon::Exclamation, 2},
                                        AnswerOK);
    }
    void ExpectSite(const std::string& name) {
        dialogs.ExpectMessage({"Insert disk for " + name + " backup - then click OK", "Backup",
                               Buttons::OKCancel, Icon::Information, 2},
                              AnswerOK);
    }
    std::string stick;
};

TEST_F(RemovableMediumTest, NamesTheMediumAndDeletesOnlyTheSitesEarlierArchives) {
    // Two of these must go: site1 jan26 and site3 feb26 of co1. The others guard the match: site10
    // begins with "site1", co2 is another company, and notes.txt and maparam.vts are no archives.
    // Four survivors and two new archives make the six names expected below.
    for (const char* name : {"notes.txt", "corv co1 site1 jan26.zip", "corv co1 site10 jan26.zip",
                             "corv co2 site1 jan26.zip", "corv co1 site3 feb26.zip", "maparam.vts"})
        Put(name);
    ExpectFolder();
    ExpectWarning();
    // Each site is asked about twice, first to insert its disk and then to agree to the deletion,
    // and both questions for North come before those for East.
    for (const char* site : {"North", "East"}) {
        ExpectSite(site);
        dialogs.ExpectMessage({std::string("The backup of ") + site +
                                   " will be written to the removable medium STICK (" + stick +
                                   ") - the earlier backups of " + site + " on it will be deleted, "
                                   "nothing else",
                               "Backup to Floppy Disk", Buttons::OKCancel, Icon::Exclamation, 2},
                              AnswerOK);
    }
    dialogs.ExpectMessageContaining({"Backup is complete - your backup files have been copied to - "
                                     "floppy disk(s)",
                                     "Backup", Buttons::OK, Icon::Information, 1},
                                    AnswerOK);
    BackupData(Books());
    dialogs.Verify();
    Names left;
    for (const auto& e : fs::directory_iterator(stick)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    Names want = {"corv co1 site10 jan26.zip", "corv co2 site1 jan26.zip", "maparam.vts",
                  "notes.txt", ArchiveOf(1), ArchiveOf(3)};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
    EXPECT_EQ(Bytes(stick + "notes.txt"), "notes.txt");
    EXPECT_EQ(Bytes(stick + "maparam.vts"), "maparam.vts") << "the write test leaves no trace";
    EXPECT_NE(CellTextOf(co + "maparam.vts", maparam::LastBackupDate), "");
}

TEST_F(RemovableMediumTest, TwoMediaAreRefusedUntilOneIsPicked) {
    Put("notes.txt");
    fs::create_directories(root.File("media/CARD"));
    std::ofstream(root.File("media/CARD/photo.jpg")) << "photo";
    ExpectFolder();
    ExpectWarning();
    // Only North's disk is asked for: the refusal at the first site ends the run. The refusal is
    // matched in full, so the media must be listed with CARD before STICK, although STICK was made
    // first.
    ExpectSite("North");
    dialogs.ExpectMessage({"Backup was unsuccessful - more than one removable medium is mounted "
                           "(CARD at " + root.File("media/CARD/") + ", STICK at " + stick +
                           ") - choose the one to use as the backup folder in place of A:",
                           "Backup Error", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    BackupData(Books());
    dialogs.Verify();
    EXPECT_TRUE(Session().BackupFailed);
    EXPECT_TRUE(fs::exists(stick + "notes.txt"));
    EXPECT_TRUE(fs::exists(root.File("media/CARD/photo.jpg")));
    EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::LastBackupDate), "");

    // Picked: the stick as the backup folder takes every site's archive.
    WithBook(co + "maparam.vts", [&](Book& p) { SetCellText(p, maparam::BackupFolder, stick); });
    // With a path in place of A: the run neither warns about disks nor asks for one per site, so
    // only the folder dialog and the completion message are queued.
    ExpectFolder();
    dialogs.ExpectMessageContaining({"Backup is complete - your backup files have been copied to - " + stick,
                                     "Backup", Buttons::OK, Icon::Information, 1},
                                    AnswerOK);
    BackupData(Books());
    dialogs.Verify();
    EXPECT_TRUE(fs::exists(stick + ArchiveOf(1)));
    EXPECT_TRUE(fs::exists(stick + "notes.txt"));
}

}  // namespace
}  // namespace corvanel::test
