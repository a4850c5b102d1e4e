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

struct WaitPointer {
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

}  // namespace

UserSec::UserSec(QWidget* parent) : QDialog(parent), edits_(std::make_unique<UserEdits>()) {
    Build();
}

UserSec::~UserSec() {
    // Controls lose the focus as they go; by then there is no register to write to.
    for (QWidget* w : {static_cast<QWidget*>(Text1[1]), static_cast<QWidget*>(Text1[2]),
                       static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2)})
        w->removeEventFilter(this);
}

void UserSec::Build() {
    setObjectName("UserSec");
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Record = NamedList("Record", this);
    Text1[1] = new QLineEdit(this);
    Text1[1]->setObjectName("Text1(1)");
    Text1[2] = new QLineEdit(this);
    Text1[2]->setObjectName("Text1(2)");
    MaskWithStars(Text1[2]);
    Combo1 = NamedCombo("Combo1", {"Operator", "Supervisor"}, this);

    auto* frame = new QGroupBox("Company Access", this);
    frame->setObjectName("Frame1");
    UserCompany = NamedList("UserCompany", frame);
    Company = NamedList("Company", frame);
    Combo2 = NamedCombo("Combo2", {"Full Access", "Read Only"}, frame);
    Add = NamedButton("Add", "<< Add", frame);
    Remove = NamedButton("Remove", "Remove >>", frame);

    NewRec = NamedButton("NewRec", "New User", this);
    Delete = NamedButton("Delete", "Delete User", this);
    Save = NamedButton("Save", "Save", this);
    Cancel = NamedButton("Cancel", "Cancel", this);

    auto* fields = new QGridLayout;
    fields->addWidget(NamedLabel("Label1", "User ID", this), 0, 0);
    fields->addWidget(Text1[1], 0, 1);
    fields->addWidget(NamedLabel("Label2", "User Password", this), 1, 0);
    fields->addWidget(Text1[2], 1, 1);
    fields->addWidget(NamedLabel("Label3", "User Access Level", this), 2, 0);
    fields->addWidget(Combo1, 2, 1);
    fields->setRowStretch(3, 1);
    auto* userColumn = new QVBoxLayout;
    userColumn->addWidget(NamedLabel("Label4", "User Name", this));
    userColumn->addWidget(Record);
    auto* top = new QHBoxLayout;
    top->addLayout(userColumn, 1);
    top->addLayout(fields, 2);

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(Add);
    moves->addWidget(Remove);
    moves->addStretch(1);
    auto* allowed = new QVBoxLayout;
    allowed->addWidget(NamedLabel("Label5", "Allow Access to:", frame));
    allowed->addWidget(UserCompany);
    auto* available = new QVBoxLayout;
    available->addWidget(NamedLabel("Label6", "Available Companies:", frame));
    available->addWidget(Company);
    auto* lists = new QHBoxLayout;
    lists->addLayout(allowed, 1);
    lists->addLayout(moves);
    lists->addLayout(available, 1);
    auto* level = new QHBoxLayout;
    level->addWidget(NamedLabel("Label7", "Access Level:", frame));
    level->addWidget(Combo2);
    level->addWidget(NamedLabel("Label8", "Click on company name to show or change access level",
                                frame), 1);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(lists, 1);
    frameLayout->addLayout(level);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewRec);
    buttons->addWidget(Delete);
    buttons->addStretch(1);
    buttons->addWidget(Save);
    buttons->addWidget(Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    for (QWidget* w : {static_cast<QWidget*>(Text1[1]), static_cast<QWidget*>(Text1[2]),
                       static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2)})
        w->installEventFilter(this);

    // A list's Click comes with a mouse click on any entry and with a keyboard move.
    connect(Record, &QListWidget::currentRowChanged, this, [this](int i) { Record_Click(i); });
    connect(Record, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Record_Click(Record->row(item)); });
    connect(Company, &QListWidget::currentRowChanged, this, [this](int i) { Company_Click(i); });
    connect(Company, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Company_Click(Company->row(item)); });
    connect(UserCompany, &QListWidget::currentRowChanged, this,
            [this](int i) { UserCompany_Click(i); });
    connect(UserCompany, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { UserCompany_Click(UserCompany->row(item)); });
    connect(Add, &QPushButton::clicked, this, [this] { Add_Click(); });
    connect(Remove, &QPushButton::clicked, this, [this] { Remove_Click(); });
    connect(NewRec, &QPushButton::clicked, this, [this] { NewRec_Click(); });
    connect(Delete, &QPushButton::clicked, this, [this] { Delete_Click(); });
    connect(Save, &QPushButton::clicked, this, [this] { Save_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
}

std::string UserSec::RegisterPath() const { return Session().RootFolder + "macomp.vts"; }

int UserSec::Ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                 int defaultButton) {
    const int answer = TheDialogs().Msg(text, title, buttons, icon, defaultButton);
    Session().Answer = std::to_string(answer);
    return answer;
}

template <class F>
void UserSec::Guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Ask(std::string("The users could not be changed: ") + e.what(), kTitle, Buttons::OK,
            Icon::Critical);
    }
}

// ---- Load and display ------------------------------------------------------------------

bool UserSec::Load() {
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
    FillRecord();
    if (userCount_ > 0) Record->setCurrentRow(0);
    else DisplayRecord();
    return true;
}

void UserSec::FillRecord() {
    const QSignalBlocker block(Record);
    Record->clear();
    for (int col = macomp::kFirstUserCol; col <= LastUserColumn(); ++col)
        Record->addItem(QString::fromStdString(CellText(Temp, macomp::UserName(col))));
}

void UserSec::SetButtonsEnabled(bool on) {
    for (QPushButton* b : {Delete, NewRec, Save, Cancel}) b->setEnabled(on);
}

void UserSec::DisplayRecord() {
    const int col = currentColumn_;
    SetButtonsEnabled(true);
    Text1[1]->setText(QString::fromStdString(CellText(Temp, macomp::UserId(col))));
    Text1[2]->clear();  // a stored password is never shown
    Combo1->setCurrentIndex(CellText(Temp, macomp::UserLevel(col)) == "S" ? 1 : 0);

    const QSignalBlocker blockAllowed(UserCompany);
    const QSignalBlocker blockAvailable(Company);
    const QSignalBlocker blockLevel(Combo2);
    UserCompany->clear();
    Company->clear();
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
            auto* item = new QListWidgetItem(name, UserCompany);
            item->setData(Qt::UserRole, row);
        }
        if (active) {
            auto* item = new QListWidgetItem(name, Company);
            item->setData(Qt::UserRole, row);
        }
    }
    Combo2->setCurrentIndex(-1);
    // The selected company stays selected from one user to the next: show it so.
    for (QListWidget* list : {UserCompany, Company})
        for (int i = 0; i < list->count(); ++i)
            if (RowOf(list->item(i)) == selectedRow_) list->setCurrentRow(i);
}

// ---- Events ----------------------------------------------------------------------------

bool UserSec::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == Text1[1])
        return Text1_KeyPress(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut) {
        // Opening a drop-down or leaving the window is not leaving the control.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == Text1[1]) Text1_LostFocus(1);
            else if (watched == Text1[2]) Text1_LostFocus(2);
            else if (watched == Combo1) Combo1_LostFocus();
            else if (watched == Combo2) Combo2_LostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void UserSec::Record_Click(int index) {
    if (index < 0 || index >= userCount_) return;
    currentColumn_ = macomp::kFirstUserCol + index;
    Guarded([this] { DisplayRecord(); });
}

bool UserSec::Text1_KeyPress(QKeyEvent* event) {
    // IDs are stored in lower case: every typed character reaches the box lower-cased.
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && typed.toLower() != typed) {
        Text1[1]->insert(typed.toLower());
        return true;
    }
    return false;
}

void UserSec::Text1_LostFocus(int index) {
    Guarded([this, index] {
        if (index == 1) WriteUserId();
        else WritePassword();
    });
}

void UserSec::WriteUserId() {
    // A pasted ID is lower-cased as a typed one is.
    const QString lower = Text1[1]->text().toLower();
    if (lower != Text1[1]->text()) Text1[1]->setText(lower);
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

void UserSec::WritePassword() {
    const std::string typed = Text1[2]->text().toStdString();
    if (typed.empty()) return;  // an empty box keeps the stored password
    Text1[2]->clear();
    edits_->SetCell(Temp, macomp::kUserPasswordRow, currentColumn_, HashPassword(typed));
}

void UserSec::Combo1_LostFocus() {
    Guarded([this] {
        edits_->SetCell(Temp, macomp::kUserLevelRow, currentColumn_,
                        Combo1->currentText() == "Supervisor" ? "S" : "O");
    });
}

void UserSec::SelectCompany(int row) {
    selectedRow_ = row;
    // The drop-down shows the level of the selected company, or nothing when it has none,
    // so that leaving it never grants a level the user did not choose.
    const std::string letter = Temp.CellText(macomp::kSheet, row, currentColumn_);
    const QSignalBlocker block(Combo2);
    Combo2->setCurrentIndex(letter == "F" ? 0 : letter == "R" ? 1 : -1);
}

void UserSec::Company_Click(int index) {
    if (index < 0) return;
    Guarded([this, index] { SelectCompany(RowOf(Company->item(index))); });
}

void UserSec::UserCompany_Click(int index) {
    if (index < 0) return;
    // Its entries all hold "F" or "R", so the drop-down shows "Full Access" or "Read Only".
    Guarded([this, index] { SelectCompany(RowOf(UserCompany->item(index))); });
}

void UserSec::Combo2_LostFocus() {
    Guarded([this] {
        SessionState& s = Session();
        // Nothing chosen in the drop-down writes nothing.
        if (s.FormMode != "New" && selectedRow_ > 0 && Combo2->currentIndex() >= 0)
            edits_->SetCell(Temp, selectedRow_, currentColumn_,
                            Combo2->currentText() == "Read Only" ? "R" : "F");
        s.FormMode = "";
    });
}

void UserSec::WriteAccessLetter(const char* letter) {
    if (selectedRow_ == 0) {
        Ask("No Company selected ", "Error", Buttons::OK, Icon::Exclamation);
        return;
    }
    edits_->SetCell(Temp, selectedRow_, currentColumn_, letter);
    DisplayRecord();
}

void UserSec::Add_Click() {
    Guarded([this] { WriteAccessLetter("F"); });
}

void UserSec::Remove_Click() {
    Guarded([this] { WriteAccessLetter("N"); });
}

void UserSec::NewRec_Click() {
    SessionState& s = Session();
    s.FormMode = "New";
    SetButtonsEnabled(false);
    Guarded([this, &s] {
        const std::string name =
            TheDialogs().Input("Enter the new user name", "New User Name", "").value_or("");
        s.Answer = name;
        if (name.empty()) return;
        ++userCount_;
        edits_->SetCell(Temp, macomp::kUserNameRow, LastUserColumn(), name);
        FillRecord();
        Record->setCurrentRow(userCount_ - 1);
        Text1[1]->setFocus(Qt::OtherFocusReason);
    });
    SetButtonsEnabled(true);
    // The new-user step ends here, so that the next access level chosen is written.
    s.FormMode = "";
}

void UserSec::Delete_Click() {
    if (userCount_ == 0) return;
    if (Ask("Delete this user?", "User Deletion", Buttons::OKCancel, Icon::Exclamation, 2) !=
        AnswerOK)
        return;
    Guarded([this] {
        edits_->DeleteUser(Temp, currentColumn_);
        --userCount_;
        FillRecord();
        if (userCount_ > 0) Record->setCurrentRow(0);
        DisplayRecord();
    });
}

void UserSec::Save_Click() {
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
bool UserSec::SaveRegister() {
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

void UserSec::Cancel_Click() { QDialog::reject(); }

void UserSec::reject() { Cancel_Click(); }

// ---- Opening -----------------------------------------------------------------------------

void OpenUserSec() {
    static QPointer<UserSec> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* window = new UserSec;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->Load()) {
        delete window;
        return;
    }
    open = window;
}

}  // namespace corvanel
