// Registering a mapping file for a site and purging a site's nominal records: what each
// writes and keeps, each way out, the failures, and the main window's menu items.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mapping/mapping_fixture.h"
#include "mapping/mapping_registration.h"
#include "session/main_window_fixture.h"
#include "support/named_cells.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace rec = madbase::rec;
namespace veh = madbase::veh;

// Title of the success message and of both failure messages of the registration.
const char kTitle[] = "Register Mapping File";
// The text quotes the bare file name, so tests pass "other.vts" style names and not paths.
MessageInfo Registered(const std::string& name) {
    return {"Mapping file - " + name + " - successfully registered!", kTitle, Buttons::OK,
            Icon::Information, 1};
}
const MessageInfo kPurgeQuestion{"Are you really sure you want to purge the nominal database?",
                                 "Purge Database", Buttons::YesNo, Icon::Critical, 2};

// Files of this process may grow no larger than `bytes` while it lives, as on a full disk.
class FileSizeLimit {
public:
    // Writing past the limit normally raises SIGXFSZ, which ends the process. With the signal
    // ignored the write fails with an error instead, and the code under test can report it. Only
    // the soft limit is lowered, because an ordinary process could not raise the hard limit again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    // The limit is lifted before the handler comes back. The other way round, a write in between
    // could still end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the old limit when it is destroyed, while the first object is still
    // meant to hold it down.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

// The whole file as a string, for before and after comparisons that notice any changed byte, not
// just the cells a test thinks of. A file that cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drives FilePickerWindow: the file list of the root folder; OK on `name` ("" presses OK on an
// empty list), or Cancel when name is nullptr.
std::function<int(QDialog&)> Pick(const char* name, std::string* caption = nullptr) {
    // The function runs later, while the dialog is open, and keeps just the two pointers. The name
    // and the caption string therefore have to live until the command under test has returned.
    return [name, caption](QDialog& w) {
        if (caption) *caption = w.windowTitle().toStdString();
        auto* files = Find<QListWidget>(w, "File1");
        if (!name) {
            Click(w, "Cancel");
            return w.result();
        }
        if (files && *name) {
            const auto found = files->findItems(name, Qt::MatchExactly);
            // A missing name is recorded as a failure, but the dialog must still be closed, or the
            // command would go on waiting for it. Cancel does that without choosing another file.
            if (found.isEmpty()) {
                ADD_FAILURE() << name << " is not offered";
                Click(w, "Cancel");
                return w.result();
            }
            files->setCurrentItem(found.front());
        } else if (files) {
            // OK without a choice is meant for an empty list, so any file offered here is a
            // failure.
            EXPECT_EQ(files->count(), 0);
        }
        Click(w, "OK");
        return w.result();
    };
}

// Creates a file for the picker to offer. It is no real workbook, which is enough because
// registering deals with the name.
void Touch(const std::string& path) { std::ofstream(path) << "mapping"; }

// Runs the two commands on the fixture's open books, as the main window would. Tests can then
// compare the open copy with the file on disk.
class RegistrationTest : public MappingTest {
protected:
    void Register() { RegisterMappingCommand(maParam); }
    void Purge() { PurgeDatabaseCommand(maDbase); }
};

// ---- Registration --------------------------------------------------------------------------

TEST_F(RegistrationTest, UnderIrTheNameIsStoredForTheCurrentSiteOnly) {
    Touch(root.File("mapping2025.vts"));
    Touch(root.File("other.vts"));
    // Site 2 goes first, then site 1, and site 3 is looked at after both, so a name written to the
    // wrong site's cell shows up.
    for (int site : {2, 1}) {
        UseSite(site, "IR");
        std::string caption;
        dialogs.ExpectModal("FindFile", Pick("mapping2025.vts", &caption));
        dialogs.ExpectMessage(Registered("mapping2025.vts"), AnswerOK);
        Register();
        dialogs.Verify();
        EXPECT_EQ(caption, "Find Mapping File");
        // Only the name: generation looks for it in the root folder.
        EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(site)), "mapping2025.vts") << site;
        // The open book must have the new name as well as the file, otherwise later work on that
        // copy would go on with the old one.
        EXPECT_EQ(CellText(maParam, maparam::SiteMapFile.Of(site)), "mapping2025.vts") << site;
    }
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(3)), "");
}

TEST_F(RegistrationTest, OtherSystemsAreToldButNothingIsWritten) {
    Touch(root.File("codes.xlsx"));
    UseSite(1, "A");
    // Under system "A" the user sees the same success message, yet the settings file must stay the
    // same byte for byte.
    const std::string before = Bytes(Param());
    dialogs.ExpectModal("FindFile", Pick("codes.xlsx"));
    dialogs.ExpectMessage(Registered("codes.xlsx"), AnswerOK);
    Register();
    dialogs.Verify();
    EXPECT_EQ(Bytes(Param()), before);
}

TEST_F(RegistrationTest, NoFileChosenEndsSilently) {
    UseSite(1, "IR");
    // A name is registered beforehand, so that clearing it would be noticed as much as replacing
    // it.
    SetParam(maparam::SiteMapFile.Of(1), "mapping2024.vts");
    const std::string before = Bytes(Param());
    struct Case {
        const char* pick;
        const char* what;
    };
    // No file is put into the root folder in this test, which is what makes the picker's list
    // empty for the second case.
    const Case cases[] = {{nullptr, "Cancel"}, {"", "OK on an empty list"}};
    for (const Case& c : cases) {
        // A file picked by an earlier operation is not this one's.
        Session().PickedPath = root.File("mapping2025.vts");
        Session().PickedFileName = "mapping2025.vts";
        dialogs.ExpectModal("FindFile", Pick(c.pick));
        Register();
        dialogs.Verify();
        EXPECT_TRUE(dialogs.Messages().empty()) << c.what;
        EXPECT_EQ(Bytes(Param()), before) << c.what;
    }
}

TEST_F(RegistrationTest, UnreadableOrUnwritableSettingsAreReportedOnce) {
    Touch(root.File("mapping2025.vts"));
    UseSite(1, "IR");
    const std::string before = Bytes(Param());
    {
        dialogs.ExpectModal("FindFile", Pick("mapping2025.vts"));
        dialogs.ExpectMessageContaining(
            {"The mapping file was not registered - " + Param(), kTitle, Buttons::OK, Icon::Critical, 1},
            AnswerOK);
        // Set just before the command and lifted at the end of the block, so the rest of the test
        // can write files normally. With one byte allowed, saving a workbook has to fail.
        FileSizeLimit full(1);
        Register();
    }
    dialogs.Verify();
    // A failed save must leave the previous settings whole, not cut short or half written.
    EXPECT_EQ(Bytes(Param()), before);

    std::filesystem::remove(Param());
    dialogs.ExpectMessageContaining(
        {"The company settings could not be read - " + Param(), kTitle, Buttons::OK, Icon::Critical, 1},
        AnswerOK);
    Register();  // no picker is expected
    dialogs.Verify();
}

// ---- Purge ---------------------------------------------------------------------------------

TEST_F(RegistrationTest, PurgeEmptiesTheRecordsAndKeepsEverythingElse) {
    // Two records in rows 5 and 6, one code a number and one a text, with month-end values 11 and
    // 22 that have to outlive them.
    SeedRecords(1, {{"1000", false, "Sales", "5", "5", "77"}, {"0200", true, "Cash", "42", "", ""}},
                {11, 22});
    // Fills cells on both sides of the purge's boundary. The month movement and the unmapped work
    // list share row 5 with a record that goes, so clearing whole rows would destroy them.
    WithBook(Dbase(1), [](Book& b) {
        b.SetAutoRecalc(false);
        SetCellNumber(b, madbase::Record(5, rec::Balance), 150);        // balance
        SetCellNumber(b, madbase::Record(5, rec::Journal), 25);         // journal
        SetCellNumber(b, madbase::Record(5, rec::MonthMovement), 40);   // month movement
        SetCellText(b, madbase::Record(5, rec::UnmappedCode), "9999");  // unmapped work list
        SetCellNumber(b, madbase::Record(5, rec::UnmappedBalance), 3);
        // The count covers two records, so this cell lies far beyond them. It must go too: the
        // purge clears down to the last record row instead of trusting the count.
        SetCellNumber(b, madbase::Record(madbase::kLastRecordRow, rec::Code),
                      1);  // a stray cell in the last row
        SetCellEntry(b, madbase::List(5, madbase::kBmCodeCol), "77");  // a composite
        SetCellText(b, madbase::CompositeCount, "1");
        SetCellNumber(b, madbase::SwitchDebit(2), 1234);         // a switch pair
        SetCellText(b, madbase::Vehicle(5, veh::Code), "1001");  // a vehicle schedule record
    });
    dialogs.ExpectMessage(kPurgeQuestion, AnswerYes);
    Purge();
    dialogs.Verify();
    // The busy cursor must be gone once the purge has ended.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    Book b;
    b.ReadFile(Dbase(1));
    // Looks at both former records and the last row, over the columns from Code to Check that the
    // purge empties.
    for (int row : {5, 6, madbase::kLastRecordRow})
        for (int col = rec::Code; col <= rec::Check; ++col)
            EXPECT_TRUE(CellIsEmpty(b, madbase::Record(row, col))) << row << "/" << col;
    EXPECT_TRUE(CellValue(b, madbase::RecordCount).IsNumber());
    EXPECT_EQ(CellNumber(b, madbase::RecordCount), 0);
    EXPECT_EQ(CellNumber(b, madbase::LastRecord), 0);  // T1 recalculated
    EXPECT_FALSE(CellFormula(b, madbase::RecordTemplate(rec::BalanceToDate))
                     .empty());  // the record templates stay
    EXPECT_EQ(CellNumber(b, madbase::Record(5, rec::MonthMovement)), 40);
    EXPECT_EQ(CellNumber(b, madbase::Record(5, rec::LastMonthEnd)), 11);
    EXPECT_EQ(CellNumber(b, madbase::Record(6, rec::LastMonthEnd)), 22);
    EXPECT_EQ(CellText(b, madbase::Record(5, rec::UnmappedCode)), "9999");
    EXPECT_EQ(CellNumber(b, madbase::Record(5, rec::UnmappedBalance)), 3);
    EXPECT_EQ(CellText(b, madbase::List(5, madbase::kBmCodeCol)), "77");
    EXPECT_EQ(CellText(b, madbase::CompositeCount), "1");
    EXPECT_EQ(CellNumber(b, madbase::SwitchDebit(2)), 1234);
    EXPECT_EQ(CellText(b, madbase::Vehicle(5, veh::Code)), "1001");
    // The main window's copy is the purged book.
    EXPECT_EQ(CellNumber(maDbase, madbase::RecordCount), 0);
    EXPECT_TRUE(CellIsEmpty(maDbase, madbase::Record(5, rec::Code)));
    // Automatic recalculation must be on again in the open book after the purge.
    EXPECT_TRUE(maDbase.AutoRecalc());
    // The other site is untouched.
    EXPECT_EQ(CellTextOf(Dbase(2), madbase::RecordCount), "0");
}

TEST_F(RegistrationTest, PurgeOfAnEmptyDatabaseRewritesTheCount) {
    // The count starts as the text "0". The purge must write a numeric 0 even though there are no
    // records to clear, so an empty database is not simply skipped.
    WithBook(Dbase(1), [](Book& b) { SetCellText(b, madbase::RecordCount, "0"); });
    dialogs.ExpectMessage(kPurgeQuestion, AnswerYes);
    Purge();
    dialogs.Verify();
    Book b;
    b.ReadFile(Dbase(1));
    EXPECT_TRUE(CellValue(b, madbase::RecordCount).IsNumber());
    EXPECT_EQ(CellNumber(b, madbase::RecordCount), 0);
}

TEST_F(RegistrationTest, PurgeAnsweredNoWritesNothing) {
    SeedRecords(1, {{"1000", false, "Sales", "5", "", ""}});
    const std::string before = Bytes(Dbase(1));
    dialogs.ExpectMessage(kPurgeQuestion, AnswerNo);
    Purge();
    dialogs.Verify();
    EXPECT_EQ(Bytes(Dbase(1)), before);
    // The answer stays in the session after the command has returned.
    EXPECT_EQ(Session().Answer, AnswerNo);
}

TEST_F(RegistrationTest, AFailedPurgeSaysSoOnceAndEndsTheBusyState) {
    SeedRecords(1, {{"1000", false, "Sales", "5", "", ""}});
    const std::string before = Bytes(Dbase(1));
    // Both failures below share this text. The message may say more than this, hence the
    // comparison by containing.
    const MessageInfo failed{"The nominal database was not purged - " + Dbase(1), "Purge Database",
                             Buttons::OK, Icon::Critical, 1};
    {
        dialogs.ExpectMessage(kPurgeQuestion, AnswerYes);
        dialogs.ExpectMessageContaining(failed, AnswerOK);
        // Lowered after the expectations are queued. The save then fails, and the records on disk
        // must be unchanged although the user had confirmed.
        FileSizeLimit full(1);
        Purge();
    }
    dialogs.Verify();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Bytes(Dbase(1)), before);

    // With the database gone the question still comes first, and the failure is reported after the
    // answer. Registration differs here: it reads its settings before it shows the picker.
    std::filesystem::remove(Dbase(1));
    dialogs.ExpectMessage(kPurgeQuestion, AnswerYes);
    dialogs.ExpectMessageContaining(failed, AnswerOK);
    Purge();
    dialogs.Verify();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- The main window's menu items ----------------------------------------------------------

TEST_F(MainWindowTest, RegistrationAndPurgeRunFromTheirMenuItems) {
    CompanyFiles files;
    files.systemCode = "IR";
    WriteCompany(root, files);
    Corvanel* w = Open();
    // Ends the test if the window did not open, since the lines below use the pointer.
    ASSERT_NE(w, nullptr);

    // Cancelling the picker is enough here: that it opens shows the menu item is connected to the
    // command.
    dialogs.ExpectModal("FindFile", Pick(nullptr));
    w->Item("mnuRegMap")->trigger();
    dialogs.Verify();

    // No is answered first and then Yes from the same menu item, so a refused purge must leave the
    // item usable.
    dialogs.ExpectMessage(kPurgeQuestion, AnswerNo);
    w->Item("mnuPurgeDatabase")->trigger();
    dialogs.Verify();

    dialogs.ExpectMessage(kPurgeQuestion, AnswerYes);
    w->Item("mnuPurgeDatabase")->trigger();
    dialogs.Verify();
    EXPECT_EQ(CellNumberOf(root.File("co1/site1/madbase.vts"), madbase::RecordCount), 0);
    EXPECT_TRUE(
        CellTextOf(root.File("co1/site1/madbase.vts"), madbase::Record(5, rec::Code)).empty());
    // The panel and the progress bar must be hidden again afterwards. isVisibleTo asks about the
    // widget's own state within the window, so the answer does not depend on the window being on
    // screen.
    EXPECT_FALSE(w->Panel(3)->isVisibleTo(w));
    EXPECT_FALSE(w->progressBar_->isVisibleTo(w));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace corvanel::test
