// Company selection: the load's pending actions and revision, who sees which company,
// Open, Delete, and the buttons of each logon.
#include <QLabel>
#include <QAction>
#include <QListWidget>

#include "coselect_fixture.h"
#include "session/main_window.h"
#include "support/named_cells.h"
#include "workbooks/macomp.h"
#include "workbooks/mafiles.h"

namespace corvanel::test {
namespace {

// Two tests share this box. Each has the load find nothing to offer a logon without system access,
// and expects one end of the program with code 0 after it.
const MessageInfo kUserSetupError{
    "This user has been set up without access to any companies! Get the system superviser "
    "to set up access as required",
    "User Setup Error", Buttons::OK, Icon::Critical, 1};

// The name becomes part of the expected text, so pass exactly the string that the list shows for
// the chosen entry.
MessageInfo DeleteQuestion(const std::string& name) {
    return {"Are you sure you want to delete " + name + "?", "Delete Company", Buttons::YesNo,
            Icon::Critical, 2};
}

// Companies whose names sort otherwise than their numbers, some deleted, and a user "jo"
// (column H) with every kind of access letter.
class RegisterTest : public CoSelectTest {
protected:
    // By name the rows sort as 3, 2, 4, 5, 6, 1, so a mix-up of sort position and company number
    // shows up in the tests. The base constructor has already logged on kvx with system access,
    // which is what lets the Delete tests here run without a LogOnAs.
    RegisterTest() {
        WriteCompanies({{1, "Zeta Motors", "Y"},
                        {2, "Bravo", "N"},
                        {3, "Alpha Cars", "Y"},
                        {4, "Delta", "N"},
                        {5, "Echo", "Y"},
                        {6, "Foxtrot", "Y"}});
        // Column 8 must be the same in AddUser, SetAccess and LogOnAs, because a user's letters
        // stand in the user's own column of each company row.
        AddUser(8, "jo", "O");
        SetAccess(8, 1, "F");   // active: offered
        SetAccess(8, 2, "F");   // deleted: not offered
        // Active but refused by its letter: kvx is offered Alpha Cars and jo is not.
        SetAccess(8, 3, "N");
        SetAccess(8, 4, "R");   // deleted but read only: offered
        // R on an active company. Together with row 4 it shows that a reader's offer does not
        // depend on the active flag.
        SetAccess(8, 5, "R");
        // 6: no letter
    }
};

// kvx's column 4 is column D, where the active flag stands, so kvx is offered the Y rows 1, 3, 5
// and 6. For jo, column H gives 1 (F and active), 4 and 5 (R). Row 2 is F but deleted, 3 is N and
// 6 has no letter.
TEST_F(RegisterTest, OffersCompaniesByAccessLetterInRegisterOrder) {
    struct Case {
        const char* user;
        int column;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"kvx", 4, {"Zeta Motors", "Alpha Cars", "Echo", "Foxtrot"}},
        {"jo", 8, {"Zeta Motors", "Delta", "Echo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        LogOnAs(c.user, c.column, false, false);
        CompanySelectionWindow* w = OpenWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Listed(*w), c.offered);
        // The load preselects the first entry. Open therefore has a company to work on even when
        // the user picks none, as the pending upgrade test relies on.
        EXPECT_EQ(Find<QListWidget>(*w, "Company")->currentRow(), 0);
        // This is the register's row count from B4, not the length of the list, which is 4 for kvx
        // and 3 for jo.
        EXPECT_EQ(Session().CompanyRowCount, 6);
        w->Unload();
    }
}

TEST_F(RegisterTest, OpenSetsTheCompanyAndLeavesTheRegisterInNumberOrder) {
    struct Case {
        const char* user;
        int column;
        const char* company;
        int number;
        AccessLevel access;
    };
    // In each case number, list position and name order disagree. Delta is number 4 but second in
    // jo's list, Zeta Motors is number 1 but sorts last, and Alpha Cars is number 3 but sorts
    // first. The last case also shows that a Y in column D gives kvx full access.
    const Case cases[] = {
        {"jo", 8, "Delta", 4, AccessLevel::ReadOnly},
        {"jo", 8, "Zeta Motors", 1, AccessLevel::Full},
        {"kvx", 4, "Alpha Cars", 3, AccessLevel::Full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        MakeCompanyFiles(c.number, c.company);
        LogOnAs(c.user, c.column, false, false);
        CompanySelectionWindow* w = OpenWindow();
        ASSERT_NE(w, nullptr);
        // Taken after the load, which may itself write a revision to the register, so the
        // comparison covers just the selection and Open.
        const std::string before = Bytes(Macomp());
        Select(*w, c.company);
        Click(*w, "OpenCompany");

        const SessionState& s = Session();
        EXPECT_EQ(s.CompanyName, c.company);
        EXPECT_EQ(s.CompanyNumber, c.number);
        EXPECT_EQ(s.CompanyAccess, c.access);
        EXPECT_EQ(CompanySelection(), nullptr);
        EXPECT_NE(MainWindow(), nullptr);
        // The sort by name for the lookup never reaches the file.
        EXPECT_TRUE(SameBytes(Macomp(), before));
        // Closed before the next pass, so that its check for a main window cannot be met by this
        // one.
        CloseMainWindow();
    }
}

TEST_F(RegisterTest, DoubleClickOpensTheCompany) {
    MakeCompanyFiles(5, "Echo");
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    auto* list = Find<QListWidget>(*w, "Company");
    ASSERT_NE(list, nullptr);
    // value(0) gives a null pointer when nothing matches, so a missing Echo fails the assertion
    // below instead of indexing an empty list.
    QListWidgetItem* echo = list->findItems("Echo", Qt::MatchExactly).value(0);
    ASSERT_NE(echo, nullptr);
    list->setCurrentItem(echo);
    // The signal is emitted directly, without mouse events, so the entry has to be made current by
    // hand first.
    emit list->itemDoubleClicked(echo);
    EXPECT_EQ(Session().CompanyName, "Echo");
    // The register holds "co5\" with a backslash; the session gets the full path under the root
    // with a forward slash.
    EXPECT_EQ(Session().CompanyFolder, root.File("co5/"));
    EXPECT_NE(MainWindow(), nullptr);
}

// Delete changes column D to N and leaves the row in place. The number, name and folder of all six
// rows are read back, because a name sort that reached the disk would put Alpha Cars in row 1.
TEST_F(RegisterTest, DeleteMarksTheRowAndKeepsNumberOrderOnDisk) {
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Select(*w, "Echo");
    // The answer has to be queued before the click, since the question is asked while the click is
    // still being handled.
    dialogs.ExpectMessage(DeleteQuestion("Echo"), AnswerYes);
    Click(*w, "Delete");

    using macomp::CompanyTable;
    EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.Active(5)), "N");
    const std::vector<std::string> names = {"Zeta Motors", "Bravo", "Alpha Cars",
                                            "Delta",       "Echo",  "Foxtrot"};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(CellNumberOf(Macomp(), CompanyTable.Number(n)), n);
        EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.Name(n)), names[n - 1]);
        EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.Folder(n)), "co" + std::to_string(n) + "\\");
    }
    // The session keeps the number of the company just deleted.
    EXPECT_EQ(Session().CompanyNumber, 5);
    // The window opened again without the deleted company.
    CompanySelectionWindow* again = CompanySelection();
    ASSERT_NE(again, nullptr);
    // The old pointer serves here as an address to compare with; the list is read from the new
    // window.
    EXPECT_NE(again, w);
    EXPECT_EQ(Listed(*again), (std::vector<std::string>{"Zeta Motors", "Alpha Cars", "Foxtrot"}));
}

// Answering No leaves the register's bytes as they were and keeps the same window open, where Yes
// replaces it. The reply itself stays in the session.
TEST_F(RegisterTest, DeleteAnsweredNoChangesNothing) {
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    const std::string before = Bytes(Macomp());
    Select(*w, "Alpha Cars");
    dialogs.ExpectMessage(DeleteQuestion("Alpha Cars"), AnswerNo);
    Click(*w, "Delete");
    EXPECT_TRUE(SameBytes(Macomp(), before));
    EXPECT_EQ(CompanySelection(), w);
    EXPECT_EQ(Session().Answer, AnswerNo);
}

TEST_F(RegisterTest, ReadOnlyDeletedCompanyStaysOfferedToItsReader) {
    // Deleting a company takes it from the full-access users, not from a reader.
    SetAccess(8, 6, "R");
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Select(*w, "Foxtrot");
    dialogs.ExpectMessage(DeleteQuestion("Foxtrot"), AnswerYes);
    Click(*w, "Delete");
    // Delete has opened a new window by now, so it is looked up again instead of using w.
    CompanySelection()->Unload();

    LogOnAs("jo", 8, false, false);
    CompanySelectionWindow* reader = OpenWindow();
    ASSERT_NE(reader, nullptr);
    // Row 6 now has N in column D and R in column H, the same state as Delta, so both are offered.
    EXPECT_EQ(Listed(*reader), (std::vector<std::string>{"Zeta Motors", "Delta", "Echo", "Foxtrot"}));
}

// jo is in the register but has no letter for company 1, so an active company alone does not make
// an offer.
TEST_F(CoSelectTest, UserWithoutCompaniesEndsTheProgram) {
    WriteCompanies({{1, "Only", "Y"}});
    AddUser(8, "jo", "O");
    LogOnAs("jo", 8, false, false);
    dialogs.ExpectMessage(kUserSetupError, AnswerOK);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(endCodes, std::vector<int>{0});
}

// An empty register must still let a system logon in, because Newco is how the first company gets
// made. The end handler of the fixture just records the code, so the test can go on to a second
// logon after the first has ended the program.
TEST_F(CoSelectTest, EmptyRegisterEndsTheProgramForAUserButNotForTheSystemLogon) {
    WriteCompanies({});
    LogOnAs("jo", 8, false, false);
    dialogs.ExpectMessage(kUserSetupError, AnswerOK);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(endCodes, std::vector<int>{0});

    LogOnAs("kvx", 4, false, true);
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Listed(*w).empty());
    EXPECT_FALSE(Enabled(*w, "OpenCompany"));
    EXPECT_FALSE(Enabled(*w, "Delete"));
    EXPECT_TRUE(Enabled(*w, "Newco"));
    // Still the single code from jo's logon: the second load added none.
    EXPECT_EQ(endCodes, std::vector<int>{0});
}

TEST_F(CoSelectTest, OpenAndDeleteWithNothingListedLeaveTheRegisterAlone) {
    // The one company is deleted, so kvx gets an empty list, but the register still has a row that
    // a stray Open or Delete could touch.
    WriteCompanies({{1, "Gone", "N"}});
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Listed(*w).empty());
    const std::string before = Bytes(Macomp());
    Click(*w, "OpenCompany");
    Click(*w, "Delete");
    EXPECT_TRUE(SameBytes(Macomp(), before));
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(CompanySelection(), w);
}

// The two rights act independently: system access enables Newco and Delete, supervisor enables
// Security and Upgrade. A logon with neither can still open a company.
TEST_F(CoSelectTest, ButtonsFollowTheLogon) {
    WriteCompanies({{1, "Only", "Y"}});
    struct Case {
        bool systemAccess;
        bool supervisor;
        bool newcoDelete;
        bool securityUpgrade;
    };
    const Case cases[] = {
        {false, false, false, false},
        {true, false, true, false},
        {false, true, false, true},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.systemAccess) + "/" + std::to_string(c.supervisor));
        LogOnAs("kvx", 4, c.supervisor, c.systemAccess);
        CompanySelectionWindow* w = OpenWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Enabled(*w, "Newco"), c.newcoDelete);
        EXPECT_EQ(Enabled(*w, "Delete"), c.newcoDelete);
        EXPECT_EQ(Enabled(*w, "Security"), c.securityUpgrade);
        EXPECT_EQ(Enabled(*w, "Upgrade"), c.securityUpgrade);
        EXPECT_TRUE(Enabled(*w, "OpenCompany"));
        EXPECT_TRUE(Enabled(*w, "Company"));
        EXPECT_TRUE(Enabled(*w, "Cancel"));
        EXPECT_TRUE(Enabled(*w, "Command1"));
        w->Unload();
    }
}

TEST_F(CoSelectTest, InstalledRevisionIsCopiedIntoTheRegister) {
    WriteCompanies({{1, "Only", "Y"}});
    WithBook(root.File("mafiles.vts"), [](Book& b) {
        SetCellText(b, mafiles::Revision, "3.28");
        SetCellText(b, mafiles::RevisionDate, "12 March 2004");
        // The request is cleared because a pending Upgrade would make the load keep the register's
        // old revision, as the next test shows.
        SetCellText(b, mafiles::PendingAction, "");
    });
    WithBook(Macomp(), [](Book& b) {
        SetCellText(b, macomp::RevisionNumber, "3.27");
        SetCellText(b, macomp::RevisionDate, "1 May 2003");
    });
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(CellTextOf(Macomp(), macomp::RevisionNumber), "3.28");
    EXPECT_EQ(CellTextOf(Macomp(), macomp::RevisionDate), "12 March 2004");
    EXPECT_EQ(Session().RevisionNumber, "3.28");
    EXPECT_EQ(Session().RevisionDate, "12 March 2004");
    EXPECT_EQ(TextOf(*w, "Label3"), "Revision 3.28 - 12 March 2004");
}

TEST_F(CoSelectTest, PendingUpgradeKeepsTheOldRevisionAndLocksTheList) {
    WriteCompanies({{1, "Only", "Y"}, {2, "Second", "Y"}});
    // Company 1 alone needs files, as it is the one opened at the end.
    MakeCompanyFiles(1, "Only");
    WithBook(root.File("mafiles.vts"), [](Book& b) {
        SetCellText(b, mafiles::Revision, "3.29");
        SetCellText(b, mafiles::RevisionDate, "1 June 2004");
    });
    WithBook(Macomp(), [](Book& b) {
        SetCellText(b, macomp::RevisionNumber, "3.28");
        SetCellText(b, macomp::RevisionDate, "12 March 2004");
    });
    SetPending("Upgrade");

    struct Case {
        bool systemAccess;
        bool supervisor;
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.systemAccess) + "/" + std::to_string(c.supervisor));
        LogOnAs("kvx", 4, c.supervisor, c.systemAccess);
        // Taken before the window opens, unlike in the Open and Delete tests, because here it is
        // the load that must not write the new revision 3.29.
        const std::string before = Bytes(Macomp());
        CompanySelectionWindow* w = OpenWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(Enabled(*w, "Company"));
        EXPECT_FALSE(Enabled(*w, "Newco"));
        EXPECT_FALSE(Enabled(*w, "Delete"));
        EXPECT_FALSE(Enabled(*w, "Security"));
        // While the upgrade waits, Open needs system access, although without a request any logon
        // has it. Upgrade still needs a supervisor.
        EXPECT_EQ(Enabled(*w, "OpenCompany"), c.systemAccess);
        EXPECT_EQ(Enabled(*w, "Upgrade"), c.supervisor);
        EXPECT_EQ(TextOf(*w, "Label3"), "Revision 3.28 - 12 March 2004");
        EXPECT_EQ(Session().RevisionNumber, "3.28");
        EXPECT_TRUE(SameBytes(Macomp(), before));
        w->Unload();
    }

    // A system logon still opens the first company.
    LogOnAs("kvx", 4, false, true);
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    // The list is disabled, so the test selects nothing and Open takes the preselected first
    // entry.
    Click(*w, "OpenCompany");
    EXPECT_EQ(Session().CompanyName, "Only");
    EXPECT_NE(MainWindow(), nullptr);
}

// With no active company the update has nothing to change but the request.
TEST_F(CoSelectTest, PendingUpdateRunsTheDataUpdateAndEnds) {
    WriteCompanies({{1, "Gone", "N"}});
    SetPending("Update");
    const std::string macomp = Bytes(Macomp());
    dialogs.ExpectMessage({"The Corvanel Application will now update your system as required",
                           "Corvanel Update", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    // The second box is expected after the first: the announcement comes before the update, this
    // one when it is done.
    dialogs.ExpectMessage({"The update of all companies and sites has been successfully "
                           "completed - the revision number will not have been changed by this "
                           "update",
                           "Update Complete", Buttons::OK, Icon::Information, 1},
                          AnswerOK);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_TRUE(SameBytes(Macomp(), macomp));
    // The request is cleared once carried out, so the next start does not run the update again.
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::PendingAction), "");
    EXPECT_EQ(endCodes, std::vector<int>{0});
}

TEST_F(CoSelectTest, UnreadableRegisterEndsTheProgramWithAFileError) {
    std::filesystem::remove(Macomp());
    // Matched by part of the text: the box has to name the register file, and the rest of its
    // wording is left open.
    dialogs.ExpectMessageContaining({"macomp.vts", "File Error", Buttons::OK, Icon::Critical, 1},
                                    AnswerOK);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(endCodes, std::vector<int>{0});
}

TEST_F(CoSelectTest, FolderTextLeadingOutsideTheRootIsRefused) {
    // The cases cover the parent folder, a sibling of the root, an absolute path, a drive letter,
    // and a path that goes down one level and up two, ending above the root.
    for (const char* folder : {"..\\", "..\\co1\\", "\\etc\\", "C:\\co1\\", "co1\\..\\..\\"}) {
        SCOPED_TRACE(folder);
        WriteCompanies({{1, "Crafty", "Y"}});
        WithBook(Macomp(), [&](Book& b) { SetCellText(b, macomp::CompanyTable.Folder(1), folder); });
        // Emptied on each pass so that the check after the click proves Open set no company.
        Session().CompanyName = "";
        CompanySelectionWindow* w = OpenWindow();
        // The load still lists the company; the folder is checked when Open is clicked, and the
        // window stays open after the refusal.
        ASSERT_NE(w, nullptr);
        dialogs.ExpectMessage({std::string("The folder \"") + folder +
                                   "\" of the company Crafty leads outside the root folder - "
                                   "the company cannot be opened.",
                               "Company Selection", Buttons::OK, Icon::Critical, 1},
                              AnswerOK);
        Click(*w, "OpenCompany");
        EXPECT_EQ(Session().CompanyName, "");
        EXPECT_EQ(MainWindow(), nullptr);
        EXPECT_EQ(CompanySelection(), w);
        w->Unload();
    }
}

TEST_F(CoSelectTest, DisplayRootDirectoryAndExit) {
    WriteCompanies({{1, "Only", "Y"}});
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    dialogs.ExpectMessage({"Root Directory - " + root.Folder(), "Root Directory", Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
    Click(*w, "Command1");
    EXPECT_EQ(CompanySelection(), w);
    EXPECT_TRUE(endCodes.empty());
    Click(*w, "Cancel");
    EXPECT_EQ(CompanySelection(), nullptr);
    EXPECT_EQ(endCodes, std::vector<int>{0});
}

TEST_F(CoSelectTest, SecurityOpensTheUsersWindowBesideCompanySelection) {
    WriteCompanies({{1, "Only", "Y"}});
    LogOnAs("kvx", 4, true, false);
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(TopLevel("UserSec"), nullptr);
    Click(*w, "Security");
    EXPECT_NE(TopLevel("UserSec"), nullptr);
    EXPECT_EQ(CompanySelection(), w);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(CoSelectTest, UpgradePickerCancelledKeepsCompanySelection) {
    WriteCompanies({{1, "Only", "Y"}});
    LogOnAs("kvx", 4, true, false);
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    // The handler acts as the user inside the modal picker and hands back the dialog's result. It
    // must be registered before the click that opens the picker.
    dialogs.ExpectModal("FindFile", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Find Upgrade File");
        Click(d, "Cancel");
        return d.result();
    });
    Click(*w, "Upgrade");
    EXPECT_EQ(CompanySelection(), w);
    EXPECT_TRUE(endCodes.empty());
}

TEST_F(CoSelectTest, UpgradeStartsTheChosenProgramAndEnds) {
    WriteCompanies({{1, "Only", "Y"}});
    const std::string program = root.File("upgrade329");
    {
        // The inner block closes the stream before the program is started, since Linux refuses to
        // execute a file that is still open for writing.
        std::ofstream out(program);
        out << "#!/bin/sh\nexit 0\n";
    }
    // A newly written file has no execute permission; add keeps the read and write bits it already
    // has.
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    root.Enter();
    SetPending("Upgrade");
    LogOnAs("kvx", 4, true, false);
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    dialogs.ExpectModal("FindFile", [](QDialog& d) {
        auto* files = Find<QListWidget>(d, "File1");
        // The cast keeps the lambda's return type at int, matching d.result(); the bare enum value
        // would make the return types differ.
        if (!files) return int(QDialog::Rejected);
        const auto items = files->findItems("upgrade329", Qt::MatchExactly);
        // EXPECT with an explicit return, because a gtest ASSERT returns void and cannot be used
        // in a lambda that returns a value.
        EXPECT_EQ(items.size(), 1);
        if (items.size() != 1) return int(QDialog::Rejected);
        files->setCurrentItem(items.front());
        Click(d, "OK");
        return d.result();
    });
    Click(*w, "Upgrade");
    EXPECT_EQ(Session().FileName, program);
    EXPECT_EQ(endCodes, std::vector<int>{0});
    EXPECT_EQ(CompanySelection(), nullptr);
    EXPECT_EQ(MainWindow(), nullptr);
}

}  // namespace
}  // namespace corvanel::test

namespace corvanel::test {
namespace {

// Two companies may share a name: each list entry opens its own row with that row's access,
// and Delete marks the entry chosen, not the first of the name.
TEST_F(CoSelectTest, CompaniesOfOneNameOpenAndDeleteByTheirOwnRow) {
    WriteCompanies({{1, "Alpha Motors", "Y"}, {2, "Alpha Motors", "Y"}});
    MakeCompanyFiles(1, "Alpha Motors");
    MakeCompanyFiles(2, "Alpha Motors");
    AddUser(8, "dan", "");
    struct Case {
        const char* what;
        const char* first;   // dan's letter for company 1
        int entry;           // list entry chosen
        int number;
        AccessLevel access;
    };
    // With no letter for company 1, dan's list holds company 2 alone, so entry 0 is number 2. With
    // F for it both are listed, and entries 0 and 1 are numbers 1 and 2. A lookup by name would
    // find row 1 each time.
    const Case cases[] = {
        {"read-only to the second only", "", 0, 2, AccessLevel::ReadOnly},
        {"full to the first, choosing the second", "F", 1, 2, AccessLevel::ReadOnly},
        {"full to the first, choosing the first", "F", 0, 1, AccessLevel::Full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both letters are written on every pass because the register keeps what the previous pass
        // left.
        SetAccess(8, 1, c.first);
        SetAccess(8, 2, "R");
        LogOnAs("dan", 8, false, false);
        CompanySelectionWindow* w = OpenWindow();
        ASSERT_NE(w, nullptr);
        auto* list = Find<QListWidget>(*w, "Company");
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), c.entry);
        // Chosen by position, since the fixture's Select requires exactly one entry of the given
        // name.
        list->setCurrentRow(c.entry);
        Click(*w, "OpenCompany");
        const SessionState& s = Session();
        EXPECT_EQ(s.CompanyNumber, c.number);
        EXPECT_EQ(s.CompanyFolder, root.File("co" + std::to_string(c.number) + "/"));
        EXPECT_EQ(s.CompanyAccess, c.access);
        Corvanel* main = MainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->Item("mnuNominal")->isVisible(), c.access == AccessLevel::Full);
        EXPECT_EQ(main->Item("mnuGenerate")->isEnabled(), c.access == AccessLevel::Full);
        CloseMainWindow();
        // No event loop runs between passes, so objects waiting for deferred deletion are
        // destroyed here, before the next window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Delete needs system access, and column 4 lists both companies whatever dan's letters are.
    LogOnAs("kvx", 4, false, true);
    CompanySelectionWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    auto* list = Find<QListWidget>(*w, "Company");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);
    dialogs.ExpectMessage({"Are you sure you want to delete Alpha Motors?", "Delete Company",
                           Buttons::YesNo, Icon::Critical, 2},
                          AnswerYes);
    Click(*w, "Delete");
    // The question reads the same for either company, so the two active flags are what show which
    // row was deleted.
    EXPECT_EQ(CellTextOf(Macomp(), macomp::CompanyTable.Active(1)), "Y");
    EXPECT_EQ(CellTextOf(Macomp(), macomp::CompanyTable.Active(2)), "N");
}

}  // namespace
}  // namespace corvanel::test
