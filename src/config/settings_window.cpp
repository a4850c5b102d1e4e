/*
 * Builds the settings dialog in code, fills it from the maparam.vts workbook and hands the user's
 * entries to the save. The constructor creates the controls, and Load must then succeed before the
 * window is shown, as ShowSettings does. From there the data lives in the controls: Entries
 * gathers it into one SettingsEntries, which OnSaveClicked checks, and saves under the company
 * lock. MaParam and read_ belong together, the workbook and the record of how it was read, and are
 * refreshed together. The control arrays for departments, schedules and names count from 1 like
 * the workbook's tables, so slot 0 stays null.
 */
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

// Strings outside the widgets are std::string and Qt converts them as UTF-8 in both directions, so
// accented names survive a load and a save.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The font is copied, changed and set again because a label's font cannot be altered in place. The
// label belongs to the parent passed in.
QLabel* Bold(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Builds the name of one control of an array: "Check" with 3 gives "Check(3)". OnSaveClicked finds
// the control to focus by its object name, so the form of these names matters beyond this
// function.
QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

}  // namespace

// CustomizeWindowHint turns off the default title bar buttons, which leaves just the title and the
// close button asked for here. MaParam starts as an empty book that Load fills.
SettingsWindow::SettingsWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      MaParam(std::make_unique<Book>()) {
    setObjectName("Settings");
    setWindowTitle("Settings");
    // The tab widget has to exist before the Build methods run, as each ends by adding its page to
    // it. Their order fixes the tab indexes, 0 for the company to 4 for the print order, and a
    // failed check names its tab by such an index.
    tabs_ = Named(new QTabWidget(this), "SSTab1");
    BuildCompanyTab();
    BuildSiteTab();
    BuildDepartmentTab();
    BuildScheduleTab();
    BuildPrintOrderTab();
    saveButton_ = Named(new QPushButton("Save", this), "OK");
    cancelButton_ = Named(new QPushButton("Cancel", this), "Cancel");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    connect(saveButton_, &QPushButton::clicked, this, &SettingsWindow::OnSaveClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &SettingsWindow::OnCancelClicked);
}

// Defined here and not in the header, where Book is only declared: unique_ptr needs the complete
// type to delete it.
SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::BuildCompanyTab() {
    // The page is made without a parent; addTab at the end of the method hands it to the tab
    // widget, which then owns it. The other tabs do the same.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // The box is taken as a reference to the pointer, so the call sets the member itself as well
    // as placing the control. Label and box take columns 0 and 1, which leaves column 2 for a
    // Browse button.
    auto line = [&](QLineEdit*& box, const char* name, const char* label, int row) {
        box = Named(new QLineEdit(page), name);
        grid->addWidget(new QLabel(label, page), row, 0);
        grid->addWidget(box, row, 1);
    };
    line(nameEdits_[1], "Text1(1)", "Group Name", 0);
    line(nameEdits_[2], "Text1(2)", "Company Name", 1);
    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    grid->addWidget(rule, 2, 0, 1, 3);
    line(importPathEdit_, "ImportFile", "Import file -  path and name (incl.file extension)", 3);
    auto* find = Named(new QPushButton("Browse...", page), "Find");
    grid->addWidget(find, 3, 2);
    line(backupFolderEdit_, "BackFolder", "Default Backup Folder", 4);
    auto* findBackup = Named(new QPushButton("Browse...", page), "FindBackup");
    grid->addWidget(findBackup, 4, 2);
    line(nominalLengthEdit_, "NomLength", "Nominal code length", 5);
    line(balancingCodeEdit_, "TBCode", "NL Code to balance TB", 6);
    line(roundingCodeEdit_, "Rounding", "MA Code for rounding", 7);
    // Both font lists are editable, so that Load can show a stored size that is not among the
    // items, and the user can type one.
    accountsFontCombo_ = Named(new QComboBox(page), "Combo1");
    accountsFontCombo_->setEditable(true);
    accountsFontCombo_->addItems({"10", "11", "12", "13", "14"});
    grid->addWidget(new QLabel("Font Size for Accounts/Schedule Prints", page), 8, 0);
    grid->addWidget(accountsFontCombo_, 8, 1);
    nominalFontCombo_ = Named(new QComboBox(page), "Combo2");
    nominalFontCombo_->setEditable(true);
    nominalFontCombo_->addItems({"8", "9", "10", "11"});
    grid->addWidget(new QLabel("Font Size for Nominal Balance Prints", page), 9, 0);
    grid->addWidget(nominalFontCombo_, 9, 1);
    // This box is hidden and in no layout. It only carries the customer text file name from Load
    // to Entries, so a save passes on the value that was read; removing it would lose that value.
    customerTextFileEdit_ = Named(new QLineEdit(page), "TextFile");
    customerTextFileEdit_->hide();
    grid->setRowStretch(10, 1);
    tabs_->addTab(page, "Company Settings");
    connect(find, &QPushButton::clicked, this, &SettingsWindow::OnFindImportClicked);
    connect(findBackup, &QPushButton::clicked, this, &SettingsWindow::OnFindBackupClicked);
}

void SettingsWindow::BuildSiteTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // The site name is the third of the name boxes, though it sits on this tab and not beside the
    // group and company names.
    nameEdits_[3] = Named(new QLineEdit(page), "Text1(3)");
    grid->addWidget(new QLabel("Site/Franchise Name", page), 0, 0);
    grid->addWidget(nameEdits_[3], 0, 1);
    siteIdEdit_ = Named(new QLineEdit(page), "Text2");
    grid->addWidget(new QLabel("Site Number/ID", page), 1, 0);
    grid->addWidget(siteIdEdit_, 1, 1);
    backupCodeEdit_ = Named(new QLineEdit(page), "Text3");
    grid->addWidget(new QLabel("Backup Company/Site Code", page), 2, 0);
    grid->addWidget(backupCodeEdit_, 2, 1);
    auto* defaultCode = Named(new QPushButton("Default", page), "DefaultCode");
    grid->addWidget(defaultCode, 2, 2);

    auto* frame = Named(new QFrame(page), "Frame1");
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QGridLayout(frame);
    inner->addWidget(Bold("File Export Options", frame), 0, 0, 1, 3);
    exportFolderEdit_ = Named(new QLineEdit(frame), "ExportFile");
    inner->addWidget(new QLabel("File path (eg - /home/user/documents)", frame), 1, 0);
    inner->addWidget(exportFolderEdit_, 1, 1);
    auto* findExport = Named(new QPushButton("Browse...", frame), "FindExport");
    inner->addWidget(findExport, 1, 2);
    inner->addWidget(new QLabel("Filename convention:", frame), 2, 0);
    // Both buttons have the same parent frame, so Qt makes them exclude each other without a
    // button group. The index carries meaning: Entries reads button 1 as the choice of site ID
    // names.
    exportNameOptions_[1] = Named(
        new QRadioButton("Use site ID, month and year format (nnnmmmyy)", frame), "Option1(1)");
    exportNameOptions_[0] =
        Named(new QRadioButton("Use standard  name format", frame), "Option1(0)");
    inner->addWidget(exportNameOptions_[1], 2, 1, 1, 2);
    inner->addWidget(exportNameOptions_[0], 3, 1, 1, 2);
    exportNameLabel_ = Named(new QLabel("Filename (excl. file extension)", frame), "Label20");
    exportNameEdit_ = Named(new QLineEdit(frame), "Text5");
    inner->addWidget(exportNameLabel_, 4, 0);
    inner->addWidget(exportNameEdit_, 4, 1);
    grid->addWidget(frame, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    tabs_->addTab(page, "Site Settings");
    connect(defaultCode, &QPushButton::clicked, this, &SettingsWindow::OnDefaultCodeClicked);
    connect(findExport, &QPushButton::clicked, this, &SettingsWindow::OnFindExportClicked);
    // The index is captured by value because the handler runs long after the loop has ended. The
    // clicked signal comes from the user's action and not from setChecked, so Load has to call the
    // handler itself.
    for (int i = 0; i < 2; ++i)
        connect(exportNameOptions_[i], &QRadioButton::clicked, this,
                [this, i] { OnExportNameOptionClicked(i); });
}

void SettingsWindow::BuildDepartmentTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Bold("Click the boxes to left of names to select reports to print", page),
                    0, 0, 1, 5);
    // Each side takes three grid columns: the print box, the two-page box and, between the sides,
    // the dividing line. The headings therefore land in columns 1 and 4.
    for (int side = 0; side < 2; ++side) {
        twoPageHeadings_[side] = Named(new QLabel("Print on 2 Pages", page),
                                     QString("TwoPageHeading%1").arg(side + 1));
        grid->addWidget(twoPageHeadings_[side], 1, side * 3 + 1);
    }
    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::VLine);
    // Fourteen rows from row 1 cover the heading and the thirteen departments of the longer left
    // side.
    grid->addWidget(rule, 1, 2, 14, 1);
    // Departments 1 to 13 go on the left and 14 to 25 on the right, both starting at row 2.
    // Department 13 lands in row 14, columns 0 and 1; department 14 in row 2, columns 3 and 4. The
    // boxes have no text until Load supplies the names.
    for (int d = 1; d <= 25; ++d) {
        const int side = d <= 13 ? 0 : 1;
        const int row = 2 + (d <= 13 ? d - 1 : d - 14);
        departmentChecks_[d] = Named(new QCheckBox(page), Indexed("Check", d));
        twoPageChecks_[d] = Named(new QCheckBox(page), Indexed("Check2", d));
        grid->addWidget(departmentChecks_[d], row, side * 3);
        grid->addWidget(twoPageChecks_[d], row, side * 3 + 1);
    }
    twoPageNote_ = Named(Bold("Note - Reports will print on 1 page unless boxes are checked to "
                             "print on 2 pages", page), "TwoPageNote");
    grid->addWidget(twoPageNote_, 16, 0, 1, 5);
    tabs_->addTab(page, "Department Selection");
}

void SettingsWindow::BuildScheduleTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Bold("Click the box to select schedules to print", page), 0, 0, 1, 2);
    // The boxes start hidden, and Load shows those whose schedule has a name. They fill two
    // columns of six: schedule 6 is in row 6 on the left, schedule 7 in row 1 on the right.
    for (int k = 1; k <= 12; ++k) {
        scheduleChecks_[k] = Named(new QCheckBox(page), Indexed("Check1", k));
        scheduleChecks_[k]->hide();
        grid->addWidget(scheduleChecks_[k], 1 + (k <= 6 ? k - 1 : k - 7), k <= 6 ? 0 : 1);
    }
    grid->setRowStretch(8, 1);
    tabs_->addTab(page, "Schedule Selection");
}

void SettingsWindow::BuildPrintOrderTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Bold("Department:", page), 0, 0);
    for (int side = 0; side < 2; ++side)
        grid->addWidget(new QLabel("Enter Dept No Print Order", page), 0, side * 2 + 1);
    // The split is the same as on the department tab, but with two columns a side and starting at
    // row 1: department 14 has its label in column 2 and its box in column 3 of row 1. The longer
    // side ends at row 13, which keeps row 15 free for the reset button.
    for (int d = 1; d <= 25; ++d) {
        const int side = d <= 13 ? 0 : 1;
        const int row = 1 + (d <= 13 ? d - 1 : d - 14);
        departmentLabels_[d] = Named(new QLabel(page), Indexed("Label2", d));
        printOrderEdits_[d] = Named(new QLineEdit(page), Indexed("Text11", d));
        printOrderEdits_[d]->setMaximumWidth(50);
        grid->addWidget(departmentLabels_[d], row, side * 2);
        grid->addWidget(printOrderEdits_[d], row, side * 2 + 1);
    }
    auto* reset = Named(new QPushButton("Reset 1-25", page), "ReSet");
    grid->addWidget(reset, 15, 3);
    tabs_->addTab(page, "Department Print Order");
    connect(reset, &QPushButton::clicked, this, &SettingsWindow::OnResetOrderClicked);
}

// Copies the workbook's cells into the controls, taking the site's cells by the session's current
// site number. It relies on the state the constructor left, since it hides, disables and shows
// controls but does not undo an earlier load; ShowSettings makes a new window for each opening.
bool SettingsWindow::Load() {
    SessionState& s = Session();
    try {
        // The read goes through read_ and not straight into the book, because OnSaveClicked later
        // passes read_ to BeginWindowSave to find out whether the file is still the one read here.
        read_.Read(*MaParam, s.CompanyFolder + "maparam.vts");
    } catch (const std::exception&) {
        s.Answer = AsAnswer(TheDialogs().Msg("Unable to open maparam.vts file",
                                                   "File Error", Buttons::OK, Icon::Critical));
        return false;
    }
    const Book& p = *MaParam;
    const int site = s.SiteNumber;
    tabs_->setCurrentIndex(0);
    nameEdits_[1]->setText(Q(CellEntry(p, mp::GroupName)));
    nameEdits_[2]->setText(Q(CellEntry(p, mp::CompanyName)));
    nameEdits_[3]->setText(Q(CellEntry(p, mp::SiteName.Of(site))));
    siteIdEdit_->setText(Q(CellText(p, mp::SiteId.Of(site))));
    // A site without a backup code is shown the default made from the company number, for example
    // "co7" for company 7, the same text the Default button gives.
    if (!CellText(p, mp::SiteBackupCode.Of(site)).empty())
        backupCodeEdit_->setText(Q(CellText(p, mp::SiteBackupCode.Of(site))));
    else
        backupCodeEdit_->setText(Q("co" + std::to_string(s.CompanyNumber)));
    // A department without a name has both its boxes disabled. Its check marks are still loaded,
    // and a disabled box keeps its state, so Entries returns what the workbook held.
    for (int d = 1; d <= mp::kDepartments; ++d) {
        const std::string name = CellEntry(p, mp::SiteDepartmentName(d, site));
        departmentChecks_[d]->setText(LiteralText(name));
        departmentChecks_[d]->setChecked(CellText(p, mp::DepartmentTable.Site(d, site)) == "Y");
        if (name.empty()) {
            departmentChecks_[d]->setEnabled(false);
            twoPageChecks_[d]->setEnabled(false);
        }
    }
    // Anything but "N", an empty cell included, counts as two-page printing being available. With
    // "N" the headings, note and boxes are hidden and the boxes unchecked, whatever the site's
    // cells say, so Entries gives false for each department.
    const bool twoPage = CellText(p, mp::TwoPagePrinting) != "N";
    for (int d = 1; d <= mp::kDepartments; ++d) {
        twoPageChecks_[d]->setVisible(twoPage);
        twoPageChecks_[d]->setChecked(twoPage &&
                                      CellText(p, mp::TwoPageTable.Site(d, site)) == "Y");
    }
    for (QLabel* l : twoPageHeadings_) l->setVisible(twoPage);
    twoPageNote_->setVisible(twoPage);
    // A schedule without a name stays hidden, but its mark is loaded all the same, so that Entries
    // reports the stored choice and not a cleared one.
    for (int k = 1; k <= mp::kSchedules; ++k) {
        const std::string name = CellEntry(p, mp::ScheduleTable.Name(k));
        if (!name.empty()) {
            scheduleChecks_[k]->setText(LiteralText(name));
            scheduleChecks_[k]->show();
        }
        scheduleChecks_[k]->setChecked(CellText(p, mp::ScheduleTable.Site(k, site)) == "Y");
    }
    importPathEdit_->setText(Q(CellEntry(p, mp::ImportFile)));
    backupFolderEdit_->setText(Q(CellEntry(p, mp::BackupFolder)));
    nominalLengthEdit_->setText(Q(CellEntry(p, mp::NominalCodeLength)));
    balancingCodeEdit_->setText(Q(CellEntry(p, mp::BalancingCode)));
    roundingCodeEdit_->setText(Q(CellEntry(p, mp::RoundingCode)));
    exportFolderEdit_->setText(Q(CellEntry(p, mp::SiteExportFolder.Of(site))));
    exportNameEdit_->setText(Q(CellEntry(p, mp::SiteExportName.Of(site))));
    accountsFontCombo_->setEditText(Q(NumberToText(CellNumber(p, mp::AccountsFontSize))));
    nominalFontCombo_->setEditText(Q(NumberToText(CellNumber(p, mp::NominalFontSize))));
    customerTextFileEdit_->setText(Q(CellEntry(p, mp::CustomerTextFile)));
    // Only "Y" selects the site ID format; an empty cell or other text means the standard name.
    const int option = CellText(p, mp::SiteExportFormat.Of(site)) == "Y" ? 1 : 0;
    exportNameOptions_[option]->setChecked(true);
    // setChecked does not emit clicked, so the file name box is enabled or disabled by this direct
    // call.
    OnExportNameOptionClicked(option);
    // The label shows the caption only for a department marked ENABLED, otherwise for example
    // "Dept 3 - NOT USED". The print order is shown in both cases, so it goes through a save too.
    for (int d = 1; d <= mp::kDepartments; ++d) {
        const bool enabled = CellText(p, mp::DepartmentTable.Marker(d)) == "ENABLED";
        departmentLabels_[d]->setText(Q("Dept " + std::to_string(d) + " - " +
                             (enabled ? CellEntry(p, mp::DepartmentTable.Caption(d)) : std::string("NOT USED"))));
        printOrderEdits_[d]->setText(Q(CellEntry(p, mp::DepartmentTable.PrintOrder(d))));
    }
    return true;
}

// Replaces whatever is in the box, unlike Load, which uses the default only for an empty code.
void SettingsWindow::OnDefaultCodeClicked() {
    backupCodeEdit_->setText(Q("co" + std::to_string(Session().CompanyNumber)));
}

void SettingsWindow::OnFindImportClicked() {
    SessionState& s = Session();
    // The session carries the data both ways: the caption goes to the picker here, and the chosen
    // path comes back in PickedPath. After a cancel the box keeps its text.
    s.FindFileCaption = "Find Import File";
    FilePickerWindow picker(this, FilePickerMode::AnyFile);
    TheDialogs().ShowModal(picker);
    if (picker.Picked()) importPathEdit_->setText(Q(s.PickedPath));
}

namespace {
// The folder picker with the caller's caption; true unless it was cancelled.
bool PickFolder(QWidget* parent, const char* caption) {
    // The chosen folder is not returned but left in the session's PickedPath. The callers read it
    // at once, and only after a true result, since another picker uses the same field.
    FolderPickerWindow picker(parent);
    picker.setWindowTitle(caption);
    TheDialogs().ShowModal(picker);
    return picker.Picked();
}
}  // namespace

void SettingsWindow::OnFindBackupClicked() {
    if (PickFolder(this, "Select Backup Folder"))
        backupFolderEdit_->setText(Q(Session().PickedPath));
}

void SettingsWindow::OnFindExportClicked() {
    if (PickFolder(this, "Find Export Folder"))
        exportFolderEdit_->setText(Q(Session().PickedPath));
}

// A typed name applies only to the standard format, option 0. For option 1 the box is disabled but
// keeps its text, which Entries still collects.
void SettingsWindow::OnExportNameOptionClicked(int index) {
    exportNameEdit_->setEnabled(index == 0);
    exportNameLabel_->setEnabled(index == 0);
}

// Gives each department its own number as print order, replacing what was typed. Only the boxes
// change; the workbook gets the numbers from Save.
void SettingsWindow::OnResetOrderClicked() {
    for (int d = 1; d <= 25; ++d) printOrderEdits_[d]->setText(QString::number(d));
}

// Takes the controls as they stand, hidden and disabled ones included, and converts nothing:
// numbers stay text for CheckSettings to judge.
SettingsEntries SettingsWindow::Entries() const {
    SettingsEntries e;
    e.groupName = S(nameEdits_[1]->text());
    e.companyName = S(nameEdits_[2]->text());
    e.importFile = S(importPathEdit_->text());
    e.backupFolder = S(backupFolderEdit_->text());
    e.nominalCodeLength = S(nominalLengthEdit_->text());
    e.balancingCode = S(balancingCodeEdit_->text());
    e.rounding = S(roundingCodeEdit_->text());
    e.fontAccounts = S(accountsFontCombo_->currentText());
    e.fontNominal = S(nominalFontCombo_->currentText());
    e.textFile = S(customerTextFileEdit_->text());
    e.siteName = S(nameEdits_[3]->text());
    e.siteId = S(siteIdEdit_->text());
    e.backupCode = S(backupCodeEdit_->text());
    e.exportFolder = S(exportFolderEdit_->text());
    e.exportName = S(exportNameEdit_->text());
    e.siteIdNames = exportNameOptions_[1]->isChecked();
    // The controls count from 1 and the arrays of SettingsEntries from 0, so department 25 goes to
    // element 24, and schedule 12 below to element 11.
    for (int d = 1; d <= 25; ++d) {
        e.printed[d - 1] = departmentChecks_[d]->isChecked();
        e.twoPage[d - 1] = twoPageChecks_[d]->isChecked();
        e.printOrder[d - 1] = S(printOrderEdits_[d]->text());
    }
    for (int k = 1; k <= 12; ++k) e.schedules[k - 1] = scheduleChecks_[k]->isChecked();
    return e;
}

// The order matters: blanks are filled, the entries taken once and checked, and only then is the
// lock sought. The same entries that passed the check are the ones saved.
void SettingsWindow::OnSaveClicked() {
    SessionState& s = Session();
    // An empty print order becomes "0" in the box itself, before the entries are taken, so the
    // check and the save see it and so does the user if the window stays open.
    for (int d = 1; d <= 25; ++d)
        if (printOrderEdits_[d]->text().isEmpty()) printOrderEdits_[d]->setText("0");
    const SettingsEntries e = Entries();
    if (const auto problem = CheckSettings(e)) {
        // The tab is switched first, so that the control named by the problem is on the visible
        // page when it gets the focus.
        tabs_->setCurrentIndex(problem->tab);
        s.Answer = AsAnswer(
            TheDialogs().Msg(problem->text, problem->title, Buttons::OK, Icon::Exclamation));
        if (QWidget* w = findChild<QWidget*>(Q(problem->control))) w->setFocus();
        return;
    }
    // No other writer may run between the checks and the writes, nor have written since the
    // window read maparam.vts.
    CompanyLock lock;
    // If the save may not begin, the window stays open with the entries untouched. The lock is a
    // local of the whole handler and so stays in scope through the writes and the reading after a
    // failure.
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Settings", "Settings")) return;
    BeginBusy();
    SetBusyText("  Saving files - please wait...   ");
    try {
        SaveSettings(*MaParam, e, s, SetBusyProgress);
    } catch (const std::exception& error) {
        // The busy state ends before the message opens, as the user has to answer it.
        EndBusy();
        s.Answer = AsAnswer(TheDialogs().Msg(
            std::string("The settings have not been saved - ") + error.what(), "File Error",
            Buttons::OK, Icon::Critical));
        // Nothing reached the disk; the window goes on from the workbook as it stands.
        try {
            // SaveSettings works on MaParam, so a failure can leave entries in the book that the
            // file does not have. Reading again brings the book and read_ back in line with the
            // file. The controls are not refilled, so what the user typed is still there for
            // another try.
            read_.Read(*MaParam, s.CompanyFolder + "maparam.vts");
        } catch (const std::exception&) {
            // Without a readable workbook there is nothing left to save into, so the window
            // closes.
            reject();
        }
        return;
    }
    accept();
    EndBusy();
}

// Nothing is written: a copy of maparam.vts written here would put back what another user
// changed since the window opened.
void SettingsWindow::OnCancelClicked() { reject(); }

// The window is made anew for each opening, so it starts from the file as it is at that moment.
// When Load fails it has already told the user, and nothing more is shown.
void ShowSettings(QWidget* parent) {
    SettingsWindow window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
