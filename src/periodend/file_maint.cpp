/*
 * Runs a maintenance window over the file lists held in mafiles.vts: the user picks a category, a
 * file and an option. A list button stores the category in category_, fills the list and enables
 * the options that fit; OnOkClicked then acts on that stored category and the selected name, and
 * passes the work to separate functions. OK stays disabled until a list button has been pressed,
 * so category_ is filled before OK can use it. The logon is checked in ShowFileMaintenance, not in
 * the window, so the window should be opened through that function.
 */
#include "periodend/file_maint.h"
#include "viewing/view_file.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "session/session_state.h"
#include "workbooks/mafiles.h"

namespace corvanel {

namespace {

// Returns the widget with its own type, so that one expression can create it, name it, store it in
// a member and add it to a layout.
template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

}  // namespace

FileMaintenanceWindow::FileMaintenanceWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("FileMaint");
    setWindowTitle("File Maintenance");
    // The window deletes itself when closed, so it must be created with new, as
    // ShowFileMaintenance does.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(this);

    auto* frame1 = new QGroupBox("Select File:");
    auto* left = new QVBoxLayout(frame1);
    left->addWidget(fileList_ = Named(new QListWidget, "FileList"));
    left->addWidget(systemFilesButton_ = Named(new QPushButton("System Files"), "SysFiles"));
    left->addWidget(companyFilesButton_ = Named(new QPushButton("Company Files"), "CoFiles"));
    left->addWidget(siteFilesButton_ = Named(new QPushButton("Site Files"), "SiteFiles"));
    layout->addWidget(frame1);

    // This layout has no widget behind it yet; what is put in it gets the dialog as parent once
    // addLayout attaches it below.
    auto* right = new QVBoxLayout;
    auto* frame2 = new QGroupBox("Maintenance Options:");
    auto* options = new QVBoxLayout(frame2);
    // The six radio buttons share frame2 as parent, which makes them exclusive: checking one
    // clears the others.
    options->addWidget(openFileOption_ = Named(new QRadioButton("Open File"), "Option2"));
    options->addWidget(recoverFromBackupOption_ =
                           Named(new QRadioButton("Recover file from backup folder"), "Option3"));
    options->addWidget(copyFromRootOption_ =
                           Named(new QRadioButton("Copy file from root directory"), "Option4"));
    options->addWidget(checkCorruptOption_ =
                           Named(new QRadioButton("Check for corrupt files"), "Option5"));
    options->addWidget(recoverImportOption_ = Named(
                           new QRadioButton("Recover import file from backup folder"), "Option6"));
    options->addWidget(rebuildMadbaseOption_ =
                           Named(new QRadioButton("Rebuild madbase file"), "Option7"));
    options->addWidget(okButton_ = Named(new QPushButton("OK"), "OK"));
    auto* note = new QLabel("Note - the above options may adversely\naffect the operation of Corvanel");
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    options->addWidget(note);
    right->addWidget(frame2);
    right->addWidget(errorTrappingOffCheck_ =
                         Named(new QCheckBox("Turn off error trapping"), "Check1"));
    right->addWidget(cancelButton_ = Named(new QPushButton("Close"), "Cancel"));
    layout->addLayout(right);

    connect(systemFilesButton_, &QPushButton::clicked, this,
            [this] { OnListButtonClicked(FileLevel::System); });
    connect(companyFilesButton_, &QPushButton::clicked, this,
            [this] { OnListButtonClicked(FileLevel::Company); });
    connect(siteFilesButton_, &QPushButton::clicked, this, [this] { OnListButtonClicked(FileLevel::Site); });
    // The clicked signal comes from the user's click and not from setChecked, so resetting the
    // choice to "Open File" in code does not call the handler.
    connect(recoverFromBackupOption_, &QRadioButton::clicked, this,
            [this] { OnRecoverFromBackupClicked(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { OnOkClicked(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
    Load();
}

// Leaves the options and OK disabled until a category is chosen. If the catalogue cannot be read
// the list buttons go too, and as only they enable OK, nothing can then be run.
void FileMaintenanceWindow::Load() {
    openFileOption_->setChecked(true);
    for (QWidget* w :
         {static_cast<QWidget*>(openFileOption_), static_cast<QWidget*>(recoverFromBackupOption_),
          static_cast<QWidget*>(copyFromRootOption_), static_cast<QWidget*>(checkCorruptOption_),
          static_cast<QWidget*>(recoverImportOption_), static_cast<QWidget*>(rebuildMadbaseOption_),
          static_cast<QWidget*>(okButton_)})
        w->setEnabled(false);
    try {
        MaFiles.ReadFile(Session().RootFolder + "mafiles.vts");
    } catch (const std::exception& e) {
        TheDialogs().Msg(e.what(), "File Maintenance", Buttons::OK, Icon::Exclamation);
        for (QPushButton* b : {systemFilesButton_, companyFilesButton_, siteFilesButton_})
            b->setEnabled(false);
    }
}

// Takes a fresh category at each press and sets the options by level: system files can only be
// opened or checked, company files add recovery, copying and the import file, and site files add
// recovery, copying and the madbase rebuild.
void FileMaintenanceWindow::OnListButtonClicked(FileLevel level) {
    category_ = CategoryOf(level);
    const bool company = level == FileLevel::Company, site = level == FileLevel::Site;
    openFileOption_->setEnabled(true);
    recoverFromBackupOption_->setEnabled(company || site);
    copyFromRootOption_->setEnabled(company || site);
    checkCorruptOption_->setEnabled(true);
    recoverImportOption_->setEnabled(company);
    rebuildMadbaseOption_->setEnabled(site);
    okButton_->setEnabled(true);
    // Without this, an option picked for the previous category could stay checked while disabled,
    // and OK would still run it: "Rebuild madbase file", say, after a change from site to system
    // files.
    openFileOption_->setChecked(true);  // "Open File", the harmless one, whatever the category
    fileList_->clear();
    // The count comes from the catalogue column of the category; 0 leaves the list empty.
    const int count = static_cast<int>(CellNumber(MaFiles, mafiles::ListCount(category_.column)));
    for (int i = 0; i < count; ++i)
        fileList_->addItem(
            QString::fromStdString(CellText(MaFiles, mafiles::ListName(category_.column, i))));
    // Selecting the first row gives OK a name to work on; with an empty list there is no current
    // item and the name comes out empty.
    if (fileList_->count() > 0) fileList_->setCurrentRow(0);
}

// Acts as soon as the option is clicked, before OK.
void FileMaintenanceWindow::OnRecoverFromBackupClicked() { ShowLastBackup(category_, Temp); }

// Settles the file name, takes the lock if the option needs it, then runs the one checked option.
// Each early return also skips the error trapping choice.
void FileMaintenanceWindow::OnOkClicked() {
    SessionState& s = Session();
    QListWidgetItem* item = fileList_->currentItem();
    const std::string name = item ? item->text().toStdString() : std::string();
    s.FileName = name;
    // Only these three options work on a single file; the other three are called without a name
    // and so run with nothing selected.
    const bool needsFile = openFileOption_->isChecked() || recoverFromBackupOption_->isChecked() ||
                           copyFromRootOption_->isChecked();
    if (needsFile && name.empty()) {
        TheDialogs().Msg("No file has been chosen", "File Maintenance", Buttons::OK, Icon::Exclamation);
        return;
    }
    // The options that replace or rebuild a file: one writer per company.
    CompanyLock lock;
    // The option tests come first, so opening or checking files asks for no lock. The lock object
    // is declared outside the condition to live until the handler ends, which covers the work
    // below.
    if ((recoverFromBackupOption_->isChecked() || copyFromRootOption_->isChecked() ||
         recoverImportOption_->isChecked() || rebuildMadbaseOption_->isChecked()) &&
        !TakeCompanyLock(lock, s.CompanyFolder, "File Maintenance", "File Maintenance"))
        return;
    bool done = true;
    // category_ dates from the last press of a list button, while CategoryOf looks the level up
    // again now. If another site has been opened in between, the two folders differ and the file
    // is not opened.
    if (openFileOption_->isChecked()) {
        // The view opens the file of the company and site open now: not another site's.
        if (CategoryOf(category_.level).folder != category_.folder) {
            TheDialogs().Msg("The list shows the files of " +
                                 (category_.level == FileLevel::Site ? "site " + category_.siteName
                                                                     : "company " + category_.companyName) +
                                 ", which is no longer the one open - press the list button again",
                             "File Maintenance", Buttons::OK, Icon::Exclamation);
            return;
        }
        // The list names the workbooks without their extension.
        const std::string file = name.find('.') == std::string::npos ? name + ".vts" : name;
        // A listed name such as mahist arrives here as mahist.vts, while a name with a dot in it
        // is passed unchanged. A null view counts as not done.
        done = OpenWorkbookView(category_.level, file, this) != nullptr;
    } else if (recoverFromBackupOption_->isChecked())
        done = RecoverFromBackup(category_, name, Temp);
    else if (copyFromRootOption_->isChecked())
        done = CopyFromRoot(category_, name, Temp);
    else if (checkCorruptOption_->isChecked())
        done = CheckForCorruptFiles(category_, MaFiles, Temp);
    else if (recoverImportOption_->isChecked())
        done = RecoverImportFile(category_, Temp);
    else if (rebuildMadbaseOption_->isChecked())
        done = RebuildMadbase(category_, MaDbase, Temp);
    // An option that reports failure leaves error trapping as it was.
    if (done) ApplyErrorTrappingChoice();
}

// Works one way only: a cleared box does not turn trapping on again.
void FileMaintenanceWindow::ApplyErrorTrappingChoice() {
    if (errorTrappingOffCheck_->isChecked()) Session().ErrorTrapping = false;
}

void FileMaintenanceWindow::OnCancelClicked() {
    ApplyErrorTrappingChoice();
    // Closing also deletes the window, so its members must not be relied on after this.
    close();
}

void ShowFileMaintenance(QWidget* parent) {
    if (!Session().SystemAccess) {
        TheDialogs().Msg("File Maintenance is only available to a system-level logon",
                         "File Maintenance", Buttons::OK, Icon::Exclamation);
        return;
    }
    // The window frees itself on closing, so no pointer is kept. show() returns at once, and each
    // call makes a separate window with its own category and workbooks.
    auto* window = new FileMaintenanceWindow(parent);
    window->show();
}

}  // namespace corvanel
