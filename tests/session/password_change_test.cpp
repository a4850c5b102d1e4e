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

const MessageInfo kWrongPassword{"Incorrect password entered!", "Password Error",
                                 Buttons::RetryCancel, Icon::Exclamation, 1};

QByteArray Bytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    return f.readAll();
}

bool Shown(QWidget& w, const char* name) {
    QWidget* c = test::FindWidget(w, name);
    return c && c->isVisibleTo(&w);
}

// Ann's password is still plain text from an earlier file; the system and master passwords
// and the built-in IDs' D7 are hashed.
class PasswordChangeTest : public test::RegisterRootTest {
protected:
    PasswordChangeTest() {
        test::WriteRegister(Register(), {{"Alpha Motors", "Y"}},
                            {{"Ann Smith", "ann", "oldpw", "O", {{1, "F"}}},
                             {"Bob Brown", "bob", "bobpw", "O", {{1, "F"}}}});
        // Hashing is slow by design: each hash is made once for the whole run.
        static const std::string system = HashPassword("syspw");
        static const std::string master = HashPassword("masterpw");
        static const std::string builtIn = HashPassword("builtinpw");
        test::WithBook(Register(), [](Book& b) {
            b.SetCellText(1, 4, 50, system);
            b.SetCellText(1, 5, 50, master);
            b.SetCellText(1, 7, 4, builtIn);
        });
        Session().UserId = "ann";
        Session().UserColumn = 8;
        SetProgramEndHandler([this](int code) { endCodes.push_back(code); });
    }
    ~PasswordChangeTest() override { SetProgramEndHandler(nullptr); }

    std::unique_ptr<NewPass> Open() {
        auto w = std::make_unique<NewPass>();
        w->show();
        return w;
    }

    // Current password typed and OK pressed.
    static void EnterCurrent(NewPass& w, const std::string& typed) {
        SetText(w, "Text1", typed);
        Click(w, "OK");
    }

    std::vector<int> endCodes;
};

TEST_F(PasswordChangeTest, OwnSystemAndMasterPasswordsAreAcceptedAndTheNewOneGoesToTheUser) {
    for (const char* current : {"oldpw", "syspw", "masterpw"}) {
        SCOPED_TRACE(current);
        test::WithBook(Register(), [](Book& b) { b.SetCellText(1, 7, 8, "oldpw"); });
        const std::string system = CellTextOf(Register(), "AX4");
        auto w = Open();
        EXPECT_FALSE(Shown(*w, "Text2"));
        EnterCurrent(*w, current);
        EXPECT_TRUE(Shown(*w, "Label2"));
        EXPECT_TRUE(Shown(*w, "Text2"));
        EXPECT_TRUE(Shown(*w, "OK2"));
        EXPECT_FALSE(Shown(*w, "OK"));
        EXPECT_EQ(Find<QLineEdit>(*w, "Text2")->selectedText().toStdString(), "*****");
        SetText(*w, "Text2", "Fresh-1");
        Click(*w, "OK2");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Accepted);

        // The earlier plain text is replaced by the hash of the new password.
        const std::string stored = CellTextOf(Register(), "H7");
        EXPECT_TRUE(IsPasswordHash(stored)) << stored;
        EXPECT_TRUE(PasswordMatches(stored, "Fresh-1"));
        EXPECT_FALSE(PasswordMatches(stored, "oldpw"));
        EXPECT_EQ(Bytes(Register()).indexOf("Fresh-1"), -1);
        EXPECT_EQ(CellTextOf(Register(), "AX4"), system);
        EXPECT_EQ(CellTextOf(Register(), "I7"), "bobpw");
    }
    EXPECT_EQ(Session().WrongPasswordCount, 0);
}

TEST_F(PasswordChangeTest, BuiltInUserChangesD7) {
    Session().UserId = "kvx";
    Session().UserColumn = 4;
    auto w = Open();
    EnterCurrent(*w, "builtinpw");
    SetText(*w, "Text2", "newbuiltin");
    Click(*w, "OK2");
    EXPECT_TRUE(PasswordMatches(CellTextOf(Register(), "D7"), "newbuiltin"));
    EXPECT_TRUE(PasswordMatches(CellTextOf(Register(), "AX4"), "syspw"));
    EXPECT_EQ(CellTextOf(Register(), "H7"), "oldpw");
}

TEST_F(PasswordChangeTest, WrongPasswordsEndTheProgramAtTheSharedLimit) {
    struct Case {
        int countBefore;  // wrong passwords already given at logon
        int messages;     // wrong passwords here that still get the message
    };
    // Without system and master passwords a guess costs no hash check, which keeps this quick.
    test::WithBook(Register(), [](Book& b) {
        b.ClearCell(1, 4, 50);
        b.ClearCell(1, 5, 50);
    });
    for (const Case c : {Case{0, 4}, Case{2, 2}, Case{4, 0}, Case{6, 0}}) {
        SCOPED_TRACE(c.countBefore);
        Session().WrongPasswordCount = c.countBefore;
        endCodes.clear();
        const QByteArray before = Bytes(Register());
        auto w = Open();
        for (int i = 0; i < c.messages; ++i) {
            dialogs.ExpectMessage(kWrongPassword, AnswerRetry);
            EnterCurrent(*w, "guess");
            EXPECT_EQ(TextOf(*w, "Text1"), "*****");
            EXPECT_EQ(Find<QLineEdit>(*w, "Text1")->selectedText().toStdString(), "*****");
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(endCodes.size(), 0u);
        }
        EXPECT_EQ(Session().WrongPasswordCount, std::max(c.countBefore, 4));
        EnterCurrent(*w, "guess");  // no message: the program ends
        EXPECT_EQ(endCodes, std::vector<int>{0});
        EXPECT_FALSE(w->isVisible());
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
    EXPECT_EQ(Bytes(Register()), before);
}

TEST_F(PasswordChangeTest, EmptyPasswordCellsAcceptNothing) {
    test::WithBook(Register(), [](Book& b) {
        b.ClearCell(1, 4, 50);
        b.ClearCell(1, 5, 50);
        b.ClearCell(1, 7, 8);
    });
    auto w = Open();
    dialogs.ExpectMessage(kWrongPassword, AnswerRetry);
    EnterCurrent(*w, "");
    EXPECT_FALSE(Shown(*w, "Text2"));
    EXPECT_EQ(Session().WrongPasswordCount, 1);
}

TEST_F(PasswordChangeTest, OpensModallyAndEnterMovesOn) {
    dialogs.ExpectModal("NewPass", [](QDialog& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "New Password");
        EXPECT_EQ(TextOf(w, "Label1"), "Enter Current Password");
        EXPECT_EQ(TextOf(w, "Text1"), "*****");
        EXPECT_EQ(Find<QLineEdit>(w, "Text1")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Find<QLineEdit>(w, "Text1")->selectedText().toStdString(), "*****");
        EXPECT_FALSE(Shown(w, "Label2"));
        EXPECT_FALSE(Shown(w, "OK2"));
        SetText(w, "Text1", "");
        test::TypeKeys(w, "Text1", "oldpw");
        test::PressKey(w, "Text1", Qt::Key_Return);
        EXPECT_EQ(TextOf(w, "Label2"), "Enter New Password");
        EXPECT_EQ(Find<QLineEdit>(w, "Text2")->echoMode(), QLineEdit::Password);
        SetText(w, "Text2", "viaenter");
        test::PressKey(w, "Text2", Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    ShowNewPass(nullptr);
    EXPECT_TRUE(PasswordMatches(CellTextOf(Register(), "H7"), "viaenter"));
}

TEST_F(PasswordChangeTest, ColumnOfAnotherUserIsNeverWritten) {
    const MessageInfo changed{"Your user details have changed since you logged on", "New Password",
                              Buttons::OK, Icon::Critical, 1};
    // Ann deleted before the check: her column now holds Bob.
    {
        test::WithBook(Register(), [](Book& b) {
            b.SetActiveSheet(1);
            b.DeleteRange(1, 8, 1, 8, ShiftDirection::Left);
            b.DeleteRange(6, 8, 100, 8, ShiftDirection::Left);
        });
        const QByteArray before = Bytes(Register());
        auto w = Open();
        dialogs.ExpectMessageContaining(changed, AnswerOK);
        EnterCurrent(*w, "bobpw");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Bytes(Register()), before);
    }
    // Bob, now in column 8, deleted between the check and the new password.
    Session().UserId = "bob";
    auto w = Open();
    EnterCurrent(*w, "bobpw");
    test::WithBook(Register(), [](Book& b) {
        b.SetActiveSheet(1);
        b.DeleteRange(1, 8, 1, 8, ShiftDirection::Left);
        b.DeleteRange(6, 8, 100, 8, ShiftDirection::Left);
    });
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
        b.SetCellNumber(1, 4, 2, 2);
        b.SetCellText(1, 10, 2, "Beta Cars");
    });
    SetText(*w, "Text2", "later");
    Click(*w, "OK2");
    EXPECT_EQ(CellTextOf(Register(), "B10"), "Beta Cars");
    EXPECT_EQ(test::CellNumberOf(Register(), "B4"), 2);
    EXPECT_TRUE(PasswordMatches(CellTextOf(Register(), "H7"), "later"));
}

TEST_F(MainWindowTest, ChangePasswordMenuItemOpensThePasswordChange) {
    WriteCompany(root, {});
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    dialogs.ExpectModal("NewPass", [](QDialog& window) {
        Click(window, "Cancel");
        return window.result();
    });
    w->Item("mnuUtilPass")->trigger();
    EXPECT_EQ(dialogs.Modals(), std::vector<std::string>{"NewPass"});
}

}  // namespace
}  // namespace corvanel
