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

Configure::Configure(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      MaParam(std::make_unique<Book>()), MaDate(std::make_unique<Book>()),
      MaDbase(std::make_unique<Book>()), MaHead(std::make_unique<Book>()) {
    setObjectName("Configure");
    // Without a title of its own the window manager shows only the program's name.
    setWindowTitle("System Configuration");
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    // Every tab's caption in view: the window widens to them rather than hiding some behind
    // scroll arrows.
    SSTab1->setUsesScrollButtons(false);
    BuildOperatingTab();
    BuildDepartmentNamesTab();
    BuildPeriodsTab();
    BuildSwitchCodesTab();
    BuildDepartmentAreasTab();
    BuildScheduleAreasTab();
    BuildPresentationTab();
    BuildVehicleTab();
    OK = new QPushButton("Save", this);
    OK->setObjectName("OK");
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    connect(OK, &QPushButton::clicked, this, &Configure::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &Configure::reject);
    connect(Text2, &QLineEdit::textChanged, this, [this] { PeriodCheck(Text2, madate::FirstMonth); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { PeriodCheck(Text3, madate::CurrentPeriod); });
    connect(Check15, &QCheckBox::toggled, this, &Configure::Check15_Click);
    for (int i = 1; i <= 6; ++i)
        connect(Check16[i], &QCheckBox::toggled, this, [this, i] { Check16_Click(i); });
}

Configure::~Configure() = default;

bool Configure::ReadBooks() {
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
            const std::string name = path.substr(path.find_last_of('/') + 1);
            s.Answer = std::to_string(TheDialogs().Msg("Unable to open " + name + " file",
                                                       "File Error", Buttons::OK, Icon::Critical));
            return false;
        }
    }
    return true;
}

bool Configure::Load() {
    if (!ReadBooks()) return false;
    Fill();
    return true;
}

void Configure::Fill() {
    SessionState& s = Session();
    const Book& p = *MaParam;
    const int site = s.SiteNumber;
    s.SiteRowCount = static_cast<int>(CellNumber(p, mp::SiteRows));
    Label16->setText(Q("Change Department Names for " + s.SiteName));
    if (s.LayoutGroup == "Dravel") {
        for (int i = 2; i <= 5; ++i) Check[i]->setEnabled(false);
        for (int i : {5, 6, 10, 11}) Text10[i]->setEnabled(false);
        WidthLabel[5]->setEnabled(false);
        WidthLabel[6]->setEnabled(false);
    }
    SSTab1->setCurrentIndex(0);
    for (int d = 1; d <= mp::kDepartments; ++d) {
        const bool enabled = CellText(p, mp::DepartmentTable.Marker(d)) == "ENABLED";
        Label1[d]->setText(enabled ? Q(CellEntry(p, mp::DepartmentTable.Caption(d))) : QString());
        Text1[d]->setText(enabled ? Q(CellEntry(p, mp::SiteDepartmentName(d, site))) : QString());
        Label1[d]->setEnabled(enabled);
        Text1[d]->setEnabled(enabled);
    }
    Text2->setText(Q(NumberToText(CellNumber(*MaDate, madate::FirstMonth))));
    Text3->setText(Q(NumberToText(CellNumber(*MaDate, madate::CurrentPeriod))));
    Text4->setText(Q(NumberToText(CellNumber(*MaDate, madate::FirstYear))));
    Combo1->setCurrentIndex(SystemIndex(CellEntry(p, mp::SystemCode)));
    Text7->setText(Q(CellEntry(p, mp::InterSiteCode)));
    const std::pair<QCheckBox*, workbooks::Cell> options[] = {
        {Check2, mp::PrintWithDifference},   {Check4, mp::BackupToHardDisk},
        {Check6, mp::AccountAnalysis},       {Check1, mp::HeadingsOnSystemMenu},
        {Check3, mp::NominalOnSystemMenu},   {Check5, mp::StandAlone},
        {Check8, mp::NoBackupAtMonthEnd},    {Check9, mp::NonUkNumbers},
        {Check12, mp::CompositeReporting},   {Check13, mp::TwoPagePrinting},
        {Check18, mp::DisablePrinterSelection}};
    for (const auto& [box, cell] : options) box->setChecked(CellText(p, cell) == "Y");
    if (s.LayoutGroup == "Standard") {
        const double style = CellNumber(p, mp::ReportStyle);
        Option1->setChecked(style == 1);
        Option2->setChecked(style == 2);
        Check14->setChecked(CellText(p, mp::HidePartsSplLines) == "Y");
        Check17->setChecked(CellText(p, mp::HideFastFitSphLines) == "Y");
    } else {
        for (QWidget* w : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2),
                           static_cast<QWidget*>(Sample1), static_cast<QWidget*>(Sample2)})
            w->setEnabled(false);
        Check14->hide();
        Check17->hide();
    }
    for (int i = 1; i <= 6; ++i) Check[i]->setChecked(CellText(p, CheckOption(i)) == "Y");
    Check7->setChecked(CellText(p, mp::HideZeroRows) == "Y");
    Check10->setChecked(CellText(p, mp::ShowMaCode) == "Y");
    Check11->setChecked(CellText(p, mp::ShowLineNo) == "Y");
    for (int i = 1; i <= 13; ++i) Text10[i]->setText(Q(CellEntry(p, mp::ReportColumnWidth(i - 1))));
    for (int i = 1; i <= madbase::kSwitchPairs; ++i) {
        Text5[i]->setText(Q(NumberToText(CellNumber(*MaDbase, madbase::SwitchDebit(i)))));
        Text6[i]->setText(Q(NumberToText(CellNumber(*MaDbase, madbase::SwitchCredit(i)))));
    }
    for (int d = 1; d <= mp::kDepartments; ++d) {
        const bool enabled = CellText(p, mp::DepartmentTable.Marker(d)) == "ENABLED";
        Label24[d]->setText(enabled ? Q(CellEntry(p, mp::DepartmentTable.Caption(d))) : QString());
        Text8[d]->setText(enabled ? Q(CellEntry(p, mp::DepartmentTable.PrintArea(d))) : QString());
        Label24[d]->setEnabled(enabled);
        Text8[d]->setEnabled(enabled);
    }
    for (int k = 1; k <= mp::kSchedules; ++k) {
        Label26[k]->show();
        Text9[k]->show();
        Label26[k]->setText(Q(CellEntry(p, mp::ScheduleTable.Name(k))));
        Text9[k]->setText(Q(CellEntry(p, mp::ScheduleTable.PrintArea(k))));
    }
    if (s.LayoutGroup != "Standard") {
        Check15->setEnabled(false);
        for (int i = 1; i <= 6; ++i) {
            Label3[i]->setEnabled(false);
            Check16[i]->setEnabled(false);
            Text11[i]->setEnabled(false);
        }
        return;
    }
    if (CellText(*MaHead, mahead::NamedVehicleSections) != "Y") return;
    Check15->setEnabled(true);
    Check15->setChecked(true);
    for (int i = 1; i <= mahead::kVehicleSections; ++i) {
        if (CellText(*MaHead, mahead::VehicleSectionUsed(i)) != "Y") continue;
        Check16[i]->setEnabled(true);
        Check16[i]->setChecked(true);
        Text11[i]->setEnabled(true);
        Text11[i]->setText(Q(CellText(*MaHead, mahead::VehicleSectionName(i))));
    }
}

// A period is a whole month number; anything else is refused and the stored one shown.
void Configure::PeriodCheck(QLineEdit* box, const workbooks::Cell& stored) {
    if (restoringPeriod_ || ParsePeriod(S(box->text()))) return;
    SessionState& s = Session();
    s.Answer = std::to_string(
        TheDialogs().Msg("Invalid Entry", "Entry Error", Buttons::OK, Icon::Exclamation));
    restoringPeriod_ = true;
    box->setText(Q(NumberToText(CellNumber(*MaDate, stored))));
    restoringPeriod_ = false;
}

void Configure::Check15_Click() {
    for (int i = 1; i <= 6; ++i) Check16[i]->setEnabled(Check15->isChecked());
}

void Configure::Check16_Click(int i) { Text11[i]->setEnabled(Check16[i]->isChecked()); }

ConfigureEntries Configure::Entries() const {
    ConfigureEntries e;
    e.systemIndex = Combo1->currentIndex();
    e.interSiteCode = S(Text7->text());
    e.scheduleDifference = Check2->isChecked();
    e.backupToDisk = Check4->isChecked();
    e.accountAnalysis = Check6->isChecked();
    e.moveHeadings = Check1->isChecked();
    e.moveRecords = Check3->isChecked();
    e.standAlone = Check5->isChecked();
    e.noMonthEndBackup = Check8->isChecked();
    e.nonUkNumbers = Check9->isChecked();
    e.composites = Check12->isChecked();
    e.twoPagePrinting = Check13->isChecked();
    e.disablePrinterSelection = Check18->isChecked();
    for (int i = 1; i <= 6; ++i) e.check[i] = Check[i]->isChecked();
    for (int d = 1; d <= 25; ++d) {
        e.deptNames[d - 1] = S(Text1[d]->text());
        e.deptAreas[d - 1] = S(Text8[d]->text());
    }
    e.firstPeriod = S(Text2->text());
    e.processingPeriod = S(Text3->text());
    e.processingYear = S(Text4->text());
    for (int i = 1; i <= 12; ++i) {
        e.debitCodes[i - 1] = S(Text5[i]->text());
        e.creditCodes[i - 1] = S(Text6[i]->text());
        e.scheduleAreas[i - 1] = S(Text9[i]->text());
    }
    e.reportStyle = Option1->isChecked() ? 1 : Option2->isChecked() ? 2 : 0;
    e.hideZeroRows = Check7->isChecked();
    e.showMaCode = Check10->isChecked();
    e.showLineNo = Check11->isChecked();
    e.hideParts = Check14->isChecked();
    e.hideFastFit = Check17->isChecked();
    for (int i = 1; i <= 13; ++i) e.widths[i - 1] = S(Text10[i]->text());
    e.namedSections = Check15->isChecked();
    for (int i = 1; i <= 6; ++i) {
        e.sectionUsed[i - 1] = Check16[i]->isChecked();
        e.sectionNames[i - 1] = S(Text11[i]->text());
    }
    return e;
}

void Configure::OK_Click() {
    SessionState& s = Session();
    const ConfigureEntries e = Entries();
    // Every tab is checked before anything is written, so a bad value writes nothing.
    if (const auto problem = CheckConfigure(e)) {
        SSTab1->setCurrentIndex(problem->tab);
        s.Answer = std::to_string(
            TheDialogs().Msg(problem->text, problem->title, Buttons::OK, Icon::Exclamation));
        if (QWidget* w = findChild<QWidget*>(Q(problem->control))) w->setFocus();
        return;
    }
    // No other writer may run between the checks and the writes, nor have written since the
    // window read its workbooks.
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Configuration", "Configuration Settings"))
        return;
    s.Answer = std::to_string(TheDialogs().Msg(
        "Some of these settings will not become operative until you restart the application",
        "Configuration Settings", Buttons::OK, Icon::Exclamation));
    // The window stays on screen under the busy state: hiding a modal window would end it
    // before the save is known to have succeeded.
    BeginBusy();
    SetBusyText("  Updating files - please wait...   ");
    SetBusyProgress(10);
    ConfigureResult result;
    try {
        result = SaveConfigure({*MaParam, *MaDate, *MaHead}, e, s, SetBusyProgress);
    } catch (const std::exception& error) {
        EndBusy();
        s.Answer = std::to_string(TheDialogs().Msg(
            std::string("The configuration has not been saved - ") + error.what(), "File Error",
            Buttons::OK, Icon::Critical));
        // Nothing reached the disk; the window goes on from the workbooks as they stand.
        if (!ReadBooks()) reject();
        return;
    }
    EndBusy();
    if (!result.reportRebuilt)
        s.Answer = std::to_string(TheDialogs().Msg(
            "The site's report workbook has not been rebuilt because no report style (1 or 2) "
            "is selected - choose a report style on the Accounts Presentation tab and save "
            "again",
            "Configuration Settings", Buttons::OK, Icon::Information));
    accept();
}

void ShowConfigure(QWidget* parent) {
    Configure window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
