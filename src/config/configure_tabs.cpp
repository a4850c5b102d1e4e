// The eight tab pages of Configure and their controls.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/configure_save.h"
#include "config/configure_window.h"
#include "platform/named.h"
#include "session/command_table.h"

namespace corvanel {

namespace {

// Indexed("Text10", 4) gives "Text10(4)". OnSaveClicked finds the control to focus by exactly this
// text through findChild, so the spelling must match the names that CheckConfigure reports.
QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

// The label's font is copied, made bold and set again, which keeps its family and size. Without a
// name the label stays unnamed, as the Month and YTD headings do.
QLabel* Bold(const QString& text, QWidget* parent, const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(name);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QCheckBox* Box(const char* caption, const QString& name, QWidget* parent) {
    return Named(new QCheckBox(caption, parent), name);
}

// Rows of the two columns of a numbered list: 1..split on the left, the rest on the right.
int RowOf(int i, int split) { return i <= split ? i - 1 : i - split - 1; }

}  // namespace

// Every box starts unticked; Fill puts the stored values in later. The page is made without a
// parent, and addTab at the end hands it to the tab widget, which then owns it and all its
// controls. The other Build methods work the same way.
void ConfigureWindow::BuildOperatingTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Named(new QLabel("Main Frame System", page), "Label23"), 0, 0);
    systemCombo_ = Named(new QComboBox(page), "Combo1");
    grid->addWidget(systemCombo_, 0, 1);
    grid->addWidget(Named(new QLabel("MA Code for Inter-Site Balances", page), "Label37"), 1, 0);
    interSiteCodeEdit_ = Named(new QLineEdit(page), "Text7");
    grid->addWidget(interSiteCodeEdit_, 1, 1);
    // Check(1) is the one member of optionChecks_ on this page; BuildPresentationTab makes 2 to 6.
    // Fill and Entries run over all six, so both pages must be built before either is called.
    optionChecks_[1] = Box("Allow Journal Processing", "Check(1)", page);
    accountAnalysisCheck_ = Box("Enable Account Analysis", "Check6", page);
    printWithDifferenceCheck_ = Box("Allow Schedule Printing if Difference", "Check2", page);
    compositeReportingCheck_ = Box("Enable Composite Reporting", "Check12", page);
    backupToHardDiskCheck_ = Box("Allow Backup to Hard Disk", "Check4", page);
    twoPagePrintingCheck_ = Box("Enable 2-Page Printing", "Check13", page);
    noMonthEndBackupCheck_ = Box("Remove Backup from Month End", "Check8", page);
    nonUkNumbersCheck_ = Box("Use Non-UK Number Format (0.000,00)", "Check9", page);
    headingsOnSystemMenuCheck_ = Box("Move Headings to System Menu", "Check1", page);
    recordsOnSystemMenuCheck_ = Box("Move N/L Records Option to System Menu", "Check3", page);
    standAloneCheck_ = Box("Stand Alone from Pelgrave", "Check5", page);
    disablePrinterSelectionCheck_ = Box("Disable Printer Selection", "Check18", page);
    QCheckBox* pairs[][2] = {{optionChecks_[1], accountAnalysisCheck_},
                             {printWithDifferenceCheck_, compositeReportingCheck_},
                             {backupToHardDiskCheck_, twoPagePrintingCheck_},
                             {noMonthEndBackupCheck_, nonUkNumbersCheck_}};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(pairs[r][0], 2 + r, 0);
        grid->addWidget(pairs[r][1], 2 + r, 1);
    }
    grid->addWidget(headingsOnSystemMenuCheck_, 7, 0);
    grid->addWidget(recordsOnSystemMenuCheck_, 8, 0);
    grid->addWidget(standAloneCheck_, 9, 0);
    grid->addWidget(disablePrinterSelectionCheck_, 10, 0);
    grid->setRowStretch(11, 1);
    // The order is that of AccountingSystems(), so a combo index is also what SystemIndex returns
    // and what Entries passes on as systemIndex. Sorting the items here would pair a name with
    // another system's code.
    for (const AccountingSystem& system : AccountingSystems()) systemCombo_->addItem(system.name);
    // Qt selects the first item added to an empty combo box. Setting -1 undoes that, so no system
    // counts as chosen until Fill finds a stored code or the user picks one.
    systemCombo_->setCurrentIndex(-1);
    tabs_->addTab(page, "Operating Mode");
}

void ConfigureWindow::BuildDepartmentNamesTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Kept as a member because Fill replaces the text with one that names the current site.
    departmentNamesHeading_ = new QLabel("Change Department Name", page);
    departmentNamesHeading_->setObjectName("Label16");
    QFont f("Arial", 9);
    f.setBold(true);
    departmentNamesHeading_->setFont(f);
    grid->addWidget(departmentNamesHeading_, 0, 0, 1, 4);
    for (int d = 1; d <= 25; ++d) {
        // Departments 1 to 13 go down the left and 14 to 25 down the right. Department 14 gets
        // column 2 and RowOf(14, 13) = 0, so it sits in row 1 beside department 1.
        const int col = d <= 13 ? 0 : 2;
        departmentCaptions_[d] = Named(new QLabel(page), Indexed("Label1", d));
        departmentNameEdits_[d] = Named(new QLineEdit(page), Indexed("Text1", d));
        grid->addWidget(departmentCaptions_[d], 1 + RowOf(d, 13), col);
        grid->addWidget(departmentNameEdits_[d], 1 + RowOf(d, 13), col + 1);
    }
    tabs_->addTab(page, "Department Names");
}

void ConfigureWindow::BuildPeriodsTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Named(new QLabel("First Period of Financial Year (1-12)", page), "Label19"), 0, 0);
    grid->addWidget(Named(new QLabel("First Processing Period (1-12)", page), "Label20"), 1, 0);
    grid->addWidget(Named(new QLabel("First Processing Year", page), "Label21"), 2, 0);
    // The constructor connects the two period boxes to PeriodCheck only after this page is built.
    // The year box has no check while typing; its text goes through Entries to CheckConfigure on
    // saving.
    firstPeriodEdit_ = Named(new QLineEdit(page), "Text2");
    processingPeriodEdit_ = Named(new QLineEdit(page), "Text3");
    processingYearEdit_ = Named(new QLineEdit(page), "Text4");
    grid->addWidget(firstPeriodEdit_, 0, 1);
    grid->addWidget(processingPeriodEdit_, 1, 1);
    grid->addWidget(processingYearEdit_, 2, 1);
    grid->addWidget(Named(new QLabel("(relates to first period of financial year)", page), "Label22"),
                    2, 2);
    grid->setRowStretch(3, 1);
    tabs_->addTab(page, "Initialise Application");
}

void ConfigureWindow::BuildSwitchCodesTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* explain = Named(
        new QLabel("This configuration option allows nominal codes that have been mapped to a "
                   "debtor Balance Sheet line to be switched to a mapping code for a creditor "
                   "Balance Sheet line if the nominal balance is a credit and  vice versa",
                   page),
        "Label35");
    explain->setWordWrap(true);
    grid->addWidget(explain, 0, 0, 1, 5);
    grid->addWidget(Bold("Enter the relevant MA Codes in the table below", page, "Label36"), 1, 0, 1, 5);
    grid->addWidget(Bold("Debit MA Code", page, "Label32"), 2, 0);
    grid->addWidget(Bold("Credit MA Code", page, "Label33"), 2, 1);
    grid->addWidget(Bold("Debit MA Code", page, "Label31"), 2, 3);
    grid->addWidget(Bold("Credit MA Code", page, "Label34"), 2, 4);
    auto* line = Named(new QFrame(page), "Line1");
    line->setFrameShape(QFrame::VLine);
    // Spans seven rows, 2 to 8: the headings and the six rows of pairs. The span must follow if
    // the number of rows changes.
    grid->addWidget(line, 2, 2, 7, 1);
    for (int i = 1; i <= 12; ++i) {
        // Pairs 7 to 12 use columns 3 and 4, leaving column 2 to the dividing line. Pair 7 has
        // RowOf(7, 6) = 0 and so shares row 3 with pair 1.
        const int col = i <= 6 ? 0 : 3;
        debitCodeEdits_[i] = Named(new QLineEdit(page), Indexed("Text5", i));
        creditCodeEdits_[i] = Named(new QLineEdit(page), Indexed("Text6", i));
        grid->addWidget(debitCodeEdits_[i], 3 + RowOf(i, 6), col);
        grid->addWidget(creditCodeEdits_[i], 3 + RowOf(i, 6), col + 1);
    }
    grid->setRowStretch(9, 1);
    tabs_->addTab(page, "Switch Codes");
}

void ConfigureWindow::BuildDepartmentAreasTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Bold("Set Department Print Areas", page, "Label25"), 0, 0, 1, 4);
    for (int d = 1; d <= 25; ++d) {
        // The placing matches the Department Names page, so a department has the same spot on
        // both.
        const int col = d <= 13 ? 0 : 2;
        departmentAreaCaptions_[d] = Named(new QLabel(page), Indexed("Label24", d));
        departmentAreaEdits_[d] = Named(new QLineEdit(page), Indexed("Text8", d));
        grid->addWidget(departmentAreaCaptions_[d], 1 + RowOf(d, 13), col);
        grid->addWidget(departmentAreaEdits_[d], 1 + RowOf(d, 13), col + 1);
    }
    tabs_->addTab(page, "Department Print Areas");
}

void ConfigureWindow::BuildScheduleAreasTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Bold("Set Schedule Print Areas", page, "Label27"), 0, 0, 1, 4);
    for (int k = 1; k <= 12; ++k) {
        const int col = k <= 6 ? 0 : 2;
        scheduleAreaCaptions_[k] = Named(new QLabel(page), Indexed("Label26", k));
        scheduleAreaEdits_[k] = Named(new QLineEdit(page), Indexed("Text9", k));
        // Qt keeps an explicitly hidden child hidden when its page is shown, until its own show()
        // is called. Fill does that for schedules 1 to kSchedules, while Entries reads all twelve
        // edits, hidden or not.
        scheduleAreaCaptions_[k]->hide();
        scheduleAreaEdits_[k]->hide();
        grid->addWidget(scheduleAreaCaptions_[k], 1 + RowOf(k, 6), col);
        grid->addWidget(scheduleAreaEdits_[k], 1 + RowOf(k, 6), col + 1);
    }
    grid->setRowStretch(7, 1);
    tabs_->addTab(page, "Schedule Print Areas");
}

void ConfigureWindow::BuildPresentationTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Both radio buttons have this frame as parent, and Qt makes radio buttons with the same
    // parent exclusive, so selecting one style clears the other.
    auto* frame = Named(new QFrame(page), "Frame1");
    auto* styles = new QGridLayout(frame);
    styles->addWidget(Bold("Report Style:", frame, "Label2"), 0, 0);
    style1Option_ =
        Named(new QRadioButton("Standard 1 - square borders - no colour", frame), "Option1");
    style2Option_ =
        Named(new QRadioButton("Standard 2 - coloured areas - no borders", frame), "Option2");
    style1SampleButton_ = Named(new QPushButton("Sample...", frame), "Sample1");
    style2SampleButton_ = Named(new QPushButton("Sample...", frame), "Sample2");
    // The samples are shown by the viewer, when the program has one.
    for (QPushButton* sample : {style1SampleButton_, style2SampleButton_})
        sample->setEnabled(bool(Hooks().ShowReportSample));
    // A disabled button emits no click, so these lambdas reach the hook only if it was set when
    // the page was built. A hook set afterwards does not enable the buttons of this window. The
    // number passed is the report style.
    connect(style1SampleButton_, &QPushButton::clicked, this,
            [this] { Hooks().ShowReportSample(1, this); });
    connect(style2SampleButton_, &QPushButton::clicked, this,
            [this] { Hooks().ShowReportSample(2, this); });
    styles->addWidget(style1Option_, 1, 0);
    styles->addWidget(style1SampleButton_, 1, 1);
    styles->addWidget(style2Option_, 2, 0);
    styles->addWidget(style2SampleButton_, 2, 1);
    grid->addWidget(frame, 0, 0, 1, 2);

    grid->addWidget(Bold("Report Presentation:", page, "Label30"), 1, 0);
    // The two empty entries let the loop below use the control number itself as the index.
    const char* shows[] = {"", "", "Show Variance Month", "Show Variance YTD",
                           "Show Month Previous YTD", "Show YTD Previous Year", "Show Zero Value"};
    for (int i = 2; i <= 6; ++i) {
        optionChecks_[i] = Box(shows[i], Indexed("Check", i), page);
        // Two boxes to a row: i = 5 gives row 2 + 3 / 2 = 3 and column 1. i = 6 takes row 4,
        // column 0, and hideZeroRowsCheck_ fills the cell beside it.
        grid->addWidget(optionChecks_[i], 2 + (i - 2) / 2, (i - 2) % 2);
    }
    showMaCodeCheck_ = Box("Show MA Code", "Check10", page);
    showLineNoCheck_ = Box("Show Line No", "Check11", page);
    hideZeroRowsCheck_ = Box("Hide Rows with Zero Values", "Check7", page);
    hidePartsSplCheck_ = Box("Hide Parts SPL Lines ", "Check14", page);
    hideFastFitSphCheck_ = Box("Hide Fast-Fit SPH Lines", "Check17", page);
    grid->addWidget(hideZeroRowsCheck_, 4, 1);
    grid->addWidget(showMaCodeCheck_, 5, 0);
    grid->addWidget(showLineNoCheck_, 5, 1);
    grid->addWidget(hidePartsSplCheck_, 6, 0);
    grid->addWidget(hideFastFitSphCheck_, 6, 1);

    auto* widths = new QGridLayout();
    widths->addWidget(Bold("Report Column Widths:", page, "Label28"), 0, 0, 1, 3);
    const char* first[] = {"", "Description", "MA Code", "Line No"};
    for (int i = 1; i <= 3; ++i) {
        columnWidthLabels_[i] = new QLabel(first[i], page);
        columnWidthEdits_[i] = Named(new QLineEdit(page), Indexed("Text10", i));
        widths->addWidget(columnWidthLabels_[i], i, 0);
        widths->addWidget(columnWidthEdits_[i], i, 1);
    }
    widths->addWidget(Bold("Month", page), 4, 1);
    widths->addWidget(Bold("YTD", page), 4, 2);
    const char* rows[] = {"Turnover", "Gross Profit", "GP %", "Variance Value", "Variance %"};
    // One label serves both the Month and the YTD box of its row, so labels end at 8 while edits
    // run on to 13.
    for (int r = 0; r < 5; ++r) {
        columnWidthLabels_[4 + r] = new QLabel(rows[r], page);
        widths->addWidget(columnWidthLabels_[4 + r], 5 + r, 0);
        for (int part = 0; part < 2; ++part) {
            // Month boxes are 4 to 8 and YTD boxes 9 to 13. GP % has r = 2, so its boxes are 6 and
            // 4 + 2 + 5 = 11. Fill relies on this numbering when it disables 5, 6, 10 and 11.
            const int i = 4 + r + part * 5;
            columnWidthEdits_[i] = Named(new QLineEdit(page), Indexed("Text10", i));
            widths->addWidget(columnWidthEdits_[i], 5 + r, 1 + part);
        }
    }
    grid->addLayout(widths, 7, 0, 1, 2);
    tabs_->addTab(page, "Accounts Presentation");
}

// Enabling runs in two steps: ticking namedSectionsCheck_ frees the Use boxes, and ticking a Use
// box frees the name beside it. The Use and name boxes are disabled by hand here because the
// toggled handlers run only on a change.
void ConfigureWindow::BuildVehicleTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    namedSectionsCheck_ = Box("Use named new vehicle schedule sections", "Check15", page);
    grid->addWidget(namedSectionsCheck_, 0, 0, 1, 3);
    for (int i = 1; i <= 6; ++i) {
        sectionLabels_[i] =
            Named(new QLabel(QString("Section %1").arg(i), page), Indexed("Label3", i));
        sectionUsedChecks_[i] = Box("Use", Indexed("Check16", i), page);
        sectionUsedChecks_[i]->setEnabled(false);
        // "Name 1" to "Name 6" are real text, not placeholders: Fill overwrites one only for a
        // section stored as used, and Entries returns whatever stands there.
        sectionNameEdits_[i] =
            Named(new QLineEdit(QString("Name %1").arg(i), page), Indexed("Text11", i));
        sectionNameEdits_[i]->setEnabled(false);
        grid->addWidget(sectionLabels_[i], i, 0);
        grid->addWidget(sectionUsedChecks_[i], i, 1);
        grid->addWidget(sectionNameEdits_[i], i, 2);
    }
    grid->setRowStretch(7, 1);
    tabs_->addTab(page, "Vehicle Schedules");
}

}  // namespace corvanel
