/*
 * Lets the user choose a folder from a drive list and a folder list and stores it in the session
 * state. The constructor builds and connects the widgets, then Load sets the caption and opens the
 * first folder. A change of drive either opens that drive in the folder list or, when it cannot be
 * read, replaces this window with a new picker whose result is taken over.
 */
#include "session/find_folder.h"

#include <QDir>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/dialogs.h"
#include "session/picker_lists.h"
#include "session/session_state.h"

namespace corvanel {

FolderPickerWindow::FolderPickerWindow(QWidget* parent, FolderPickerMode mode, const std::string& start)
    : QDialog(parent) {
    setObjectName("FindFolder");
    setWindowTitle("Find Folder");
    driveLabel_ = new QLabel("Select Drive:", this);
    driveLabel_->setObjectName("Label1");
    driveList_ = new DriveList(this);
    driveList_->setObjectName("Drive1");
    folderLabel_ = new QLabel("Double-Click Folder to Select:", this);
    folderLabel_->setObjectName("Label2");
    folderList_ = new FolderList(this);
    folderList_->setObjectName("Dir1");
    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(driveLabel_, 0, 0);
    grid->addWidget(driveList_, 1, 0);
    grid->addWidget(folderLabel_, 2, 0);
    grid->addWidget(folderList_, 3, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1, 3, 1);

    SetPickerFrame(*this, 5430, 3270);
    connect(driveList_, &QComboBox::currentIndexChanged, this, [this] { OnDriveChanged(); });
    connect(okButton_, &QPushButton::clicked, this, &FolderPickerWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &FolderPickerWindow::reject);
    Load(mode, start);
}

// Find has no branch, so it keeps the caption the constructor set.
void FolderPickerWindow::Load(FolderPickerMode mode, const std::string& start) {
    if (mode == FolderPickerMode::Backup) setWindowTitle("Backup Drive/Folder");
    else if (mode == FolderPickerMode::Restore) setWindowTitle("Restore Drive/Folder");
    const std::string& root = Session().RootFolder;
    const QString given = QString::fromStdString(start);
    // An empty start is tested apart, because QDir takes an empty path for the current directory,
    // which exists and would win over RootFolder. With start "/old" deleted and RootFolder
    // "/data/", the picker opens on "/data/".
    const QString folder = !given.isEmpty() && QDir(given).exists() ? given
                           : root.empty()                          ? QDir::currentPath()
                                                                   : QString::fromStdString(root);
    driveList_->SelectDriveOf(folder);
    folderList_->Open(folder);
}

// The mode is not kept after Load, so the caption is what carries the purpose over to the retry.
// The new picker gets neither mode nor start and therefore opens on the root folder.
void FolderPickerWindow::OnDriveChanged() {
    const QString drive = driveList_->Drive();
    if (!DriveReadable(drive)) {
        const QString caption = windowTitle();  // a caption the caller set stays on the retry
        done(QDialog::Rejected);
        if (AskDriveRetry()) {
            FolderPickerWindow again(parentWidget());
            again.setWindowTitle(caption);
            TheDialogs().ShowModal(again);
            picked_ = again.Picked();
        }
        return;
    }
    folderList_->Open(drive);
}

void FolderPickerWindow::OnOkClicked() {
    SessionState& s = Session();
    s.PickedPath = folderList_->SelectedFolder().toStdString();
    // LastFolder is also what the path dialog offers in its backup mode.
    s.LastFolder = s.PickedPath;
    picked_ = true;
    accept();
}

}  // namespace corvanel
