#include "config/settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

#include "config/settings_save.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/named.h"
#include "platform/ui_text.h"
#include "session/busy.h"
#include "session/find_file.h"
#include "session/find_folder.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

namespace mp = maparam;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QLabel* Bold(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

}  // namespace

Settings::Settings(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      MaParam(std::make_unique<Book>()) {
    setObjectName("Settings");
    setWindowTitle("Settings");
    SSTab1 = Named(new QTabWidget(this), "SSTab1");
    BuildCompanyTab();
    BuildSiteTab();
    BuildDepartmentTab();
    BuildScheduleTab();
    BuildPrintOrderTab();
    OK = Named(new QPushButton("Save", this), "OK");
    Cancel = Named(new QPushButton("Cancel", this), "Cancel");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    connect(OK, &QPushButton::clicked, this, &Settings::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &Settings::Cancel_Click);
}

Settings::~Settings() = default;

void Settings::BuildCompanyTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto line = [&](QLineEdit*& box, const char* name, const char* label, int row) {
        box = Named(new QLineEdit(page), name);
        grid->addWidget(new QLabel(label, page), row, 0);
        grid->addWidget(box, row, 1);
    };
    line(Text1[1], "Text1(1)", "Group Name", 0);
    line(Text1[2], "Text1(2)", "Company Name", 1);
    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    grid->addWidget(rule, 2, 0, 1, 3);
    line(ImportFile, "ImportFile", "Import file -  path and name (incl.file extension)", 3);
    auto* find = Named(new QPushButton("Browse...", page), "Find");
    grid->addWidget(find, 3, 2);
    line(BackFolder, "BackFolder", "Default Backup Folder", 4);
    auto* findBackup = Named(new QPushButton("Browse...", page), "FindBackup");
    grid->addWidget(findBackup, 4, 2);
    line(NomLength, "NomLength", "Nominal code length", 5);
    line(TBCode, "TBCode", "NL Code to balance TB", 6);
    line(Rounding, "Rounding", "MA Code for rounding", 7);
    Combo1 = Named(new QComboBox(page), "Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({"10", "11", "12", "13", "14"});
    grid->addWidget(new QLabel("Font Size for Accounts/Schedule Prints", page), 8, 0);
    grid->addWidget(Combo1, 8, 1);
    Combo2 = Named(new QComboBox(page), "Combo2");
    Combo2->setEditable(true);
    Combo2->addItems({"8", "9", "10", "11"});
    grid->addWidget(new QLabel("Font Size for Nominal Balance Prints", page), 9, 0);
    grid->addWidget(Combo2, 9, 1);
    TextFile = Named(new QLineEdit(page), "TextFile");
    TextFile->hide();
    grid->setRowStretch(10, 1);
    SSTab1->addTab(page, "Company Settings");
    connect(find, &QPushButton::clicked, this, &Settings::Find_Click);
    connect(findBackup, &QPushButton::clicked, this, &Settings::FindBackup_Click);
}

void Settings::BuildSiteTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    Text1[3] = Named(new QLineEdit(page), "Text1(3)");
    grid->addWidget(new QLabel("Site/Franchise Name", page), 0, 0);
    grid->addWidget(Text1[3], 0, 1);
    Text2 = Named(new QLineEdit(page), "Text2");
    grid->addWidget(new QLabel("Site Number/ID", page), 1, 0);
    grid->addWidget(Text2, 1, 1);
    Text3 = Named(new QLineEdit(page), "Text3");
    grid->addWidget(new QLabel("Backup Company/Site Code", page), 2, 0);
    grid->addWidget(Text3, 2, 1);
    auto* defaultCode = Named(new QPushButton("Default", page), "DefaultCode");
    grid->addWidget(defaultCode, 2, 2);

    auto* frame = Named(new QFrame(page), "Frame1");
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QGridLayout(frame);
    inner->addWidget(Bold("File Export Options", frame), 0, 0, 1, 3);
    ExportFile = Named(new QLineEdit(frame), "ExportFile");
    inner->addWidget(new QLabel("File path (eg - /home/user/documents)", frame), 1, 0);
    inner->addWidget(ExportFile, 1, 1);
    auto* findExport = Named(new QPushButton("Browse...", frame), "FindExport");
    inner->addWidget(findExport, 1, 2);
    inner->addWidget(new QLabel("Filename convention:", frame), 2, 0);
    Option1[1] = Named(new QRadioButton("Use site ID, month and year format (nnnmmmyy)", frame),
                       "Option1(1)");
    Option1[0] = Named(new QRadioButton("Use standard  name format", frame), "Option1(0)");
    inner->addWidget(Option1[1], 2, 1, 1, 2);
    inner->addWidget(Option1[0], 3, 1, 1, 2);
    Label20 = Named(new QLabel("Filename (excl. file extension)", frame), "Label20");
    Text5 = Named(new QLineEdit(frame), "Text5");
    inner->addWidget(Label20, 4, 0);
    inner->addWidget(Text5, 4, 1);
    grid->addWidget(frame, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    SSTab1->addTab(page, "Site Settings");
    connect(defaultCode, &QPushButton::clicked, this, &Settings::DefaultCode_Click);
    connect(findExport, &QPushButton::clicked, this, &Settings::FindExport_Click);
    for (int i = 0; i < 2; ++i)
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
}

void Settings::BuildDepartmentTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Bold("Click the boxes to left of names to select reports to print", page),
                    0, 0, 1, 5);
    for (int side = 0; side < 2; ++side) {
        TwoPageHeading[side] = Named(new QLabel("Print on 2 Pages", page),
                                     QString("TwoPageHeading%1").arg(side + 1));
        grid->addWidget(TwoPageHeading[side], 1, side * 3 + 1);
    }
    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::VLine);
    grid->addWidget(rule, 1, 2, 14, 1);
    for (int d = 1; d <= 25; ++d) {
        const int side = d <= 13 ? 0 : 1;
        const int row = 2 + (d <= 13 ? d - 1 : d - 14);
        Check[d] = Named(new QCheckBox(page), Indexed("Check", d));
        Check2[d] = Named(new QCheckBox(page), Indexed("Check2", d));
        grid->addWidget(Check[d], row, side * 3);
        grid->addWidget(Check2[d], row, side * 3 + 1);
    }
    TwoPageNote = Named(Bold("Note - Reports will print on 1 page unless boxes are checked to "
                             "print on 2 pages", page), "TwoPageNote");
    grid->addWidget(TwoPageNote, 16, 0, 1, 5);
    SSTab1->addTab(page, "Department Selection");
}

void Settings::BuildScheduleTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Bold("Click the box to select schedules to print", page), 0, 0, 1, 2);
    for (int k = 1; k <= 12; ++k) {
        Check1[k] = Named(new QCheckBox(page), Indexed("Check1", k));
        Check1[k]->hide();
        grid->addWidget(Check1[k], 1 + (k <= 6 ? k - 1 : k - 7), k <= 6 ? 0 : 1);
    }
    grid->setRowStretch(8, 1);
    SSTab1->addTab(page, "Schedule Selection");
}

void Settings::BuildPrintOrderTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Bold("Department:", page), 0, 0);
    for (int side = 0; side < 2; ++side)
        grid->addWidget(new QLabel("Enter Dept No Print Order", page), 0, side * 2 + 1);
    for (int d = 1; d <= 25; ++d) {
        const int side = d <= 13 ? 0 : 1;
        const int row = 1 + (d <= 13 ? d - 1 : d - 14);
        Label2[d] = Named(new QLabel(page), Indexed("Label2", d));
        Text11[d] = Named(new QLineEdit(page), Indexed("Text11", d));
        Text11[d]->setMaximumWidth(50);
        grid->addWidget(Label2[d], row, side * 2);
        grid->addWidget(Text11[d], row, side * 2 + 1);
    }
    auto* reset = Named(new QPushButton("Reset 1-25", page), "ReSet");
    grid->addWidget(reset, 15, 3);
    SSTab1->addTab(page, "Department Print Order");
    connect(reset, &QPushButton::clicked, this, &Settings::ReSet_Click);
}

bool Settings::Load() {
    SessionState& s = Session();
    try {
        read_.Read(*MaParam, s.CompanyFolder + "maparam.vts");
    } catch (const std::exception&) {
        s.Answer = std::to_string(TheDialogs().Msg("Unable to open maparam.vts file",
                                                   "File Error", Buttons::OK, Icon::Critical));
        return false;
    }
    const Book& p = *MaParam;
    const int site = s.SiteNumber;
    SSTab1->setCurrentIndex(0);
    Text1[1]->setText(Q(CellEntry(p, mp::GroupName)));
    Text1[2]->setText(Q(CellEntry(p, mp::CompanyName)));
    Text1[3]->setText(Q(CellEntry(p, mp::SiteName.Of(site))));
    Text2->setText(Q(CellText(p, mp::SiteId.Of(site))));
    if (!CellText(p, mp::SiteBackupCode.Of(site)).empty())
        Text3->setText(Q(CellText(p, mp::SiteBackupCode.Of(site))));
    else
        Text3->setText(Q("co" + std::to_string(s.CompanyNumber)));
    for (int d = 1; d <= mp::kDepartments; ++d) {
        const std::string name = CellEntry(p, mp::SiteDepartmentName(d, site));
        Check[d]->setText(LiteralText(name));
        Check[d]->setChecked(CellText(p, mp::DepartmentTable.Site(d, site)) == "Y");
        if (name.empty()) {
            Check[d]->setEnabled(false);
            Check2[d]->setEnabled(false);
        }
    }
    const bool twoPage = CellText(p, mp::TwoPagePrinting) != "N";
    for (int d = 1; d <= mp::kDepartments; ++d) {
        Check2[d]->setVisible(twoPage);
        Check2[d]->setChecked(twoPage && CellText(p, mp::TwoPageTable.Site(d, site)) == "Y");
    }
    for (QLabel* l : TwoPageHeading) l->setVisible(twoPage);
    TwoPageNote->setVisible(twoPage);
    for (int k = 1; k <= mp::kSchedules; ++k) {
        const std::string name = CellEntry(p, mp::ScheduleTable.Name(k));
        if (!name.empty()) {
            Check1[k]->setText(LiteralText(name));
            Check1[k]->show();
        }
        Check1[k]->setChecked(CellText(p, mp::ScheduleTable.Site(k, site)) == "Y");
    }
    ImportFile->setText(Q(CellEntry(p, mp::ImportFile)));
    BackFolder->setText(Q(CellEntry(p, mp::BackupFolder)));
    NomLength->setText(Q(CellEntry(p, mp::NominalCodeLength)));
    TBCode->setText(Q(CellEntry(p, mp::BalancingCode)));
    Rounding->setText(Q(CellEntry(p, mp::RoundingCode)));
    ExportFile->setText(Q(CellEntry(p, mp::SiteExportFolder.Of(site))));
    Text5->setText(Q(CellEntry(p, mp::SiteExportName.Of(site))));
    Combo1->setEditText(Q(NumberToText(CellNumber(p, mp::AccountsFontSize))));
    Combo2->setEditText(Q(NumberToText(CellNumber(p, mp::NominalFontSize))));
    TextFile->setText(Q(CellEntry(p, mp::CustomerTextFile)));
    const int option = CellText(p, mp::SiteExportFormat.Of(site)) == "Y" ? 1 : 0;
    Option1[option]->setChecked(true);
    Option1_Click(option);
    for (int d = 1; d <= mp::kDepartments; ++d) {
        const bool enabled = CellText(p, mp::DepartmentTable.Marker(d)) == "ENABLED";
        Label2[d]->setText(Q("Dept " + std::to_string(d) + " - " +
                             (enabled ? CellEntry(p, mp::DepartmentTable.Caption(d)) : std::string("NOT USED"))));
        Text11[d]->setText(Q(CellEntry(p, mp::DepartmentTable.PrintOrder(d))));
    }
    return true;
}

void Settings::DefaultCode_Click() {
    Text3->setText(Q("co" + std::to_string(Session().CompanyNumber)));
}

void Settings::Find_Click() {
    SessionState& s = Session();
    s.FormMode.clear();
    s.FindFileCaption = "Find Import File";
    FindFile picker(this);
    TheDialogs().ShowModal(picker);
    if (s.FormMode != "Abort") ImportFile->setText(Q(s.PickedPath));
}

namespace {
// The folder picker with the caller's caption; true unless it was cancelled.
bool PickFolder(QWidget* parent, const char* caption) {
    SessionState& s = Session();
    s.FormMode.clear();
    FindFolder picker(parent);
    picker.setWindowTitle(caption);
    TheDialogs().ShowModal(picker);
    return s.FormMode != "Abort";
}
}  // namespace

void Settings::FindBackup_Click() {
    if (PickFolder(this, "Select Backup Folder")) BackFolder->setText(Q(Session().PickedPath));
}

void Settings::FindExport_Click() {
    if (PickFolder(this, "Find Export Folder")) ExportFile->setText(Q(Session().PickedPath));
}

void Settings::Option1_Click(int index) {
    Text5->setEnabled(index == 0);
    Label20->setEnabled(index == 0);
}

void Settings::ReSet_Click() {
    for (int d = 1; d <= 25; ++d) Text11[d]->setText(QString::number(d));
}

SettingsEntries Settings::Entries() const {
    SettingsEntries e;
    e.groupName = S(Text1[1]->text());
    e.companyName = S(Text1[2]->text());
    e.importFile = S(ImportFile->text());
    e.backupFolder = S(BackFolder->text());
    e.nomLength = S(NomLength->text());
    e.tbCode = S(TBCode->text());
    e.rounding = S(Rounding->text());
    e.fontAccounts = S(Combo1->currentText());
    e.fontNominal = S(Combo2->currentText());
    e.textFile = S(TextFile->text());
    e.siteName = S(Text1[3]->text());
    e.siteId = S(Text2->text());
    e.backupCode = S(Text3->text());
    e.exportFolder = S(ExportFile->text());
    e.exportName = S(Text5->text());
    e.siteIdNames = Option1[1]->isChecked();
    for (int d = 1; d <= 25; ++d) {
        e.printed[d - 1] = Check[d]->isChecked();
        e.twoPage[d - 1] = Check2[d]->isChecked();
        e.printOrder[d - 1] = S(Text11[d]->text());
    }
    for (int k = 1; k <= 12; ++k) e.schedules[k - 1] = Check1[k]->isChecked();
    return e;
}

void Settings::OK_Click() {
    SessionState& s = Session();
    for (int d = 1; d <= 25; ++d)
        if (Text11[d]->text().isEmpty()) Text11[d]->setText("0");
    const SettingsEntries e = Entries();
    if (const auto problem = CheckSettings(e)) {
        SSTab1->setCurrentIndex(problem->tab);
        s.Answer = std::to_string(
            TheDialogs().Msg(problem->text, problem->title, Buttons::OK, Icon::Exclamation));
        if (QWidget* w = findChild<QWidget*>(Q(problem->control))) w->setFocus();
        return;
    }
    // No other writer may run between the checks and the writes, nor have written since the
    // window read maparam.vts.
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Settings", "Settings")) return;
    BeginBusy();
    SetBusyText("  Saving files - please wait...   ");
    try {
        SaveSettings(*MaParam, e, s, SetBusyProgress);
    } catch (const std::exception& error) {
        EndBusy();
        s.Answer = std::to_string(TheDialogs().Msg(
            std::string("The settings have not been saved - ") + error.what(), "File Error",
            Buttons::OK, Icon::Critical));
        // Nothing reached the disk; the window goes on from the workbook as it stands.
        try {
            read_.Read(*MaParam, s.CompanyFolder + "maparam.vts");
        } catch (const std::exception&) {
            reject();
        }
        return;
    }
    accept();
    EndBusy();
}

// Nothing is written: a copy of maparam.vts written here would put back what another user
// changed since the window opened.
void Settings::Cancel_Click() { reject(); }

void ShowSettings(QWidget* parent) {
    Settings window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
