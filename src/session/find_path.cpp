/*
 * Asks for one path in a text box, filled in beforehand from the session's defaults, and hands
 * back the text as the user leaves it. TextsOf gives the caption and the note for the mode, Load
 * picks the path to offer, and Browse fills the box from the file picker or the folder picker. The
 * pickers and this dialog share PickedPath, so browsing alone already changes it; Picked() is what
 * tells whether OK was pressed here.
 */
#include "session/find_path.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "platform/dialogs.h"
#include "session/find_file.h"
#include "session/find_folder.h"
#include "session/picker_lists.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The notes only tell the user which ending is expected: this dialog neither checks nor adds one.
const char* const kTxtNote = " Note - the file must have a .txt extension";
const char* const kXlsNote = " Note - the file must have a .xlsx extension";
const char* const kVtsNote = " Note - the file must have a .vts extension";

struct PathTexts {
    const char* caption;
    std::string note;
};

// The switch has no default, so a compiler that checks enum switches can point out a mode without
// texts. The return after it serves a value outside the list.
PathTexts TextsOf(PathPickerMode mode) {
    using M = PathPickerMode;
    switch (mode) {
    case M::ExportTextFile: return {"Export Text File", kTxtNote};
    case M::ExportExcelFile: return {"Export Excel File", kXlsNote};
    case M::ExportNominalBalances: return {"Export Nominal Balances", kXlsNote};
    case M::ExportWeeklyControls: return {"Export Weekly Controls", kXlsNote};
    case M::ExportUnmappedCodes: return {"Export Unmapped Nominal Codes", kXlsNote};
    case M::ExportConsolidationFile: return {"Export Corvanel Consolidation File", kVtsNote};
    case M::ExportConsolidatedFile: return {"Export Consolidated Corvanel File", kVtsNote};
    case M::ExportMapping: return {"Export Mapping File", kXlsNote};
    case M::ExportComposite: return {"Export Composite File", kXlsNote};
    case M::ExportHeadings: return {"Export Headings File", kVtsNote};
    case M::ExportChartData: return {"Export Chart Data File", kXlsNote};
    case M::ExportScheduleHistoryCurrentYear: return {"Export Schedule History for Current Year", kXlsNote};
    case M::ExportScheduleHistoryLastYear: return {"Export Schedule History for Last Year", kXlsNote};
    case M::ExportHistory: return {"Export History File", kXlsNote};
    case M::ExportBudget: return {"Export Budget File", kXlsNote};
    case M::ExportCompositeExtract:
        // The layout group is read when the dialog is built, so it must be set by then: Dravel
        // names .prn, every other layout .csv.
        return {"Export Composite Extract", Session().LayoutGroup == Layout::Dravel
                                                ? " Note - the file must have a .prn extension"
                                                : " Note - the file must have a .csv extension"};
    case M::ImportBudgetsFromPelgrave:
        return {"Import Budgets from Pelgrave", " Note - the Pelgrave file must be pelvalues.vts"};
    case M::ImportBudgetsFromExcel:
        return {"Import Budgets from Excel", " Select the Excel file containing the budget data"};
    case M::Backup: return {"Backup Folder", "Change the default folder in utilities settings"};
    }
    return {"Corvanel Folders", ""};
}
}  // namespace

PathPickerWindow::PathPickerWindow(QWidget* parent, PathPickerMode mode)
    : QDialog(parent), mode_(mode) {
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
    connect(cancelButton_, &QPushButton::clicked, this, &PathPickerWindow::reject);
    Load();
}

// The first path built is the one exports use; the three modes tested after it replace it with
// their own.
void PathPickerWindow::Load() {
    const SessionState& s = Session();
    const PathTexts texts = TextsOf(mode_);
    setWindowTitle(texts.caption);
    noteLabel_->setText(Q(texts.note));
    QString path = JoinFolder(Q(s.DefaultFolder), Q(s.DefaultFileName));
    if (mode_ == PathPickerMode::ImportBudgetsFromPelgrave) {
        // The two texts are joined as they stand: "/data/" and "pelvalues.vts" give
        // "/data/pelvalues.vts", while "/data" would give "/datapelvalues.vts".
        path = Q(s.DefaultFolder + s.DefaultFileName);  // the folder ends in its separator
    } else if (mode_ == PathPickerMode::ImportBudgetsFromExcel) {
        // Just the folder is offered, as the user is to choose the workbook itself; Browse opens
        // the file picker in this mode.
        path = Q(s.DefaultFolder);
    } else if (mode_ == PathPickerMode::Backup) {
        promptLabel_->setText("Select backup folder:");
        path = Q(s.LastFolder);
    }
    pathEdit_->setText(path);
    // The offered path is selected so that typing replaces it. Qt stops at the end of a shorter
    // text; of a path of 300 characters the last 50 stay unselected.
    pathEdit_->setSelection(0, 250);
}

// A picker that is cancelled leaves the box as it was. One that is confirmed replaces its whole
// text, including anything typed before.
void PathPickerWindow::OnBrowseClicked() {
    SessionState& s = Session();
    if (mode_ == PathPickerMode::ImportBudgetsFromExcel) {
        FilePickerWindow picker(this, FilePickerMode::ImportBudgetsFromExcel);
        TheDialogs().ShowModal(picker);
        if (picker.Picked()) pathEdit_->setText(Q(s.PickedPath));
        return;
    }
    // The backup's folder picker opens on the folder the box names.
    const bool backup = mode_ == PathPickerMode::Backup;
    FolderPickerWindow picker(this, backup ? FolderPickerMode::Backup : FolderPickerMode::Find,
                              backup ? pathEdit_->text().toStdString() : std::string());
    TheDialogs().ShowModal(picker);
    if (!picker.Picked()) return;
    if (backup)
        pathEdit_->setText(Q(s.PickedPath));
    else
        pathEdit_->setText(JoinFolder(Q(s.PickedPath), Q(s.DefaultFileName)));
}

// The text is handed over unchecked, even when it is empty. Whether it may be written is for the
// caller to test, as the exports do with ExportPathAllowed.
void PathPickerWindow::OnOkClicked() {
    SessionState& s = Session();
    s.PickedPath = pathEdit_->text().toStdString();
    s.LastFolder = s.PickedPath;
    picked_ = true;
    accept();
}

}  // namespace corvanel
