/*
 * Shows the companies a user may open and carries out the choice. OpenCompanySelection replaces
 * any window already open; Load then sets the buttons by the user's rights, reads mafiles.vts and
 * macomp.vts, deals with a pending update or upgrade and fills the list. Each list entry carries
 * its line in the register, which opening and deleting use to find the company again. The choice
 * is handed on through the session state: a successful open sets the company's name, folder,
 * number and access there before the main window starts.
 */
#include "session/coselect.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "session/command_table.h"
#include "session/coselect_support.h"
#include "session/find_file.h"
#include "session/register_update.h"
#include "session/session_state.h"
#include "session/users.h"
#include "session/windows.h"
#include "workbooks/macomp.h"
#include "workbooks/mafiles.h"

namespace corvanel {

namespace {

// The one selection window, or null. QPointer clears itself when the window is destroyed, so a
// deleted window cannot be reached through it.
QPointer<CompanySelectionWindow>& Current() {
    static QPointer<CompanySelectionWindow> current;
    return current;
}

using macomp::CompanyTable;

const char* const kTitleFileError = "File Error";

QLabel* BoldLabel(const QString& text, double points, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(points);
    label->setFont(f);
    return label;
}

}  // namespace

CompanySelectionWindow* CompanySelection() { return Current().data(); }

// The old window is only hidden and marked for deletion, which matters because DeleteCompany and
// NewCompany call this from a handler of that very window. Load may unload the new window again,
// so the pointer should not be used after it.
void OpenCompanySelection() {
    if (CompanySelectionWindow* old = CompanySelection()) old->Unload();
    auto* window = new CompanySelectionWindow();
    window->Load();
}

// Builds the widgets and empty books but reads no file; Load does that and can therefore report a
// failure. The buttons that depend on the user's rights start disabled.
CompanySelectionWindow::CompanySelectionWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      CoControl(std::make_unique<Book>()),
      MaFiles(std::make_unique<Book>()),
      Temp(std::make_unique<Book>()) {
    setObjectName("CoSelect");
    setWindowTitle("Corvanel - Company Selection");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Integer division gives a fixed size of 403 by 391.
    setFixedSize(6045 / 15, 5865 / 15);
    // Registered before Load runs, so CompanySelection() already finds this window while it is
    // loading.
    Current() = this;

    auto* banner = new QFrame(this);
    banner->setObjectName("SSPanel1");
    banner->setFrameShape(QFrame::Panel);
    banner->setFrameShadow(QFrame::Raised);
    auto* bannerLayout = new QVBoxLayout(banner);
    auto* product = BoldLabel("Corvanel", 13.5, banner);
    auto* subtitle = BoldLabel("Management Accounts Application", 9.75, banner);
    revisionLabel_ = new QLabel(banner);
    revisionLabel_->setObjectName("Label3");
    bannerLayout->addWidget(product);
    bannerLayout->addWidget(subtitle);
    supportLineLabel_ = new QLabel(banner);
    supportLineLabel_->setObjectName("SupportLine");
    supportLineLabel_->setVisible(false);
    bannerLayout->addWidget(revisionLabel_);
    bannerLayout->addWidget(supportLineLabel_);

    selectPromptLabel_ = BoldLabel("Select company to process:", font().pointSizeF(), this);
    selectPromptLabel_->setObjectName("Label1");
    companyList_ = new QListWidget(this);
    companyList_->setObjectName("Company");
    companyList_->setSortingEnabled(false);

    auto button = [this](const char* name, const char* caption, bool enabled) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setEnabled(enabled);
        // Push buttons in a QDialog are auto-default, so Enter would click one of them. With this
        // off and no default button set, Enter triggers none.
        b->setAutoDefault(false);
        return b;
    };
    openButton_ = button("OpenCompany", "Open", true);
    securityButton_ = button("Security", "Security...", false);
    upgradeButton_ = button("Upgrade", "Upgrade...", false);
    newCompanyButton_ = button("Newco", "New Company", false);
    deleteButton_ = button("Delete", "Delete Company", false);
    exitButton_ = button("Cancel", "Exit", true);
    rootFolderButton_ = button("Command1", "Display Root Directory", true);

    auto* buttons = new QVBoxLayout();
    for (QPushButton* b : {openButton_, securityButton_, upgradeButton_, newCompanyButton_,
                           deleteButton_, exitButton_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* middle = new QHBoxLayout();
    middle->addWidget(companyList_, 1);
    middle->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(selectPromptLabel_);
    layout->addLayout(middle, 1);
    layout->addWidget(rootFolderButton_);

    connect(openButton_, &QPushButton::clicked, this, &CompanySelectionWindow::OnOpenClicked);
    connect(companyList_, &QListWidget::itemDoubleClicked, this,
            &CompanySelectionWindow::OnCompanyDoubleClicked);
    connect(deleteButton_, &QPushButton::clicked, this, &CompanySelectionWindow::OnDeleteClicked);
    connect(newCompanyButton_, &QPushButton::clicked, this,
            &CompanySelectionWindow::OnNewCompanyClicked);
    connect(upgradeButton_, &QPushButton::clicked, this, &CompanySelectionWindow::OnUpgradeClicked);
    connect(rootFolderButton_, &QPushButton::clicked, this,
            &CompanySelectionWindow::OnRootFolderClicked);
    connect(exitButton_, &QPushButton::clicked, this, &CompanySelectionWindow::OnExitClicked);
    connect(securityButton_, &QPushButton::clicked, this,
            &CompanySelectionWindow::OnSecurityClicked);
}

// Defined here because destroying the unique_ptr members needs the complete Book type, which
// book.h supplies.
CompanySelectionWindow::~CompanySelectionWindow() = default;

void CompanySelectionWindow::Unload() {
    // Several paths can unload the same window, for instance Load's error handler after an earlier
    // Unload, so a second call does nothing.
    if (unloaded_) return;
    unloaded_ = true;
    // Cleared only if it still points here; otherwise unloading an old window would make the
    // program forget a newer one.
    if (Current() == this) Current() = nullptr;
    // Hidden and deleted later rather than closed: a close would end the program when it
    // is the last window, and the caller's handler may still be running on this object.
    hide();
    deleteLater();
}

// Ends in one of three ways: the window stays open, it gives way to the data update, or it is
// unloaded and the program is left after a message. The order matters: the rights set the buttons
// first, and a pending upgrade or an empty register then switches some of them off again.
void CompanySelectionWindow::Load() {
    SessionState& s = Session();
    try {
        show();
        if (QScreen* screen = QApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        openButton_->setFocus();

        // The two rights are independent: system access allows creating and deleting companies,
        // supervisor rights allow user security and upgrades.
        if (s.SystemAccess) {
            newCompanyButton_->setEnabled(true);
            deleteButton_->setEnabled(true);
        }
        if (s.Supervisor) {
            securityButton_->setEnabled(true);
            upgradeButton_->setEnabled(true);
        }

        ReadRegister();
        const std::string phone = CellText(*CoControl, macomp::SupportPhone);
        supportLineLabel_->setText(QString::fromStdString("Telephone Support: " + phone));
        supportLineLabel_->setVisible(!phone.empty());

        const std::string pending = CellText(*MaFiles, mafiles::PendingAction);
        if (pending == "Update") {
            // The data update runs at once and ends the program.
            Unload();
            if (Hooks().OpenDataUpdate) Hooks().OpenDataUpdate();
            return;
        }
        if (pending == "Upgrade") {
            // The Upgrade button is left as the user's rights set it, so a supervisor can still
            // start the upgrade. The list is filled below even though it is disabled, and its
            // first entry is selected, so Open acts on that company. The revision shown is the
            // register's own, and the register is not written.
            companyList_->setEnabled(false);
            newCompanyButton_->setEnabled(false);
            deleteButton_->setEnabled(false);
            securityButton_->setEnabled(false);
            openButton_->setEnabled(s.SystemAccess);
            s.RevisionNumber = CellText(*CoControl, macomp::RevisionNumber);
            s.RevisionDate = CellText(*CoControl, macomp::RevisionDate);
        } else {
            // With nothing pending, the revision in mafiles.vts is the current one and is copied
            // into the register, where the upgrade branch above would read it.
            s.RevisionNumber = CellText(*MaFiles, mafiles::Revision);
            s.RevisionDate = CellText(*MaFiles, mafiles::RevisionDate);
            UpdateRegister(s.RootFolder, *CoControl, [&](Book& reg) {
                SetCellText(reg, macomp::RevisionNumber, s.RevisionNumber);
                SetCellText(reg, macomp::RevisionDate, s.RevisionDate);
            });
        }
        revisionLabel_->setText(
            QString::fromStdString("Revision " + s.RevisionNumber + " - " + s.RevisionDate));

        // Read only after UpdateRegister has worked on CoControl. The row count includes companies
        // marked as deleted, since their rows stay, and it is the upper limit for the line numbers
        // checked in this window.
        s.CompanyRowCount = static_cast<int>(CellNumber(*CoControl, macomp::CompanyRows));
        s.CompanyCount = static_cast<int>(CellNumber(*CoControl, macomp::ActiveCompanies));

        if (s.CompanyRowCount <= 0) {
            openButton_->setEnabled(false);
            deleteButton_->setEnabled(false);
        } else {
            FillCompanyList();
            if (companyList_->count() > 0) {
                companyList_->setCurrentRow(0);
                return;
            }
        }
        // Reached when the register has no rows or when none of them is offered to this user. The
        // built-in user may stay with an empty list; for anyone else it means missing access, and
        // the program ends.
        if (s.UserId == macomp::kBuiltInUserId) return;
        Unload();
        Ask("This user has been set up without access to any companies! Get the system "
            "superviser to set up access as required",
            "User Setup Error", Buttons::OK, Icon::Critical);
        LeaveProgram();
    } catch (const std::exception& e) {
        // Covers the whole load, so an exception from reading either workbook or from updating the
        // register ends here. The window goes before the message, as its list and buttons may be
        // only half set up.
        Unload();
        Ask(std::string("Company selection cannot go on: ") + e.what(), kTitleFileError,
            Buttons::OK, Icon::Critical);
        LeaveProgram();
    }
}

// Fills the two books the rest of Load depends on. An exception from either read passes to the
// handler in Load.
void CompanySelectionWindow::ReadRegister() {
    const std::string root = Session().RootFolder;
    MaFiles->ReadFile(root + "mafiles.vts");
    CoControl->ReadFile(root + "macomp.vts");
}

// Decides which register lines the user sees. The built-in user gets the active companies. Others
// go by the letter in their own column: "F" needs an active company, "R" is enough even for an
// inactive one, and a different or empty letter hides it. A company deleted here thus disappears
// for "F" users but stays listed for "R" users.
void CompanySelectionWindow::FillCompanyList() {
    const SessionState& s = Session();
    const bool builtIn = s.UserId == macomp::kBuiltInUserId;
    // A user column outside the sheet leaves the letter empty, so no company is offered and Load
    // reports the missing access.
    const bool hasColumn = s.UserColumn >= 1 && s.UserColumn <= macomp::kLastCol;
    companyList_->clear();
    for (int n = 1; n <= s.CompanyRowCount; ++n) {
        const bool active = CellText(*CoControl, CompanyTable.Active(n)) == "Y";
        bool offered;
        if (builtIn) {
            offered = active;
        } else {
            const std::string letter =
                hasColumn ? CellText(*CoControl, CompanyTable.At(n, s.UserColumn)) : std::string();
            offered = (letter == "F" && active) || letter == "R";
        }
        if (!offered) continue;
        // Names need not be unique: the entry keeps its own register line.
        auto* item = new QListWidgetItem(
            QString::fromStdString(CellText(*CoControl, CompanyTable.Name(n))), companyList_);
        // List position and register line drift apart as soon as a line is skipped: if company 2
        // of 3 is not offered, the second entry carries 3.
        item->setData(Qt::UserRole, n);
    }
}

// Exceptions are caught here because they must not travel out of a slot into Qt's event loop. The
// delete and new company handlers do the same.
void CompanySelectionWindow::OnOpenClicked() {
    try {
        OpenCompany();
    } catch (const std::exception& e) {
        Ask(std::string("The company cannot be opened: ") + e.what(), "Company Selection",
            Buttons::OK, Icon::Critical);
    }
}

void CompanySelectionWindow::OnCompanyDoubleClicked(QListWidgetItem*) {
    // A double click arrives whatever the state of the Open button, so the button's state is
    // checked to keep both ways of opening under one rule.
    if (!openButton_->isEnabled()) return;
    OnOpenClicked();
}

// Checks everything first and sets the session only at the end, so a refusal leaves the session as
// it was and the window open for another choice.
void CompanySelectionWindow::OpenCompany() {
    QListWidgetItem* item = companyList_->currentItem();
    if (!item) return;   // an empty list: nothing to open, the register stays as it is
    SessionState& s = Session();
    const std::string name = item->text().toStdString();

    // Filled in the copy in memory; nothing here saves it. The user id has to be in place before
    // FoundUserColumn is read below.
    SetCellText(*CoControl, macomp::FindUserId, s.UserId);
    SetCellText(*CoControl, macomp::FindCompany, name);
    // Folder, number and access come from the chosen entry's own row, not from a lookup by
    // name, which would find the first of two companies of the same name.
    const int n = item->data(Qt::UserRole).toInt();
    // The line must lie within the register and still bear the name shown in the list. An entry
    // without a stored line would give 0 and be refused as well.
    if (n < 1 || n > s.CompanyRowCount || CellText(*CoControl, CompanyTable.Name(n)) != name) {
        Ask("The company " + name + " cannot be found in the company register.",
            "Company Selection", Buttons::OK, Icon::Critical);
        return;
    }
    // Full access stands for the built-in user, who has no letter to look up. For others "F" gives
    // full and "R" read-only access; a different letter or a column out of range gives None.
    AccessLevel access = AccessLevel::Full;
    if (s.UserId != macomp::kBuiltInUserId) {
        const int col = static_cast<int>(CellNumber(*CoControl, macomp::FoundUserColumn));
        const std::string letter =
            (col >= 1 && col <= macomp::kLastCol) ? CellText(*CoControl, CompanyTable.At(n, col)) : std::string();
        access = letter == "F" ? AccessLevel::Full : letter == "R" ? AccessLevel::ReadOnly : AccessLevel::None;
    }
    const std::string folder = CellText(*CoControl, CompanyTable.Folder(n));
    const int number = static_cast<int>(CellNumber(*CoControl, CompanyTable.Number(n)));
    if (number < 1 || number > s.CompanyRowCount || folder.empty()) {
        Ask("The company " + name + " cannot be found in the company register.",
            "Company Selection", Buttons::OK, Icon::Critical);
        return;
    }
    try {
        // Called only for its check, so the result is dropped: it throws PathError when the stored
        // folder leads out of the root.
        JoinStored(s.RootFolder, folder);
    } catch (const PathError&) {
        Ask("The folder \"" + folder + "\" of the company " + name +
                " leads outside the root folder - the company cannot be opened.",
            "Company Selection", Buttons::OK, Icon::Critical);
        return;
    }

    s.CompanyName = name;
    s.CompanyAccess = access;
    // Kept as the register stores it, for example "co5\", without the root in front.
    s.CompanyFolder = folder;
    s.CompanyNumber = number;
    Unload();
    OpenMainWindow();   // a load that fails has ended the program after its message
}

void CompanySelectionWindow::OnDeleteClicked() {
    QListWidgetItem* item = companyList_->currentItem();
    if (!item) return;   // nothing selected: the register is not touched
    Session().CompanyName = item->text().toStdString();
    // DeleteCompany works from this line and the name set above, comparing the two against the
    // register before it changes anything.
    deleteLine_ = item->data(Qt::UserRole).toInt();
    try {
        DeleteCompany();
    } catch (const std::exception& e) {
        Ask(std::string("The company cannot be deleted: ") + e.what(), "Delete Company",
            Buttons::OK, Icon::Critical);
    }
}

// Deleting only marks the line as inactive. The row and the company's folder remain, so the line
// numbers of other companies do not move and the number is not given out again.
void CompanySelectionWindow::DeleteCompany() {
    SessionState& s = Session();
    const int answer = Ask("Are you sure you want to delete " + s.CompanyName + "?",
                           "Delete Company", Buttons::YesNo, Icon::Critical, 2);
    if (answer == AnswerYes) {
        // Read afresh under the register's lock: another window or program may have
        // changed the register since the load.
        bool found = true;
        // Tells two kinds of failure apart. found turns false only when the line no longer
        // matches, which gets its own message below; for other errors, such as a failed read or
        // write, it is still true and the exception goes on to OnDeleteClicked.
        try {
            UpdateRegister(s.RootFolder, *CoControl, [&](Book& reg) {
                const int rows = static_cast<int>(CellNumber(reg, macomp::CompanyRows));
                // The chosen entry's own line: another company may have the same name.
                const int n = deleteLine_;
                // A failed lookup must not mark some other row.
                found = n >= 1 && n <= rows && CellText(reg, CompanyTable.Name(n)) == s.CompanyName;
                // Throwing is how the callback abandons the update before the Active cell is
                // changed.
                if (!found) throw std::runtime_error("not found");
                s.CompanyFolder = CellText(reg, CompanyTable.Folder(n));
                s.CompanyNumber = static_cast<int>(CellNumber(reg, CompanyTable.Number(n)));
                SetCellText(reg, CompanyTable.Active(n), "N");
            });
        } catch (const std::exception&) {
            if (found) throw;
            Ask("The company " + s.CompanyName +
                    " cannot be found in the company register - nothing has been deleted.",
                "Delete Company", Buttons::OK, Icon::Critical);
            return;
        }
        // Opens a new window that reads the register again, so the list reflects the deletion.
        // This window is unloaded by the call, hence the immediate return.
        OpenCompanySelection();
        return;
    }
}

void CompanySelectionWindow::OnNewCompanyClicked() {
    try {
        NewCompany();
    } catch (const std::exception& e) {
        Ask(std::string("The new company could not be created: ") + e.what(),
            "Create New Company", Buttons::OK, Icon::Critical);
    }
}

void CompanySelectionWindow::OnSecurityClicked() { OpenUsersWindow(); }

void CompanySelectionWindow::OnUpgradeClicked() {
    // The picker starts the chosen program and ends this one; otherwise it was cancelled.
    FilePickerWindow picker(this, FilePickerMode::Upgrade);
    TheDialogs().ShowModal(picker);
    if (picker.Picked()) Unload();
}

void CompanySelectionWindow::OnRootFolderClicked() {
    Ask("Root Directory - " + Session().RootFolder, "Root Directory", Buttons::OK,
        Icon::Information);
}

void CompanySelectionWindow::OnExitClicked() { LeaveProgram(); }

// QDialog sends both Escape and the title bar's close button here. The base version would merely
// hide the window, so it is replaced by leaving the program. After Unload the window is already on
// its way out, and a late close must not end the program.
void CompanySelectionWindow::reject() {
    if (unloaded_) return;
    OnExitClicked();
}

}  // namespace corvanel
