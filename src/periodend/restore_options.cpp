/*
 * Lets the user pick a folder, move archive names from the left list to the right one, and start
 * the restore with them. A change of the folder text refills the left list, whether it comes from
 * typing, browsing or the initial load. The Restore button copies the choices and passes
 * RunRestore two callbacks: one checks the number of files, the other supplies the archive for
 * each active site. For a floppy folder the lists are disabled and the archive is looked up on the
 * disk inserted for each site. The session's last folder decides which of the two ways applies.
 */
#include "periodend/restore_options.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/work_folder.h"
#include "session/find_folder.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

QString Q(const std::string& s) { return QString::fromStdString(s); }

template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// "corv*.zip*", as the file list's pattern matches.
bool IsArchiveName(const std::string& name) {
    // The search for ".zip" starts after the four letters, and anything may follow it:
    // "corv12.zip.old" matches, "Corv12.zip" does not, as case counts.
    return name.rfind("corv", 0) == 0 && name.find(".zip", 4) != std::string::npos;
}

// A floppy text stands for the writable removable medium found at this moment, and gives an empty
// string when there is none. Other texts end with a slash, so a file name can be appended
// directly.
std::string FolderOf(const std::string& text) {
    if (IsFloppyDrive(text)) {
        const auto medium = WritableRemovableMedium();
        return medium ? *medium : std::string();
    }
    return WithSlash(NativePath(text));
}

}  // namespace

std::optional<std::vector<std::string>> RestoreWindow::Archives(const std::string& folder) {
    const std::string path = FolderOf(folder);
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    std::vector<std::string> names;
    // The error-code forms do not throw for a folder that cannot be opened or read on. Either
    // error ends the loop, and the check after it drops the names gathered so far rather than
    // return part of a list.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so one entry whose type cannot be read is left out without ending
        // the listing.
        std::error_code e2;
        const std::string name = it->path().filename().string();
        if (IsArchiveName(name) && it->is_regular_file(e2)) names.push_back(name);
    }
    if (ec) return std::nullopt;
    // A directory is listed in no set order; sorting also settles which file front() gives when a
    // disk holds several.
    std::sort(names.begin(), names.end());
    return names;
}

RestoreWindow::RestoreWindow(const RestoreBooks& books, QWidget* parent)
    : QDialog(parent), books_(books) {
    setObjectName("RestoreOptions");
    setWindowTitle("Restore Options");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select folder containing backup files:"));
    auto* row = new QHBoxLayout;
    row->addWidget(folderEdit_ = Named(new QLineEdit, "Text1"));
    row->addWidget(browseButton_ = Named(new QPushButton("Browse..."), "Find"));
    layout->addLayout(row);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Available backup files:"));
    left->addWidget(availableList_ = Named(new QListWidget, "File1"));
    availableList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists->addLayout(left);
    auto* middle = new QVBoxLayout;
    middle->addWidget(addButton_ = Named(new QPushButton("Add >>"), "Add"));
    middle->addWidget(removeButton_ = Named(new QPushButton("<< Remove"), "Remove"));
    lists->addLayout(middle);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Files to restore:"));
    right->addWidget(toRestoreList_ = Named(new QListWidget, "List1"));
    toRestoreList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists->addLayout(right);
    layout->addLayout(lists);

    auto* frame = new QGroupBox("Folder options");
    auto* options = new QVBoxLayout(frame);
    options->addWidget(restoreImportFolderCheck_ =
                           Named(new QCheckBox("Restore import file folder and name"), "Check1"));
    options->addWidget(restoreBackupFolderCheck_ =
                           Named(new QCheckBox("Restore backup folder"), "Check2"));
    options->addWidget(restoreExportFolderCheck_ =
                           Named(new QCheckBox("Restore export file folder"), "Check3"));
    options->addWidget(new QLabel("Remove tick to retain the folder(s) set-up on your PC"));
    layout->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(restoreButton_ = Named(new QPushButton("Restore"), "OK"));
    buttons->addWidget(cancelButton_ = Named(new QPushButton("Cancel"), "Cancel"));
    layout->addLayout(buttons);
    auto* note = new QLabel(
        "Note - the files to restore must be in the same site order as the company you are "
        "restoring into");
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    note->setWordWrap(true);
    layout->addWidget(note);

    connect(folderEdit_, &QLineEdit::textChanged, this, [this] { OnFolderChanged(); });
    connect(browseButton_, &QPushButton::clicked, this, [this] { OnBrowseClicked(); });
    connect(addButton_, &QPushButton::clicked, this, [this] { OnAddClicked(); });
    connect(removeButton_, &QPushButton::clicked, this, [this] { OnRemoveClicked(); });
    // Remove is enabled by a click on an entry to restore; loading and each removal disable it
    // again.
    connect(toRestoreList_, &QListWidget::itemClicked, this,
            [this] { removeButton_->setEnabled(true); });
    connect(restoreButton_, &QPushButton::clicked, this, [this] { OnRestoreClicked(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
    // Load comes after the connections because the text it sets must reach OnFolderChanged to fill
    // the list. An empty last folder changes nothing in the new box, so no signal comes and the
    // list stays empty.
    Load();
}

bool RestoreWindow::Floppy() const { return IsFloppyDrive(Session().LastFolder); }

void RestoreWindow::Load() {
    for (QCheckBox* c :
         {restoreImportFolderCheck_, restoreBackupFolderCheck_, restoreExportFolderCheck_})
        c->setChecked(true);
    folderEdit_->setText(Q(Session().LastFolder));
    // The text set above has already listed the folder, so the first name found, if there is one,
    // can be shown as the file to restore.
    if (Floppy()) {
        // One disk per site: each is read when its site comes.
        if (availableList_->count() > 0) toRestoreList_->addItem(availableList_->item(0)->text());
        for (QWidget* w :
             {static_cast<QWidget*>(availableList_), static_cast<QWidget*>(toRestoreList_),
              static_cast<QWidget*>(addButton_)})
            w->setEnabled(false);
    }
    removeButton_->setEnabled(false);
}

// A folder that cannot be listed shows an empty list: the user may be typing its name.
void RestoreWindow::OnFolderChanged() {
    availableList_->clear();
    if (const auto names = Archives(folderEdit_->text().toStdString()))
        for (const std::string& n : *names) availableList_->addItem(Q(n));
}

void RestoreWindow::OnBrowseClicked() {
    FolderPickerWindow picker(this, FolderPickerMode::Restore, folderEdit_->text().toStdString());
    TheDialogs().ShowModal(picker);
    // The folder is read back from the session, not from the picker. If it differs from the text
    // in the box, setting it lists the archives again.
    folderEdit_->setText(Q(Session().LastFolder));
}

void RestoreWindow::OnAddClicked() {
    // Names are added in the order of the list, not of the clicks: selecting b and then a adds a,
    // b. For another order the user adds them separately. The left list keeps its entries, so a
    // name can be added twice.
    for (int i = 0; i < availableList_->count(); ++i) {
        QListWidgetItem* item = availableList_->item(i);
        if (!item->isSelected()) continue;
        toRestoreList_->addItem(item->text());
        item->setSelected(false);
    }
}

void RestoreWindow::OnRemoveClicked() {
    // Goes from the end because taking a row moves the later ones up. With rows 1 and 2 selected,
    // going upward would take 1, move 2 into its place and skip it. takeItem hands the item over,
    // so it is deleted here.
    for (int i = toRestoreList_->count() - 1; i >= 0; --i)
        if (toRestoreList_->item(i)->isSelected()) delete toRestoreList_->takeItem(i);
    removeButton_->setEnabled(false);
}

void RestoreWindow::OnRestoreClicked() {
    const bool floppy = Floppy();
    // With a floppy an empty list is allowed, since the names are read from the disks during the
    // run.
    if (!floppy && toRestoreList_->count() == 0) {
        TheDialogs().Msg("No files have been selected to restore", "Restore Error", Buttons::OK,
                         Icon::Exclamation);
        return;
    }
    RestoreChoice choice;
    choice.importPath = restoreImportFolderCheck_->isChecked();
    choice.backupFolder = restoreBackupFolderCheck_->isChecked();
    choice.exportFolders = restoreExportFolderCheck_->isChecked();
    // The folder and names are copied before the run and stay the same if RunRestore tries again.
    // An empty folder is reported by the source callback, where RunRestore catches the error and
    // offers a retry.
    const std::string folder = FolderOf(folderEdit_->text().toStdString());
    std::vector<std::string> entries;
    for (int i = 0; i < toRestoreList_->count(); ++i)
        entries.push_back(toRestoreList_->item(i)->text().toStdString());

    // Called before an archive is asked for. With 3 active sites and 2 names it throws "3 active
    // site(s) need a backup file each; 2 chosen"; names beyond the number of sites pass and are
    // not used.
    auto checkCount = [&](int active) {
        if (floppy || static_cast<int>(entries.size()) >= active) return;
        throw std::runtime_error(std::to_string(active) + " active site(s) need a backup file each; " +
                                 std::to_string(entries.size()) + " chosen");
    };
    // k counts the active sites from 0, so the order of the list decides which archive goes to
    // which site. checkCount has already made sure that entry k exists.
    auto source = [&](int k, const std::string& siteName) -> std::string {
        if (!floppy) {
            toRestoreList_->setCurrentRow(k);
            if (folder.empty()) throw std::runtime_error("the folder cannot be found");
            return folder + entries[static_cast<std::size_t>(k)];
        }
        if (TheDialogs().Msg("Insert disk for " + siteName + " to restore - then click OK",
                             "Restore", Buttons::OKCancel, Icon::Information, 2) != AnswerOK)
            throw RestoreCancelled{};
        // Looked up only after the message is answered, because the disk for this site may just
        // have been inserted.
        const auto medium = WritableRemovableMedium();
        const auto names = Archives(Session().LastFolder);
        if (!medium || !names || names->empty())
            throw std::runtime_error("no backup file was found on the removable medium");
        // The lists now show this disk's files, with the first by name as the one restored.
        availableList_->clear();
        for (const std::string& n : *names) availableList_->addItem(Q(n));
        toRestoreList_->clear();
        toRestoreList_->addItem(Q(names->front()));
        return *medium + names->front();
    };
    result_ = RunRestore(books_, choice, checkCount, source);
    // A refused archive keeps the window open with its lists; the rest close it.
    if (result_ == RestoreResult::Refused) return;
    done(result_ == RestoreResult::Restored ? QDialog::Accepted : QDialog::Rejected);
}

void RestoreWindow::OnCancelClicked() {
    result_ = RestoreResult::Cancelled;
    // Calls the base class by name: a plain reject() would reach the override below, which calls
    // this method again without end.
    QDialog::reject();
}

void RestoreWindow::reject() { OnCancelClicked(); }

}  // namespace corvanel
