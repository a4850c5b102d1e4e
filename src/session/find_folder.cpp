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

FindFolder::FindFolder(QWidget* parent, const std::string& start) : QDialog(parent) {
    setObjectName("FindFolder");
    setWindowTitle("Find Folder");
    Label1 = new QLabel("Select Drive:", this);
    Label1->setObjectName("Label1");
    Drive1 = new DriveList(this);
    Drive1->setObjectName("Drive1");
    Label2 = new QLabel("Double-Click Folder to Select:", this);
    Label2->setObjectName("Label2");
    Dir1 = new FolderList(this);
    Dir1->setObjectName("Dir1");
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Drive1, 1, 0);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Dir1, 3, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1, 3, 1);

    SetPickerFrame(*this, 5430, 3270);
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(OK, &QPushButton::clicked, this, &FindFolder::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &FindFolder::Cancel_Click);
    Load(start);
}

void FindFolder::Load(const std::string& start) {
    const std::string& mode = Session().FormMode;
    if (mode == "Backup") setWindowTitle("Backup Drive/Folder");
    else if (mode == "Restore") setWindowTitle("Restore Drive/Folder");
    const std::string& root = Session().RootFolder;
    const QString given = QString::fromStdString(start);
    const QString folder = !given.isEmpty() && QDir(given).exists() ? given
                           : root.empty()                          ? QDir::currentPath()
                                                                   : QString::fromStdString(root);
    Drive1->SelectDriveOf(folder);
    Dir1->Open(folder);
}

void FindFolder::Drive1_Change() {
    const QString drive = Drive1->Drive();
    if (!DriveReadable(drive)) {
        const QString caption = windowTitle();  // a caption the caller set stays on the retry
        done(QDialog::Rejected);
        if (AskDriveRetry()) {
            FindFolder again(parentWidget());
            again.setWindowTitle(caption);
            TheDialogs().ShowModal(again);
        }
        return;
    }
    Dir1->Open(drive);
}

void FindFolder::OK_Click() {
    SessionState& s = Session();
    s.PickedPath = Dir1->SelectedFolder().toStdString();
    s.LastFolder = s.PickedPath;
    accept();
    if (s.FormMode != "Backup") s.FormMode = "";
}

void FindFolder::Cancel_Click() {
    Session().FormMode = "Abort";
    QDialog::reject();
}

void FindFolder::reject() { Cancel_Click(); }

}  // namespace corvanel
