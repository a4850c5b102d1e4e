/*
 * Lets the user choose one file through linked drive, folder and file lists and hands it back
 * through the session state, or in upgrade mode starts the chosen program and ends this one. The
 * constructor builds the widgets, connects them and runs Load, which settles the name patterns and
 * then opens the start folder. A new drive opens in the folder list, and a folder it reports
 * opened refills the file list. Callers judge the result by Picked(), because after a drive error
 * the answer may come from a second picker opened in place of the first.
 */
#include "session/find_file.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include "platform/dialogs.h"
#include "session/picker_lists.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"

namespace corvanel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Readers take .xlsx and OpenDocument .ods as well wherever an older file would have been .xls.
QStringList ExcelPatterns() { return {"*.xls", "*.xlsx", "*.ods"}; }

// An empty RootFolder falls back to the directory the process runs in, so the lists have a folder
// to open in either case.
QString StartFolder() {
    const std::string& root = Session().RootFolder;
    return root.empty() ? QDir::currentPath() : Q(root);
}
}  // namespace

// Load comes last because it uses the lists built here, and because a FolderOpened raised while it
// opens the start folder can only reach OnFolderOpened once the connections are made.
FilePickerWindow::FilePickerWindow(QWidget* parent, FilePickerMode mode)
    : QDialog(parent), mode_(mode) {
    setObjectName("FindFile");
    driveLabel_ = new QLabel("Select Drive:", this);
    driveLabel_->setObjectName("Label1");
    driveList_ = new DriveList(this);
    driveList_->setObjectName("Drive1");
    folderLabel_ = new QLabel("Select Folder:", this);
    folderLabel_->setObjectName("Label2");
    folderList_ = new FolderList(this);
    folderList_->setObjectName("Dir1");
    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName("Label3");
    fileList_ = new QListWidget(this);
    fileList_->setObjectName("File1");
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
    grid->addWidget(fileLabel_, 0, 1);
    // The file list spans rows 1 to 3 of the right column, level with the drive box, the folder
    // label and the folder list on the left.
    grid->addWidget(fileList_, 1, 1, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, 4, 0, 1, 2);

    SetPickerFrame(*this, 7350, 3735);
    connect(driveList_, &QComboBox::currentIndexChanged, this, [this] { OnDriveChanged(); });
    connect(folderList_, &FolderList::FolderOpened, this, &FilePickerWindow::OnFolderOpened);
    connect(fileList_, &QListWidget::itemDoubleClicked, this, [this] { OnOkClicked(); });
    connect(okButton_, &QPushButton::clicked, this, &FilePickerWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &FilePickerWindow::OnCancelClicked);
    Load();
}

// Everything the mode decides is fixed here once. patterns_ must be set before the start folder is
// opened, since OnFolderOpened filters the files by it.
void FilePickerWindow::Load() {
    const SessionState& s = Session();
    QString caption = "Find File";
    QString label = "Select File";
    switch (mode_) {
    case FilePickerMode::Upgrade:
        caption = "Find Upgrade File";
        label = "Select Upgrade File";
        break;  // the programs of the folder, whatever their names end with
    case FilePickerMode::ImportHeadings:
        caption = "Find Headings File";
        patterns_ = {"*.vts"};
        break;
    case FilePickerMode::ImportMapping:
        caption = "Find Mapping File";
        // The order of the tests counts: a system code that meets both takes every .vts file, not
        // just those whose names begin with "mapping".
        if (dealer::DepartmentSheetMapping(s.SystemCode)) patterns_ = {"*.vts"};
        else if (dealer::RegisteredMapping(s.SystemCode)) patterns_ = {"mapping*.vts"};
        else patterns_ = ExcelPatterns();
        break;
    case FilePickerMode::ImportScheduleHistory:
        caption = "Find Schedule History File";
        patterns_ = ExcelPatterns();
        break;
    case FilePickerMode::ImportMappingAmendments:
        caption = "Find Mapping File";
        patterns_ = s.LayoutGroup == Layout::Dravel ? ExcelPatterns() : QStringList{"*.vts"};
        break;
    case FilePickerMode::ImportBudgetsFromExcel:
        caption = "Import Budgets from Excel File";
        patterns_ = ExcelPatterns();
        break;
    case FilePickerMode::ImportCurrentYearHistory:
        caption = "Import Current Year History from Excel File";
        patterns_ = ExcelPatterns();
        break;
    case FilePickerMode::ImportLastYearHistory:
        caption = "Import Last Year History from Excel File";
        patterns_ = ExcelPatterns();
        break;
    case FilePickerMode::ImportPrev1YearHistory:
        caption = "Import Prev1 Year History from Excel File";
        patterns_ = ExcelPatterns();
        break;
    case FilePickerMode::ImportPrev2YearHistory:
        caption = "Import Prev2 Year History from Excel File";
        patterns_ = ExcelPatterns();
        break;
    case FilePickerMode::AnyFile:
        // The caller must set FindFileCaption before it creates the window, as Load runs inside
        // the constructor and does not read it again.
        caption = Q(s.FindFileCaption);
        patterns_ = {"*"};
        break;
    }
    setWindowTitle(caption);
    fileLabel_->setText(label);

    const QString start = StartFolder();
    // The drive is chosen before the folder. Should the choice raise a change, OnDriveChanged
    // opens the drive itself, and the Open below then brings the list back to the start folder.
    driveList_->SelectDriveOf(start);
    folderList_->Open(start);
}

// An unreadable drive closes this picker. On a retry a new one runs modally from here, with the
// same parent and mode; what it picked is already in the session state, so only its picked flag
// has to be copied.
void FilePickerWindow::OnDriveChanged() {
    const QString drive = driveList_->Drive();
    if (!DriveReadable(drive)) {
        done(QDialog::Rejected);
        if (AskDriveRetry()) {
            FilePickerWindow again(parentWidget(), mode_);
            TheDialogs().ShowModal(again);
            picked_ = again.Picked();
        }
        return;
    }
    folderList_->Open(drive);
}

void FilePickerWindow::OnFolderOpened(const QString& folder) {
    fileList_->clear();
    QDir dir(folder);
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
    // Qt combines this flag with Files, so just the files this user may execute are listed; no
    // name pattern applies in this mode.
    if (mode_ == FilePickerMode::Upgrade) filters |= QDir::Executable;
    else dir.setNameFilters(patterns_);
    fileList_->addItems(dir.entryList(filters, QDir::Name | QDir::IgnoreCase));
    // The first file is made current so that OK can be pressed straight away.
    if (fileList_->count() > 0) fileList_->setCurrentRow(0);
}

void FilePickerWindow::OnOkClicked() {
    const QListWidgetItem* item = fileList_->currentItem();
    const QString name = item ? item->text() : QString();
    const QString path = JoinFolder(folderList_->SelectedFolder(), name);
    // The upgrade mode leaves PickedPath and PickedFileName as they were: StartUpgrade records the
    // program in FileName instead.
    if (mode_ == FilePickerMode::Upgrade) {
        StartUpgrade(path, name);
        return;
    }
    Session().PickedPath = path.toStdString();
    Session().PickedFileName = name.toStdString();
    picked_ = true;
    accept();
}

// Starts the chosen program with no arguments in the current directory (the root folder,
// which it works on), then this program ends so that the two never touch the data at once.
void FilePickerWindow::StartUpgrade(const QString& program, const QString& name) {
    Session().FileName = program.toStdString();
    QFileInfo info(program);
    // The file is checked before the start is tried, and a failure of either kind takes the same
    // branch: a message, with the picker left open for another choice.
    const bool started = info.isFile() && info.isExecutable() &&
                         QProcess::startDetached(program, {}, QDir::currentPath());
    if (!started) {
        // Nothing is deleted here: a failed start says nothing about the file in the root
        // folder that happens to share the name.
        const int answer = TheDialogs().Msg("File " + name.toStdString() + " cannot be opened",
                                            "File Error", Buttons::OK, Icon::Exclamation);
        Session().Answer = AsAnswer(answer);
        return;
    }
    // The picker is marked and closed before the program ends, so no modal window is still open
    // when EndProgram runs.
    picked_ = true;
    accept();
    EndProgram(0);
}

// The base class is named on purpose: a plain reject() would call the override below, which calls
// this method again without end.
void FilePickerWindow::OnCancelClicked() { QDialog::reject(); }

// Qt calls reject for Escape and for the close box, so both end as the Cancel button does, with
// picked_ left false.
void FilePickerWindow::reject() { OnCancelClicked(); }

bool FilePicked(QWidget* parent, FilePickerMode mode) {
    FilePickerWindow picker(parent, mode);
    TheDialogs().ShowModal(picker);
    // Picked() is tested first because PickedPath belongs to the whole session and may still hold
    // the path of an earlier dialog.
    return picker.Picked() && !Session().PickedPath.empty();
}

}  // namespace corvanel
