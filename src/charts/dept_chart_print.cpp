// DepartmentChartPrintWindow: prints the chart of the picked department, or of every department the site
// uses, with the chosen data and chart type; the window stays open for further prints.
#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "charts/dept_chart.h"
#include "charts/dept_chart_windows.h"
#include "platform/chart.h"
#include "platform/dialogs.h"
#include "platform/print_sheet.h"
#include "platform/wait_pointer.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/machart.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

constexpr const char* kCaption = "Print Charts";
constexpr double kPrintSetting = 1000.0;

QRadioButton* Option(QWidget* parent, const char* name, const char* caption) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

// Moves the options from the window into a group box of their own. Qt makes radio buttons
// exclusive among siblings, so a shared parent is what lets each of the three frames hold its own
// choice.
QGroupBox* Frame(QWidget* parent, const char* name, const char* caption,
                 std::initializer_list<QRadioButton*> options) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    for (QRadioButton* o : options) {
        o->setParent(frame);
        layout->addWidget(o);
    }
    return frame;
}

}  // namespace

DepartmentChartPrintWindow::DepartmentChartPrintWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("ChartPrint");
    setWindowTitle(kCaption);
    departmentLabel_ = new QLabel("Select department", this);
    departmentLabel_->setObjectName("Label1");
    QFont bold = departmentLabel_->font();
    bold.setBold(true);
    departmentLabel_->setFont(bold);
    departmentList_ = new QListWidget(this);
    departmentList_->setObjectName("Depts");
    allDepartmentsCheck_ = new QCheckBox("Print all departments", this);
    allDepartmentsCheck_->setObjectName("Check1");

    cumulativeOption_ = Option(this, "Option1", "Cumulative Data");
    monthlyOption_ = Option(this, "Option2", "Monthly Data");
    valuesOption_ = Option(this, "Option3", "Values (\u00a3)");
    unitsOption_ = Option(this, "Option4", "Units/Hours");
    bar2dOption_ = Option(this, "Option6", "2D-Bar Chart");
    bar3dOption_ = Option(this, "Option7", "3D-Bar Chart");
    lineOption_ = Option(this, "Option5", "Line Chart");
    line3dOption_ = Option(this, "Option8", "3D-Line Chart");
    QGroupBox* data = Frame(this, "Frame1", "", {cumulativeOption_, monthlyOption_});
    QGroupBox* figures = Frame(this, "Frame2", "", {valuesOption_, unitsOption_});
    QGroupBox* type = Frame(this, "Frame3", "Chart Type", {bar2dOption_, bar3dOption_, lineOption_, line3dOption_});
    // The defaults are set once the frames exist. While all eight options were still children of
    // the window, checking one would have cleared the one before.
    cumulativeOption_->setChecked(true);
    valuesOption_->setChecked(true);
    bar2dOption_->setChecked(true);

    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");

    // The chart prints without being shown.
    printChart_ = std::make_unique<Chart>(this, "VtChart1", "machart");
    // The chart is tied to the book here, but the book has no data until Load reads it.
    printChart_->AddDataBook("machart", &chartBook_);
    // The same size as the chart in the "View Chart" window.
    printChart_->SetWidth(13095);
    printChart_->SetHeight(7095);
    printChart_->SetVisible(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(departmentLabel_, 0, 0);
    grid->addWidget(departmentList_, 1, 0, 3, 1);
    grid->addWidget(allDepartmentsCheck_, 4, 0);
    grid->addWidget(data, 1, 1);
    grid->addWidget(figures, 2, 1);
    grid->addWidget(type, 1, 2, 2, 1);
    grid->addWidget(okButton_, 4, 1);
    grid->addWidget(cancelButton_, 4, 2);

    // Connected before Load fills the list, so picking the first row there already runs
    // OnDepartmentPicked and sets the Units option.
    connect(departmentList_, &QListWidget::currentRowChanged, this, [this] { OnDepartmentPicked(); });
    connect(allDepartmentsCheck_, &QCheckBox::toggled, this, [this] { OnAllDepartmentsToggled(); });
    // OK does not close the dialog; only Cancel and the close box do.
    connect(okButton_, &QPushButton::clicked, this, &DepartmentChartPrintWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    SetPickerFrame(*this, 7000, 4600);
}

// Placed where Chart is a complete type, as the unique_ptr member requires.
DepartmentChartPrintWindow::~DepartmentChartPrintWindow() = default;

// Needs the charts built beforehand, since it reads the saved workbook. Names are appended without
// clearing the list, so call it once per window.
void DepartmentChartPrintWindow::Load() {
    const SessionState& s = Session();
    params_.ReadFile(s.CompanyFolder + "maparam.vts");
    dates_.ReadFile(s.CompanyFolder + "madate.vts");
    history_.ReadFile(s.SiteFolder + "mahist.vts");
    chartBook_.ReadFile(DepartmentChartPath());
    for (const std::string& name : SiteDepartmentNames(params_, s.SiteNumber))
        departmentList_->addItem(QString::fromStdString(name));
    // With no departments there is no current item, and OK then does nothing unless all
    // departments are ticked.
    if (departmentList_->count() > 0) departmentList_->setCurrentRow(0);
}

void DepartmentChartPrintWindow::OnAllDepartmentsToggled() {
    // Ticking the box greys out the list but keeps its current item, which OnOkClicked still
    // reads.
    const bool one = !allDepartmentsCheck_->isChecked();
    departmentList_->setEnabled(one);
    departmentLabel_->setEnabled(one);
}

// Units are kept for the trading departments only (not 1, 2 and 21).
void DepartmentChartPrintWindow::OnDepartmentPicked() {
    const QListWidgetItem* item = departmentList_->currentItem();
    if (!item) return;
    const int d = DepartmentOfName(params_, Session().SiteNumber, item->text().toStdString());
    // True for departments 3 to 20. A name that matches nothing gives 0, which also disables
    // Units.
    unitsOption_->setEnabled(d > 2 && d < machart::kDepartments);
    // Each pick goes back to Values. Otherwise, moving from department 5 with Units chosen to
    // department 2 would leave a disabled option ticked.
    valuesOption_->setChecked(true);
}

std::string DepartmentChartPrintWindow::PrintDepartment(int d, const std::string& name) {
    // Only the row, column and data kind come from the session; the sheet and the name are the
    // arguments. ChooseDepartmentChart must therefore have run first.
    const SessionState& s = Session();
    if (d < 1 || d > chartBook_.SheetCount())
        throw PrintError("machart.vts has no chart for department " + std::to_string(d));
    chartBook_.SetActiveSheet(d);
    // This cell holds the range address as text, and the caption sits in column 1 of the row
    // above. For d = 5 the address is prefixed with "Sheet5!".
    const std::string range = chartBook_.CellText(d, s.CurrentRow, s.ColumnNumber);
    const std::string caption = chartBook_.CellText(d, s.CurrentRow - 1, 1);
    printChart_->SetChartTitle(name + " - " + ChartDataName(s.ChartDataKind) + " " + caption);
    printChart_->SetChartDataRange("Sheet" + std::to_string(d) + "!" + range);
    // Tested once the range is set, so a chart without usable data raises an error instead of
    // being printed.
    if (!printChart_->DataError().empty()) throw PrintError(printChart_->DataError());
    ChartPrintSettings& p = printChart_->PrintSettings();
    p.fillPage = true;
    // All four margins are set here, whereas the "View Chart" window leaves the bottom one alone.
    p.leftMargin = p.topMargin = p.rightMargin = p.bottomMargin = kPrintSetting;
    return printChart_->PrintOutChart();
}

void DepartmentChartPrintWindow::OnOkClicked() {
    SessionState& s = Session();
    const QListWidgetItem* item = departmentList_->currentItem();
    // A missing item matters only for a single print; the run over all departments takes its names
    // from the parameters.
    if (!allDepartmentsCheck_->isChecked() && !item) return;  // nothing picked: nothing to print
    std::vector<std::string> pdfs;
    std::string failure;
    {
        // The inner block ends the wait pointer's life before any message appears.
        WaitPointer wait;
        // Without a current item the session's department name is passed back unchanged. The call
        // is still needed to set the row, column and data kind.
        ChooseDepartmentChart(params_, item ? item->text().toStdString() : s.DeptName, unitsOption_->isChecked(),
                              cumulativeOption_->isChecked());
        // One option of the group is always checked, so the last branch stands for the 3D line.
        printChart_->SetChartType(lineOption_->isChecked()    ? kChartLine2D
                                  : bar2dOption_->isChecked() ? kChartBar2D
                                  : bar3dOption_->isChecked() ? kChartBar3D
                                                              : kChartLine3D);
        try {
            if (allDepartmentsCheck_->isChecked()) {
                for (int d = 1; d <= machart::kDepartments; ++d) {
                    if (CellText(params_, maparam::DepartmentTable.Site(d, s.SiteNumber)) != "Y") continue;
                    // Moves with the loop, so after a full run the session holds the last
                    // department attempted.
                    s.SheetNumber = d;
                    pdfs.push_back(PrintDepartment(d, CellText(params_, maparam::SiteDepartmentName(d, s.SiteNumber))));
                }
            } else {
                pdfs.push_back(PrintDepartment(s.SheetNumber, s.DeptName));
            }
        } catch (const std::exception& e) {
            // The first failure ends the run, but charts already printed stay printed, hence the
            // wording "Nothing more was printed".
            failure = e.what();
        }
    }
    // An empty name means the chart went to a real printer. With these removed the count covers
    // files only: three prints with two empty names leave one file to report, and if all are empty
    // no message appears.
    std::erase(pdfs, std::string());
    if (!failure.empty()) {
        TheDialogs().Message({"Nothing more was printed - " + failure, kCaption, Buttons::OK,
                              Icon::Exclamation, 1});
    } else if (pdfs.size() == 1) {
        TheDialogs().Message({"The print has been saved as - " + pdfs.front(), kCaption, Buttons::OK,
                              Icon::Information, 1});
    } else if (pdfs.size() > 1) {
        // The folder of the first file stands for the whole run.
        const std::string folder = QFileInfo(QString::fromStdString(pdfs.front())).absolutePath().toStdString();
        TheDialogs().Message({std::to_string(pdfs.size()) + " prints have been saved in - " + folder,
                              kCaption, Buttons::OK, Icon::Information, 1});
    }
}

}  // namespace corvanel
