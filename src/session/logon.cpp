/*
 * Checks a user ID and password against the company register, macomp.vts, and then either runs the
 * success callback or ends the program. Load must be called after construction: it reads the
 * register into Temp and shows the window. Each OK runs RunOK, which first saves the typed ID into
 * the register, then identifies the user and then tests the passwords, with Temp as the source of
 * the cells it reads. The outcome goes into the session state. finished_ marks that the window has
 * done its work, so that closing it later does not end the program.
 */
#include "session/logon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/passwords.h"
#include "platform/paths.h"
#include "session/password_box.h"
#include "session/program_end.h"
#include "session/register_update.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"

namespace corvanel {

namespace {

// The installation's master password (macomp::MasterPassword, a salted hash; empty: none)
// and the banner's support telephone number are provisioned by the installation step;
// nothing of either is built into the program.

const char* const kStars = "*****";

// On the messages with Retry, RunOK puts the user back in the field concerned; any other answer
// ends the program.
const MessageInfo kNoUserId{"A User ID most be entered!", "User ID Error", Buttons::RetryCancel,
                            Icon::Exclamation, 1};
const MessageInfo kUnknownUserId{"Incorrect User ID entered!", "User ID Error",
                                 Buttons::RetryCancel, Icon::Exclamation, 1};
// This one has no Retry because RunOK ends the program after it whatever the answer.
const MessageInfo kClockSetBack{
    "The system date has been changed to an earlier date in order to access the system option!",
    "Password Error", Buttons::OK, Icon::Critical, 1};
const MessageInfo kWrongPassword{"Incorrect password entered!", "Password Error",
                                 Buttons::RetryCancel, Icon::Exclamation, 1};

// A twip is 1/1440 inch, and adding 720 rounds to the nearest pixel. At 120 dpi, 5490 twips are
// 457.5 pixels: (658800 + 720) / 1440 gives 458.
int TwipsToPixels(int twips, int dpi) { return (twips * dpi + 720) / 1440; }

// The length is cut to the text, so a six-character ID is selected whole, and typing then replaces
// it.
void SelectFirst20(QLineEdit* box) {
    box->setSelection(0, std::min<int>(20, static_cast<int>(box->text().size())));
}

}  // namespace

LogonWindow::LogonWindow(std::function<void()> onSuccess, QWidget* parent)
    : QDialog(parent), onSuccess_(std::move(onSuccess)) {
    Build();
}

LogonWindow::~LogonWindow() = default;

void LogonWindow::Build() {
    setObjectName("Logon");
    setWindowTitle("Logon");
    // A tool window stays out of the task bar; fixed border, close box only.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const int dpi = logicalDpiX();
    setFixedSize(TwipsToPixels(5490, dpi), TwipsToPixels(3660, dpi));

    bannerFrame_ = new QFrame(this);
    bannerFrame_->setObjectName("Picture1");
    // Without this a child widget does not paint its own background, and the palette colour set
    // below would not show.
    bannerFrame_->setAutoFillBackground(true);
    QPalette banner = bannerFrame_->palette();
    banner.setColor(QPalette::Window, QColor(192, 255, 255));
    bannerFrame_->setPalette(banner);
    auto* icon = new QLabel(bannerFrame_);
    icon->setObjectName("Icon");
    if (!QApplication::windowIcon().isNull())
        icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* product = new QLabel("CORVANEL", bannerFrame_);
    product->setObjectName("ProductName");
    QFont productFont = product->font();
    productFont.setPointSizeF(13.5);
    productFont.setBold(true);
    product->setFont(productFont);
    QPalette red = product->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    product->setPalette(red);
    auto* subtitle = new QLabel("Management Accounts Application", bannerFrame_);
    subtitle->setObjectName("Subtitle");
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPointSizeF(9.75);
    subtitleFont.setBold(true);
    subtitle->setFont(subtitleFont);
    // The label stays empty here because its text comes from the register, which is not read until
    // Load.
    supportLineLabel_ = new QLabel(bannerFrame_);
    supportLineLabel_->setObjectName("SupportLine");
    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(subtitle);
    texts->addWidget(supportLineLabel_);
    auto* bannerLayout = new QHBoxLayout(bannerFrame_);
    bannerLayout->addWidget(icon, 0, Qt::AlignTop);
    bannerLayout->addLayout(texts, 1);

    userIdLabel_ = new QLabel("User ID", this);
    userIdLabel_->setObjectName("Label1");
    userIdEdit_ = new QLineEdit(this);
    userIdEdit_->setObjectName("Text1");
    passwordLabel_ = new QLabel("Password", this);
    passwordLabel_->setObjectName("Label2");
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setObjectName("Text2");
    MaskWithStars(passwordEdit_);
    // The stars are a fixed filler and say nothing about a stored password. They are ordinary text
    // of the box, so pressing OK without typing submits them as the password.
    passwordEdit_->setText(kStars);
    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");

    auto* fields = new QGridLayout;
    fields->addWidget(userIdLabel_, 0, 0);
    fields->addWidget(userIdEdit_, 0, 1);
    fields->addWidget(passwordLabel_, 1, 0);
    fields->addWidget(passwordEdit_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bannerFrame_);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);

    setTabOrder(userIdEdit_, passwordEdit_);
    setTabOrder(passwordEdit_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    // The edit boxes receive the keys, not the window; the filters let the window see each key
    // press first.
    userIdEdit_->installEventFilter(this);
    passwordEdit_->installEventFilter(this);
    connect(okButton_, &QPushButton::clicked, this, [this] { OnOkClicked(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
}

// No separator is added, so RootFolder must end in one: "/data/" gives "/data/macomp.vts".
std::string LogonWindow::RegisterPath() const { return Session().RootFolder + "macomp.vts"; }

// False means that the register could not be read: the user has been told, the window was never
// shown and the program has not been ended, which is left to the caller.
bool LogonWindow::Load() {
    SessionState& s = Session();
    // This must come first, as RegisterPath builds on RootFolder.
    s.RootFolder = CurrentFolder();
    try {
        Temp.ReadFile(RegisterPath());
        Temp.Recalc();
    } catch (const std::exception& e) {
        RegisterFailure("Unable to open ", e.what());
        return false;
    }
    // Access starts out refused; RunOK grants it only for the system or master password.
    s.SystemAccess = false;
    const std::string phone = CellText(Temp, macomp::SupportPhone);
    supportLineLabel_->setText(
        phone.empty() ? QString() : QString::fromStdString("Telephone Support: " + phone));
    // The line is hidden when the register holds no number, so that it takes no room in the
    // banner.
    supportLineLabel_->setVisible(!phone.empty());

    if (QScreen* screen = QApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    // The last ID is filled in and the focus goes to the password, so a returning user has just
    // that to type. Both texts are selected, ready to be overwritten.
    userIdEdit_->setText(QString::fromStdString(CellText(Temp, macomp::LastUserId)));
    passwordEdit_->setFocus(Qt::OtherFocusReason);
    SelectFirst20(userIdEdit_);
    SelectFirst20(passwordEdit_);
    return true;
}

// A handler that returns true swallows the key, and the edit box never sees it; false lets the box
// treat it as usual.
bool LogonWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (watched == userIdEdit_) return OnUserIdKeyPress(static_cast<QKeyEvent*>(event));
        if (watched == passwordEdit_) return OnPasswordKeyPress(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool LogonWindow::OnUserIdKeyPress(QKeyEvent* event) {
    // Enter moves on to the password here; in the password box it acts as OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        passwordEdit_->setFocus(Qt::TabFocusReason);
        return true;
    }
    // IDs are stored in lower case: every typed character reaches the box lower-cased.
    const QString typed = event->text();
    // Only a character that lower-casing changes is replaced: "A" is swallowed and "a" inserted,
    // over any selected text as in normal typing. Digits, lower-case letters and control keys such
    // as Backspace go on to the box.
    if (!typed.isEmpty() && typed.at(0).isPrint() && typed.toLower() != typed) {
        userIdEdit_->insert(typed.toLower());
        return true;
    }
    return false;
}

bool LogonWindow::OnPasswordKeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOkClicked();
        return true;
    }
    return false;
}

void LogonWindow::OnCancelClicked() { EndRun(0); }

// The close box and Escape end the program as Cancel does: there is nothing to go back to.
void LogonWindow::closeEvent(QCloseEvent* event) {
    // After a logon or an ended run the window may still be closed, and that must not end the
    // program again.
    if (!finished_) EndRun(0);
    event->accept();
}

// The base class is not called: EndRun hides the window itself, and once finished_ is set there is
// nothing left to do.
void LogonWindow::reject() {
    if (!finished_) EndRun(0);
}

void LogonWindow::EndRun(int exitCode) {
    // The flag is set before the window is hidden, so a close or reject that follows finds the
    // work done. RunOK returns after each call of EndRun, so no later step of the logon runs
    // should EndProgram come back.
    finished_ = true;
    hide();
    EndProgram(exitCode);
}

void LogonWindow::Succeed() {
    finished_ = true;
    hide();
    // The window is hidden rather than closed, and an empty callback is allowed.
    if (onSuccess_) onSuccess_();
}

// The message is copied because the constants are shared and its paths are rewritten for display.
// The answer is both returned and left in the session's Answer.
int LogonWindow::Ask(const MessageInfo& info) {
    // The register and the installation's files are named from its folder down.
    MessageInfo shown = info;
    shown.text = ShownPaths(info.text);
    const int answer = TheDialogs().Message(shown);
    Session().Answer = AsAnswer(answer);
    return answer;
}

// This only tells the user. Ending the program is up to the caller: SaveRegister does it, while
// Load just gives false.
void LogonWindow::RegisterFailure(const std::string& what, const std::string& reason) {
    Ask(MessageInfo{what + RegisterPath() + "\n\n" + reason +
                        "\n\nThe program cannot continue without the company register.",
                    "Logon", Buttons::OK, Icon::Critical, 1});
}

// False means that the program is already being ended with exit code 1, so the caller must return
// at once. Temp goes along to UpdateRegister, and RunOK reads its cells afterwards.
bool LogonWindow::SaveRegister(const std::function<void(Book&)>& change) {
    try {
        // The copy read when the window opened is only for showing: another program may have
        // changed the register since.
        UpdateRegister(Session().RootFolder, Temp, change);
        return true;
    } catch (const std::exception& e) {
        RegisterFailure("Unable to save ", e.what());
        EndRun(1);
        return false;
    }
}

bool LogonWindow::SetLastLogonToday() {
    // The date is copied from the Today cell of the same register, so RunOK later compares two
    // numbers of one kind.
    return SaveRegister(
        [](Book& reg) { SetCellNumber(reg, macomp::LastSystemLogon, CellNumber(reg, macomp::Today)); });
}

// An exception must not leave a slot and pass through Qt's event loop, so it ends here as a
// message, and the window stays open for another try.
void LogonWindow::OnOkClicked() {
    try {
        RunOK();
    } catch (const std::exception& e) {
        Ask(MessageInfo{std::string("Logon failed: ") + e.what(), "Logon", Buttons::OK,
                        Icon::Critical, 1});
    }
}

void LogonWindow::RunOK() {
    SessionState& s = Session();
    const std::string typedId = userIdEdit_->text().toStdString();

    // E2 keeps the last typed ID even when it proves wrong.
    if (!SaveRegister([&](Book& reg) {
            // The ID goes into two cells: FindUserId, which the user lookup below is compared
            // with, and LastUserId, which Load offers next time.
            SetCellText(reg, macomp::FindUserId, typedId);
            SetCellText(reg, macomp::LastUserId, typedId);
        }))
        return;

    // The two built-in IDs need no lookup. Both run under the same user ID and column; they differ
    // in the supervisor right and the display name.
    if (typedId == macomp::kBuiltInUserId || typedId == macomp::kBuiltInSupervisorId) {
        const bool supervisor = typedId == macomp::kBuiltInSupervisorId;
        s.UserId = macomp::kBuiltInUserId;
        s.UserColumn = macomp::kBuiltInCol;
        s.Supervisor = supervisor;
        s.UserDisplayName = supervisor ? "logged on as supervisor" : "Logged on as system";
    } else {
        const std::string input = CellText(Temp, macomp::FindUserId);
        const double column = CellNumber(Temp, macomp::FoundUserColumn);
        // The lookup counts only if an ID was typed, the ID found equals the one sought, and the
        // column lies in the users' range. The range must be tested before the column is cast to
        // int and used to address the user's cells.
        const bool known = !typedId.empty() && CellText(Temp, macomp::FoundUserId) == input &&
                           column >= macomp::kFirstUserCol && column <= macomp::kLastCol;
        if (!known) {
            const int answer = Ask(typedId.empty() ? kNoUserId : kUnknownUserId);
            userIdEdit_->setFocus(Qt::OtherFocusReason);
            SelectFirst20(userIdEdit_);
            if (answer != AnswerRetry) EndRun(0);
            return;
        }
        s.UserId = input;
        s.UserColumn = static_cast<int>(column);
        // Only the level "S" gives supervisor rights; any other text, or an empty cell, does not.
        s.Supervisor = CellText(Temp, macomp::UserLevel(s.UserColumn)) == "S";
        s.UserDisplayName = CellText(Temp, macomp::UserName(s.UserColumn));
    }

    // The system password is refused for the run once its last use is dated after today.
    if (CellNumber(Temp, macomp::LastSystemLogon) > CellNumber(Temp, macomp::Today))
        s.ClockSetBack = true;

    const std::string typedPassword = passwordEdit_->text().toStdString();
    const std::string systemPassword = CellText(Temp, macomp::SystemPassword);
    // A clock set back does not stop a user with a password of their own; the run ends only when
    // the system password is typed as well. The test stands before the others so that this
    // password is refused even where the user's own is the same.
    if (s.ClockSetBack && SecretMatches(systemPassword, typedPassword)) {
        Ask(kClockSetBack);
        EndRun(0);
        return;
    }

    // An empty own password cell (a user not yet given one, or D7 never set) opens nothing.
    const std::string ownPassword = CellText(Temp, macomp::UserPassword(s.UserColumn));
    // The user's own password is tried first. When it matches, the system and master passwords are
    // not looked at and SystemAccess is not granted.
    if (!SecretMatches(ownPassword, typedPassword)) {
        const bool isSystem = SecretMatches(systemPassword, typedPassword);
        const bool isMaster =
            SecretMatches(CellText(Temp, macomp::MasterPassword), typedPassword);
        if (!isSystem && !isMaster) {
            const int answer = Ask(kWrongPassword);
            // The filler is put back and selected, so the next attempt starts from a fresh box.
            passwordEdit_->setText(kStars);
            passwordEdit_->setFocus(Qt::OtherFocusReason);
            SelectFirst20(passwordEdit_);
            s.WrongPasswordCount += 1;
            if (answer != AnswerRetry) EndRun(0);
            return;
        }
        // Use of the system password is dated before access is given, and a register that cannot
        // be saved stops the logon. With 45300 recorded, a later start on day 45299 sets
        // ClockSetBack.
        if (isSystem) {
            if (!SetLastLogonToday()) return;
        }
        // The master password makes anyone a supervisor for this run, whatever level the register
        // gives, and does not change the recorded date.
        if (isMaster) {
            s.Supervisor = true;
            s.MasterPasswordUsed = true;
        }
        s.SystemAccess = true;
    } else if (CellNumber(Temp, macomp::LastSystemLogon) == 0 ||
               CellText(Temp, macomp::LastSystemLogon).empty()) {
        // On a logon with the user's own password the date is written just once, while the cell is
        // still zero or empty, so that later starts have a day to compare with.
        if (!SetLastLogonToday()) return;
    }
    Succeed();
}

}  // namespace corvanel
