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

namespace corvanel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Readers take .xlsx and OpenDocument .ods as well wherever an older file would have been .xls.
QStringList ExcelPatterns() { return {"*.xls", "*.xlsx", "*.ods"}; }

QString StartFolder() {
    const std::string& root = Session().RootFolder;
    return root.empty() ? QDir::currentPath() : Q(root);
}
}  // namespace

FindFile::FindFile(QWidget* parent) : QDialog(parent) {
    setObjectName("FindFile");
    Label1 = new QLabel("Select Drive:", this);
    Label1->setObjectName("Label1");
    Drive1 = new DriveList(this);
    Drive1->setObjectName("Drive1");
    Label2 = new QLabel("Select Folder:", this);
    Label2->setObjectName("Label2");
    Dir1 = new FolderList(this);
    Dir1->setObjectName("Dir1");
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    File1 = new QListWidget(this);
    File1->setObjectName("File1");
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
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(File1, 1, 1, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);

    SetPickerFrame(*this, 7350, 3735);
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &FolderList::FolderOpened, this, &FindFile::Dir1_Change);
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { OK_Click(); });
    connect(OK, &QPushButton::clicked, this, &FindFile::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &FindFile::Cancel_Click);
    Load();
}

void FindFile::Load() {
    const SessionState& s = Session();
    const std::string& mode = s.FormMode;
    QString caption = "Find File";
    QString label = "Select File";
    if (mode == "Upgrade") {
        caption = "Find Upgrade File";
        label = "Select Upgrade File";
        upgrade_ = true;  // the programs of the folder, whatever their names end with
    } else if (mode == "ImportHeads") {
        caption = "Find Headings File";
        patterns_ = {"*.vts"};
    } else if (mode == "ImportMapping") {
        caption = "Find Mapping File";
        if (s.SystemCode == "I") patterns_ = {"*.vts"};
        else if (s.SystemCode == "IR") patterns_ = {"mapping*.vts"};
        else patterns_ = ExcelPatterns();
    } else if (mode == "ImportSchedHist") {
        caption = "Find Schedule History File";
        patterns_ = ExcelPatterns();
    } else if (mode == "ImportSingleMap") {
        caption = "Find Mapping File";
        patterns_ = s.LayoutGroup == "Dravel" ? ExcelPatterns() : QStringList{"*.vts"};
    } else if (mode == "ImportBudgetsExcel") {
        caption = "Import Budgets from Excel File";
        patterns_ = ExcelPatterns();
    } else if (mode == "ImportHistory") {
        if (s.SubMode == "Current") caption = "Import Current Year History from Excel File";
        else if (s.SubMode == "LastYear") caption = "Import Last Year History from Excel File";
        else if (s.SubMode == "Prev1") caption = "Import Prev1 Year History from Excel File";
        else if (s.SubMode == "Prev2") caption = "Import Prev2 Year History from Excel File";
        patterns_ = ExcelPatterns();
    } else {
        caption = Q(s.FindFileCaption);
        patterns_ = {"*"};
    }
    setWindowTitle(caption);
    Label3->setText(label);

    const QString start = StartFolder();
    Drive1->SelectDriveOf(start);
    Dir1->Open(start);
}

void FindFile::Drive1_Change() {
    const QString drive = Drive1->Drive();
    if (!DriveReadable(drive)) {
        done(QDialog::Rejected);
        if (AskDriveRetry()) {
            FindFile again(parentWidget());
            TheDialogs().ShowModal(again);
        }
        return;
    }
    Dir1->Open(drive);
}

void FindFile::Dir1_Change(const QString& folder) {
    File1->clear();
    QDir dir(folder);
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
    if (upgrade_) filters |= QDir::Executable;
    else dir.setNameFilters(patterns_);
    File1->addItems(dir.entryList(filters, QDir::Name | QDir::IgnoreCase));
    if (File1->count() > 0) File1->setCurrentRow(0);
}

void FindFile::OK_Click() {
    const QListWidgetItem* item = File1->currentItem();
    const QString name = item ? item->text() : QString();
    const QString path = JoinFolder(Dir1->SelectedFolder(), name);
    if (upgrade_) {
        StartUpgrade(path, name);
        return;
    }
    Session().PickedPath = path.toStdString();
    Session().PickedFileName = name.toStdString();
    accept();
}

// Starts the chosen program with no arguments in the current directory (the root folder,
// which it works on), then this program ends so that the two never touch the data at once.
void FindFile::StartUpgrade(const QString& program, const QString& name) {
    Session().FileName = program.toStdString();
    QFileInfo info(program);
    const bool started = info.isFile() && info.isExecutable() &&
                         QProcess::startDetached(program, {}, QDir::currentPath());
    if (!started) {
        // Nothing is deleted here: a failed start says nothing about the file in the root
        // folder that happens to share the name.
        const int answer = TheDialogs().Msg("File " + name.toStdString() + " cannot be opened",
                                            "File Error", Buttons::OK, Icon::Exclamation);
        Session().Answer = std::to_string(answer);
        return;
    }
    accept();
    EndProgram(0);
}

void FindFile::Cancel_Click() {
    Session().FormMode = "Abort";
    QDialog::reject();
}

void FindFile::reject() { Cancel_Click(); }

}  // namespace corvanel
