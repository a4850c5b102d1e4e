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

template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

}  // namespace

FileMaint::FileMaint(QWidget* parent) : QDialog(parent) {
    setObjectName("FileMaint");
    setWindowTitle("File Maintenance");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(this);

    auto* frame1 = new QGroupBox("Select File:");
    auto* left = new QVBoxLayout(frame1);
    left->addWidget(FileList = Named(new QListWidget, "FileList"));
    left->addWidget(SysFiles = Named(new QPushButton("System Files"), "SysFiles"));
    left->addWidget(CoFiles = Named(new QPushButton("Company Files"), "CoFiles"));
    left->addWidget(SiteFiles = Named(new QPushButton("Site Files"), "SiteFiles"));
    layout->addWidget(frame1);

    auto* right = new QVBoxLayout;
    auto* frame2 = new QGroupBox("Maintenance Options:");
    auto* options = new QVBoxLayout(frame2);
    options->addWidget(Option2 = Named(new QRadioButton("Open File"), "Option2"));
    options->addWidget(Option3 = Named(new QRadioButton("Recover file from backup folder"), "Option3"));
    options->addWidget(Option4 = Named(new QRadioButton("Copy file from root directory"), "Option4"));
    options->addWidget(Option5 = Named(new QRadioButton("Check for corrupt files"), "Option5"));
    options->addWidget(Option6 = Named(new QRadioButton("Recover import file from backup folder"), "Option6"));
    options->addWidget(Option7 = Named(new QRadioButton("Rebuild madbase file"), "Option7"));
    options->addWidget(OK = Named(new QPushButton("OK"), "OK"));
    auto* note = new QLabel("Note - the above options may adversely\naffect the operation of Corvanel");
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    options->addWidget(note);
    right->addWidget(frame2);
    right->addWidget(Check1 = Named(new QCheckBox("Turn off error trapping"), "Check1"));
    right->addWidget(Cancel = Named(new QPushButton("Close"), "Cancel"));
    layout->addLayout(right);

    connect(SysFiles, &QPushButton::clicked, this, [this] { ListButton_Click("System"); });
    connect(CoFiles, &QPushButton::clicked, this, [this] { ListButton_Click("Company"); });
    connect(SiteFiles, &QPushButton::clicked, this, [this] { ListButton_Click("Site"); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    Load();
}

void FileMaint::Load() {
    Option2->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(Option2), static_cast<QWidget*>(Option3),
                       static_cast<QWidget*>(Option4), static_cast<QWidget*>(Option5),
                       static_cast<QWidget*>(Option6), static_cast<QWidget*>(Option7),
                       static_cast<QWidget*>(OK)})
        w->setEnabled(false);
    try {
        MaFiles.ReadFile(Session().RootFolder + "mafiles.vts");
    } catch (const std::exception& e) {
        TheDialogs().Msg(e.what(), "File Maintenance", Buttons::OK, Icon::Exclamation);
        for (QPushButton* b : {SysFiles, CoFiles, SiteFiles}) b->setEnabled(false);
    }
}

void FileMaint::ListButton_Click(const std::string& mode) {
    category_ = CategoryOf(mode);
    const bool company = mode == "Company", site = mode == "Site";
    Option2->setEnabled(true);
    Option3->setEnabled(company || site);
    Option4->setEnabled(company || site);
    Option5->setEnabled(true);
    Option6->setEnabled(company);
    Option7->setEnabled(site);
    OK->setEnabled(true);
    Option2->setChecked(true);  // "Open File", the harmless one, whatever the category
    FileList->clear();
    const int count = static_cast<int>(CellNumber(MaFiles, mafiles::ListCount(category_.column)));
    for (int i = 0; i < count; ++i)
        FileList->addItem(
            QString::fromStdString(CellText(MaFiles, mafiles::ListName(category_.column, i))));
    if (FileList->count() > 0) FileList->setCurrentRow(0);
}

void FileMaint::Option3_Click() { ShowLastBackup(category_, Temp); }

void FileMaint::OK_Click() {
    SessionState& s = Session();
    QListWidgetItem* item = FileList->currentItem();
    const std::string name = item ? item->text().toStdString() : std::string();
    s.FileName = name;
    const bool needsFile = Option2->isChecked() || Option3->isChecked() || Option4->isChecked();
    if (needsFile && name.empty()) {
        TheDialogs().Msg("No file has been chosen", "File Maintenance", Buttons::OK, Icon::Exclamation);
        return;
    }
    // The options that replace or rebuild a file: one writer per company.
    CompanyLock lock;
    if ((Option3->isChecked() || Option4->isChecked() || Option6->isChecked() ||
         Option7->isChecked()) &&
        !TakeCompanyLock(lock, s.CompanyFolder, "File Maintenance", "File Maintenance"))
        return;
    bool done = true;
    if (Option2->isChecked()) {
        // The view opens the file of the company and site open now: not another site's.
        if (CategoryOf(category_.mode).folder != category_.folder) {
            TheDialogs().Msg("The list shows the files of " +
                                 (category_.mode == "Site" ? "site " + category_.siteName
                                                           : "company " + category_.companyName) +
                                 ", which is no longer the one open - press the list button again",
                             "File Maintenance", Buttons::OK, Icon::Exclamation);
            return;
        }
        // The list names the workbooks without their extension.
        const std::string file = name.find('.') == std::string::npos ? name + ".vts" : name;
        done = OpenWorkbookView(category_.mode, file, this) != nullptr;
    } else if (Option3->isChecked()) done = RecoverFromBackup(category_, name, Temp);
    else if (Option4->isChecked()) done = CopyFromRoot(category_, name, Temp);
    else if (Option5->isChecked()) done = CheckForCorruptFiles(category_, MaFiles, Temp);
    else if (Option6->isChecked()) done = RecoverImportFile(category_, Temp);
    else if (Option7->isChecked()) done = RebuildMadbase(category_, MaDbase, Temp);
    if (done) ApplyCheck();
}

void FileMaint::ApplyCheck() {
    if (Check1->isChecked()) Session().ErrorTrapping = "N";
}

void FileMaint::Cancel_Click() {
    ApplyCheck();
    close();
}

void ShowFileMaintenance(QWidget* parent) {
    if (Session().SystemAccess != "Y") {
        TheDialogs().Msg("File Maintenance is only available to a system-level logon",
                         "File Maintenance", Buttons::OK, Icon::Exclamation);
        return;
    }
    auto* window = new FileMaint(parent);
    window->show();
}

}  // namespace corvanel
