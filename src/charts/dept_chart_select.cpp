// ChartSelect: a department, a data type and monthly or cumulative data; OK shows the chart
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

QRadioButton* Option(QWidget* parent, const char* name, const char* caption) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

}  // namespace

ChartSelect::ChartSelect(QWidget* parent) : QDialog(parent) {
    setObjectName("ChartSelect");
    setWindowTitle("Chart Selection");
    Label1 = new QLabel("Select department", this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Depts = new QListWidget(this);
    Depts->setObjectName("Depts");

    auto* kind = new QGroupBox("Chart Data Type", this);
    kind->setObjectName("Frame1");
    Option1 = Option(kind, "Option1", "Department Profit v Budget");
    Option2 = Option(kind, "Option2", "Units Sold v Budget");
    Option4 = Option(kind, "Option4", "Working Capital v Budget");
    auto* kindLayout = new QVBoxLayout(kind);
    for (QRadioButton* o : {Option1, Option2, Option4}) kindLayout->addWidget(o);

    auto* data = new QWidget(this);
    Option5 = Option(data, "Option5", "Cumulative Data");
    Option6 = Option(data, "Option6", "Monthly Data");
    auto* dataLayout = new QVBoxLayout(data);
    dataLayout->addWidget(Option5);
    dataLayout->addWidget(Option6);
    Option5->setChecked(true);

    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Depts, 1, 0, 3, 1);
    grid->addWidget(kind, 1, 1, 1, 2);
    grid->addWidget(data, 2, 1, 1, 2);
    grid->addWidget(OK, 4, 1);
    grid->addWidget(Cancel, 4, 2);

    connect(Depts, &QListWidget::currentRowChanged, this, [this] { Depts_Click(); });
    connect(OK, &QPushButton::clicked, this, &ChartSelect::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetPickerFrame(*this, 6500, 4200);
}

void ChartSelect::Load() {
    Param.ReadFile(Session().CompanyFolder + "maparam.vts");
    for (const std::string& name : SiteDepartmentNames(Param, Session().SiteNumber))
        Depts->addItem(QString::fromStdString(name));
    if (Depts->count() > 0) Depts->setCurrentRow(0);
}

// Profit for departments 1 and 2, working capital for 21, profit or units for the others.
void ChartSelect::Depts_Click() {
    const QListWidgetItem* item = Depts->currentItem();
    if (!item) return;
    const int d = DepartmentOfName(Param, Session().SiteNumber, item->text().toStdString());
    const bool balanceSheet = d == machart::kDepartments;
    const bool trading = d > 2 && !balanceSheet;
    Option1->setEnabled(!balanceSheet);
    Option2->setEnabled(trading);
    Option4->setEnabled(balanceSheet);
    (balanceSheet ? Option4 : Option1)->setChecked(true);
}

void ChartSelect::OK_Click() {
    const QListWidgetItem* item = Depts->currentItem();
    // Without a department there is no chart to show (a stale SheetNumber would show another).
    if (!item) return;
    ChooseDepartmentChart(Param, item->text().toStdString(), Option2->isChecked(),
                          Option5->isChecked());
    ShowChartWindow();
}

}  // namespace corvanel
