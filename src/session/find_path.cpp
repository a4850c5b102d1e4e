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

FindPath::FindPath(QWidget* parent) : QDialog(parent) {
    setObjectName("FindPath");
    setWindowTitle("Corvanel Folders");
    Label2 = new QLabel("Select file:", this);
    Label2->setObjectName("Label2");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Find = new QPushButton("Browse...", this);
    Find->setObjectName("Find");
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Text1, 1, 0, 1, 3);
    grid->addWidget(Find, 1, 3);
    grid->addWidget(Label1, 2, 0, 1, 4);
    grid->addWidget(OK, 3, 2);
    grid->addWidget(Cancel, 3, 3);

    SetPickerFrame(*this, 6615, 2235);
    connect(Find, &QPushButton::clicked, this, &FindPath::Find_Click);
    connect(OK, &QPushButton::clicked, this, &FindPath::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &FindPath::Cancel_Click);
    Load();
}

void FindPath::Load() {
    const SessionState& s = Session();
    mode_ = s.FormMode;
    const QString offered = JoinFolder(Q(s.DefaultFolder), Q(s.DefaultFileName));
    QString path = offered;
    if (auto it = ExportModes().find(mode_); it != ExportModes().end()) {
        setWindowTitle(it->second.caption);
        Label1->setText(it->second.note);
    } else if (mode_ == "CompExtract") {
        setWindowTitle("Export Composite Extract");
        Label1->setText(s.LayoutGroup == "Dravel"
                            ? " Note - the file must have a .prn extension"
                            : " Note - the file must have a .csv extension");
    } else if (mode_ == "ImportBudgets") {
        setWindowTitle("Import Budgets from Pelgrave");
        Label1->setText(" Note - the Pelgrave file must be pelvalues.vts");
        path = Q(s.DefaultFolder + s.DefaultFileName);  // the folder ends in its separator
    } else if (mode_ == "ImportBudgetsExcel") {
        setWindowTitle("Import Budgets from Excel");
        Label1->setText(" Select the Excel file containing the budget data");
        path = Q(s.DefaultFolder);
    } else if (mode_ == "Backup") {
        setWindowTitle("Backup Folder");
        Label1->setText("Change the default folder in utilities settings");
        Label2->setText("Select backup folder:");
        path = Q(s.LastFolder);
    }
    Text1->setText(path);
    Text1->setSelection(0, 250);
}

void FindPath::Find_Click() {
    SessionState& s = Session();
    if (mode_ == "ImportBudgetsExcel") {
        s.FormMode = mode_;
        FindFile picker(this);
        TheDialogs().ShowModal(picker);
        if (s.FormMode == "Abort") {
            s.FormMode = mode_;
            return;
        }
        Text1->setText(Q(s.PickedPath));
        return;
    }
    s.FormMode = mode_;
    // The backup's folder picker opens on the folder the box names.
    FindFolder picker(this, mode_ == "Backup" ? Text1->text().toStdString() : std::string());
    TheDialogs().ShowModal(picker);
    if (s.FormMode == "Abort") {
        s.FormMode = mode_;
        return;
    }
    if (mode_ == "Backup") Text1->setText(Q(s.PickedPath));
    else Text1->setText(JoinFolder(Q(s.PickedPath), Q(s.DefaultFileName)));
}

void FindPath::OK_Click() {
    SessionState& s = Session();
    s.PickedPath = Text1->text().toStdString();
    s.LastFolder = s.PickedPath;
    accept();
}

void FindPath::Cancel_Click() {
    Session().FormMode = Session().SubMode == "MonthEnd" ? "Abort Mend" : "Abort";
    QDialog::reject();
}

void FindPath::reject() { Cancel_Click(); }

}  // namespace corvanel
