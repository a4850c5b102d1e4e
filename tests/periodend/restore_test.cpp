// Restore: a backup restored after the data changed gives back what was backed up; crafted,
// foreign, short and interrupted restores change nothing.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "generate/rebuild.h"
#include "periodend/backup_parallel.h"
#include "periodend/restore_options.h"
#include "periodend/restore_run.h"
#include "platform/book_data.h"
#include "platform/company_lock.h"
#include "platform/file_set.h"
#include "support/named_cells.h"
#include "support/widgets.h"
#include "tests/periodend/backup_fixture.h"
#include "workbooks/macomp.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using madbase::Record;
namespace rec = madbase::rec;

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

// Every file of the installation but the backups, by path, with its bytes.
Snapshot Take(const std::string& root, const std::string& skip) {
    // The map is keyed by full path, so a file that appears or vanishes between two snapshots
    // makes them unequal just as changed bytes do. Directories are passed over, so an empty one
    // makes no difference.
    Snapshot files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string path = e.path().string();
        // rfind with position 0 can match at the start of the path and nowhere else, which makes
        // this a plain "begins with skip" test.
        if (path.rfind(skip, 0) == 0 || !e.is_regular_file()) continue;
        // The lock file is left out by name, so its creation between two snapshots does not count
        // as a changed file.
        if (e.path().filename() == "corvanel.lock") continue;
        std::ifstream in(path, std::ios::binary);
        // The iterator pair copies the bytes untranslated. A file that cannot be opened is entered
        // with an empty string rather than being dropped.
        files[path] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

// The differing cells of two one-sheet books ("" when none), at most a few.
std::string Differences(const Book& a, const Book& b) {
    // Cells are compared by CellEntry, column by column. Columns beyond 142 are not looked at, so
    // a difference there goes unreported.
    std::string out;
    int shown = 0;
    for (int col = 1; col <= 142; ++col) {
        // The longer of the two books sets the range, so rows that just one of them has are
        // compared too and show up as differences.
        const int last = std::max(a.LastRow(1), b.LastRow(1));
        // The limit of five is tested in the row loop alone; once it is reached the remaining
        // columns are still stepped through, but no row of them is read.
        for (int row = 1; row <= last && shown < 5; ++row) {
            const std::string x = a.CellEntry(1, row, col), y = b.CellEntry(1, row, col);
            if (x != y) {
                out += "(" + std::to_string(row) + "," + std::to_string(col) + ") " + x + " != " + y + "; ";
                ++shown;
            }
        }
    }
    return out;
}

// Adds to the backup fixture what a restore needs: the further workbooks, a way to drive the
// restore window from a list of archive names, and snapshots to prove that a refused restore left
// the files alone. The tests work with sites 1 and 3, so a full restore takes two archives.
class RestoreTest : public BackupFixture {
protected:
    Book Temp2, MaReport;
    RestoreBooks RBooks() {
        return {Temp, Temp2, MaParam, MaDbase, MaHead, MaData, MaHist, MaBackup, MaReport};
    }

    // The backup workbook of site i as it stands now.
    void BackupBookOf(int i, Book& out) {
        // Builds the book from the four live files of the site, not from an archive. Called before
        // the backup and again after the restore, it gives two books that Differences can compare
        // cell by cell.
        Book hist, dbase, head, data;
        hist.ReadFile(Site(i) + "mahist.vts");
        dbase.ReadFile(Site(i) + "madbase.vts");
        head.ReadFile(Site(i) + "mahead.vts");
        data.ReadFile(Site(i) + "madata.vts");
        BuildBackupBook(out, hist, dbase, head, data, false);
    }

    // Opens the restore window, adds the archives in this order and presses Restore; `then`
    // answers what follows inside the run. Returns how the restore ended.
    RestoreResult Restore(const std::vector<std::string>& archives, const std::function<void()>& inside = {}) {
        // The handler is registered first and runs later, when ShowModal opens the window at the
        // end of this method. The archives are captured by reference, which holds because the
        // method does not return before then.
        dialogs.ExpectModal("RestoreOptions", [&](QDialog& w) {
            auto* available = Find<QListWidget>(w, "File1");
            for (const std::string& name : archives) {
                // Without clearing, the archive picked in the previous round would still be
                // selected when Add is pressed. One at a time keeps the order of the list, and
                // that order decides which site gets which archive.
                available->clearSelection();
                const auto found = available->findItems(QString::fromStdString(name), Qt::MatchExactly);
                EXPECT_EQ(found.size(), 1) << name;
                // A name missing from the list is recorded as a failure above, and this guard
                // keeps the test from calling front() on an empty list.
                if (!found.isEmpty()) found.front()->setSelected(true);
                Click(w, "Add");
            }
            Click(w, "OK");
            // The result is read before the reject below, because reject sets the dialog's result
            // to Rejected. A window that OK did not close has to be closed here for the modal call
            // to end.
            const int result = w.result();
            if (w.isVisible()) w.reject();
            return result;
        });
        // Expectations for messages are added before the window is shown, since the run starts
        // with the click on OK inside ShowModal.
        if (inside) inside();
        // The folder is set before the window is built, so that its list offers the archives the
        // handler looks for.
        Session().LastFolder = backups;
        RestoreWindow window(RBooks());
        TheDialogs().ShowModal(window);
        return window.Result();
    }

    // The backups folder is skipped, so making or overwriting an archive between two snapshots
    // does not count as a change to live data.
    Snapshot Live() { return Take(root.Folder(), backups); }
    // With no reason given, the opening words of the message are enough to match. The answer is
    // Cancel, not Retry, so the run ends after one failure and the tests can expect
    // RestoreResult::Cancelled.
    void ExpectUnsuccessful(const std::string& reason = "") {
        dialogs.ExpectMessageContaining({"Restore was unsuccessful!\n\n" + reason, "Restore Error",
                                         Buttons::RetryCancel, Icon::Exclamation, 1},
                                        AnswerCancel);
    }
};

// The comparison books are built before the backup, then the live data is changed in several ways,
// so the final checks cannot pass on data that was simply never touched.
TEST_F(RestoreTest, RoundTripGivesBackWhatWasBackedUp) {
    Book before1, before3;
    BackupBookOf(1, before1);
    BackupBookOf(3, before3);
    const std::string param = co + "maparam.vts";
    // The import path lies inside the company folder; a path outside it that differs from the live
    // one would be refused by the restore.
    WithBook(param, [&](Book& p) { SetCellText(p, maparam::ImportFile, co + "old/tb.csv"); });
    BackUp();

    // Later work: other figures, another heading, another record, other settings.
    FillSite(1, 900);
    FillSite(3, 950);
    // A third record is added with its code and the count raised to 3. After the restore the count
    // must be 2 again and the code cell empty, which shows that leftovers are cleared and not
    // merely hidden by the count.
    WithBook(Site(3) + "madbase.vts", [](Book& d) {
        SetCellText(d, Record(7, rec::Code), "3000");
        SetCellNumber(d, madbase::RecordCount, 3);
    });
    WithBook(param, [&](Book& p) {
        SetCellText(p, maparam::ImportFile, "C:\\new\\tb.csv");
    });
    // The first user id is noted after the backup and compared again after the restore, which must
    // not alter it.
    const std::string users =
        CellTextOf(root.File("macomp.vts"), macomp::UserId(macomp::UserColumn(1)));

    EXPECT_EQ(Restore({ArchiveOf(1), ArchiveOf(3)}), RestoreResult::Restored);
    dialogs.Verify();

    Book after1, after3;
    BackupBookOf(1, after1);
    BackupBookOf(3, after3);
    EXPECT_EQ(Differences(before1, after1), "");
    EXPECT_EQ(Differences(before3, after3), "");
    EXPECT_EQ(CellNumberOf(Site(3) + "madbase.vts", madbase::RecordCount), 2)
        << "record count of the backup";
    EXPECT_EQ(CellTextOf(Site(3) + "madbase.vts", Record(7, rec::Code)), "");
    EXPECT_EQ(CellTextOf(param, maparam::ImportFile), co + "old/tb.csv");
    EXPECT_EQ(CellTextOf(param, maparam::BackupFolder), backups);
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), macomp::UserId(macomp::UserColumn(1))), users);
    EXPECT_EQ(Session().SiteFolder, Site(1));
    EXPECT_TRUE(fs::exists(Site(1) + "madata.vts"));
    // The staged copy must be gone once the restore has put the workbook in place.
    EXPECT_FALSE(fs::exists(Site(1) + "madata.vts.restore-new"));
}

// Archives read in turn from one drive, each disk swapped for the next as the restore asks
// for it: every site is still restored from its own archive, whether its backup workbook is
// unpacked from the archive held in memory after the disk has gone, or (an archive too large
// to hold) at once.
TEST_F(RestoreTest, EachSiteComesFromItsOwnDiskWhenOneDriveHoldsThemInTurn) {
    Book before1, before3;
    BackupBookOf(1, before1);
    BackupBookOf(3, before3);
    BackUp();
    // The closing slash lets file names be appended directly to the path.
    const std::string drive = root.File("drive") + "/";
    fs::create_directories(drive);
    const std::vector<std::string> disks = {backups + ArchiveOf(1), backups + ArchiveOf(3)};
    // The first round uses the default limit for archives held in memory. The second sets it to 0,
    // so an archive with any content is too large to hold.
    for (const std::uint64_t held : {zip::ExtractLimits{}.maxHeldSize, std::uint64_t{0}}) {
        SCOPED_TRACE(held);
        RestoreLimits().maxHeldSize = held;
        // The previous round ended with the backed-up figures in place, so both sites are filled
        // with other figures again; otherwise the second round would pass without restoring
        // anything.
        FillSite(1, 900);
        FillSite(3, 950);
        int asked = 0;
        const RestoreResult result =
            RunRestore(RBooks(), RestoreChoice{}, nullptr, [&](int k, const std::string&) {
                ++asked;
                // Both archives go to the same path, so the second call destroys the first one's
                // file. A restore that went back to the path for site 1 would then read site 3's
                // data and the comparison below would fail.
                fs::copy_file(disks.at(static_cast<std::size_t>(k)), drive + "disk.zip",
                              fs::copy_options::overwrite_existing);
                return drive + "disk.zip";
            });
        dialogs.Verify();
        EXPECT_EQ(result, RestoreResult::Restored);
        // Two requests for two sites mean that no disk was asked for a second time.
        EXPECT_EQ(asked, 2);
        Book after1, after3;
        BackupBookOf(1, after1);
        BackupBookOf(3, after3);
        EXPECT_EQ(Differences(before1, after1), "");
        EXPECT_EQ(Differences(before3, after3), "");
    }
    // RestoreLimits gives access to limits shared by the whole test program, so the defaults are
    // put back for the tests that follow.
    RestoreLimits() = zip::ExtractLimits{};
}

// Where a block of `book` (rows 3 to 3160, columns A to D of the sheet) is not the headings'
// line definitions as values, a few cells with what each holds ("" when it is).
std::string NotTheDefinitions(const Book& book, int sheet, const Book& head) {
    // Both books are read at the same row and column, since the block stands in the same place on
    // each sheet. The limit of five stands in both loops, so the search stops altogether once it
    // is reached.
    std::string out;
    int shown = 0;
    for (int row = mahead::kFirstMaRow; row <= mahead::kLastMaRow && shown < 5; ++row)
        for (int col = mahead::ma_col::Text; col <= mahead::ma_col::Flag && shown < 5; ++col) {
            const Value want = head.CellValue(mahead::kLines, row, col), got = book.CellValue(sheet, row, col);
            // The kind is compared as well as the value, so a number held as text is reported. A
            // formula is reported even when its result equals the definition, because the block
            // must hold plain values.
            if (want == got && want.kind == got.kind && !book.CellIsFormula(sheet, row, col)) continue;
            out += "(" + std::to_string(row) + "," + std::to_string(col) + ") " + book.CellEntry(sheet, row, col) +
                   " != " + ValueToText(want) + "; ";
            ++shown;
        }
    return out;
}

// The restored headings' line definitions land as values on every year of the history and
// in the nominal lists, whatever the live books held there after the backup: another text,
// a number held as text, a formula giving the same text, a cell the definitions leave
// empty, an emptied definition, the last row.
TEST_F(RestoreTest, RestoredLineDefinitionsReplaceWhatTheLiveBooksHeld) {
    BackUp();
    Book head;
    head.ReadFile(Site(3) + "mahead.vts");
    int textRow = 0, numberRow = 0, emptyRow = 0;
    // The last row is left out of the search because a stray flag is planted there separately
    // further down.
    for (int row = mahead::kFirstMaRow; row < mahead::kLastMaRow; ++row) {
        const Value text = head.CellValue(mahead::kLines, row, mahead::ma_col::Text);
        if (!textRow && text.IsText() && !text.text.empty()) textRow = row;
        if (!numberRow && head.CellValue(mahead::kLines, row, mahead::ma_col::Code).IsNumber()) numberRow = row;
        bool empty = true;
        // A row counts as empty when all the cells from Text to Flag are empty; one filled cell is
        // enough to rule it out.
        for (int col = mahead::ma_col::Text; col <= mahead::ma_col::Flag; ++col)
            empty = empty && head.CellValue(mahead::kLines, row, col).IsEmpty();
        if (!emptyRow && empty) emptyRow = row;
    }
    // Rows start at 3, so 0 can stand for "not found". The test stops here if the headings offer
    // no row of one of the three sorts, as the changes below would then have nowhere to go.
    ASSERT_TRUE(textRow && numberRow && emptyRow) << textRow << " " << numberRow << " " << emptyRow;
    const std::string text = head.CellValue(mahead::kLines, textRow, mahead::ma_col::Text).text;
    const std::string number = head.CellText(mahead::kLines, numberRow, mahead::ma_col::Code);

    // Each change goes to a place of its own: a different text on the current year, a number as
    // text on last year, a formula on the first earlier year, a filled cell on the second, and on
    // the budget a cleared definition and a flag in the last row.
    WithBook(Site(3) + "mahist.vts", [&](Book& h) {
        h.SetCellText(mahist::kCurrentYear, textRow, mahist::line::Text, "Another line");
        h.SetCellText(mahist::kLastYear, numberRow, mahist::line::MaCode, number);
        h.SetCellFormula(mahist::kPrev1, textRow, mahist::line::Text, "=\"" + text + "\"");
        h.SetCellText(mahist::kPrev2, emptyRow, mahist::line::SecondText, "Left over");
        h.ClearCell(mahist::kBudget, textRow, mahist::line::Text);
        h.SetCellText(mahist::kBudget, mahist::kLastMaRow, mahist::line::Flag, "X");
    });
    WithBook(Site(3) + "madbase.vts", [&](Book& d) {
        d.SetCellText(madbase::kLists, textRow, mahead::ma_col::Text, "Another line");
        d.SetCellText(madbase::kLists, emptyRow, mahead::ma_col::Flag, "Hidden");
        // Here the code stays a number but with another value, where the history above has the
        // right digits in the wrong kind.
        d.SetCellNumber(madbase::kLists, numberRow, mahead::ma_col::Code, 1);
    });

    const RestoreResult ended = Restore({ArchiveOf(1), ArchiveOf(3)});
    // Verify comes before the ASSERT, which leaves the test on failure, so dialogs that did not go
    // as expected are still reported.
    dialogs.Verify();
    ASSERT_EQ(ended, RestoreResult::Restored);

    // The headings are read again after the restore, so the blocks are held against the restored
    // definitions and not the copy loaded earlier.
    head.ReadFile(Site(3) + "mahead.vts");
    Book hist, dbase;
    hist.ReadFile(Site(3) + "mahist.vts");
    dbase.ReadFile(Site(3) + "madbase.vts");
    for (int sheet = mahist::kCurrentYear; sheet <= mahist::kLastYearSheet; ++sheet)
        EXPECT_EQ(NotTheDefinitions(hist, sheet, head), "") << "history sheet " << sheet;
    EXPECT_EQ(NotTheDefinitions(dbase, madbase::kLists, head), "") << "nominal lists";
}

// The calling thread takes sites of a backup and a restore like any worker, and its clipboard
// is the user's: what the user copied before is what a paste gives after both.
TEST_F(RestoreTest, TheUsersClipboardOutlivesBackupAndRestore) {
    for (const int workers : {1, 2}) {
        // With one worker and with two the calling thread does sites itself, so any copying done
        // for a site could overwrite what the user copied.
        SetSiteWorkersForTest(workers);
        Book copied;
        copied.NewBook();
        copied.SetCellText(1, 1, 1, "copied by the user");
        copied.SetSelection(1, 1, 1, 1);
        copied.CopySelection();
        BackUp();
        const RestoreResult ended = Restore({ArchiveOf(1), ArchiveOf(3)});
        // The worker count is set back to 0 before the checks, so a failed check cannot leave the
        // test's setting behind.
        SetSiteWorkersForTest(0);
        dialogs.Verify();
        EXPECT_EQ(ended, RestoreResult::Restored) << workers;
        // The paste goes into a new book at row 2, column 2, away from the copied cell at row 1,
        // column 1, so the text found there can have come from the clipboard alone.
        Book pasted;
        pasted.NewBook();
        pasted.SetSelection(2, 2, 2, 2);
        pasted.PasteValues();
        EXPECT_EQ(pasted.CellText(1, 2, 2), "copied by the user") << workers;
    }
}

// An archive's import, backup and export paths are held to the company folder, written
// absolute as well as relative (read from the installation's root, as the program does); the path this PC holds already is no change, and an
// unticked option keeps this PC's path whatever the archive holds.
TEST_F(RestoreTest, AbsolutePathsOutsideTheCompanyAreRefused) {
    struct Case {
        const char* what;
        workbooks::Cell cell;
        std::string path;
        const char* check;  // the option that keeps this PC's path
    };
    // Each case puts its path in one cell of the company's parameters and names the checkbox that
    // guards that cell. The last path is the folder the backups really go to, refused here because
    // the live setting differs from it by then.
    const std::vector<Case> cases = {
        {"the import file", maparam::ImportFile, "/etc/cron.d/tb.csv", "Check1"},
        // Relative, as the program reads it: from the installation's root, another company's.
        {"the import file", maparam::ImportFile, "co9/trial-balance.csv", "Check1"},
        {"the export folder", maparam::SiteExportFolder.Of(3), "/home/someone/", "Check3"},
        {"the backup folder", maparam::BackupFolder, backups, "Check2"},  // the folder backed up to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // This path is inside the company folder and differs from each case's path, so it shows
        // clearly whether the live setting survived.
        const std::string live = co + "keep/";
        const std::string was = CellTextOf(co + "maparam.vts", c.cell);
        WithBook(co + "maparam.vts", [&](Book& p) { SetCellText(p, c.cell, c.path); });
        BackUp();
        // The live setting is changed after the backup. If it still equalled the archive's path,
        // there would be no change to refuse.
        WithBook(co + "maparam.vts", [&](Book& p) { SetCellText(p, c.cell, live); });
        const Snapshot before = Live();
        const RestoreResult ended = Restore({ArchiveOf(1), ArchiveOf(3)}, [&] {
            ExpectUnsuccessful(std::string(c.what) + " \"" + c.path + "\" of the backup is refused");
        });
        dialogs.Verify();
        EXPECT_EQ(ended, RestoreResult::Cancelled);
        EXPECT_TRUE(Live() == before) << "a live file changed";

        // The same archives are restored again with the guarding option clicked off. The window is
        // driven directly because the Restore helper does not touch the options.
        dialogs.ExpectModal("RestoreOptions", [&](QDialog& w) {
            Find<QListWidget>(w, "File1")->selectAll();
            Click(w, "Add");
            Click(w, c.check);
            Click(w, "OK");
            return w.result();
        });
        Session().LastFolder = backups;
        RestoreWindow window(RBooks());
        TheDialogs().ShowModal(window);
        dialogs.Verify();
        EXPECT_EQ(window.Result(), RestoreResult::Restored);
        EXPECT_EQ(CellTextOf(co + "maparam.vts", c.cell), live);
        // The earlier setting is put back, so the next case's backup carries one refused path and
        // not two.
        WithBook(co + "maparam.vts", [&](Book& p) { SetCellText(p, c.cell, was); });
    }
}

TEST_F(RestoreTest, ProfilesOfEveryCompanyAreReplacedOnlyWhenAsked) {
    BackUp();
    const std::string profiles = root.File("maprofile.vts");
    // The text is written after the backup, so the archive's profiles have this cell empty.
    WithBook(profiles, [](Book& p) { p.SetCellText(1, 5, 4, "Another company's profile"); });
    // No has to come before Yes: after No the text must still be there for the second round, and
    // Yes then replaces it with the empty cell of the backup.
    for (int answer : {AnswerNo, AnswerYes}) {
        SCOPED_TRACE(answer);
        const RestoreResult ended = Restore({ArchiveOf(1), ArchiveOf(3)}, [&] {
            dialogs.ExpectMessage({"The backup holds the trend and chart profiles of every company of "
                                   "the installation it was made on. Replace this installation's "
                                   "profiles (maprofile.vts) with those of the backup?",
                                   "Restore", Buttons::YesNo, Icon::Question, 2},
                                  answer);
        });
        dialogs.Verify();
        EXPECT_EQ(ended, RestoreResult::Restored);
        EXPECT_EQ(CellTextOf(profiles, 1, 5, 4), answer == AnswerNo ? "Another company's profile" : "");
    }
}

TEST_F(RestoreTest, UntickedFolderOptionsKeepThisPCsFolders) {
    BackUp();
    // Both paths are set after the backup, so they differ from what the archive holds, and a
    // restore that ignored the unticked options would overwrite them.
    WithBook(co + "maparam.vts", [&](Book& p) {
        SetCellText(p, maparam::ImportFile, "C:\\here\\tb.csv");
        SetCellText(p, maparam::SiteExportFolder.Of(1), "C:\\exports\\");
    });
    dialogs.ExpectModal("RestoreOptions", [&](QDialog& w) {
        auto* available = Find<QListWidget>(w, "File1");
        available->selectAll();
        Click(w, "Add");
        // The options start ticked, so one click turns each off: Check1 for the import file,
        // Check3 for the export folders.
        Click(w, "Check1");
        Click(w, "Check3");
        Click(w, "OK");
        return w.result();
    });
    Session().LastFolder = backups;
    RestoreWindow window(RBooks());
    TheDialogs().ShowModal(window);
    EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::ImportFile), "C:\\here\\tb.csv");
    EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::SiteExportFolder.Of(1)), "C:\\exports\\");
}

// Writes an archive with exactly the entries given, replacing a file already at the path. A
// linkMode other than 0 is set on mabackup.vts alone. The ASSERTs leave this function but not the
// test that called it.
void Craft(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
           mode_t linkMode = 0) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // The last argument 0 means libzip neither copies nor frees the buffer. It reads the data
        // during zip_close, so the entries must stay alive until then, which the caller's vector
        // does.
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        const zip_int64_t i = zip_file_add(z, name.c_str(), src, 0);
        // Unix file modes sit in the upper 16 bits of the external attributes. For S_IFLNK | 0777,
        // which is 0xA1FF, the value stored is 0xA1FF0000, and the entry's data is then the target
        // of the link.
        if (linkMode && name == "mabackup.vts")
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(linkMode) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST_F(RestoreTest, CraftedArchivesAreRefusedWithNothingChanged) {
    BackUp();
    WorkFolder good;
    // The entries of a genuine archive are unpacked for reuse, so each crafted archive differs
    // from a good one in the one respect its case is about.
    zip::ExtractArchive(backups + ArchiveOf(3), good.Path(), ArchiveEntryNames());
    auto bytes = [&](const char* name) {
        std::ifstream in(good.Path() + name, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const std::string id = bytes("siteid.vts"), backup = bytes("mabackup.vts");
    // The limit is lowered to 4 << 20 = 4194304 bytes, so an entry of 5 << 20 = 5242880 zero bytes
    // exceeds it without the test needing a huge file.
    RestoreLimits().maxEntrySize = 4 << 20;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        mode_t mode;
        // A fragment that the error message must contain, so that a refusal for some other reason
        // does not pass the case.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"climbing entry", {{"siteid.vts", id}, {"../mabackup.vts", backup}}, 0, "\"..\""},
        {"absolute entry", {{"siteid.vts", id}, {"/tmp/mabackup.vts", backup}}, 0, "absolute"},
        {"symbolic link", {{"siteid.vts", id}, {"mabackup.vts", "/etc/passwd"}}, S_IFLNK | 0777, "link"},
        {"oversized entry", {{"siteid.vts", id}, {"mabackup.vts", std::string(5 << 20, '\0')}}, 0, "size allowed"},
        {"missing entry", {{"siteid.vts", id}}, 0, "mabackup.vts is missing"},
    };
    const Snapshot live = Live();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Site 3's archive alone is replaced. Site 1's stays good, and the snapshot shows that it
        // is not restored on its own when the other is refused.
        Craft(backups + ArchiveOf(3), c.entries, c.mode);
        const RestoreResult ended = Restore({ArchiveOf(1), ArchiveOf(3)}, [&] { ExpectUnsuccessful(); });
        dialogs.Verify();
        // The message is checked for by ASSERT because back() on an empty list would be undefined.
        ASSERT_FALSE(dialogs.Messages().empty());
        EXPECT_NE(dialogs.Messages().back().text.find(c.reason), std::string::npos)
            << dialogs.Messages().back().text;
        EXPECT_EQ(ended, RestoreResult::Cancelled);
        EXPECT_TRUE(Live() == live) << "a live file changed";
    }
    RestoreLimits() = zip::ExtractLimits{};
}

TEST_F(RestoreTest, InterruptedRestoreLeavesTheCompanyAsItWas) {
    BackUp();
    FillSite(1, 900);
    FillSite(3, 950);
    const Snapshot live = Live();
    // The failure is placed at different points of the renaming. Whatever had been moved by then
    // must be put back for the files to match the snapshot.
    for (int failAt : {0, 4, 9}) {
        SCOPED_TRACE(failAt);
        FileSet::FailRenameForTest(failAt);
        const RestoreResult ended = Restore({ArchiveOf(1), ArchiveOf(3)}, [&] { ExpectUnsuccessful(); });
        dialogs.Verify();
        EXPECT_EQ(ended, RestoreResult::Cancelled);
        EXPECT_TRUE(Live() == live) << "a live file changed";
        // The session must still describe the company as before, not just the files on disk.
        EXPECT_EQ(Session().CompanyName, "Alpha Motors");
    }
    // Turns the forced failure off, so the failures below come from the damaged workbooks and
    // nothing else.
    FileSet::FailRenameForTest(-1);

    // A site whose own workbook cannot be read fails the whole restore too, whichever of
    // its workbooks it is, and leaves nothing staged.
    for (const char* book : {"mareport.vts", "mahist.vts", "madbase.vts", "mahead.vts"}) {
        SCOPED_TRACE(book);
        const std::string path = Site(3) + book;
        const std::string good = live.at(path);
        std::ofstream(path, std::ios::trunc) << "damaged";
        // The snapshot is taken with the damage in place, since that is the state the failed
        // restore must leave. A staged file left behind would appear as an extra path and break
        // the equality.
        const Snapshot damaged = Live();
        Restore({ArchiveOf(1), ArchiveOf(3)}, [&] { ExpectUnsuccessful(); });
        dialogs.Verify();
        EXPECT_TRUE(Live() == damaged);
        // The original bytes are written back from the first snapshot, so that the next round has
        // one damaged workbook. The temporary stream closes at the end of the statement, which
        // flushes the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << good;
    }
}

// A workbook that cannot be staged fails the whole restore, whether the worker restoring
// its site, one left without a site, or a thread staging the company's files beside the
// sites wrote it, and nothing is changed: here a folder stands where each workbook's staged
// file would be written.
TEST_F(RestoreTest, AWorkbookThatCannotBeStagedFailsTheRestore) {
    BackUp();
    FillSite(1, 900);
    FillSite(3, 950);
    const Snapshot live = Live();
    // The targets cover two workbooks of a site, two of the company and one of the installation,
    // so that the different threads that write staged files each meet a failure.
    const std::vector<std::string> targets = {Site(3) + "mahead.vts", Site(3) + "mareport.vts", co + "maparam.vts",
                                              co + "madate.vts", root.File("macomp.vts")};
    for (const int workers : {1, 4})
        for (const std::string& target : targets) {
            const std::string blocked = FileSet::StagedPathForTest(target);
            SCOPED_TRACE(std::to_string(workers) + " " + blocked);
            SetSiteWorkersForTest(workers);
            // A directory cannot be opened for writing as a file, so staging fails at exactly this
            // workbook. Live passes over directories, so the obstacle itself does not show as a
            // change.
            fs::create_directory(blocked);
            // The message names the workbook, not the file staged for it.
            const RestoreResult ended =
                Restore({ArchiveOf(1), ArchiveOf(3)}, [&] { ExpectUnsuccessful(target + ": cannot be written"); });
            SetSiteWorkersForTest(0);
            dialogs.Verify();
            EXPECT_EQ(ended, RestoreResult::Cancelled);
            EXPECT_TRUE(Live() == live) << "a live file changed";
            // The folder is still empty and remove can delete it. Left in place, it would make the
            // later targets fail for the wrong reason.
            fs::remove(blocked);
        }
}

TEST_F(RestoreTest, ForeignArchiveQuestionNoChangesNothingAndKeepsTheWindowOpen) {
    BackUp();
    FillSite(1, 900);
    const Snapshot live = Live();
    bool open = false, refused = false;
    // The archives are added in swapped order, site 3's first. As they are matched to the sites in
    // turn, East's data would go into North, which brings up the question.
    dialogs.ExpectModal("RestoreOptions", [&](QDialog& w) {
        auto* available = Find<QListWidget>(w, "File1");
        available->findItems(QString::fromStdString(ArchiveOf(3)), Qt::MatchExactly).front()->setSelected(true);
        Click(w, "Add");
        available->clearSelection();
        available->findItems(QString::fromStdString(ArchiveOf(1)), Qt::MatchExactly).front()->setSelected(true);
        Click(w, "Add");
        Click(w, "OK");
        // Both facts are noted while the window is open: after the answer No it must still be
        // visible and report Refused. The reject that follows ends it and turns the final result
        // into Cancelled.
        open = w.isVisible();
        refused = static_cast<RestoreWindow&>(w).Result() == RestoreResult::Refused;
        w.reject();
        return w.result();
    });
    dialogs.ExpectMessage({"You are about to restore data from Alpha Motors - East into Alpha "
                           "Motors - North!  Do you want to continue?",
                           "Restore", Buttons::YesNo, Icon::Critical, 2},
                          AnswerNo);
    Session().LastFolder = backups;
    RestoreWindow window(RBooks());
    TheDialogs().ShowModal(window);
    EXPECT_TRUE(open);
    EXPECT_TRUE(refused);
    EXPECT_EQ(window.Result(), RestoreResult::Cancelled);
    EXPECT_TRUE(Live() == live);
}

TEST_F(RestoreTest, TooFewArchivesOrNoneAreToldBeforeAnythingChanges) {
    BackUp();
    const Snapshot live = Live();
    // Sites 1 and 3 are active, so one archive is one too few and the message states both numbers.
    Restore({ArchiveOf(1)}, [&] { ExpectUnsuccessful("2 active site(s) need a backup file each; 1 chosen"); });
    EXPECT_TRUE(Live() == live);

    // With nothing added the message has just an OK button, unlike the failures of a run, which
    // offer Retry and Cancel.
    Restore({}, [&] {
        dialogs.ExpectMessage({"No files have been selected to restore", "Restore Error",
                               Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
    });
    EXPECT_TRUE(Live() == live);
}

TEST_F(RestoreTest, SecondProgramIsRefusedByTheLock) {
    BackUp();
    const Snapshot live = Live();
    // O_CREAT makes the file if no run has left one yet. A flock lock belongs to the open file
    // description, so this one stands against the restore's own attempt even though both are in
    // the same process.
    const int fd = ::open(CompanyLockFile(co).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // LOCK_NB makes the call fail at once if the lock is already held, where it would otherwise
    // wait and hang the test.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const RestoreResult ended = Restore({ArchiveOf(1), ArchiveOf(3)}, [&] {
        dialogs.ExpectMessageContaining({"Restore cannot start", "Restore Error", Buttons::OK,
                                         Icon::Exclamation, 1},
                                        AnswerOK);
    });
    ::close(fd);
    EXPECT_EQ(ended, RestoreResult::Cancelled);
    EXPECT_TRUE(Live() == live);
}

}  // namespace
}  // namespace corvanel::test
