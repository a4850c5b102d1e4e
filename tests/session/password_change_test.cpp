// The password change: which current passwords it accepts, where the new one goes and in
// what form, the wrong-password count shared with logon, and what it leaves untouched.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/passwords.h"
#include "session/main_window_fixture.h"
#include "session/password_change.h"
#include "session/program_end.h"
#include "session/register_fixture.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"
#include "support/named_cells.h"
#include "support/test_root.h"
#include "support/widgets.h"

namespace corvanel {
namespace {

using test::CellTextOf;
using test::MainWindowTest;
using test::WriteCompany;
using test::Click;
using test::Find;
using test::SetText;
using test::TextOf;

// Ann's and Bob's columns in the register.
const int kAnn = macomp::UserColumn(1), kBob = macomp::UserColumn(2);

// Deletes the user of column col as the users window does: row 1 and the user's block.
void DeleteUserColumn(Book& b, int col) {
    // The name cell and the user's block are deleted separately, and both must shift left so that
    // they stay in one column. Deleting kAnn moves Bob from kBob into kAnn, the state the tests
    // with a stale session column rely on.
    b.SetActiveSheet(macomp::kSheet);
    b.DeleteRange(macomp::kUserNameRow, col, macomp::kUserNameRow, col, ShiftDirection::Left);
    b.DeleteRange(macomp::kUserIdRow, col, macomp::kUserBlockLastRow, col, ShiftDirection::Left);
}

// Every wrong guess below the limit must raise exactly this message. Its Retry and Cancel answers
// lead to different ends, so each test states which one it gives.
const MessageInfo kWrongPassword{"Incorrect password entered!", "Password Error",
                                 Buttons::RetryCancel, Icon::Exclamation, 1};

// An ASSERT can't be used in a function that returns a value, so a failed open is recorded with
// EXPECT and the read goes on.
QByteArray Bytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    return f.readAll();
}

// Asks whether the control would be visible if its window were, so the answer doesn't depend on
// the window itself being on screen. A control that can't be found counts as not shown.
bool Shown(QWidget& w, const char* name) {
    QWidget* c = test::FindWidget(w, name);
    return c && c->isVisibleTo(&w);
}

// Ann's password is still plain text from an earlier file; the system and master passwords
// and the built-in IDs' D7 are hashed.
class PasswordChangeTest : public test::RegisterRootTest {
protected:
    // The register has to exist before its cells can be overwritten, so the users are written
    // first and the shared passwords added after.
    PasswordChangeTest() {
        test::WriteRegister(Register(), {{"Alpha Motors", "Y"}},
                            {{"Ann Smith", "ann", "oldpw", "O", {{1, "F"}}},
                             {"Bob Brown", "bob", "bobpw", "O", {{1, "F"}}}});
        // Hashing is slow by design: each hash is made once for the whole run.
        static const std::string system = HashPassword("syspw");
        static const std::string master = HashPassword("masterpw");
        static const std::string builtIn = HashPassword("builtinpw");
        // The lambda needs no capture for the three hashes because they are static locals.
        test::WithBook(Register(), [](Book& b) {
            SetCellText(b, macomp::SystemPassword, system);
            SetCellText(b, macomp::MasterPassword, master);
            SetCellText(b, macomp::BuiltInPassword, builtIn);
        });
        // The ID and the column must describe the same user. When they disagree, the window
        // refuses the change, as ColumnOfAnotherUserIsNeverWritten shows.
        Session().UserId = "ann";
        Session().UserColumn = kAnn;
        // Records the exit code instead of ending the test run, so a test can check both that the
        // program would end and with what code.
        SetProgramEndHandler([this](int code) { endCodes.push_back(code); });
    }
    // The handler holds a pointer to this fixture and has to be removed before the fixture is
    // gone.
    ~PasswordChangeTest() override { SetProgramEndHandler(nullptr); }

    // Shown without a modal loop, so control returns to the test at once. The caller owns the
    // window and can still read its result after it has closed.
    std::unique_ptr<PasswordChangeWindow> Open() {
        auto w = std::make_unique<PasswordChangeWindow>();
        w->show();
        return w;
    }

    // Current password typed and OK pressed.
    static void EnterCurrent(PasswordChangeWindow& w, const std::string& typed) {
        SetText(w, "Text1", typed);
        Click(w, "OK");
    }

    std::vector<int> endCodes;
};

TEST_F(PasswordChangeTest, OwnSystemAndMasterPasswordsAreAcceptedAndTheNewOneGoesToTheUser) {
    for (const char* current : {"oldpw", "syspw", "masterpw"}) {
        SCOPED_TRACE(current);
        // The previous pass left the hash of "Fresh-1" here. Without this reset the second and
        // third passes would not start from plain text.
        test::WithBook(Register(), [](Book& b) { SetCellText(b, macomp::UserPassword(kAnn), "oldpw"); });
        // Taken before the change to prove that giving the system password as the current one
        // doesn't make the system password the one that is changed.
        const std::string system = CellTextOf(Register(), macomp::SystemPassword);
        auto w = Open();
        EXPECT_FALSE(Shown(*w, "Text2"));
        EnterCurrent(*w, current);
        EXPECT_TRUE(Shown(*w, "Label2"));
        EXPECT_TRUE(Shown(*w, "Text2"));
        EXPECT_TRUE(Shown(*w, "OK2"));
        EXPECT_FALSE(Shown(*w, "OK"));
        // The placeholder is fully selected, so the first key typed replaces it instead of being
        // added to it.
        EXPECT_EQ(Find<QLineEdit>(*w, "Text2")->selectedText().toStdString(), "*****");
        SetText(*w, "Text2", "Fresh-1");
        Click(*w, "OK2");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Accepted);

        // The earlier plain text is replaced by the hash of the new password.
        const std::string stored = CellTextOf(Register(), macomp::UserPassword(kAnn));
        EXPECT_TRUE(IsPasswordHash(stored)) << stored;
        EXPECT_TRUE(PasswordMatches(stored, "Fresh-1"));
        EXPECT_FALSE(PasswordMatches(stored, "oldpw"));
        EXPECT_EQ(Bytes(Register()).indexOf("Fresh-1"), -1);
        EXPECT_EQ(CellTextOf(Register(), macomp::SystemPassword), system);
        // Bob's password stays plain text: a change converts the user's own cell and doesn't touch
        // other users' old entries.
        EXPECT_EQ(CellTextOf(Register(), macomp::UserPassword(kBob)), "bobpw");
    }
    EXPECT_EQ(Session().WrongPasswordCount, 0);
}

TEST_F(PasswordChangeTest, BuiltInUserChangesD7) {
    // Only the session column sends the change to D7; the steps in the window are the same as for
    // an ordinary user.
    Session().UserId = "kvx";
    Session().UserColumn = macomp::kBuiltInCol;
    auto w = Open();
    EnterCurrent(*w, "builtinpw");
    SetText(*w, "Text2", "newbuiltin");
    Click(*w, "OK2");
    EXPECT_TRUE(PasswordMatches(CellTextOf(Register(), macomp::BuiltInPassword), "newbuiltin"));
    EXPECT_TRUE(PasswordMatches(CellTextOf(Register(), macomp::SystemPassword), "syspw"));
    EXPECT_EQ(CellTextOf(Register(), macomp::UserPassword(kAnn)), "oldpw");
}

TEST_F(PasswordChangeTest, WrongPasswordsEndTheProgramAtTheSharedLimit) {
    struct Case {
        int countBefore;  // wrong passwords already given at logon
        int messages;     // wrong passwords here that still get the message
    };
    // Without system and master passwords a guess costs no hash check, which keeps this quick.
    test::WithBook(Register(), [](Book& b) {
        ClearCell(b, macomp::SystemPassword);
        ClearCell(b, macomp::MasterPassword);
    });
    // From 0, four guesses get the message and the fifth ends the program; from 2, two get it and
    // the third ends it. From 4 the first guess ends it, and 6 shows that a count already past the
    // limit does so too.
    for (const Case c : {Case{0, 4}, Case{2, 2}, Case{4, 0}, Case{6, 0}}) {
        SCOPED_TRACE(c.countBefore);
        Session().WrongPasswordCount = c.countBefore;
        endCodes.clear();
        const QByteArray before = Bytes(Register());
        auto w = Open();
        for (int i = 0; i < c.messages; ++i) {
            // The answer is set up before the click because the message appears while the click is
            // still being handled.
            dialogs.ExpectMessage(kWrongPassword, AnswerRetry);
            EnterCurrent(*w, "guess");
            EXPECT_EQ(TextOf(*w, "Text1"), "*****");
            EXPECT_EQ(Find<QLineEdit>(*w, "Text1")->selectedText().toStdString(), "*****");
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(endCodes.size(), 0u);
        }
        // Starting counts of 0 and 2 have both risen to 4 by now, while 4 and 6 had no guesses in
        // the loop and stand as they were.
        EXPECT_EQ(Session().WrongPasswordCount, std::max(c.countBefore, 4));
        EnterCurrent(*w, "guess");  // no message: the program ends
        // One entry with the value 0, not an empty list: the end handler ran once, with exit code
        // 0.
        EXPECT_EQ(endCodes, std::vector<int>{0});
        EXPECT_FALSE(w->isVisible());
        // The count is kept in the session, so even reaching the limit writes nothing to the
        // register.
        EXPECT_EQ(Bytes(Register()), before);
    }
}

TEST_F(PasswordChangeTest, CancelLeavesTheRegisterUntouched) {
    const QByteArray before = Bytes(Register());
    {  // Cancel in the wrong-password message still counts the wrong password
        auto w = Open();
        dialogs.ExpectMessage(kWrongPassword, AnswerCancel);
        EnterCurrent(*w, "guess");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_EQ(Session().WrongPasswordCount, 1);
    }
    {  // Cancel after the current password was accepted
        auto w = Open();
        EnterCurrent(*w, "oldpw");
        SetText(*w, "Text2", "never");
        Click(*w, "Cancel");
        EXPECT_FALSE(w->isVisible());
    }
    // Compared once, after both windows, so neither a wrong password nor an abandoned new one may
    // have changed a byte.
    EXPECT_EQ(Bytes(Register()), before);
}

TEST_F(PasswordChangeTest, EmptyPasswordCellsAcceptNothing) {
    test::WithBook(Register(), [](Book& b) {
        ClearCell(b, macomp::SystemPassword);
        ClearCell(b, macomp::MasterPassword);
        ClearCell(b, macomp::UserPassword(kAnn));
    });
    auto w = Open();
    dialogs.ExpectMessage(kWrongPassword, AnswerRetry);
    // An empty entry equals an empty cell as text, so a plain comparison would let it in. It has
    // to count as a wrong password instead.
    EnterCurrent(*w, "");
    EXPECT_FALSE(Shown(*w, "Text2"));
    EXPECT_EQ(Session().WrongPasswordCount, 1);
}

TEST_F(PasswordChangeTest, OpensModallyAndEnterMovesOn) {
    // Registered first because ShowPasswordChange doesn't return until the window closes; the
    // steps in the lambda run while it is open.
    dialogs.ExpectModal("NewPass", [](QDialog& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "New Password");
        EXPECT_EQ(TextOf(w, "Label1"), "Enter Current Password");
        EXPECT_EQ(TextOf(w, "Text1"), "*****");
        EXPECT_EQ(Find<QLineEdit>(w, "Text1")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Find<QLineEdit>(w, "Text1")->selectedText().toStdString(), "*****");
        EXPECT_FALSE(Shown(w, "Label2"));
        EXPECT_FALSE(Shown(w, "OK2"));
        // Removes the placeholder so that the field holds just the typed keys.
        SetText(w, "Text1", "");
        test::TypeKeys(w, "Text1", "oldpw");
        // Return acts as OK in the first field and as OK2 in the second, so the whole change works
        // without the mouse.
        test::PressKey(w, "Text1", Qt::Key_Return);
        EXPECT_EQ(TextOf(w, "Label2"), "Enter New Password");
        EXPECT_EQ(Find<QLineEdit>(w, "Text2")->echoMode(), QLineEdit::Password);
        SetText(w, "Text2", "viaenter");
        test::PressKey(w, "Text2", Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    ShowPasswordChange(nullptr);
    EXPECT_TRUE(PasswordMatches(CellTextOf(Register(), macomp::UserPassword(kAnn)), "viaenter"));
}

TEST_F(PasswordChangeTest, ColumnOfAnotherUserIsNeverWritten) {
    const MessageInfo changed{"Your user details have changed since you logged on", "New Password",
                              Buttons::OK, Icon::Critical, 1};
    // Ann deleted before the check: her column now holds Bob.
    {
        test::WithBook(Register(), [](Book& b) { DeleteUserColumn(b, kAnn); });
        const QByteArray before = Bytes(Register());
        auto w = Open();
        dialogs.ExpectMessageContaining(changed, AnswerOK);
        // This is the right password for the column as it now stands, so only the comparison of
        // user IDs can stop the change.
        EnterCurrent(*w, "bobpw");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Bytes(Register()), before);
    }
    // Bob, now in Ann's column, deleted between the check and the new password.
    Session().UserId = "bob";
    auto w = Open();
    // Session column and ID agree again here, so the first check passes and the refusal has to
    // come from a second check at OK2.
    EnterCurrent(*w, "bobpw");
    test::WithBook(Register(), [](Book& b) { DeleteUserColumn(b, kAnn); });
    // Taken after the deletion, which itself alters the file, so that only a write by the window
    // could make a difference.
    const QByteArray before = Bytes(Register());
    SetText(*w, "Text2", "stolen");
    dialogs.ExpectMessageContaining(changed, AnswerOK);
    Click(*w, "OK2");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Bytes(Register()), before);
}

TEST_F(PasswordChangeTest, NewPasswordIsWrittenOntoTheRegisterAsItStandsThen) {
    auto w = Open();
    EnterCurrent(*w, "oldpw");
    // A company created between the check and the new password.
    test::WithBook(Register(), [](Book& b) {
        // Raises the company count from 1 to 2 behind the open window. Saving a copy of the
        // register read at the first check would bring back 1 and lose the new name.
        SetCellNumber(b, macomp::CompanyRows, 2);
        SetCellText(b, macomp::CompanyTable.Name(2), "Beta Cars");
    });
    SetText(*w, "Text2", "later");
    Click(*w, "OK2");
    EXPECT_EQ(CellTextOf(Register(), macomp::CompanyTable.Name(2)), "Beta Cars");
    EXPECT_EQ(test::CellNumberOf(Register(), macomp::CompanyRows), 2);
    EXPECT_TRUE(PasswordMatches(CellTextOf(Register(), macomp::UserPassword(kAnn)), "later"));
}

TEST_F(MainWindowTest, ChangePasswordMenuItemOpensThePasswordChange) {
    WriteCompany(root, {});
    Corvanel* w = Open();
    // Stops the test here, since the menu item is reached through this pointer.
    ASSERT_NE(w, nullptr);
    dialogs.ExpectModal("NewPass", [](QDialog& window) {
        Click(window, "Cancel");
        return window.result();
    });
    w->Item("mnuUtilPass")->trigger();
    // The list must hold this one name, so the menu item opens the window once and nothing else
    // modal.
    EXPECT_EQ(dialogs.Modals(), std::vector<std::string>{"NewPass"});
}

}  // namespace
}  // namespace corvanel
