#include "session/users.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "platform/company_lock.h"
#include "platform/passwords.h"
#include "platform/wait_pointer.h"
#include "session/password_box.h"
#include "session/session_state.h"
#include "session/user_edits.h"
#include "workbooks/macomp.h"

namespace corvanel {

namespace {

using namespace users;

const char* const kTitle = "Corvanel User Security";
constexpr int kMaxCompanyRows = 16384 - macomp::CompanyTable.headRow;

QLabel* NamedLabel(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QListWidget* NamedList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

QComboBox* NamedCombo(const char* name, const QStringList& items, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

// The company row an entry of a company list stands for.
int RowOf(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toInt() : 0; }

}  // namespace

UsersWindow::UsersWindow(QWidget* parent) : QDialog(parent), edits_(std::make_unique<UserEdits>()) {
    Build();
}

UsersWindow::~UsersWindow() {
    // Controls lose the focus as they go; by then there is no register to write to.
    for (QWidget* w :
         {static_cast<QWidget*>(userIdEdit_), static_cast<QWidget*>(passwordEdit_),
          static_cast<QWidget*>(accessLevelCombo_), static_cast<QWidget*>(companyAccessCombo_)})
        w->removeEventFilter(this);
}

void UsersWindow::Build() {
    setObjectName("UserSec");
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    userList_ = NamedList("Record", this);
    userIdEdit_ = new QLineEdit(this);
    userIdEdit_->setObjectName("Text1(1)");
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setObjectName("Text1(2)");
    MaskWithStars(passwordEdit_);
    accessLevelCombo_ = NamedCombo("Combo1", {"Operator", "Supervisor"}, this);

    auto* frame = new QGroupBox("Company Access", this);
    frame->setObjectName("Frame1");
    allowedCompanyList_ = NamedList("UserCompany", frame);
    availableCompanyList_ = NamedList("Company", frame);
    companyAccessCombo_ = NamedCombo("Combo2", {"Full Access", "Read Only"}, frame);
    addButton_ = NamedButton("Add", "<< Add", frame);
    removeButton_ = NamedButton("Remove", "Remove >>", frame);

    newUserButton_ = NamedButton("NewRec", "New User", this);
    deleteButton_ = NamedButton("Delete", "Delete User", this);
    saveButton_ = NamedButton("Save", "Save", this);
    cancelButton_ = NamedButton("Cancel", "Cancel", this);

    auto* fields = new QGridLayout;
    fields->addWidget(NamedLabel("Label1", "User ID", this), 0, 0);
    fields->addWidget(userIdEdit_, 0, 1);
    fields->addWidget(NamedLabel("Label2", "User Password", this), 1, 0);
    fields->addWidget(passwordEdit_, 1, 1);
    fields->addWidget(NamedLabel("Label3", "User Access Level", this), 2, 0);
    fields->addWidget(accessLevelCombo_, 2, 1);
    fields->setRowStretch(3, 1);
    auto* userColumn = new QVBoxLayout;
    userColumn->addWidget(NamedLabel("Label4", "User Name", this));
    userColumn->addWidget(userList_);
    auto* top = new QHBoxLayout;
    top->addLayout(userColumn, 1);
    top->addLayout(fields, 2);

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(addButton_);
    moves->addWidget(removeButton_);
    moves->addStretch(1);
    auto* allowed = new QVBoxLayout;
    allowed->addWidget(NamedLabel("Label5", "Allow Access to:", frame));
    allowed->addWidget(allowedCompanyList_);
    auto* available = new QVBoxLayout;
    available->addWidget(NamedLabel("Label6", "Available Companies:", frame));
    available->addWidget(availableCompanyList_);
    auto* lists = new QHBoxLayout;
    lists->addLayout(allowed, 1);
    lists->addLayout(moves);
    lists->addLayout(available, 1);
    auto* level = new QHBoxLayout;
    level->addWidget(NamedLabel("Label7", "Access Level:", frame));
    level->addWidget(companyAccessCombo_);
    level->addWidget(NamedLabel("Label8", "Click on company name to show or change access level",
                                frame), 1);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(lists, 1);
    frameLayout->addLayout(level);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newUserButton_);
    buttons->addWidget(deleteButton_);
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    for (QWidget* w :
         {static_cast<QWidget*>(userIdEdit_), static_cast<QWidget*>(passwordEdit_),
          static_cast<QWidget*>(accessLevelCombo_), static_cast<QWidget*>(companyAccessCombo_)})
        w->installEventFilter(this);

    // A list's Click comes with a mouse click on any entry and with a keyboard move.
    connect(userList_, &QListWidget::currentRowChanged, this, [this](int i) { OnUserChosen(i); });
    connect(userList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnUserChosen(userList_->row(item)); });
    connect(availableCompanyList_, &QListWidget::currentRowChanged, this,
            [this](int i) { OnAvailableCompanyChosen(i); });
    connect(availableCompanyList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        OnAvailableCompanyChosen(availableCompanyList_->row(item));
    });
    connect(allowedCompanyList_, &QListWidget::currentRowChanged, this,
            [this](int i) { OnAllowedCompanyChosen(i); });
    connect(allowedCompanyList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        OnAllowedCompanyChosen(allowedCompanyList_->row(item));
    });
    connect(addButton_, &QPushButton::clicked, this, [this] { OnAddClicked(); });
    connect(removeButton_, &QPushButton::clicked, this, [this] { OnRemoveClicked(); });
    connect(newUserButton_, &QPushButton::clicked, this, [this] { OnNewUserClicked(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { OnDeleteClicked(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { OnSaveClicked(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
}

std::string UsersWindow::RegisterPath() const { return Session().RootFolder + "macomp.vts"; }

int UsersWindow::Ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                     int defaultButton) {
    const int answer = TheDialogs().Msg(text, title, buttons, icon, defaultButton);
    Session().Answer = AsAnswer(answer);
    return answer;
}

template <class F>
void UsersWindow::Guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Ask(std::string("The users could not be changed: ") + e.what(), kTitle, Buttons::OK,
            Icon::Critical);
    }
}

// ---- Load and display ------------------------------------------------------------------

bool UsersWindow::Load() {
    try {
        ReadRegister(Temp, RegisterPath());
        Temp.Recalc();
    } catch (const std::exception& e) {
        Ask("Unable to open " + RegisterPath() + "\n\n" + e.what(), kTitle, Buttons::OK,
            Icon::Critical);
        return false;
    }
    edits_->Start(Temp);
    userCount_ = CountUsers(Temp);
    currentColumn_ = macomp::kFirstUserCol;
    selectedRow_ = 0;

    if (QScreen* screen = QApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    FillUserList();
    if (userCount_ > 0)
        userList_->setCurrentRow(0);
    else DisplayRecord();
    return true;
}

void UsersWindow::FillUserList() {
    const QSignalBlocker block(userList_);
    userList_->clear();
    for (int col = macomp::kFirstUserCol; col <= LastUserColumn(); ++col)
        userList_->addItem(QString::fromStdString(CellText(Temp, macomp::UserName(col))));
}

void UsersWindow::SetButtonsEnabled(bool on) {
    for (QPushButton* b : {deleteButton_, newUserButton_, saveButton_, cancelButton_})
        b->setEnabled(on);
}

void UsersWindow::DisplayRecord() {
    const int col = currentColumn_;
    SetButtonsEnabled(true);
    userIdEdit_->setText(QString::fromStdString(CellText(Temp, macomp::UserId(col))));
    passwordEdit_->clear();  // a stored password is never shown
    accessLevelCombo_->setCurrentIndex(CellText(Temp, macomp::UserLevel(col)) == "S" ? 1 : 0);

    const QSignalBlocker blockAllowed(allowedCompanyList_);
    const QSignalBlocker blockAvailable(availableCompanyList_);
    const QSignalBlocker blockLevel(companyAccessCombo_);
    allowedCompanyList_->clear();
    availableCompanyList_->clear();
    const int companies = std::clamp(
        static_cast<int>(CellNumber(Temp, macomp::CompanyRows)), 0,
        kMaxCompanyRows);
    for (int n = 1; n <= companies; ++n) {
        const int row = macomp::CompanyTable.Row(n);
        const QString name = QString::fromStdString(CellText(Temp, macomp::CompanyTable.Name(n)));
        const bool active = CellText(Temp, macomp::CompanyTable.Active(n)) == "Y";
        const std::string letter = CellText(Temp, macomp::CompanyTable.At(n, col));
        // Read-only access stands even for a deleted company, as company selection offers it.
        if ((letter == "F" && active) || letter == "R") {
            auto* item = new QListWidgetItem(name, allowedCompanyList_);
            item->setData(Qt::UserRole, row);
        }
        if (active) {
            auto* item = new QListWidgetItem(name, availableCompanyList_);
            item->setData(Qt::UserRole, row);
        }
    }
    companyAccessCombo_->setCurrentIndex(-1);
    // The selected company stays selected from one user to the next: show it so.
    for (QListWidget* list : {allowedCompanyList_, availableCompanyList_})
        for (int i = 0; i < list->count(); ++i)
            if (RowOf(list->item(i)) == selectedRow_) list->setCurrentRow(i);
}

// ---- Events ----------------------------------------------------------------------------

bool UsersWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == userIdEdit_)
        return OnUserIdKeyPress(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut) {
        // Opening a drop-down or leaving the window is not leaving the control.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == userIdEdit_)
                Guarded([this] { WriteUserId(); });
            else if (watched == passwordEdit_)
                Guarded([this] { WritePassword(); });
            else if (watched == accessLevelCombo_)
                OnAccessLevelLostFocus();
            else if (watched == companyAccessCombo_)
                OnCompanyAccessLostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void UsersWindow::OnUserChosen(int index) {
    if (index < 0 || index >= userCount_) return;
    currentColumn_ = macomp::kFirstUserCol + index;
    Guarded([this] { DisplayRecord(); });
}

bool UsersWindow::OnUserIdKeyPress(QKeyEvent* event) {
    // IDs are stored in lower case: every typed character reaches the box lower-cased.
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && typed.toLower() != typed) {
        userIdEdit_->insert(typed.toLower());
        return true;
    }
    return false;
}

void UsersWindow::WriteUserId() {
    // A pasted ID is lower-cased as a typed one is.
    const QString lower = userIdEdit_->text().toLower();
    if (lower != userIdEdit_->text()) userIdEdit_->setText(lower);
    const std::string id = lower.toStdString();
    for (int col = macomp::kFirstUserCol; col <= LastUserColumn(); ++col) {
        if (col == currentColumn_ || CellText(Temp, macomp::UserId(col)) != id) continue;
        Ask("User ID " + id + " already exists", "Duplicate Record", Buttons::OK,
            Icon::Exclamation);
        DisplayRecord();
        return;
    }
    if (CellText(Temp, macomp::UserId(currentColumn_)) != id)
        edits_->SetCell(Temp, macomp::kUserIdRow, currentColumn_, id);
}

void UsersWindow::WritePassword() {
    const std::string typed = passwordEdit_->text().toStdString();
    if (typed.empty()) return;  // an empty box keeps the stored password
    passwordEdit_->clear();
    edits_->SetCell(Temp, macomp::kUserPasswordRow, currentColumn_, HashPassword(typed));
}

void UsersWindow::OnAccessLevelLostFocus() {
    Guarded([this] {
        edits_->SetCell(Temp, macomp::kUserLevelRow, currentColumn_,
                        accessLevelCombo_->currentText() == "Supervisor" ? "S" : "O");
    });
}

void UsersWindow::SelectCompany(int row) {
    selectedRow_ = row;
    // The drop-down shows the level of the selected company, or nothing when it has none,
    // so that leaving it never grants a level the user did not choose.
    const std::string letter = Temp.CellText(macomp::kSheet, row, currentColumn_);
    const QSignalBlocker block(companyAccessCombo_);
    companyAccessCombo_->setCurrentIndex(letter == "F" ? 0 : letter == "R" ? 1 : -1);
}

void UsersWindow::OnAvailableCompanyChosen(int index) {
    if (index < 0) return;
    Guarded([this, index] { SelectCompany(RowOf(availableCompanyList_->item(index))); });
}

void UsersWindow::OnAllowedCompanyChosen(int index) {
    if (index < 0) return;
    // Its entries all hold "F" or "R", so the drop-down shows "Full Access" or "Read Only".
    Guarded([this, index] { SelectCompany(RowOf(allowedCompanyList_->item(index))); });
}

void UsersWindow::OnCompanyAccessLostFocus() {
    Guarded([this] {
        // Nothing chosen in the drop-down writes nothing.
        if (!addingUser_ && selectedRow_ > 0 && companyAccessCombo_->currentIndex() >= 0)
            edits_->SetCell(Temp, selectedRow_, currentColumn_,
                            companyAccessCombo_->currentText() == "Read Only" ? "R" : "F");
        addingUser_ = false;
    });
}

void UsersWindow::WriteAccessLetter(const char* letter) {
    if (selectedRow_ == 0) {
        Ask("No Company selected ", "Error", Buttons::OK, Icon::Exclamation);
        return;
    }
    edits_->SetCell(Temp, selectedRow_, currentColumn_, letter);
    DisplayRecord();
}

void UsersWindow::OnAddClicked() {
    Guarded([this] { WriteAccessLetter("F"); });
}

void UsersWindow::OnRemoveClicked() {
    Guarded([this] { WriteAccessLetter("N"); });
}

void UsersWindow::OnNewUserClicked() {
    addingUser_ = true;
    SetButtonsEnabled(false);
    Guarded([this] {
        const std::string name =
            TheDialogs().Input("Enter the new user name", "New User Name", "").value_or("");
        if (name.empty()) return;
        ++userCount_;
        edits_->SetCell(Temp, macomp::kUserNameRow, LastUserColumn(), name);
        FillUserList();
        userList_->setCurrentRow(userCount_ - 1);
        userIdEdit_->setFocus(Qt::OtherFocusReason);
    });
    SetButtonsEnabled(true);
    // The new-user step ends here, so that the next access level chosen is written.
    addingUser_ = false;
}

void UsersWindow::OnDeleteClicked() {
    if (userCount_ == 0) return;
    if (Ask("Delete this user?", "User Deletion", Buttons::OKCancel, Icon::Exclamation, 2) !=
        AnswerOK)
        return;
    Guarded([this] {
        edits_->DeleteUser(Temp, currentColumn_);
        --userCount_;
        FillUserList();
        if (userCount_ > 0) userList_->setCurrentRow(0);
        DisplayRecord();
    });
}

void UsersWindow::OnSaveClicked() {
    bool saved = false;
    {
        WaitPointer wait;
        Guarded([this, &saved] { saved = SaveRegister(); });
    }
    if (saved) done(Accepted);
}

// The register is read afresh and the window's edits applied to it, so that whatever
// others wrote since the window opened (companies created or deleted, passwords changed)
// is kept; it is then written once.
bool UsersWindow::SaveRegister() {
    const std::string path = RegisterPath();
    CompanyLock lock;
    Book fresh;
    try {
        TakeRegisterLock(lock, Session().RootFolder);
        ReadRegister(fresh, path);
        fresh.Recalc();  // the user count as the copy's was counted
    } catch (const std::exception& e) {
        Ask("Unable to open " + path + "\n\n" + e.what() + "\n\nThe users have not been saved.",
            kTitle, Buttons::OK, Icon::Critical);
        return false;
    }
    if (!edits_->ApplyTo(fresh)) {
        Ask("The users have been changed elsewhere since this window was opened, so these "
            "changes cannot be saved safely. Nothing has been saved - cancel, open the users "
            "window again and repeat the changes.",
            kTitle, Buttons::OK, Icon::Exclamation);
        return false;
    }
    ClearCell(fresh, macomp::FindUserId);
    fresh.Recalc();
    try {
        fresh.WriteFile(path, FileType::Workbook);
    } catch (const std::exception& e) {
        Ask("Unable to save " + path + "\n\n" + e.what() + "\n\nThe users have not been saved.",
            kTitle, Buttons::OK, Icon::Critical);
        return false;
    }
    return true;
}

void UsersWindow::OnCancelClicked() { QDialog::reject(); }

void UsersWindow::reject() { OnCancelClicked(); }

// ---- Opening -----------------------------------------------------------------------------

void OpenUsersWindow() {
    static QPointer<UsersWindow> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* window = new UsersWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->Load()) {
        delete window;
        return;
    }
    open = window;
}

}  // namespace corvanel
