/*
 * Runs the configuration dialog from loading to saving. ShowConfigure builds the window, Load
 * reads four workbooks into memory, and Fill copies their values into the controls; signal
 * handlers then refuse bad periods and enable the vehicle section boxes. Saving goes the other
 * way: Entries gathers the controls into a plain struct, CheckConfigure judges it, and
 * SaveConfigure writes it through three of the same in-memory books. These books are shared by
 * loading, the period check and saving, so they must be read before Fill and read again after a
 * failed save.
 */
#include "config/configure_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

#include "config/configure_save.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

namespace mp = maparam;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

}  // namespace

// The pages are built before the connections, which need the controls to exist. The connections
// are in place before Load runs, so the texts and ticks that Fill sets go through the same
// handlers as the user's.
ConfigureWindow::ConfigureWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      MaParam(std::make_unique<Book>()), MaDate(std::make_unique<Book>()),
      MaDbase(std::make_unique<Book>()), MaHead(std::make_unique<Book>()) {
    setObjectName("Configure");
    // Without a title of its own the window manager shows only the program's name.
    setWindowTitle("System Configuration");
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("SSTab1");
    // Every tab's caption in view: the window widens to them rather than hiding some behind
    // scroll arrows.
    tabs_->setUsesScrollButtons(false);
    BuildOperatingTab();
    BuildDepartmentNamesTab();
    BuildPeriodsTab();
    BuildSwitchCodesTab();
    BuildDepartmentAreasTab();
    BuildScheduleAreasTab();
    BuildPresentationTab();
    BuildVehicleTab();
    saveButton_ = new QPushButton("Save", this);
    saveButton_->setObjectName("OK");
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    connect(saveButton_, &QPushButton::clicked, this, &ConfigureWindow::OnSaveClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ConfigureWindow::reject);
    // textChanged fires for setText as well as for each keystroke, so PeriodCheck also sees
    // half-typed values: 12 is checked first as 1, then as 12.
    connect(firstPeriodEdit_, &QLineEdit::textChanged, this,
            [this] { PeriodCheck(firstPeriodEdit_, madate::FirstMonth); });
    connect(processingPeriodEdit_, &QLineEdit::textChanged, this,
            [this] { PeriodCheck(processingPeriodEdit_, madate::CurrentPeriod); });
    connect(namedSectionsCheck_, &QCheckBox::toggled, this,
            &ConfigureWindow::OnNamedSectionsToggled);
    for (int i = 1; i <= 6; ++i)
        connect(sectionUsedChecks_[i], &QCheckBox::toggled, this,
                [this, i] { OnSectionUsedToggled(i); });
}

// Defined here, where book.h makes Book complete, since the unique_ptr members need the full type
// to delete their books.
ConfigureWindow::~ConfigureWindow() = default;

// Reads through read_, which OnSaveClicked later hands to BeginWindowSave. The first failure shows
// a message and ends the loop, so the books may then mix newly read and earlier contents. Callers
// must not go on with them: Load gives up and OnSaveClicked closes the window.
bool ConfigureWindow::ReadBooks() {
    SessionState& s = Session();
    const std::pair<Book*, std::string> books[] = {
        {MaParam.get(), s.CompanyFolder + "maparam.vts"},
        {MaDate.get(), s.CompanyFolder + "madate.vts"},
        {MaDbase.get(), s.SiteFolder + "madbase.vts"},
        {MaHead.get(), s.SiteFolder + "mahead.vts"}};
    for (const auto& [book, path] : books) {
        try {
            read_.Read(*book, path);
        } catch (const std::exception&) {
            // Cuts the folder off for the message. Without a slash find_last_of gives npos, and
            // npos + 1 wraps to 0, so the whole path is shown.
            const std::string name = path.substr(path.find_last_of('/') + 1);
            s.Answer = AsAnswer(TheDialogs().Msg("Unable to open " + name + " file",
                                                       "File Error", Buttons::OK, Icon::Critical));
            return false;
        }
    }
    return true;
}

bool ConfigureWindow::Load() {
    if (!ReadBooks()) return false;
    Fill();
    return true;
}

// Runs once, from Load. After a failed save only ReadBooks runs, so what the user typed stays in
// the controls.
void ConfigureWindow::Fill() {
    SessionState& s = Session();
    const Book& p = *MaParam;
    const int site = s.SiteNumber;
    s.SiteRowCount = static_cast<int>(CellNumber(p, mp::SiteRows));
    departmentNamesHeading_->setText(Q("Change Department Names for " + s.SiteName));
    // In this layout options 2 to 5 and the Month and YTD widths of Gross Profit (5 and 10) and GP
    // % (6 and 11) cannot be edited. They are still filled below and read by Entries, so a save
    // carries their stored values along.
    if (s.LayoutGroup == Layout::Dravel) {
        for (int i = 2; i <= 5; ++i) optionChecks_[i]->setEnabled(false);
        for (int i : {5, 6, 10, 11}) columnWidthEdits_[i]->setEnabled(false);
        columnWidthLabels_[5]->setEnabled(false);
        columnWidthLabels_[6]->setEnabled(false);
    }
    tabs_->setCurrentIndex(0);
    // A department not marked ENABLED gets empty, disabled boxes, so Entries returns an empty name
    // for it whatever the book holds.
    for (int d = 1; d <= mp::kDepartments; ++d) {
        const bool enabled = CellText(p, mp::DepartmentTable.Marker(d)) == "ENABLED";
        departmentCaptions_[d]->setText(
            enabled ? Q(CellEntry(p, mp::DepartmentTable.Caption(d))) : QString());
        departmentNameEdits_[d]->setText(
            enabled ? Q(CellEntry(p, mp::SiteDepartmentName(d, site))) : QString());
        departmentCaptions_[d]->setEnabled(enabled);
        departmentNameEdits_[d]->setEnabled(enabled);
    }
    // Setting the period texts runs PeriodCheck at once, so a stored period outside 1 to 12 brings
    // up its message while the window is loading.
    firstPeriodEdit_->setText(Q(NumberToText(CellNumber(*MaDate, madate::FirstMonth))));
    processingPeriodEdit_->setText(Q(NumberToText(CellNumber(*MaDate, madate::CurrentPeriod))));
    processingYearEdit_->setText(Q(NumberToText(CellNumber(*MaDate, madate::FirstYear))));
    // A code that is not in the list gives -1 and an empty combo box. Entries then passes -1 on,
    // and the save keeps the stored code.
    systemCombo_->setCurrentIndex(SystemIndex(CellEntry(p, mp::SystemCode)));
    interSiteCodeEdit_->setText(Q(CellEntry(p, mp::InterSiteCode)));
    const std::pair<QCheckBox*, workbooks::Cell> options[] = {
        {printWithDifferenceCheck_, mp::PrintWithDifference},
        {backupToHardDiskCheck_, mp::BackupToHardDisk},
        {accountAnalysisCheck_, mp::AccountAnalysis},
        {headingsOnSystemMenuCheck_, mp::HeadingsOnSystemMenu},
        {recordsOnSystemMenuCheck_, mp::NominalOnSystemMenu},
        {standAloneCheck_, mp::StandAlone},
        {noMonthEndBackupCheck_, mp::NoBackupAtMonthEnd},
        {nonUkNumbersCheck_, mp::NonUkNumbers},
        {compositeReportingCheck_, mp::CompositeReporting},
        {twoPagePrintingCheck_, mp::TwoPagePrinting},
        {disablePrinterSelectionCheck_, mp::DisablePrinterSelection}};
    for (const auto& [box, cell] : options) box->setChecked(CellText(p, cell) == "Y");
    // A stored style other than 1 or 2 selects neither button, which Entries turns into 0. In the
    // other layouts the buttons stay unselected and the two hide boxes unticked, so Entries gives
    // 0 and false for them.
    if (s.LayoutGroup == Layout::Standard) {
        const double style = CellNumber(p, mp::ReportStyle);
        style1Option_->setChecked(style == 1);
        style2Option_->setChecked(style == 2);
        hidePartsSplCheck_->setChecked(CellText(p, mp::HidePartsSplLines) == "Y");
        hideFastFitSphCheck_->setChecked(CellText(p, mp::HideFastFitSphLines) == "Y");
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 style1Option_, style2Option_, style1SampleButton_, style2SampleButton_})
            w->setEnabled(false);
        hidePartsSplCheck_->hide();
        hideFastFitSphCheck_->hide();
    }
    for (int i = 1; i <= 6; ++i) optionChecks_[i]->setChecked(CellText(p, CheckOption(i)) == "Y");
    hideZeroRowsCheck_->setChecked(CellText(p, mp::HideZeroRows) == "Y");
    showMaCodeCheck_->setChecked(CellText(p, mp::ShowMaCode) == "Y");
    showLineNoCheck_->setChecked(CellText(p, mp::ShowLineNo) == "Y");
    // Boxes count from 1 and width cells from 0: Text10(13) shows cell 12.
    for (int i = 1; i <= 13; ++i)
        columnWidthEdits_[i]->setText(Q(CellEntry(p, mp::ReportColumnWidth(i - 1))));
    for (int i = 1; i <= madbase::kSwitchPairs; ++i) {
        debitCodeEdits_[i]->setText(
            Q(NumberToText(CellNumber(*MaDbase, madbase::SwitchDebit(i)))));
        creditCodeEdits_[i]->setText(
            Q(NumberToText(CellNumber(*MaDbase, madbase::SwitchCredit(i)))));
    }
    for (int d = 1; d <= mp::kDepartments; ++d) {
        const bool enabled = CellText(p, mp::DepartmentTable.Marker(d)) == "ENABLED";
        departmentAreaCaptions_[d]->setText(
            enabled ? Q(CellEntry(p, mp::DepartmentTable.Caption(d))) : QString());
        departmentAreaEdits_[d]->setText(
            enabled ? Q(CellEntry(p, mp::DepartmentTable.PrintArea(d))) : QString());
        departmentAreaCaptions_[d]->setEnabled(enabled);
        departmentAreaEdits_[d]->setEnabled(enabled);
    }
    for (int k = 1; k <= mp::kSchedules; ++k) {
        scheduleAreaCaptions_[k]->show();
        scheduleAreaEdits_[k]->show();
        scheduleAreaCaptions_[k]->setText(Q(CellEntry(p, mp::ScheduleTable.Name(k))));
        scheduleAreaEdits_[k]->setText(Q(CellEntry(p, mp::ScheduleTable.PrintArea(k))));
    }
    // Returning here leaves namedSectionsCheck_ unticked, so Entries reports no named sections for
    // these layouts.
    if (s.LayoutGroup != Layout::Standard) {
        namedSectionsCheck_->setEnabled(false);
        for (int i = 1; i <= 6; ++i) {
            sectionLabels_[i]->setEnabled(false);
            sectionUsedChecks_[i]->setEnabled(false);
            sectionNameEdits_[i]->setEnabled(false);
        }
        return;
    }
    if (CellText(*MaHead, mahead::NamedVehicleSections) != "Y") return;
    namedSectionsCheck_->setEnabled(true);
    // Ticking the box runs OnNamedSectionsToggled, which enables all six Use boxes, so the user
    // can still tick a section that the loop below skips. A skipped section keeps its "Name i"
    // text and a disabled name box.
    namedSectionsCheck_->setChecked(true);
    for (int i = 1; i <= mahead::kVehicleSections; ++i) {
        if (CellText(*MaHead, mahead::VehicleSectionUsed(i)) != "Y") continue;
        sectionUsedChecks_[i]->setEnabled(true);
        sectionUsedChecks_[i]->setChecked(true);
        sectionNameEdits_[i]->setEnabled(true);
        sectionNameEdits_[i]->setText(Q(CellText(*MaHead, mahead::VehicleSectionName(i))));
    }
}

// A period is a whole month number; anything else is refused and the stored one shown.
void ConfigureWindow::PeriodCheck(QLineEdit* box, const workbooks::Cell& stored) {
    // restoringPeriod_ covers the setText below, which calls this method again before it returns;
    // without it, a stored value that is itself refused would bring up a second message. With 4
    // stored, typing 13 passes at 1, is refused at 13, and the box goes back to 4.
    if (restoringPeriod_ || ParsePeriod(S(box->text()))) return;
    SessionState& s = Session();
    s.Answer = AsAnswer(
        TheDialogs().Msg("Invalid Entry", "Entry Error", Buttons::OK, Icon::Exclamation));
    restoringPeriod_ = true;
    box->setText(Q(NumberToText(CellNumber(*MaDate, stored))));
    restoringPeriod_ = false;
}

// Only the enabled state changes. Ticks and names stay, so switching the option off and on again
// brings back the same choice, and Entries still reports the ticks while it is off.
void ConfigureWindow::OnNamedSectionsToggled() {
    for (int i = 1; i <= 6; ++i)
        sectionUsedChecks_[i]->setEnabled(namedSectionsCheck_->isChecked());
}

void ConfigureWindow::OnSectionUsedToggled(int i) {
    sectionNameEdits_[i]->setEnabled(sectionUsedChecks_[i]->isChecked());
}

// Takes the controls as they stand, disabled and hidden ones included, and leaves all checking to
// CheckConfigure. Controls count from 1 and the struct's arrays from 0, except options, which
// keeps the control number and leaves options[0] false.
ConfigureEntries ConfigureWindow::Entries() const {
    ConfigureEntries e;
    e.systemIndex = systemCombo_->currentIndex();
    e.interSiteCode = S(interSiteCodeEdit_->text());
    e.scheduleDifference = printWithDifferenceCheck_->isChecked();
    e.backupToDisk = backupToHardDiskCheck_->isChecked();
    e.accountAnalysis = accountAnalysisCheck_->isChecked();
    e.moveHeadings = headingsOnSystemMenuCheck_->isChecked();
    e.moveRecords = recordsOnSystemMenuCheck_->isChecked();
    e.standAlone = standAloneCheck_->isChecked();
    e.noMonthEndBackup = noMonthEndBackupCheck_->isChecked();
    e.nonUkNumbers = nonUkNumbersCheck_->isChecked();
    e.composites = compositeReportingCheck_->isChecked();
    e.twoPagePrinting = twoPagePrintingCheck_->isChecked();
    e.disablePrinterSelection = disablePrinterSelectionCheck_->isChecked();
    for (int i = 1; i <= 6; ++i) e.options[i] = optionChecks_[i]->isChecked();
    for (int d = 1; d <= 25; ++d) {
        e.departmentNames[d - 1] = S(departmentNameEdits_[d]->text());
        e.departmentAreas[d - 1] = S(departmentAreaEdits_[d]->text());
    }
    e.firstPeriod = S(firstPeriodEdit_->text());
    e.processingPeriod = S(processingPeriodEdit_->text());
    e.processingYear = S(processingYearEdit_->text());
    for (int i = 1; i <= 12; ++i) {
        e.debitCodes[i - 1] = S(debitCodeEdits_[i]->text());
        e.creditCodes[i - 1] = S(creditCodeEdits_[i]->text());
        e.scheduleAreas[i - 1] = S(scheduleAreaEdits_[i]->text());
    }
    e.reportStyle = style1Option_->isChecked() ? 1 : style2Option_->isChecked() ? 2 : 0;
    e.hideZeroRows = hideZeroRowsCheck_->isChecked();
    e.showMaCode = showMaCodeCheck_->isChecked();
    e.showLineNo = showLineNoCheck_->isChecked();
    e.hideParts = hidePartsSplCheck_->isChecked();
    e.hideFastFit = hideFastFitSphCheck_->isChecked();
    for (int i = 1; i <= 13; ++i) e.widths[i - 1] = S(columnWidthEdits_[i]->text());
    e.namedSections = namedSectionsCheck_->isChecked();
    for (int i = 1; i <= 6; ++i) {
        e.sectionUsed[i - 1] = sectionUsedChecks_[i]->isChecked();
        e.sectionNames[i - 1] = S(sectionNameEdits_[i]->text());
    }
    return e;
}

void ConfigureWindow::OnSaveClicked() {
    SessionState& s = Session();
    const ConfigureEntries e = Entries();
    // Every tab is checked before anything is written, so a bad value writes nothing.
    if (const auto problem = CheckConfigure(e)) {
        // The tab is brought forward first, so that the control is in view when it gets the focus.
        // problem->control is an object name of the kind the Build methods give, such as Text1(3);
        // when no control has that name, the focus is left alone.
        tabs_->setCurrentIndex(problem->tab);
        s.Answer = AsAnswer(
            TheDialogs().Msg(problem->text, problem->title, Buttons::OK, Icon::Exclamation));
        if (QWidget* w = findChild<QWidget*>(Q(problem->control))) w->setFocus();
        return;
    }
    // No other writer may run between the checks and the writes, nor have written since the
    // window read its workbooks.
    CompanyLock lock;
    // The lock is a local, so it lives until this method returns and spans both the write and the
    // reading back after a failure. On false the window stays open with its entries.
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Configuration", "Configuration Settings"))
        return;
    s.Answer = AsAnswer(TheDialogs().Msg(
        "Some of these settings will not become operative until you restart the application",
        "Configuration Settings", Buttons::OK, Icon::Exclamation));
    // The window stays on screen under the busy state: hiding a modal window would end it
    // before the save is known to have succeeded.
    BeginBusy();
    SetBusyText("  Updating files - please wait...   ");
    SetBusyProgress(10);
    ConfigureResult result;
    try {
        // SaveConfigure works on the window's own books and may throw with them partly changed.
        // The handler therefore reads them again; otherwise a second save would start from the
        // changed copies.
        result = SaveConfigure({*MaParam, *MaDate, *MaHead}, e, s, SetBusyProgress);
    } catch (const std::exception& error) {
        EndBusy();
        s.Answer = AsAnswer(TheDialogs().Msg(
            std::string("The configuration has not been saved - ") + error.what(), "File Error",
            Buttons::OK, Icon::Critical));
        // Nothing reached the disk; the window goes on from the workbooks as they stand.
        if (!ReadBooks()) reject();
        return;
    }
    EndBusy();
    // This still counts as a successful save: the other files have been written, so the window
    // closes after the message.
    if (!result.reportRebuilt)
        s.Answer = AsAnswer(TheDialogs().Msg(
            "The site's report workbook has not been rebuilt because no report style (1 or 2) "
            "is selected - choose a report style on the Accounts Presentation tab and save "
            "again",
            "Configuration Settings", Buttons::OK, Icon::Information));
    accept();
}

// The window is a local, so it and its books are gone on return. When Load fails, ReadBooks has
// already told the user and no window appears.
void ShowConfigure(QWidget* parent) {
    ConfigureWindow window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
