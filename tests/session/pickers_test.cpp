// The file, path and folder pickers: captions, notes and file patterns by mode, what OK
// hands back, and the cancel words.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "session/find_file.h"
#include "session/find_folder.h"
#include "session/find_path.h"
#include "session/picker_lists.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "support/scripted_dialogs.h"
#include "support/widgets.h"

namespace corvanel {
namespace {

using test::Click;
using test::ScriptedDialogs;
using test::SetText;
using test::TextOf;

// Shared by the file and folder picker tests, so the wording of the drive error is kept in one
// place. Retry and Cancel are the two replies it offers, and the tests script one or the other.
const MessageInfo kDriveError{
    "The drive selected is not accessible!  There may be no media in the drive - insert media "
    "and re-try",
    "Drive Error", Buttons::RetryCancel, Icon::Exclamation, 1};

// A failed ASSERT leaves only this helper, and the calling test runs on. The helper has to return
// void for ASSERT to compile, and it also lets the fixture's constructor use the check, where
// ASSERT could not stand directly.
void WriteFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    // The flags are added to the permissions the file already has, so reading and writing stay as
    // they were. Without the execute flags the script could not be started as a program.
    if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// A root folder holding one file of each kind the modes tell apart, and a subfolder.
class PickerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with a reset session and its
    // own folder. The reset comes first, otherwise it could undo the RootFolder set after it.
    PickerTest() {
        ResetSession();
        root = dir.path();
        // RootFolder ends in a slash here, while the tests expect the pickers to report the same
        // folder without one.
        Session().RootFolder = root.toStdString() + "/";
        // The names cover the patterns: two .vts files, of which one starts with "mapping", three
        // spreadsheet kinds, and d.txt, which is expected only where any file is listed.
        for (const char* name : {"a.vts", "mapping1.vts", "b.xls", "c.xlsx", "d.txt", "f.ods"})
            WriteFile(root + "/" + name, "x");
        // When run, the script writes its working folder into started.txt beside itself. The
        // upgrade test reads that file to learn both that the program started and in which folder.
        WriteFile(root + "/prog", "#!/bin/sh\npwd > \"$(dirname \"$0\")/started.txt\"\n", true);
        QDir(root).mkdir("sub");
        WriteFile(root + "/sub/e.vts", "x");
        // The handler records the exit code instead of ending the program, so a test can check it
        // after the click.
        SetProgramEndHandler([this](int code) { endCodes.push_back(code); });
    }
    // The handler holds a pointer to this fixture, so it must be taken out before the fixture
    // goes. A later call would otherwise write to a destroyed vector.
    ~PickerTest() override { SetProgramEndHandler(nullptr); }

    // Names come back in the order the list shows them, so comparing the result with a vector
    // checks the order as well as the contents.
    static std::vector<std::string> Files(const FilePickerWindow& w) {
        std::vector<std::string> out;
        for (int i = 0; i < w.fileList_->count(); ++i)
            out.push_back(w.fileList_->item(i)->text().toStdString());
        return out;
    }
    static void SelectFile(FilePickerWindow& w, const QString& name) {
        const auto found = w.fileList_->findItems(name, Qt::MatchExactly);
        // Exactly one match is required before front() is used, since front() on an empty list is
        // undefined. The file must therefore be in the list the picker shows at that moment.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        w.fileList_->setCurrentItem(found.front());
    }
    // Moves the selection and nothing more, as a single click would. The folder that is open, and
    // so the files listed, are left alone; OpenFolder below is the one that changes them.
    static void SelectFolder(FolderList& list, const QString& folder) {
        const int row = list.IndexOf(folder);
        ASSERT_GE(row, 0) << folder.toStdString();
        list.setCurrentRow(row);
    }
    static void OpenFolder(FolderList& list, const QString& folder) {
        const int row = list.IndexOf(folder);
        ASSERT_GE(row, 0) << folder.toStdString();
        // Sends the signal a real double-click would send, without moving the current row first.
        // The folder must already be in the list, which holds for subfolders and parents of the
        // open folder in these tests.
        emit list.itemDoubleClicked(list.item(row));
    }
    // Chooses a drive that cannot be read, as a drive without media.
    static void ChooseDeadDrive(QComboBox& drives) {
        // The path does not exist, so reading it fails as it would for an empty drive. The entry
        // is added last, which makes count() - 1 its index, and making it current sets off the
        // picker's reaction before this helper returns.
        drives.addItem("/no-such-drive-for-corvanel-tests");
        drives.setCurrentIndex(drives.count() - 1);
    }

    // Deletes the folder and its contents when the fixture is destroyed. Being a member, it exists
    // before the constructor's body asks for its path.
    QTemporaryDir dir;
    QString root;
    // Answers message boxes and modal windows in place of a user. What is expected must be
    // registered before the click or drive change that opens it, and Verify is called afterwards.
    ScriptedDialogs dialogs;
    // Exit codes in the order they were reported. An empty vector means the program was never told
    // to end.
    std::vector<int> endCodes;
};

// Files directly in the root folder; e.vts is missing because it lies in the subfolder, and a
// picker lists the open folder alone.
const std::vector<std::string> kVts = {"a.vts", "mapping1.vts"};
const std::vector<std::string> kExcel = {"b.xls", "c.xlsx", "f.ods"};

struct FileModeCase {
    FilePickerMode mode;
    // The system code decides the pattern for ImportMapping, and the layout group decides it for
    // ImportMappingAmendments. The other rows leave both empty.
    std::string systemCode, layoutGroup;
    std::string caption, label3;
    std::vector<std::string> files;
};

TEST_F(PickerTest, FindFileModesSetCaptionLabelAndPattern) {
    using M = FilePickerMode;
    const std::vector<std::string> every = {"a.vts", "b.xls", "c.xlsx", "d.txt", "f.ods", "mapping1.vts", "prog"};
    // ImportMapping shows the system code at work: "I" lists both .vts files, "IR" narrows them to
    // mapping1.vts, and "A" turns to spreadsheets. For the amendments, "Dravel" gives spreadsheets
    // and "Standard" gives .vts files.
    const std::vector<FileModeCase> cases = {
        {M::Upgrade, "", "", "Find Upgrade File", "Select Upgrade File", {"prog"}},
        {M::ImportHeadings, "", "", "Find Headings File", "Select File", kVts},
        {M::ImportMapping, "I", "", "Find Mapping File", "Select File", kVts},
        {M::ImportMapping, "IR", "", "Find Mapping File", "Select File", {"mapping1.vts"}},
        {M::ImportMapping, "A", "", "Find Mapping File", "Select File", kExcel},
        {M::ImportScheduleHistory, "", "", "Find Schedule History File", "Select File", kExcel},
        {M::ImportMappingAmendments, "", "Dravel", "Find Mapping File", "Select File", kExcel},
        {M::ImportMappingAmendments, "", "Standard", "Find Mapping File", "Select File", kVts},
        {M::ImportBudgetsFromExcel, "", "", "Import Budgets from Excel File", "Select File", kExcel},
        {M::ImportCurrentYearHistory, "", "", "Import Current Year History from Excel File",
         "Select File", kExcel},
        {M::ImportLastYearHistory, "", "", "Import Last Year History from Excel File",
         "Select File", kExcel},
        {M::ImportPrev1YearHistory, "", "", "Import Prev1 Year History from Excel File",
         "Select File", kExcel},
        {M::ImportPrev2YearHistory, "", "", "Import Prev2 Year History from Excel File",
         "Select File", kExcel},
        {M::AnyFile, "", "", "Find Import File", "Select File", every},
    };
    for (const FileModeCase& c : cases) {
        // Several rows share the caption "Find Mapping File", so the code and layout group are
        // added to tell a failing row from its neighbours.
        SCOPED_TRACE(c.caption + "/" + c.systemCode + "/" + c.layoutGroup);
        SessionState& s = Session();
        s.SystemCode = c.systemCode;
        s.LayoutGroup = LayoutOf(c.layoutGroup);
        // Set for each row, but only AnyFile is expected to show it. The other rows prove that
        // their mode's own caption wins over the session's.
        s.FindFileCaption = "Find Import File";
        FilePickerWindow w(nullptr, c.mode);
        EXPECT_EQ(w.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(TextOf(w, "Label3"), c.label3);
        EXPECT_EQ(Files(w), c.files);
        // At the start the open folder and the selected folder are the same. They can part later,
        // when an entry is selected without being opened.
        EXPECT_EQ(w.folderList_->OpenFolder().toStdString(), root.toStdString());
        EXPECT_EQ(w.folderList_->SelectedFolder().toStdString(), root.toStdString());
    }
}

TEST_F(PickerTest, FindFileOkHandsBackPathAndName) {
    FilePickerWindow w(nullptr, FilePickerMode::ImportHeadings);
    w.show();
    EXPECT_FALSE(w.Picked());
    SelectFile(w, "mapping1.vts");
    Click(w, "OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.Picked());
    EXPECT_EQ(Session().PickedPath, root.toStdString() + "/mapping1.vts");
    EXPECT_EQ(Session().PickedFileName, "mapping1.vts");
}

TEST_F(PickerTest, FindFileListsAnOpenedFolderAndTakesTheSelectedFolderEntry) {
    FilePickerWindow w(nullptr, FilePickerMode::ImportHeadings);
    w.show();
    // Opening the subfolder refills the file list, so the two .vts files of the root give way to
    // e.vts.
    OpenFolder(*w.folderList_, root + "/sub");
    EXPECT_EQ(Files(w), std::vector<std::string>{"e.vts"});

    // Selecting the parent without opening it: the files listed stay, OK takes the entry.
    SelectFolder(*w.folderList_, root);
    Click(w, "OK");
    // The folder comes from the selected entry and the name from the file list, so root and e.vts
    // are joined although e.vts lies in sub. The test never selects a file, so this also shows
    // that the one listed is taken.
    EXPECT_EQ(Session().PickedPath, root.toStdString() + "/e.vts");
}

TEST_F(PickerTest, CancelAndCloseBoxPickNothing) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        // A marker value: if either way out wrote to the session, even an empty string, the check
        // below would notice.
        Session().PickedPath = "unchanged";
        FilePickerWindow w(nullptr, FilePickerMode::ImportHeadings);
        w.show();
        SelectFile(w, "a.vts");
        // Calling reject() does what QDialog does when a visible dialog is closed by its close
        // box.
        if (closeBox) w.reject();
        else Click(w, "Cancel");
        EXPECT_FALSE(w.Picked());
        EXPECT_EQ(Session().PickedPath, "unchanged");
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(PickerTest, FolderJoinUsesExactlyOneSeparator) {
    struct Case {
        QString folder, name, joined;
    };
    // A separator is added only if the folder does not end in one. "/data/exports" gains a slash,
    // "/data/exports/" does not, and "D:\" shows that a trailing backslash counts too.
    for (const Case& c : std::vector<Case>{{"/data/exports", "a.xls", "/data/exports/a.xls"},
                                           {"/data/exports/", "a.xls", "/data/exports/a.xls"},
                                           {"/", "a.xls", "/a.xls"},
                                           {"D:\\", "a.xls", "D:\\a.xls"}})
        EXPECT_EQ(JoinFolder(c.folder, c.name).toStdString(), c.joined.toStdString());
}

TEST_F(PickerTest, FindFileAtTheRootOfADriveGivesOneSeparator) {
    FilePickerWindow w(nullptr, FilePickerMode::AnyFile);
    w.show();
    // The root of the drive is the one folder whose name is itself a separator, so a plain join
    // would give "//picked.txt".
    OpenFolder(*w.folderList_, "/");
    EXPECT_EQ(w.folderList_->OpenFolder().toStdString(), "/");
    w.fileList_->addItem("picked.txt");  // whatever the root holds, the join is what matters
    // The added entry is the last one, whatever number of files the machine's root holds.
    w.fileList_->setCurrentRow(w.fileList_->count() - 1);
    Click(w, "OK");
    EXPECT_EQ(Session().PickedPath, "/picked.txt");
}

// ---- Drive errors ------------------------------------------------------------------------

// The picker's answer after a drive error is the answer of the picker the retry opened.
TEST_F(PickerTest, FindFileUnreadableDriveRetryReopensTheSameModeAndCancelGivesNoFile) {
    struct Case {
        const char* what;
        Answer onDriveError;
        const char* retriedButton;  // nullptr: no picker again
        bool picked;
    };
    // The three rows are the possible ends: a second picker that picks, a second picker that is
    // cancelled, and no second picker. In the first two the first window must report what the
    // second one did.
    for (const Case& c : std::vector<Case>{{"retry, OK", AnswerRetry, "OK", true},
                                           {"retry, Cancel", AnswerRetry, "Cancel", false},
                                           {"cancel", AnswerCancel, nullptr, false}}) {
        SCOPED_TRACE(c.what);
        Session().PickedPath = "unchanged";
        // Registered before the window exists, because choosing the drive runs the message and any
        // second picker to their end before it returns.
        dialogs.ExpectMessage(kDriveError, c.onDriveError);
        std::string retriedTitle;
        if (c.retriedButton)
            dialogs.ExpectModal("FindFile", [&](QDialog& again) {
                retriedTitle = again.windowTitle().toStdString();
                auto& picker = static_cast<FilePickerWindow&>(again);
                SelectFile(picker, "a.vts");
                Click(again, c.retriedButton);
                // The dialog's own result is handed on as the answer of the modal call, so the
                // first picker sees the same value a real run would give it.
                return again.result();
            });
        FilePickerWindow w(nullptr, FilePickerMode::ImportHeadings);
        w.show();
        ChooseDeadDrive(*w.driveList_);
        EXPECT_FALSE(w.isVisible());
        dialogs.Verify();
        // The title shows that the second picker was opened in the mode of the first. When the
        // error is cancelled the string stays empty, since no second picker ran.
        EXPECT_EQ(retriedTitle, c.retriedButton ? "Find Headings File" : "");
        // The question goes to the first window, although the file was chosen in the second, which
        // is gone by now.
        EXPECT_EQ(w.Picked(), c.picked);
        EXPECT_EQ(Session().PickedPath, c.picked ? root.toStdString() + "/a.vts" : "unchanged");
    }
}

// A drive that cannot be read closes the folder picker; Retry opens it again with the same
// caption, and what that one picks (or not) is the first one's outcome.
TEST_F(PickerTest, FindFolderUnreadableDriveRetryReopensWithTheCaptionAndItsPick) {
    struct Case {
        const char* what;
        FolderPickerMode mode;
        const char* callerCaption;  // set by the caller over the mode's, or nullptr
        int answer;                 // to the drive error
        const char* retried;        // the button clicked in the reopened picker, or nullptr
        std::string caption;
        bool picked;
    };
    // The third row is the one where the title differs from the mode's own: Find would say "Find
    // Folder", but the caller's "Select Backup Folder" must survive the reopening.
    const Case cases[] = {
        {"retry, cancelled", FolderPickerMode::Restore, nullptr, AnswerRetry, "Cancel", "Restore Drive/Folder", false},
        {"retry, picked", FolderPickerMode::Backup, nullptr, AnswerRetry, "OK", "Backup Drive/Folder", true},
        {"caller's caption", FolderPickerMode::Find, "Select Backup Folder", AnswerRetry, "OK", "Select Backup Folder",
         true},
        {"cancelled", FolderPickerMode::Restore, nullptr, AnswerCancel, nullptr, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session().PickedPath = "unchanged";
        dialogs.ExpectMessage(kDriveError, c.answer);
        std::string retriedTitle;
        if (c.retried)
            dialogs.ExpectModal("FindFolder", [&](QDialog& again) {
                retriedTitle = again.windowTitle().toStdString();
                Click(again, c.retried);
                return again.result();
            });
        FolderPickerWindow w(nullptr, c.mode);
        // Set after construction, since the constructor gives the window its mode's caption, and
        // before the drive error, so that the retry has it to pass on.
        if (c.callerCaption) w.setWindowTitle(c.callerCaption);
        w.show();
        ChooseDeadDrive(*w.driveList_);
        dialogs.Verify();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(retriedTitle, c.caption);
        EXPECT_EQ(w.Picked(), c.picked);
        // The reopened picker gets OK without a selection, so its starting folder, the root, is
        // what is picked.
        EXPECT_EQ(Session().PickedPath, c.picked ? root.toStdString() : "unchanged");
        // The session's answer is still the reply to the drive error, not the outcome of the
        // second picker: the first row ends with AnswerRetry although that picker was cancelled.
        EXPECT_EQ(Session().Answer, c.answer);
    }
}

// ---- FolderPickerWindow ------------------------------------------------------------------

TEST_F(PickerTest, FindFolderCaptionAndOkByMode) {
    struct Case {
        FolderPickerMode mode;
        std::string caption;
    };
    for (const Case& c : std::vector<Case>{{FolderPickerMode::Backup, "Backup Drive/Folder"},
                                           {FolderPickerMode::Restore, "Restore Drive/Folder"},
                                           {FolderPickerMode::Find, "Find Folder"}}) {
        SCOPED_TRACE(c.caption);
        // The session lives through the whole loop, and each pass leaves root/sub in both fields.
        // Without clearing them, a later pass could succeed on the values of the one before.
        Session().PickedPath = Session().LastFolder = "";
        FolderPickerWindow w(nullptr, c.mode);
        EXPECT_EQ(w.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(TextOf(w, "Label2"), "Double-Click Folder to Select:");
        w.show();
        EXPECT_FALSE(w.Picked());
        // The subfolder is selected but not opened, and OK still hands it back: the selected entry
        // counts, not the open folder.
        SelectFolder(*w.folderList_, root + "/sub");
        Click(w, "OK");
        EXPECT_TRUE(w.Picked());
        EXPECT_EQ(Session().PickedPath, root.toStdString() + "/sub");
        EXPECT_EQ(Session().LastFolder, root.toStdString() + "/sub");
    }
}

TEST_F(PickerTest, FindFolderCancelAndCloseBoxPickNothing) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        // Both fields are marked because OK writes both, so leaving without a pick must spare
        // both.
        Session().PickedPath = Session().LastFolder = "unchanged";
        FolderPickerWindow w(nullptr, FolderPickerMode::Backup);
        w.show();
        SelectFolder(*w.folderList_, root + "/sub");
        if (closeBox) w.reject();
        else Click(w, "Cancel");
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.Picked());
        EXPECT_EQ(Session().PickedPath, "unchanged");
        EXPECT_EQ(Session().LastFolder, "unchanged");
    }
}

// ---- PathPickerWindow --------------------------------------------------------------------

struct PathCase {
    PathPickerMode mode;
    // Matters for ExportCompositeExtract, where "Dravel" asks for a .prn file and "Standard" for a
    // .csv file. Other rows leave it empty.
    std::string layoutGroup;
    std::string caption, note, path;
};

TEST_F(PickerTest, FindPathModesSetCaptionNoteAndOfferedPath) {
    using M = PathPickerMode;
    const std::string txt = " Note - the file must have a .txt extension";
    const std::string xls = " Note - the file must have a .xlsx extension";
    const std::string vts = " Note - the file must have a .vts extension";
    // The default folder and file name set in the loop, joined by one slash: "/data/out" and
    // "file.ext".
    const std::string offered = "/data/out/file.ext";
    const std::vector<PathCase> cases = {
        {M::ExportTextFile, "", "Export Text File", txt, offered},
        {M::ExportCompositeExtract, "Dravel", "Export Composite Extract",
         " Note - the file must have a .prn extension", offered},
        {M::ExportCompositeExtract, "Standard", "Export Composite Extract",
         " Note - the file must have a .csv extension", offered},
        {M::ExportExcelFile, "", "Export Excel File", xls, offered},
        {M::ExportNominalBalances, "", "Export Nominal Balances", xls, offered},
        {M::ExportWeeklyControls, "", "Export Weekly Controls", xls, offered},
        {M::ExportUnmappedCodes, "", "Export Unmapped Nominal Codes", xls, offered},
        {M::ExportConsolidationFile, "", "Export Corvanel Consolidation File", vts, offered},
        {M::ExportConsolidatedFile, "", "Export Consolidated Corvanel File", vts, offered},
        {M::ExportMapping, "", "Export Mapping File", xls, offered},
        {M::ExportComposite, "", "Export Composite File", xls, offered},
        {M::ExportHeadings, "", "Export Headings File", vts, offered},
        {M::ExportChartData, "", "Export Chart Data File", xls, offered},
        {M::ExportScheduleHistoryCurrentYear, "", "Export Schedule History for Current Year", xls, offered},
        {M::ExportScheduleHistoryLastYear, "", "Export Schedule History for Last Year", xls, offered},
        {M::ExportBudget, "", "Export Budget File", xls, offered},
        {M::ExportHistory, "", "Export History File", xls, offered},
        // The budgeting product's folder ends in its separator: nothing goes between.
        {M::ImportBudgetsFromPelgrave, "", "Import Budgets from Pelgrave",
         " Note - the Pelgrave file must be pelvalues.vts", "/data/outfile.ext"},
        {M::ImportBudgetsFromExcel, "", "Import Budgets from Excel",
         " Select the Excel file containing the budget data", "/data/out"},
        {M::Backup, "", "Backup Folder", "Change the default folder in utilities settings", "/media/backups"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.caption + "/" + c.layoutGroup);
        SessionState& s = Session();
        s.LayoutGroup = LayoutOf(c.layoutGroup);
        // Folder, file name and last folder have values that cannot be confused, so the text in
        // the box shows which were used. Exports join the first two, the Excel budget import
        // offers the folder alone, and Backup offers the last folder.
        s.DefaultFolder = "/data/out";
        s.DefaultFileName = "file.ext";
        s.LastFolder = "/media/backups";
        PathPickerWindow w(nullptr, c.mode);
        EXPECT_EQ(w.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(TextOf(w, "Label1"), c.note);
        EXPECT_EQ(TextOf(w, "Text1"), c.path);
        EXPECT_EQ(TextOf(w, "Label2"), c.mode == M::Backup ? "Select backup folder:" : "Select file:");
        // The offered path starts out selected, so typing replaces it. These paths are short
        // enough to be selected whole.
        EXPECT_EQ(w.pathEdit_->selectedText().toStdString(), c.path);
        EXPECT_FALSE(w.Picked());
    }
}

TEST_F(PickerTest, FindPathSelectsTheFirst250Characters) {
    // The folder has 301 characters and "/a.txt" adds 6, so the box holds 307 characters, of which
    // the last 57 stay unselected.
    Session().DefaultFolder = "/" + std::string(300, 'f');
    Session().DefaultFileName = "a.txt";
    PathPickerWindow w(nullptr, PathPickerMode::ExportTextFile);
    EXPECT_EQ(w.pathEdit_->selectionStart(), 0);
    EXPECT_EQ(w.pathEdit_->selectedText().size(), 250);
}

TEST_F(PickerTest, FindPathOkHandsBackTheTypedPath) {
    Session().DefaultFolder = "/data";
    Session().DefaultFileName = "a.xls";
    PathPickerWindow w(nullptr, PathPickerMode::ExportExcelFile);
    w.show();
    SetText(w, "Text1", "/elsewhere/typed.xlsx");
    Click(w, "OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.Picked());
    EXPECT_EQ(Session().PickedPath, "/elsewhere/typed.xlsx");
    // LastFolder receives the text as typed, file name included, and not just its folder part.
    EXPECT_EQ(Session().LastFolder, "/elsewhere/typed.xlsx");
}

TEST_F(PickerTest, FindPathCancelAndCloseBoxPickNothing) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        Session().PickedPath = "unchanged";
        // In Backup mode the box is filled from LastFolder, so this checks that text typed over it
        // does not flow back unless OK is clicked.
        Session().LastFolder = "/media/backups";
        PathPickerWindow w(nullptr, PathPickerMode::Backup);
        w.show();
        SetText(w, "Text1", "/elsewhere");
        if (closeBox) w.reject();
        else Click(w, "Cancel");
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.Picked());
        EXPECT_EQ(Session().PickedPath, "unchanged");
        EXPECT_EQ(Session().LastFolder, "/media/backups");
    }
}

// Browse opens on the folder the box names (the backup folder), not on the installation.
TEST_F(PickerTest, FindPathBrowseOpensOnTheFolderOfItsBox) {
    // The subfolder differs from the session's root folder, so the check inside the picker can
    // tell which of the two was opened.
    Session().LastFolder = (root + "/sub").toStdString();
    PathPickerWindow w(nullptr, PathPickerMode::Backup);
    w.show();
    ASSERT_EQ(TextOf(w, "Text1"), Session().LastFolder);
    dialogs.ExpectModal("FindFolder", [&](QDialog& picker) {
        // EXPECT is used because the lambda returns a value, and ASSERT compiles only in functions
        // returning void.
        EXPECT_EQ(test::Find<FolderList>(picker, "Dir1")->OpenFolder().toStdString(), Session().LastFolder);
        Click(picker, "Cancel");
        return picker.result();
    });
    Click(w, "Find");
    dialogs.Verify();
}

// Find opens the picker the mode calls for; what is picked goes into the path box (a folder
// for a file with the default file name added, the backup's folder alone), a cancelled pick
// leaves the box as it was. Either way the path dialog stays open, nothing picked yet.
TEST_F(PickerTest, FindPathBrowseFillsThePathFromItsPicker) {
    const std::string r = root.toStdString();
    struct Case {
        const char* what;
        // The mode decides which picker Find opens, and with it the object name and title expected
        // below.
        PathPickerMode mode;
        std::string defaultFolder, lastFolder, fileName;
        const char* picker;
        std::string pickerTitle;
        std::function<void(QDialog&)> pick;
        std::string text;
    };
    // The "ignored.zip" of the backup row must not show up in the result, since that mode takes
    // the folder alone. That row also expects the root, though the box names /media/backups, so it
    // counts on that folder not existing on the machine.
    const std::vector<Case> cases = {
        {"a folder for a file", PathPickerMode::ExportTextFile, "/data", "", "group.txt", "FindFolder", "Find Folder",
         [&](QDialog& p) {
             SelectFolder(*test::Find<FolderList>(p, "Dir1"), root + "/sub");
             Click(p, "OK");
         },
         r + "/sub/group.txt"},
        {"cancelled", PathPickerMode::ExportTextFile, "/data", "", "group.txt", "FindFolder", "Find Folder",
         [](QDialog& p) { Click(p, "Cancel"); }, "/data/group.txt"},
        {"the backup's folder", PathPickerMode::Backup, "", "/media/backups", "ignored.zip", "FindFolder",
         "Backup Drive/Folder", [](QDialog& p) { Click(p, "OK"); }, r},
        {"a budget workbook", PathPickerMode::ImportBudgetsFromExcel, r, "", "", "FindFile",
         "Import Budgets from Excel File",
         [](QDialog& p) {
             // The list holds b.xls, c.xlsx and f.ods. Taking the middle one shows that the choice
             // itself comes back, not the first entry.
             auto* files = test::Find<QListWidget>(p, "File1");
             files->setCurrentItem(files->findItems("c.xlsx", Qt::MatchExactly).front());
             Click(p, "OK");
         },
         r + "/c.xlsx"},
        {"no budget workbook", PathPickerMode::ImportBudgetsFromExcel, r, "", "", "FindFile",
         "Import Budgets from Excel File", [](QDialog& p) { Click(p, "Cancel"); }, r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session().DefaultFolder = c.defaultFolder;
        Session().LastFolder = c.lastFolder;
        Session().DefaultFileName = c.fileName;
        PathPickerWindow w(nullptr, c.mode);
        w.show();
        dialogs.ExpectModal(c.picker, [&](QDialog& picker) {
            EXPECT_EQ(picker.windowTitle().toStdString(), c.pickerTitle);
            // The row's function ends by clicking OK or Cancel, which sets the result returned
            // next.
            c.pick(picker);
            return picker.result();
        });
        Click(w, "Find");
        dialogs.Verify();
        EXPECT_EQ(TextOf(w, "Text1"), c.text);
        EXPECT_TRUE(w.isVisible());
        // Filling the box is not a pick. The path dialog reports one after its own OK.
        EXPECT_FALSE(w.Picked());
    }
}

// ---- Upgrade -----------------------------------------------------------------------------

TEST_F(PickerTest, UpgradeStartsTheChosenProgramInTheCurrentFolderAndEnds) {
    FilePickerWindow w(nullptr, FilePickerMode::Upgrade);
    w.show();
    SelectFile(w, "prog");
    Click(w, "OK");
    EXPECT_TRUE(w.Picked());
    // In this mode the full path is checked in FileName, not in PickedPath as for the import
    // modes.
    EXPECT_EQ(Session().FileName, root.toStdString() + "/prog");
    // One entry with code 0: the end was requested once, after the program had been started.
    EXPECT_EQ(endCodes, std::vector<int>{0});
    EXPECT_FALSE(w.isVisible());

    QFile started(root + "/started.txt");
    // The started program runs on its own, so the test polls for its file, up to 200 times 10 ms,
    // about two seconds.
    for (int i = 0; i < 200 && !started.exists(); ++i) QThread::msleep(10);
    // The shell creates started.txt before pwd writes to it, so the file can exist while still
    // empty. The short pause gives the text time to arrive.
    QThread::msleep(20);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly)) << "the program did not start";
    // The script's folder is the temporary root, so a match with the test's own current folder
    // shows that the program inherits that folder and is not started in its own. trimmed() drops
    // the newline pwd adds.
    EXPECT_EQ(started.readAll().trimmed().toStdString(), QDir::currentPath().toStdString());
}

TEST_F(PickerTest, UpgradeProgramThatCannotStartIsReportedAndNothingIsDeleted) {
    // The file is marked executable, so it is the content, neither a script nor a binary, that
    // keeps it from starting.
    WriteFile(root + "/broken", "\x7f" "not a program", true);
    FilePickerWindow w(nullptr, FilePickerMode::Upgrade);
    w.show();
    SelectFile(w, "broken");
    // The message names the file without its folder, although the picker works with the full path.
    dialogs.ExpectMessage({"File broken cannot be opened", "File Error", Buttons::OK,
                           Icon::Exclamation, 1},
                          AnswerOK);
    Click(w, "OK");
    dialogs.Verify();
    // After a failed start the picker stays open with nothing picked, so another file can be
    // chosen, and no end of the program is requested.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Picked());
    EXPECT_TRUE(endCodes.empty());
    EXPECT_TRUE(QFile::exists(root + "/broken"));
}

}  // namespace
}  // namespace corvanel
