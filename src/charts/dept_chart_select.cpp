// DepartmentChartSelectWindow: a department, a data type and monthly or cumulative data; OK shows the chart
// in the Chart window and the selection stays open for another choice.
#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "charts/chart_window.h"
#include "charts/dept_chart.h"
#include "charts/dept_chart_windows.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/machart.h"

namespace corvanel {

namespace {

// The parent passed in decides the group: Qt keeps radio buttons exclusive among children of one
// parent.
QRadioButton* Option(QWidget* parent, const char* name, const char* caption) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

}  // namespace

DepartmentChartSelectWindow::DepartmentChartSelectWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("ChartSelect");
    setWindowTitle("Chart Selection");
    departmentLabel_ = new QLabel("Select department", this);
    departmentLabel_->setObjectName("Label1");
    QFont bold = departmentLabel_->font();
    bold.setBold(true);
    departmentLabel_->setFont(bold);
    departmentList_ = new QListWidget(this);
    departmentList_->setObjectName("Depts");

    auto* kind = new QGroupBox("Chart Data Type", this);
    kind->setObjectName("Frame1");
    profitOption_ = Option(kind, "Option1", "Department Profit v Budget");
    unitsOption_ = Option(kind, "Option2", "Units Sold v Budget");
    workingCapitalOption_ = Option(kind, "Option4", "Working Capital v Budget");
    auto* kindLayout = new QVBoxLayout(kind);
    for (QRadioButton* o : {profitOption_, unitsOption_, workingCapitalOption_}) kindLayout->addWidget(o);

    // A plain widget that gives the two data options their own parent. As children of the "Chart
    // Data Type" box they would be exclusive with the three options there.
    auto* data = new QWidget(this);
    cumulativeOption_ = Option(data, "Option5", "Cumulative Data");
    monthlyOption_ = Option(data, "Option6", "Monthly Data");
    auto* dataLayout = new QVBoxLayout(data);
    dataLayout->addWidget(cumulativeOption_);
    dataLayout->addWidget(monthlyOption_);
    cumulativeOption_->setChecked(true);

    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(departmentLabel_, 0, 0);
    grid->addWidget(departmentList_, 1, 0, 3, 1);
    grid->addWidget(kind, 1, 1, 1, 2);
    grid->addWidget(data, 2, 1, 1, 2);
    grid->addWidget(okButton_, 4, 1);
    grid->addWidget(cancelButton_, 4, 2);

    // In place before Load selects the first row, so that selection already sets which options are
    // enabled.
    connect(departmentList_, &QListWidget::currentRowChanged, this, [this] { OnDepartmentPicked(); });
    // OK is not tied to accept(), so the dialog stays open behind the chart.
    connect(okButton_, &QPushButton::clicked, this, &DepartmentChartSelectWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    SetPickerFrame(*this, 6500, 4200);
}

void DepartmentChartSelectWindow::Load() {
    // Only the parameters are needed here; the Chart window reads the chart workbook itself. The
    // names are appended, so a second call would list them twice.
    params_.ReadFile(Session().CompanyFolder + "maparam.vts");
    for (const std::string& name : SiteDepartmentNames(params_, Session().SiteNumber))
        departmentList_->addItem(QString::fromStdString(name));
    // An empty list keeps no current item, and OK then returns without doing anything.
    if (departmentList_->count() > 0) departmentList_->setCurrentRow(0);
}

// Profit for departments 1 and 2, working capital for 21, profit or units for the others.
void DepartmentChartSelectWindow::OnDepartmentPicked() {
    const QListWidgetItem* item = departmentList_->currentItem();
    if (!item) return;
    const int d = DepartmentOfName(params_, Session().SiteNumber, item->text().toStdString());
    const bool balanceSheet = d == machart::kDepartments;
    // A name that matches no department gives d = 0, which is neither trading nor balance sheet,
    // so only profit is offered.
    const bool trading = d > 2 && !balanceSheet;
    // Department 2 gets profit alone, department 7 profit and units, and department 21 working
    // capital alone. The pick then resets the choice to working capital or profit, so a disabled
    // option is not left checked and Units does not survive a change of department.
    profitOption_->setEnabled(!balanceSheet);
    unitsOption_->setEnabled(trading);
    workingCapitalOption_->setEnabled(balanceSheet);
    (balanceSheet ? workingCapitalOption_ : profitOption_)->setChecked(true);
}

void DepartmentChartSelectWindow::OnOkClicked() {
    const QListWidgetItem* item = departmentList_->currentItem();
    // Without a department there is no chart to show (a stale SheetNumber would show another).
    if (!item) return;
    // Only Units is told apart. Profit and working capital both pass false and use the Values
    // block; which of the two is drawn follows from the department's sheet.
    ChooseDepartmentChart(params_, item->text().toStdString(), unitsOption_->isChecked(),
                          cumulativeOption_->isChecked());
    // Must come after the choice is stored, because the Chart window takes its sheet, row and
    // column from the session.
    ShowChartWindow(ChartSource::Department);
}

}  // namespace corvanel
