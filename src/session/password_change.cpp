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

void SelectFirst20(QLineEdit* box) {
    box->setSelection(0, std::min<int>(20, static_cast<int>(box->text().size())));
}

QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

NewPass::NewPass(QWidget* parent) : QDialog(parent) {
    Build();
    // Load: typing replaces the initial text.
    Text1->setFocus(Qt::OtherFocusReason);
    SelectFirst20(Text1);
}

NewPass::~NewPass() {
    Text1->removeEventFilter(this);
    Text2->removeEventFilter(this);
}

void NewPass::Build() {
    setObjectName("NewPass");
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Label1 = new QLabel("Enter Current Password", this);
    Label1->setObjectName("Label1");
    Text1 = new QLineEdit(kStars, this);
    Text1->setObjectName("Text1");
    MaskWithStars(Text1);
    Label2 = new QLabel("Enter New Password", this);
    Label2->setObjectName("Label2");
    Label2->hide();
    Text2 = new QLineEdit(kStars, this);
    Text2->setObjectName("Text2");
    MaskWithStars(Text2);
    Text2->hide();
    OK = NamedButton("OK", "OK", this);
    OK2 = NamedButton("OK2", "OK", this);
    OK2->hide();
    Cancel = NamedButton("Cancel", "Cancel", this);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Text2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);  // OK2 takes its place once the current password is accepted
    buttons->addWidget(OK2);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(OK2, &QPushButton::clicked, this, [this] { OK2_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
}

std::string NewPass::RegisterPath() const { return Session().RootFolder + "macomp.vts"; }

int NewPass::Ask(const MessageInfo& info) {
    const int answer = TheDialogs().Message(info);
    Session().Answer = std::to_string(answer);
    return answer;
}

bool NewPass::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (watched == Text1) return Text1_KeyPress(static_cast<QKeyEvent*>(event));
        if (watched == Text2) return Text2_KeyPress(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool NewPass::Text1_KeyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    OK_Click();
    return true;
}

bool NewPass::Text2_KeyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    OK2_Click();
    return true;
}

void NewPass::OK_Click() {
    try {
        CheckCurrentPassword();
    } catch (const std::exception& e) {
        Ask(MessageInfo{std::string("The password could not be checked: ") + e.what(), kTitle,
                        Buttons::OK, Icon::Critical, 1});
    }
}

void NewPass::OK2_Click() {
    try {
        StoreNewPassword();
    } catch (const std::exception& e) {
        Ask(MessageInfo{std::string("The password has not been changed: ") + e.what(), kTitle,
                        Buttons::OK, Icon::Critical, 1});
    }
}

void NewPass::Cancel_Click() { reject(); }

bool NewPass::ReadRegister(Book& book) {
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
bool NewPass::ColumnIsTheUsers(const Book& book) {
    const SessionState& s = Session();
    const bool builtIn = s.UserId == "kvx" && s.UserColumn == macomp::kBuiltInCol;
    const bool ownColumn = s.UserColumn >= macomp::kFirstUserCol && s.UserColumn <= macomp::kLastCol &&
                           !s.UserId.empty() &&
                           CellText(book, macomp::UserId(s.UserColumn)) == s.UserId;
    if (builtIn || ownColumn) return true;
    Ask(MessageInfo{"Your user details have changed since you logged on, so the password "
                    "cannot be changed here. Log on again to change it.",
                    kTitle, Buttons::OK, Icon::Critical, 1});
    return false;
}

void NewPass::CheckCurrentPassword() {
    SessionState& s = Session();
    if (!ReadRegister(Param)) return;
    if (!ColumnIsTheUsers(Param)) {
        reject();
        return;
    }
    const std::string typed = Text1->text().toStdString();
    // An empty password cell accepts nothing, as at logon.
    const bool accepted =
        SecretMatches(CellText(Param, macomp::SystemPassword), typed) ||
        SecretMatches(CellText(Param, macomp::UserPassword(s.UserColumn)), typed) ||
        SecretMatches(CellText(Param, macomp::MasterPassword), typed);
    if (accepted) {
        Label2->show();
        Text2->show();
        OK->hide();
        OK2->show();
        Text2->setFocus(Qt::OtherFocusReason);
        SelectFirst20(Text2);
        return;
    }
    if (s.WrongPasswordCount >= kWrongPasswordLimit) {
        reject();
        EndProgram(0);
        return;
    }
    const int answer = Ask(kWrongPassword);
    Text1->setText(kStars);
    Text1->setFocus(Qt::OtherFocusReason);
    SelectFirst20(Text1);
    s.WrongPasswordCount += 1;
    if (answer != AnswerRetry) reject();
}

// The register is read again here, so that what others wrote since the check is kept.
void NewPass::StoreNewPassword() {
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
    SetCellText(fresh, macomp::UserPassword(Session().UserColumn),
                      HashPassword(Text2->text().toStdString()));
    fresh.Recalc();
    try {
        fresh.WriteFile(RegisterPath(), FileType::Workbook);
    } catch (const std::exception& e) {
        Ask(MessageInfo{"Unable to save " + RegisterPath() + "\n\n" + e.what() +
                            "\n\nThe password has not been changed.",
                        kTitle, Buttons::OK, Icon::Critical, 1});
        return;
    }
    accept();
}

void ShowNewPass(QWidget* parent) {
    NewPass window(parent);
    if (QScreen* screen = QApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
