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

QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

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

void Configure::BuildOperatingTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Named(new QLabel("Main Frame System", page), "Label23"), 0, 0);
    Combo1 = Named(new QComboBox(page), "Combo1");
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(Named(new QLabel("MA Code for Inter-Site Balances", page), "Label37"), 1, 0);
    Text7 = Named(new QLineEdit(page), "Text7");
    grid->addWidget(Text7, 1, 1);
    Check[1] = Box("Allow Journal Processing", "Check(1)", page);
    Check6 = Box("Enable Account Analysis", "Check6", page);
    Check2 = Box("Allow Schedule Printing if Difference", "Check2", page);
    Check12 = Box("Enable Composite Reporting", "Check12", page);
    Check4 = Box("Allow Backup to Hard Disk", "Check4", page);
    Check13 = Box("Enable 2-Page Printing", "Check13", page);
    Check8 = Box("Remove Backup from Month End", "Check8", page);
    Check9 = Box("Use Non-UK Number Format (0.000,00)", "Check9", page);
    Check1 = Box("Move Headings to System Menu", "Check1", page);
    Check3 = Box("Move N/L Records Option to System Menu", "Check3", page);
    Check5 = Box("Stand Alone from Pelgrave", "Check5", page);
    Check18 = Box("Disable Printer Selection", "Check18", page);
    QCheckBox* pairs[][2] = {{Check[1], Check6}, {Check2, Check12}, {Check4, Check13},
                             {Check8, Check9}};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(pairs[r][0], 2 + r, 0);
        grid->addWidget(pairs[r][1], 2 + r, 1);
    }
    grid->addWidget(Check1, 7, 0);
    grid->addWidget(Check3, 8, 0);
    grid->addWidget(Check5, 9, 0);
    grid->addWidget(Check18, 10, 0);
    grid->setRowStretch(11, 1);
    for (const AccountingSystem& system : AccountingSystems()) Combo1->addItem(system.name);
    Combo1->setCurrentIndex(-1);
    SSTab1->addTab(page, "Operating Mode");
}

void Configure::BuildDepartmentNamesTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    Label16 = new QLabel("Change Department Name", page);
    Label16->setObjectName("Label16");
    QFont f("Arial", 9);
    f.setBold(true);
    Label16->setFont(f);
    grid->addWidget(Label16, 0, 0, 1, 4);
    for (int d = 1; d <= 25; ++d) {
        const int col = d <= 13 ? 0 : 2;
        Label1[d] = Named(new QLabel(page), Indexed("Label1", d));
        Text1[d] = Named(new QLineEdit(page), Indexed("Text1", d));
        grid->addWidget(Label1[d], 1 + RowOf(d, 13), col);
        grid->addWidget(Text1[d], 1 + RowOf(d, 13), col + 1);
    }
    SSTab1->addTab(page, "Department Names");
}

void Configure::BuildPeriodsTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Named(new QLabel("First Period of Financial Year (1-12)", page), "Label19"), 0, 0);
    grid->addWidget(Named(new QLabel("First Processing Period (1-12)", page), "Label20"), 1, 0);
    grid->addWidget(Named(new QLabel("First Processing Year", page), "Label21"), 2, 0);
    Text2 = Named(new QLineEdit(page), "Text2");
    Text3 = Named(new QLineEdit(page), "Text3");
    Text4 = Named(new QLineEdit(page), "Text4");
    grid->addWidget(Text2, 0, 1);
    grid->addWidget(Text3, 1, 1);
    grid->addWidget(Text4, 2, 1);
    grid->addWidget(Named(new QLabel("(relates to first period of financial year)", page), "Label22"),
                    2, 2);
    grid->setRowStretch(3, 1);
    SSTab1->addTab(page, "Initialise Application");
}

void Configure::BuildSwitchCodesTab() {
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
    grid->addWidget(line, 2, 2, 7, 1);
    for (int i = 1; i <= 12; ++i) {
        const int col = i <= 6 ? 0 : 3;
        Text5[i] = Named(new QLineEdit(page), Indexed("Text5", i));
        Text6[i] = Named(new QLineEdit(page), Indexed("Text6", i));
        grid->addWidget(Text5[i], 3 + RowOf(i, 6), col);
        grid->addWidget(Text6[i], 3 + RowOf(i, 6), col + 1);
    }
    grid->setRowStretch(9, 1);
    SSTab1->addTab(page, "Switch Codes");
}

void Configure::BuildDepartmentAreasTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Bold("Set Department Print Areas", page, "Label25"), 0, 0, 1, 4);
    for (int d = 1; d <= 25; ++d) {
        const int col = d <= 13 ? 0 : 2;
        Label24[d] = Named(new QLabel(page), Indexed("Label24", d));
        Text8[d] = Named(new QLineEdit(page), Indexed("Text8", d));
        grid->addWidget(Label24[d], 1 + RowOf(d, 13), col);
        grid->addWidget(Text8[d], 1 + RowOf(d, 13), col + 1);
    }
    SSTab1->addTab(page, "Department Print Areas");
}

void Configure::BuildScheduleAreasTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Bold("Set Schedule Print Areas", page, "Label27"), 0, 0, 1, 4);
    for (int k = 1; k <= 12; ++k) {
        const int col = k <= 6 ? 0 : 2;
        Label26[k] = Named(new QLabel(page), Indexed("Label26", k));
        Text9[k] = Named(new QLineEdit(page), Indexed("Text9", k));
        Label26[k]->hide();
        Text9[k]->hide();
        grid->addWidget(Label26[k], 1 + RowOf(k, 6), col);
        grid->addWidget(Text9[k], 1 + RowOf(k, 6), col + 1);
    }
    grid->setRowStretch(7, 1);
    SSTab1->addTab(page, "Schedule Print Areas");
}

void Configure::BuildPresentationTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* frame = Named(new QFrame(page), "Frame1");
    auto* styles = new QGridLayout(frame);
    styles->addWidget(Bold("Report Style:", frame, "Label2"), 0, 0);
    Option1 = Named(new QRadioButton("Standard 1 - square borders - no colour", frame), "Option1");
    Option2 = Named(new QRadioButton("Standard 2 - coloured areas - no borders", frame), "Option2");
    Sample1 = Named(new QPushButton("Sample...", frame), "Sample1");
    Sample2 = Named(new QPushButton("Sample...", frame), "Sample2");
    // The samples are shown by the viewer, when the program has one.
    for (QPushButton* sample : {Sample1, Sample2}) sample->setEnabled(bool(Hooks().ShowReportSample));
    connect(Sample1, &QPushButton::clicked, this, [this] { Hooks().ShowReportSample(1, this); });
    connect(Sample2, &QPushButton::clicked, this, [this] { Hooks().ShowReportSample(2, this); });
    styles->addWidget(Option1, 1, 0);
    styles->addWidget(Sample1, 1, 1);
    styles->addWidget(Option2, 2, 0);
    styles->addWidget(Sample2, 2, 1);
    grid->addWidget(frame, 0, 0, 1, 2);

    grid->addWidget(Bold("Report Presentation:", page, "Label30"), 1, 0);
    const char* shows[] = {"", "", "Show Variance Month", "Show Variance YTD",
                           "Show Month Previous YTD", "Show YTD Previous Year", "Show Zero Value"};
    for (int i = 2; i <= 6; ++i) {
        Check[i] = Box(shows[i], Indexed("Check", i), page);
        grid->addWidget(Check[i], 2 + (i - 2) / 2, (i - 2) % 2);
    }
    Check10 = Box("Show MA Code", "Check10", page);
    Check11 = Box("Show Line No", "Check11", page);
    Check7 = Box("Hide Rows with Zero Values", "Check7", page);
    Check14 = Box("Hide Parts SPL Lines ", "Check14", page);
    Check17 = Box("Hide Fast-Fit SPH Lines", "Check17", page);
    grid->addWidget(Check7, 4, 1);
    grid->addWidget(Check10, 5, 0);
    grid->addWidget(Check11, 5, 1);
    grid->addWidget(Check14, 6, 0);
    grid->addWidget(Check17, 6, 1);

    auto* widths = new QGridLayout();
    widths->addWidget(Bold("Report Column Widths:", page, "Label28"), 0, 0, 1, 3);
    const char* first[] = {"", "Description", "MA Code", "Line No"};
    for (int i = 1; i <= 3; ++i) {
        WidthLabel[i] = new QLabel(first[i], page);
        Text10[i] = Named(new QLineEdit(page), Indexed("Text10", i));
        widths->addWidget(WidthLabel[i], i, 0);
        widths->addWidget(Text10[i], i, 1);
    }
    widths->addWidget(Bold("Month", page), 4, 1);
    widths->addWidget(Bold("YTD", page), 4, 2);
    const char* rows[] = {"Turnover", "Gross Profit", "GP %", "Variance Value", "Variance %"};
    for (int r = 0; r < 5; ++r) {
        WidthLabel[4 + r] = new QLabel(rows[r], page);
        widths->addWidget(WidthLabel[4 + r], 5 + r, 0);
        for (int part = 0; part < 2; ++part) {
            const int i = 4 + r + part * 5;
            Text10[i] = Named(new QLineEdit(page), Indexed("Text10", i));
            widths->addWidget(Text10[i], 5 + r, 1 + part);
        }
    }
    grid->addLayout(widths, 7, 0, 1, 2);
    SSTab1->addTab(page, "Accounts Presentation");
}

void Configure::BuildVehicleTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    Check15 = Box("Use named new vehicle schedule sections", "Check15", page);
    grid->addWidget(Check15, 0, 0, 1, 3);
    for (int i = 1; i <= 6; ++i) {
        Label3[i] = Named(new QLabel(QString("Section %1").arg(i), page), Indexed("Label3", i));
        Check16[i] = Box("Use", Indexed("Check16", i), page);
        Check16[i]->setEnabled(false);
        Text11[i] = Named(new QLineEdit(QString("Name %1").arg(i), page), Indexed("Text11", i));
        Text11[i]->setEnabled(false);
        grid->addWidget(Label3[i], i, 0);
        grid->addWidget(Check16[i], i, 1);
        grid->addWidget(Text11[i], i, 2);
    }
    grid->setRowStretch(7, 1);
    SSTab1->addTab(page, "Vehicle Schedules");
}

}  // namespace corvanel
