/*
 * Runs the dialog in which the logged-on user changes their password, in two steps. The first OK
 * reads the register workbook and compares the typed text with its password cells; a match reveals
 * the second box and swaps in the second OK, which hashes the new text and writes the register
 * under a lock. Both steps read the register afresh and confirm that the session's column still
 * belongs to the user. The count of wrong passwords lives in the session, so reopening the window
 * does not restart it.
 */
#include "session/password_change.h"

#include <QApplication>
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

#include "platform/company_lock.h"
#include "platform/passwords.h"
#include "session/password_box.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "session/user_edits.h"
#include "workbooks/macomp.h"

namespace corvanel {

namespace {

constexpr int kWrongPasswordLimit = 4;

const char* const kTitle = "New Password";
const char* const kStars = "*****";

const MessageInfo kWrongPassword{"Incorrect password entered!", "Password Error",
                                 Buttons::RetryCancel, Icon::Exclamation, 1};

// Selects at most 20 characters; the initial five stars are selected whole, so the first key typed
// replaces them.
void SelectFirst20(QLineEdit* box) {
    box->setSelection(0, std::min<int>(20, static_cast<int>(box->text().size())));
}

QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A QDialog would otherwise let Enter press one of its buttons; here Enter is handled by the
    // event filter, according to the box that has the focus.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

PasswordChangeWindow::PasswordChangeWindow(QWidget* parent) : QDialog(parent) {
    Build();
    // Load: typing replaces the initial text.
    currentPasswordEdit_->setFocus(Qt::OtherFocusReason);
    SelectFirst20(currentPasswordEdit_);
}

PasswordChangeWindow::~PasswordChangeWindow() {
    // The boxes are deleted by the base class destructor, after this class's part has gone, so the
    // filters come off first and no late event is sent here.
    currentPasswordEdit_->removeEventFilter(this);
    newPasswordEdit_->removeEventFilter(this);
}

void PasswordChangeWindow::Build() {
    setObjectName("NewPass");
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    currentPasswordLabel_ = new QLabel("Enter Current Password", this);
    currentPasswordLabel_->setObjectName("Label1");
    currentPasswordEdit_ = new QLineEdit(kStars, this);
    currentPasswordEdit_->setObjectName("Text1");
    MaskWithStars(currentPasswordEdit_);
    newPasswordLabel_ = new QLabel("Enter New Password", this);
    newPasswordLabel_->setObjectName("Label2");
    newPasswordLabel_->hide();
    newPasswordEdit_ = new QLineEdit(kStars, this);
    newPasswordEdit_->setObjectName("Text2");
    MaskWithStars(newPasswordEdit_);
    newPasswordEdit_->hide();
    checkCurrentButton_ = NamedButton("OK", "OK", this);
    storeNewButton_ = NamedButton("OK2", "OK", this);
    storeNewButton_->hide();
    cancelButton_ = NamedButton("Cancel", "Cancel", this);

    auto* fields = new QGridLayout;
    fields->addWidget(currentPasswordLabel_, 0, 0);
    fields->addWidget(currentPasswordEdit_, 0, 1);
    fields->addWidget(newPasswordLabel_, 1, 0);
    fields->addWidget(newPasswordEdit_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // storeNewButton_ takes the place of checkCurrentButton_ once the current password is accepted
    buttons->addWidget(checkCurrentButton_);
    buttons->addWidget(storeNewButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    currentPasswordEdit_->installEventFilter(this);
    newPasswordEdit_->installEventFilter(this);
    connect(checkCurrentButton_, &QPushButton::clicked, this, [this] { OnCheckCurrentClicked(); });
    connect(storeNewButton_, &QPushButton::clicked, this, [this] { OnStoreNewClicked(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
}

std::string PasswordChangeWindow::RegisterPath() const {
    return Session().RootFolder + "macomp.vts";
}

// Leaves the converted answer in the session as well as returning the raw one, which
// CheckCurrentPassword compares with AnswerRetry.
int PasswordChangeWindow::Ask(const MessageInfo& info) {
    const int answer = TheDialogs().Message(info);
    Session().Answer = AsAnswer(answer);
    return answer;
}

// Returning true consumes the key, so the dialog does not act on Enter a second time. Other keys
// get false from the two handlers and reach the box as usual.
bool PasswordChangeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (watched == currentPasswordEdit_)
            return OnCurrentPasswordKeyPress(static_cast<QKeyEvent*>(event));
        if (watched == newPasswordEdit_)
            return OnNewPasswordKeyPress(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool PasswordChangeWindow::OnCurrentPasswordKeyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    OnCheckCurrentClicked();
    return true;
}

bool PasswordChangeWindow::OnNewPasswordKeyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    OnStoreNewClicked();
    return true;
}

void PasswordChangeWindow::OnCheckCurrentClicked() {
    try {
        CheckCurrentPassword();
    } catch (const std::exception& e) {
        Ask(MessageInfo{std::string("The password could not be checked: ") + e.what(), kTitle,
                        Buttons::OK, Icon::Critical, 1});
    }
}

void PasswordChangeWindow::OnStoreNewClicked() {
    try {
        StoreNewPassword();
    } catch (const std::exception& e) {
        Ask(MessageInfo{std::string("The password has not been changed: ") + e.what(), kTitle,
                        Buttons::OK, Icon::Critical, 1});
    }
}

void PasswordChangeWindow::OnCancelClicked() { reject(); }

// On failure the user has already been told, so callers just return on false and the window stays
// open for another try.
bool PasswordChangeWindow::ReadRegister(Book& book) {
    try {
        users::ReadRegister(book, RegisterPath());
        book.Recalc();
        return true;
    } catch (const std::exception& e) {
        Ask(MessageInfo{"Unable to open " + RegisterPath() + "\n\n" + e.what(), kTitle,
                        Buttons::OK, Icon::Critical, 1});
        return false;
    }
}

// A user deleted in the users window since the logon moves the users to its right one
// column left, so the logon's column may now hold someone else.
bool PasswordChangeWindow::ColumnIsTheUsers(const Book& book) {
    const SessionState& s = Session();
    const bool builtIn = s.UserId == macomp::kBuiltInUserId && s.UserColumn == macomp::kBuiltInCol;
    // The range is tested before the cell is read, and an empty user id is ruled out so that it
    // cannot match an empty cell. If the user in column 5 was deleted, someone logged on in column
    // 7 now finds the next user's id there, and the change is refused.
    const bool ownColumn = s.UserColumn >= macomp::kFirstUserCol && s.UserColumn <= macomp::kLastCol &&
                           !s.UserId.empty() &&
                           CellText(book, macomp::UserId(s.UserColumn)) == s.UserId;
    if (builtIn || ownColumn) return true;
    Ask(MessageInfo{"Your user details have changed since you logged on, so the password "
                    "cannot be changed here. Log on again to change it.",
                    kTitle, Buttons::OK, Icon::Critical, 1});
    return false;
}

void PasswordChangeWindow::CheckCurrentPassword() {
    SessionState& s = Session();
    if (!ReadRegister(Param)) return;
    if (!ColumnIsTheUsers(Param)) {
        reject();
        return;
    }
    const std::string typed = currentPasswordEdit_->text().toStdString();
    // An empty password cell accepts nothing, as at logon.
    const bool accepted =
        SecretMatches(CellText(Param, macomp::SystemPassword), typed) ||
        SecretMatches(CellText(Param, macomp::UserPassword(s.UserColumn)), typed) ||
        SecretMatches(CellText(Param, macomp::MasterPassword), typed);
    if (accepted) {
        newPasswordLabel_->show();
        newPasswordEdit_->show();
        checkCurrentButton_->hide();
        storeNewButton_->show();
        newPasswordEdit_->setFocus(Qt::OtherFocusReason);
        SelectFirst20(newPasswordEdit_);
        return;
    }
    // The count is tested before it is raised: starting from 0, four wrong passwords each bring
    // the message, and the fifth closes the window and calls EndProgram instead.
    if (s.WrongPasswordCount >= kWrongPasswordLimit) {
        reject();
        EndProgram(0);
        return;
    }
    const int answer = Ask(kWrongPassword);
    currentPasswordEdit_->setText(kStars);
    currentPasswordEdit_->setFocus(Qt::OtherFocusReason);
    SelectFirst20(currentPasswordEdit_);
    // Cancel on the message counts as a wrong try too, because the count is raised before the
    // answer is looked at.
    s.WrongPasswordCount += 1;
    if (answer != AnswerRetry) reject();
}

// The register is read again here, so that what others wrote since the check is kept.
void PasswordChangeWindow::StoreNewPassword() {
    // Declared for the whole method so that it spans both the read and the write. Reading before
    // the lock is taken would let another user's save fall in between and be overwritten.
    CompanyLock lock;
    try {
        TakeRegisterLock(lock, Session().RootFolder);
    } catch (const std::exception& e) {
        Ask(MessageInfo{std::string("Unable to save the new password - ") + e.what(), kTitle, Buttons::OK,
                        Icon::Critical, 1});
        return;
    }
    Book fresh;
    if (!ReadRegister(fresh)) return;
    if (!ColumnIsTheUsers(fresh)) {
        reject();
        return;
    }
    // The cell gets the result of HashPassword, not the typed text. The column is the one just
    // confirmed in this same copy of the register.
    SetCellText(fresh, macomp::UserPassword(Session().UserColumn),
                HashPassword(newPasswordEdit_->text().toStdString()));
    fresh.Recalc();
    try {
        fresh.WriteFile(RegisterPath(), FileType::Workbook);
    } catch (const std::exception& e) {
        Ask(MessageInfo{"Unable to save " + RegisterPath() + "\n\n" + e.what() +
                            "\n\nThe password has not been changed.",
                        kTitle, Buttons::OK, Icon::Critical, 1});
        // Without accept() the window stays open, so the user can press OK again once the cause is
        // gone.
        return;
    }
    accept();
}

void ShowPasswordChange(QWidget* parent) {
    PasswordChangeWindow window(parent);
    // With no primary screen the window is left where Qt puts it. The centre is that of the
    // available area, which leaves out space reserved by the desktop, such as a taskbar.
    if (QScreen* screen = QApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
