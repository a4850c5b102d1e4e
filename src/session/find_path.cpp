#include "session/find_path.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>

#include "platform/dialogs.h"
#include "session/find_file.h"
#include "session/find_folder.h"
#include "session/picker_lists.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* const kTxtNote = " Note - the file must have a .txt extension";
const char* const kXlsNote = " Note - the file must have a .xlsx extension";
const char* const kVtsNote = " Note - the file must have a .vts extension";

struct PathMode {
    const char* caption;
    const char* note;
};

const std::map<std::string, PathMode>& ExportModes() {
    static const std::map<std::string, PathMode> modes = {
        {"ExportTextFile", {"Export Text File", kTxtNote}},
        {"ExportExcelFile", {"Export Excel File", kXlsNote}},
        {"ExportNomBal", {"Export Nominal Balances", kXlsNote}},
        {"ExportWeek", {"Export Weekly Controls", kXlsNote}},
        {"ExportUnmapped", {"Export Unmapped Nominal Codes", kXlsNote}},
        {"ExportCorvFile", {"Export Corvanel Consolidation File", kVtsNote}},
        {"ExportCorvConsFile", {"Export Consolidated Corvanel File", kVtsNote}},
        {"ExportMapping", {"Export Mapping File", kXlsNote}},
        {"ExportComposite", {"Export Composite File", kXlsNote}},
        {"ExportHeadings", {"Export Headings File", kVtsNote}},
        {"ExportChart", {"Export Chart Data File", kXlsNote}},
        {"ExportSchedCur", {"Export Schedule History for Current Year", kXlsNote}},
        {"ExportSchedLyr", {"Export Schedule History for Last Year", kXlsNote}},
        {"ExportHistory", {"Export History File", kXlsNote}},
        {"ExportBudget", {"Export Budget File", kXlsNote}},
    };
    return modes;
}
}  // namespace

PathPickerWindow::PathPickerWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("FindPath");
    setWindowTitle("Corvanel Folders");
    promptLabel_ = new QLabel("Select file:", this);
    promptLabel_->setObjectName("Label2");
    pathEdit_ = new QLineEdit(this);
    pathEdit_->setObjectName("Text1");
    browseButton_ = new QPushButton("Browse...", this);
    browseButton_->setObjectName("Find");
    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");
    noteLabel_ = new QLabel(this);
    noteLabel_->setObjectName("Label1");
    QFont bold = noteLabel_->font();
    bold.setBold(true);
    noteLabel_->setFont(bold);

    auto* grid = new QGridLayout(this);
    grid->addWidget(promptLabel_, 0, 0);
    grid->addWidget(pathEdit_, 1, 0, 1, 3);
    grid->addWidget(browseButton_, 1, 3);
    grid->addWidget(noteLabel_, 2, 0, 1, 4);
    grid->addWidget(okButton_, 3, 2);
    grid->addWidget(cancelButton_, 3, 3);

    SetPickerFrame(*this, 6615, 2235);
    connect(browseButton_, &QPushButton::clicked, this, &PathPickerWindow::OnBrowseClicked);
    connect(okButton_, &QPushButton::clicked, this, &PathPickerWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &PathPickerWindow::OnCancelClicked);
    Load();
}

void PathPickerWindow::Load() {
    const SessionState& s = Session();
    mode_ = s.FormMode;
    const QString offered = JoinFolder(Q(s.DefaultFolder), Q(s.DefaultFileName));
    QString path = offered;
    if (auto it = ExportModes().find(mode_); it != ExportModes().end()) {
        setWindowTitle(it->second.caption);
        noteLabel_->setText(it->second.note);
    } else if (mode_ == "CompExtract") {
        setWindowTitle("Export Composite Extract");
        noteLabel_->setText(s.LayoutGroup == "Dravel"
                                ? " Note - the file must have a .prn extension"
                                : " Note - the file must have a .csv extension");
    } else if (mode_ == "ImportBudgets") {
        setWindowTitle("Import Budgets from Pelgrave");
        noteLabel_->setText(" Note - the Pelgrave file must be pelvalues.vts");
        path = Q(s.DefaultFolder + s.DefaultFileName);  // the folder ends in its separator
    } else if (mode_ == "ImportBudgetsExcel") {
        setWindowTitle("Import Budgets from Excel");
        noteLabel_->setText(" Select the Excel file containing the budget data");
        path = Q(s.DefaultFolder);
    } else if (mode_ == "Backup") {
        setWindowTitle("Backup Folder");
        noteLabel_->setText("Change the default folder in utilities settings");
        promptLabel_->setText("Select backup folder:");
        path = Q(s.LastFolder);
    }
    pathEdit_->setText(path);
    pathEdit_->setSelection(0, 250);
}

void PathPickerWindow::OnBrowseClicked() {
    SessionState& s = Session();
    if (mode_ == "ImportBudgetsExcel") {
        s.FormMode = mode_;
        FilePickerWindow picker(this);
        TheDialogs().ShowModal(picker);
        if (s.FormMode == "Abort") {
            s.FormMode = mode_;
            return;
        }
        pathEdit_->setText(Q(s.PickedPath));
        return;
    }
    s.FormMode = mode_;
    // The backup's folder picker opens on the folder the box names.
    FolderPickerWindow picker(this,
                              mode_ == "Backup" ? pathEdit_->text().toStdString() : std::string());
    TheDialogs().ShowModal(picker);
    if (s.FormMode == "Abort") {
        s.FormMode = mode_;
        return;
    }
    if (mode_ == "Backup")
        pathEdit_->setText(Q(s.PickedPath));
    else
        pathEdit_->setText(JoinFolder(Q(s.PickedPath), Q(s.DefaultFileName)));
}

void PathPickerWindow::OnOkClicked() {
    SessionState& s = Session();
    s.PickedPath = pathEdit_->text().toStdString();
    s.LastFolder = s.PickedPath;
    accept();
}

void PathPickerWindow::OnCancelClicked() {
    Session().FormMode = Session().SubMode == "MonthEnd" ? "Abort Mend" : "Abort";
    QDialog::reject();
}

void PathPickerWindow::reject() { OnCancelClicked(); }

}  // namespace corvanel
