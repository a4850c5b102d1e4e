// The logon window driven as a user would: each way in, each refusal, the date rule and
// what it leaves in the session and in macomp.vts on disk.
#include "session/logon.h"

#include <QLineEdit>
#include <QPushButton>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/book.h"
#include "session/session_state.h"
#include "templates/install.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "workbooks/macomp.h"

namespace corvanel::test {
namespace {

// Drives a real LogonWindow against a register workbook in a test folder and checks what a logon
// leaves in the session, in the register on disk and in the window itself. The fixture fills the
// register first; Open then builds and loads a window, and LogOn fills its two boxes and presses
// OK. A refusal asks through a message box, so a test queues the expected message and its answer
// before the click. A logon that succeeds calls back and raises successes, while one that ends the
// program leaves an exit code in endedWith.
std::string Hashed(const std::string& password) { return CheapHash(password); }

// Retry leaves the window open for another try and Cancel ends the program with code 0; this holds
// for the three messages here that offer both buttons.
const MessageInfo kIdMissingMessage{"A User ID most be entered!", "User ID Error",
                                    Buttons::RetryCancel, Icon::Exclamation, 1};
const MessageInfo kUnknownIdMessage{"Incorrect User ID entered!", "User ID Error",
                                    Buttons::RetryCancel, Icon::Exclamation, 1};
// The refusal without a second try: its one button is OK, and pressing it ends the program.
const MessageInfo kClockSetBackMessage{
    "The system date has been changed to an earlier date in order to access the system option!",
    "Password Error", Buttons::OK, Icon::Critical, 1};
const MessageInfo kWrongPasswordMessage{"Incorrect password entered!", "Password Error",
                                        Buttons::RetryCancel, Icon::Exclamation, 1};

// Sets up two users who differ in level: with their own passwords ann at "O" logs on without
// supervisor rights and bob at "S" with them. The constructor writes these cells again for each
// test, so a test may change them freely.
class LogonTest : public RootTest {
protected:
    LogonTest() {
        // Makes the test root the current directory, which is where the window looks for
        // macomp.vts; it has to happen before any Load.
        root.Enter();
        // Stale values left on purpose. Load has to put the real folder in RootFolder and take
        // SystemAccess away, and a session that started out blank could not show that it does.
        Session().RootFolder = "/elsewhere/";
        Session().SystemAccess = true;
        // Two users, the installation's passwords, and a built-in password in D7.
        WithBook(Register(), [](Book& b) {
            SetUser(b, 1, "Ann Smith", "ann", Hashed("annpass"), "O");
            SetUser(b, 2, "Bob Jones", "bob", Hashed("bobpass"), "S");
            SetCellText(b, macomp::BuiltInPassword, Hashed("builtin"));
            SetCellText(b, macomp::SystemPassword, Hashed("syspass"));
            SetCellText(b, macomp::MasterPassword, Hashed("master"));
            SetCellText(b, macomp::SupportPhone, "01632 960000");
            ClearCell(b, macomp::LastSystemLogon);  // never
        });
    }

    // Fills the four cells of one user's column, replacing whoever was there. User 1 lands in
    // column 8 and user 2 in column 9, the numbers the cases below expect in Session().UserColumn.
    static void SetUser(Book& b, int u, const std::string& name, const std::string& id,
                        const std::string& password, const std::string& level) {
        const int col = macomp::UserColumn(u);
        SetCellText(b, macomp::UserName(col), name);
        SetCellText(b, macomp::UserId(col), id);
        SetCellText(b, macomp::UserPassword(col), password);
        SetCellText(b, macomp::UserLevel(col), level);
    }

    std::string Register() const { return root.File("macomp.vts"); }
    // Read from the register's own Today cell and not from the clock, so dates written by a logon
    // are compared with the same source.
    double Today() const { return CellNumberOf(Register(), macomp::Today); }

    // Replaces the previous window, so a reference returned earlier dangles after the next call.
    // The count in successes is not reset here: a test that logs on twice expects 2 unless it
    // clears the count itself.
    LogonWindow& Open() {
        window = std::make_unique<LogonWindow>([this] { ++successes; });
        EXPECT_TRUE(window->Load());
        return *window;
    }

    // Types the ID and password and presses OK.
    void LogOn(const std::string& id, const std::string& password) {
        SetText(*window, "Text1", id);
        SetText(*window, "Text2", password);
        // The logon has finished when Click returns, message boxes included, which is why expected
        // messages are queued before LogOn is called.
        Click(*window, "OK");
    }

    // As a member of the derived fixture the window is destroyed before anything the base class
    // holds.
    std::unique_ptr<LogonWindow> window;
    // A count and not a flag, so a callback made twice for one logon would show.
    int successes = 0;
};

// One row of the table: what is typed (id and password), then what the session must hold
// afterwards.
struct WayIn {
    const char* label;
    const char* id;
    const char* password;
    // Not necessarily the ID typed: kvy is entered as kvy but becomes kvx in the session.
    const char* userId;
    int userColumn;
    bool supervisor;
    const char* displayName;
    // True for both the system and the master password; masterUsed is what tells the two apart.
    bool systemAccess;
    bool masterUsed;
};

// The password typed decides the extra rights, the ID decides the user. For ann the level "O"
// gives no supervisor rights; "syspass" adds system access alone, while "master" adds system
// access, supervisor rights and the master mark. For kvx and kvy, "builtin" takes the place of a
// password of their own.
TEST_F(LogonTest, EachWayInSetsTheUserVariables) {
    const WayIn cases[] = {
        {"own password", "bob", "bobpass", "bob", 9, true, "Bob Jones", false, false},
        {"own password, operator", "ann", "annpass", "ann", 8, false, "Ann Smith", false, false},
        {"system password", "ann", "syspass", "ann", 8, false, "Ann Smith", true, false},
        {"master password", "ann", "master", "ann", 8, true, "Ann Smith", true, true},
        {"kvx", "kvx", "builtin", "kvx", 4, false, "Logged on as system", false, false},
        {"kvy", "kvy", "builtin", "kvx", 4, true, "logged on as supervisor", false, false},
        {"kvx with the master password", "kvx", "master", "kvx", 4, true, "Logged on as system",
         true, true},
        {"kvy with the system password", "kvy", "syspass", "kvx", 4, true,
         "logged on as supervisor", true, false},
    };
    for (const WayIn& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this, rights won in one row, such as Supervisor from the master password, could
        // pass for the result of the next.
        ResetSession();
        successes = 0;
        Open();
        EXPECT_EQ(Session().RootFolder, root.Folder());
        LogOn(c.id, c.password);
        EXPECT_EQ(successes, 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(endedWith, std::nullopt);
        EXPECT_EQ(Session().UserId, c.userId);
        EXPECT_EQ(Session().UserColumn, c.userColumn);
        EXPECT_EQ(Session().Supervisor, c.supervisor);
        EXPECT_EQ(Session().UserDisplayName, c.displayName);
        EXPECT_EQ(Session().SystemAccess, c.systemAccess);
        EXPECT_EQ(Session().MasterPasswordUsed, c.masterUsed);
        EXPECT_EQ(Session().WrongPasswordCount, 0);
        // The register remembers the ID as typed, so after the kvy rows it holds "kvy" although
        // Session().UserId is "kvx".
        EXPECT_EQ(CellTextOf(Register(), macomp::LastUserId), c.id);
        EXPECT_EQ(CellTextOf(Register(), macomp::FindUserId), c.id);
    }
    // Checked once after the loop: none of the rows may have raised a message.
    EXPECT_TRUE(dialogs.Messages().empty());
}

// A match with the system password must not stop the check for the master password. Supervisor and
// MasterPasswordUsed come from the master match, and the date of the last system logon is set as
// well.
TEST_F(LogonTest, PasswordBothSystemAndMasterHasBothEffects) {
    WithBook(Register(), [](Book& b) { SetCellText(b, macomp::MasterPassword, Hashed("syspass")); });
    Open();
    LogOn("ann", "syspass");
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(Session().SystemAccess);
    EXPECT_TRUE(Session().Supervisor);
    EXPECT_TRUE(Session().MasterPasswordUsed);
    EXPECT_EQ(CellNumberOf(Register(), macomp::LastSystemLogon), Today());
}

// TypeKeys sends key presses where SetText puts the text in at once, so this exercises what the
// box does to typed letters. "KvY" arrives as "kvy", which then logs on as kvx with supervisor
// rights.
TEST_F(LogonTest, CapitalsTypedIntoTheIdArriveInLowerCase) {
    Open();
    SetText(*window, "Text1", "");
    TypeKeys(*window, "Text1", "KvY");
    EXPECT_EQ(TextOf(*window, "Text1"), "kvy");
    SetText(*window, "Text2", "builtin");
    Click(*window, "OK");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Session().UserId, "kvx");
    EXPECT_TRUE(Session().Supervisor);
}

TEST_F(LogonTest, EnterMovesFromIdToPasswordAndPressesOkFromThere) {
    Open();
    // Empties the box first, so that the typed keys are its whole content.
    SetText(*window, "Text1", "");
    TypeKeys(*window, "Text1", "ANN");
    PressKey(*window, "Text1", Qt::Key_Return);
    EXPECT_EQ(FocusName(*window), "Text2");
    // Return in the ID box moves the focus without submitting; the same key in the password box
    // submits.
    EXPECT_EQ(successes, 0);
    SetText(*window, "Text2", "annpass");
    PressKey(*window, "Text2", Qt::Key_Return);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Session().UserId, "ann");
}

// Covers the state right after Load, before anything is typed: the last ID is offered, the
// password box holds five stars, and the focus is on the stars so that typing replaces them.
TEST_F(LogonTest, LoadOffersTheLastIdAndSelectsTheStars) {
    WithBook(Register(), [](Book& b) { SetCellText(b, macomp::LastUserId, "bob"); });
    LogonWindow& w = Open();
    EXPECT_FALSE(Session().SystemAccess);
    EXPECT_EQ(w.windowTitle().toStdString(), "Logon");
    EXPECT_TRUE(w.isVisible());
    // The sizes are in units of 1440 to the inch, and adding 720, half of that, rounds to the
    // nearest pixel. At 96 dpi the width is 5490 * 96 / 1440 = 366; at 120 dpi the exact 457.5
    // becomes 458.
    EXPECT_EQ(w.width(), (5490 * w.logicalDpiX() + 720) / 1440);
    EXPECT_EQ(w.height(), (3660 * w.logicalDpiX() + 720) / 1440);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(TextOf(w, "Label1"), "User ID");
    EXPECT_EQ(TextOf(w, "Label2"), "Password");
    EXPECT_EQ(TextOf(w, "Text1"), "bob");
    auto* password = Find<QLineEdit>(w, "Text2");
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->text().toStdString(), "*****");
    // The echo mode hides whatever is typed; the stars checked above are real text in the box and
    // not its masking.
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->selectedText().toStdString(), "*****");
    EXPECT_EQ(Find<QLineEdit>(w, "Text1")->selectedText().toStdString(), "bob");
    EXPECT_EQ(FocusName(w), "Text2");
    EXPECT_NE(TextOf(w, "SupportLine").find("01632 960000"), std::string::npos);
}

// The empty ID is caught before any lookup: the password is a real one of ann's, yet the message
// is the one about a missing ID.
TEST_F(LogonTest, EmptyIdAsksForAnIdNeverCallsItUnknown) {
    Open();
    dialogs.ExpectMessage(kIdMissingMessage, AnswerRetry);
    LogOn("", "annpass");
    EXPECT_EQ(Session().Answer, AnswerRetry);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(endedWith, std::nullopt);
    EXPECT_EQ(FocusName(*window), "Text1");
    EXPECT_EQ(CellTextOf(Register(), macomp::LastUserId), "");
    EXPECT_EQ(successes, 0);

    // The same window goes on after Retry with its ID box still empty, so pressing OK again brings
    // the same message; Cancel now closes it and ends with code 0.
    dialogs.ExpectMessage(kIdMissingMessage, AnswerCancel);
    Click(*window, "OK");
    EXPECT_EQ(Session().Answer, AnswerCancel);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(successes, 0);
}

TEST_F(LogonTest, UnknownIdIsRefusedAndStillRemembered) {
    Open();
    dialogs.ExpectMessage(kUnknownIdMessage, AnswerRetry);
    LogOn("zed", "annpass");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(FocusName(*window), "Text1");
    EXPECT_EQ(Find<QLineEdit>(*window, "Text1")->selectedText().toStdString(), "zed");
    // The ID is written to the register even though the logon was refused.
    EXPECT_EQ(CellTextOf(Register(), macomp::LastUserId), "zed");

    // Retry, then the right ID logs on: nothing of the refused attempt carries over.
    LogOn("ann", "annpass");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Session().UserId, "ann");
    EXPECT_EQ(CellTextOf(Register(), macomp::LastUserId), "ann");

    Open();
    dialogs.ExpectMessage(kUnknownIdMessage, AnswerCancel);
    LogOn("zed", "annpass");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(endedWith, 0);
    // Still the one success from ann's logon before; the refused attempt added none.
    EXPECT_EQ(successes, 1);
}

TEST_F(LogonTest, WrongPasswordIsRefusedAndCounts) {
    Open();
    dialogs.ExpectMessage(kWrongPasswordMessage, AnswerRetry);
    LogOn("ann", "AnnPass");  // case counts
    EXPECT_EQ(Session().WrongPasswordCount, 1);
    EXPECT_EQ(Session().Answer, AnswerRetry);
    EXPECT_TRUE(window->isVisible());
    // After a refusal the box goes back to the selected stars, so the next password typed replaces
    // them.
    EXPECT_EQ(TextOf(*window, "Text2"), "*****");
    EXPECT_EQ(FocusName(*window), "Text2");
    EXPECT_EQ(Find<QLineEdit>(*window, "Text2")->selectedText().toStdString(), "*****");
    EXPECT_FALSE(Session().SystemAccess);

    dialogs.ExpectMessage(kWrongPasswordMessage, AnswerRetry);
    Click(*window, "OK");  // the untouched "*****" is no password of ann's
    EXPECT_EQ(Session().WrongPasswordCount, 2);

    dialogs.ExpectMessage(kWrongPasswordMessage, AnswerCancel);
    LogOn("ann", "bobpass");  // another user's password
    EXPECT_EQ(Session().WrongPasswordCount, 3);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(successes, 0);
    // The cell was empty, and a first successful logon would have filled it; three refusals leave
    // it empty.
    EXPECT_TRUE(CellTextOf(Register(), macomp::LastSystemLogon).empty());
}

TEST_F(LogonTest, UntouchedStarsAreSubmittedAsThePassword) {
    // Makes the five stars ann's actual password, so pressing OK without touching the box must
    // succeed. The stars get no special treatment when they are submitted.
    WithBook(Register(), [](Book& b) { SetCellText(b, macomp::UserPassword(macomp::UserColumn(1)), "*****"); });
    Open();
    SetText(*window, "Text1", "ann");
    Click(*window, "OK");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Session().UserId, "ann");
}

// A cell holding plain text is compared as it stands and with case: "plain1" is refused and
// "Plain1" accepted. The system password follows the same rule.
TEST_F(LogonTest, PlainTextPasswordFromAnEarlierFileStillLogsOn) {
    WithBook(Register(), [](Book& b) {
        SetCellText(b, macomp::UserPassword(macomp::UserColumn(1)), "Plain1");
        SetCellText(b, macomp::SystemPassword, "OldSystem");
    });
    Open();
    dialogs.ExpectMessage(kWrongPasswordMessage, AnswerRetry);
    LogOn("ann", "plain1");
    LogOn("ann", "Plain1");
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(Session().SystemAccess);

    ResetSession();
    Open();
    LogOn("ann", "OldSystem");
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(Session().SystemAccess);
}

// An empty cell must not match an empty entry, or an account without a password would open to a
// bare OK. bob is in the list as well: his password is set, and an empty entry does not match that
// either.
TEST_F(LogonTest, EmptyPasswordCellsAcceptNothing) {
    WithBook(Register(), [](Book& b) {
        ClearCell(b, macomp::SystemPassword);
        ClearCell(b, macomp::MasterPassword);
        ClearCell(b, macomp::BuiltInPassword);  // never set
        ClearCell(b, macomp::UserPassword(macomp::UserColumn(1)));  // ann was never given one
    });
    Open();
    const struct { const char* id; const char* password; } attempts[] = {
        {"ann", ""}, {"kvx", ""}, {"kvy", ""}, {"bob", ""},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.id);
        dialogs.ExpectMessage(kWrongPasswordMessage, AnswerRetry);
        LogOn(a.id, a.password);
        EXPECT_FALSE(Session().SystemAccess);
    }
    EXPECT_EQ(successes, 0);
    // Retry keeps the one window open through the four attempts, so the count adds up across
    // different IDs.
    EXPECT_EQ(Session().WrongPasswordCount, 4);
}

TEST_F(LogonTest, FirstLogonWithOwnPasswordSetsTheDate) {
    Open();
    LogOn("ann", "annpass");
    EXPECT_EQ(successes, 1);
    // Rules out an empty Today cell, with which the next comparison could pass as zero equal to
    // zero.
    EXPECT_GT(Today(), 40000);
    EXPECT_EQ(CellNumberOf(Register(), macomp::LastSystemLogon), Today());
}

// An own password fills the date just when it is empty; a system password moves it forward. With
// the cell 30 days back, ann's first logon leaves it there and her second brings it to Today.
TEST_F(LogonTest, OwnPasswordLeavesASetDateAloneAndSystemPasswordMovesIt) {
    const double earlier = Today() - 30;
    WithBook(Register(), [&](Book& b) { SetCellNumber(b, macomp::LastSystemLogon, earlier); });
    Open();
    LogOn("ann", "annpass");
    EXPECT_EQ(CellNumberOf(Register(), macomp::LastSystemLogon), earlier);

    Open();
    LogOn("ann", "syspass");
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(CellNumberOf(Register(), macomp::LastSystemLogon), Today());
}

// A last system logon later than Today means the clock went back. The system password is then
// refused even though it would also match as ann's own.
TEST_F(LogonTest, ClockSetBackRefusesTheSystemPasswordAndEndsTheProgram) {
    const double later = Today() + 10;
    // ann's own password is also the system password: the date rule comes first.
    WithBook(Register(), [&](Book& b) {
        SetCellNumber(b, macomp::LastSystemLogon, later);
        SetCellText(b, macomp::UserPassword(macomp::UserColumn(1)), Hashed("syspass"));
    });
    Open();
    dialogs.ExpectMessage(kClockSetBackMessage, AnswerOK);
    LogOn("ann", "syspass");
    EXPECT_TRUE(Session().ClockSetBack);
    EXPECT_EQ(Session().Answer, AnswerOK);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(Session().SystemAccess);
    // The later date stays, so the system password goes on being refused until Today catches up.
    EXPECT_EQ(CellNumberOf(Register(), macomp::LastSystemLogon), later);
}

// The date rule guards the system password alone: the flag is set in both rows, yet own and master
// passwords get in. Neither of them pulls the stored date back to Today.
TEST_F(LogonTest, ClockSetBackStillLetsOwnAndMasterPasswordsIn) {
    const double later = Today() + 10;
    WithBook(Register(), [&](Book& b) { SetCellNumber(b, macomp::LastSystemLogon, later); });
    const struct { const char* id; const char* password; bool systemAccess; } cases[] = {
        {"bob", "bobpass", false},
        {"ann", "master", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        ResetSession();
        Open();
        LogOn(c.id, c.password);
        EXPECT_TRUE(Session().ClockSetBack);
        EXPECT_EQ(Session().SystemAccess, c.systemAccess);
        EXPECT_EQ(CellNumberOf(Register(), macomp::LastSystemLogon), later);
    }
    EXPECT_EQ(successes, 2);
}

TEST_F(LogonTest, CancelEndsWithoutLoggingOn) {
    Open();
    Click(*window, "Cancel");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(Session().UserId, "");
}

// The register is named as stored in the installation's folder, whose path on this machine
// tells the user nothing.
TEST_F(LogonTest, MissingRegisterIsNamedAndStopsTheLoad) {
    // Taken away after the fixture has written it and before Load, so the load is what fails.
    std::filesystem::remove(Register());
    dialogs.ExpectMessage({"Unable to open macomp.vts\n\nmacomp.vts: cannot be opened (No such file or directory)"
                           "\n\nThe program cannot continue without the company register.",
                           "Logon", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    // Built by hand because Open expects Load to succeed.
    LogonWindow w([this] { ++successes; });
    EXPECT_FALSE(w.Load());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(successes, 0);
}

TEST_F(LogonTest, RegisterThatCannotBeWrittenAtOkEndsTheProgram) {
    Open();
    // Load has already read the register, so the failure comes from the write at OK and the
    // message speaks of saving, not opening.
    std::filesystem::remove(Register());
    std::filesystem::create_directory(Register());  // a folder in its place refuses the write
    dialogs.ExpectMessage({"Unable to save macomp.vts\n\nmacomp.vts: is a folder, not a file"
                           "\n\nThe program cannot continue without the company register.",
                           "Logon", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    LogOn("ann", "annpass");
    EXPECT_FALSE(window->isVisible());
    // Code 1 marks a failure; Cancel and the refusals end with 0.
    EXPECT_EQ(endedWith, 1);
    EXPECT_EQ(successes, 0);
}

// Another program changes the register while the window is open (between its load and OK):
// the logon keeps that change, and judges the password by the register as it is now.
TEST_F(LogonTest, AnotherProgramsChangeMadeWhileTheWindowIsOpenIsKept) {
    const int ann = macomp::UserColumn(1), cat = macomp::UserColumn(3);
    const std::string newHash = Hashed("newpass");  // salted: one hash, written and looked for
    const struct {
        const char* label;
        std::function<void(Book&)> change;
        const char* password;  // ann's, typed
        bool in;
        std::function<void(const std::string&)> check;
    } cases[] = {
        {"a user added",
         [&](Book& b) { SetUser(b, 3, "Cat Brown", "cat", Hashed("catpass"), "O"); }, "annpass", true,
         [&](const std::string& path) { EXPECT_EQ(CellTextOf(path, macomp::UserId(cat)), "cat"); }},
        {"a company created",
         [](Book& b) {
             SetCellNumber(b, macomp::CompanyRows, 1);
             SetCellText(b, macomp::CompanyTable.Name(1), "Harbour Motors");
             SetCellText(b, macomp::CompanyTable.Folder(1), "co1\\");
             SetCellText(b, macomp::CompanyTable.Active(1), "Y");
         },
         "annpass", true,
         [](const std::string& path) {
             EXPECT_EQ(CellTextOf(path, macomp::CompanyTable.Name(1)), "Harbour Motors");
         }},
        // A password taken away opens nothing, and does not come back.
        {"ann's password changed",
         [&](Book& b) { SetCellText(b, macomp::UserPassword(ann), newHash); }, "annpass", false,
         [&](const std::string& path) { EXPECT_EQ(CellTextOf(path, macomp::UserPassword(ann)), newHash); }},
    };
    // The cases change the register, so a clean copy is kept and put back at the end of each pass.
    const std::string saved = root.File("macomp-before.vts");
    std::filesystem::copy_file(Register(), saved);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetSession();
        successes = 0;
        // The refused case ends the program, and its exit code must not carry over into another
        // pass.
        endedWith.reset();
        Open();
        // fork copies unwritten stdio buffers into the child; flushing first keeps that output
        // from appearing twice.
        std::fflush(nullptr);
        // The change is made in a separate process, as another program would make it. The child
        // leaves through _exit, which skips the test runner's own clean-up there.
        const pid_t pid = ::fork();
        if (pid == 0) {
            WithBook(Register(), [&](Book& b) {
                c.change(b);
                b.Recalc();
            });
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (!c.in) dialogs.ExpectMessage(kWrongPasswordMessage, AnswerCancel);
        LogOn("ann", c.password);
        EXPECT_EQ(successes, c.in ? 1 : 0);
        // Reads the file after the logon has written to it. Had the logon saved the copy it loaded
        // earlier, the added user, company or new hash would be gone.
        c.check(Register());
        EXPECT_EQ(CellTextOf(Register(), macomp::LastUserId), "ann");
        std::filesystem::copy_file(saved, Register(), std::filesystem::copy_options::overwrite_existing);
    }
}

// The register as the installation step provisions it, hashes and all.
TEST(LogonInstalled, ProvisionedUsersAndSecretsLogOn) {
    // This test has no fixture, so it clears the session and makes its own dialogs and root.
    ResetSession();
    ScriptedDialogs dialogs;
    TestRoot root;
    const std::string installed = root.File("installed/");
    InstallOptions options;
    options.systemPassword = "Sys-1";
    options.masterPassword = "Master-1";
    options.supportPhone = "0800 000 000";
    options.users = {{"Carol King", "carol", "Carol-1", "O"}};
    CreateInstallation(installed, options);
    root.Enter();  // the root puts the earlier current directory back
    ASSERT_EQ(chdir(installed.c_str()), 0);
    int successes = 0;
    // Carol's level is "O", so her own password gives neither right while the master password
    // gives both. Her row runs first because the session is not reset between rows.
    const struct { const char* password; bool supervisor; bool systemAccess; } cases[] = {
        {"Carol-1", false, false},
        {"Master-1", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        LogonWindow w([&] { ++successes; });
        ASSERT_TRUE(w.Load());
        EXPECT_NE(TextOf(w, "SupportLine").find("0800 000 000"), std::string::npos);
        SetText(w, "Text1", "carol");
        SetText(w, "Text2", c.password);
        Click(w, "OK");
        EXPECT_EQ(Session().UserDisplayName, "Carol King");
        EXPECT_EQ(Session().Supervisor, c.supervisor);
        EXPECT_EQ(Session().SystemAccess, c.systemAccess);
    }
    EXPECT_EQ(successes, 2);
}

}  // namespace
}  // namespace corvanel::test
