// ChartPrint: prints the chart of the picked department, or of every department the site
// uses, with the chosen data and chart type; the window stays open for further prints.
#include <QApplication>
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

struct WaitPointer {
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

ChartPrint::ChartPrint(QWidget* parent) : QDialog(parent) {
    setObjectName("ChartPrint");
    setWindowTitle(kCaption);
    Label1 = new QLabel("Select department", this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Depts = new QListWidget(this);
    Depts->setObjectName("Depts");
    Check1 = new QCheckBox("Print all departments", this);
    Check1->setObjectName("Check1");

    Option1 = Option(this, "Option1", "Cumulative Data");
    Option2 = Option(this, "Option2", "Monthly Data");
    Option3 = Option(this, "Option3", "Values (\u00a3)");
    Option4 = Option(this, "Option4", "Units/Hours");
    Option6 = Option(this, "Option6", "2D-Bar Chart");
    Option7 = Option(this, "Option7", "3D-Bar Chart");
    Option5 = Option(this, "Option5", "Line Chart");
    Option8 = Option(this, "Option8", "3D-Line Chart");
    QGroupBox* data = Frame(this, "Frame1", "", {Option1, Option2});
    QGroupBox* figures = Frame(this, "Frame2", "", {Option3, Option4});
    QGroupBox* type = Frame(this, "Frame3", "Chart Type", {Option6, Option7, Option5, Option8});
    Option1->setChecked(true);
    Option3->setChecked(true);
    Option6->setChecked(true);

    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");

    // The chart prints without being shown.
    VtChart1 = std::make_unique<Chart>(this, "VtChart1", "machart");
    VtChart1->AddDataBook("machart", &MaChart);
    VtChart1->SetWidth(13095);
    VtChart1->SetHeight(7095);
    VtChart1->SetVisible(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Depts, 1, 0, 3, 1);
    grid->addWidget(Check1, 4, 0);
    grid->addWidget(data, 1, 1);
    grid->addWidget(figures, 2, 1);
    grid->addWidget(type, 1, 2, 2, 1);
    grid->addWidget(OK, 4, 1);
    grid->addWidget(Cancel, 4, 2);

    connect(Depts, &QListWidget::currentRowChanged, this, [this] { Depts_Click(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(OK, &QPushButton::clicked, this, &ChartPrint::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetPickerFrame(*this, 7000, 4600);
}

ChartPrint::~ChartPrint() = default;

void ChartPrint::Load() {
    const SessionState& s = Session();
    Param.ReadFile(s.CompanyFolder + "maparam.vts");
    MaDate.ReadFile(s.CompanyFolder + "madate.vts");
    MaHist.ReadFile(s.SiteFolder + "mahist.vts");
    MaChart.ReadFile(DepartmentChartPath());
    for (const std::string& name : SiteDepartmentNames(Param, s.SiteNumber))
        Depts->addItem(QString::fromStdString(name));
    if (Depts->count() > 0) Depts->setCurrentRow(0);
}

void ChartPrint::Check1_Click() {
    const bool one = !Check1->isChecked();
    Depts->setEnabled(one);
    Label1->setEnabled(one);
}

// Units are kept for the trading departments only (not 1, 2 and 21).
void ChartPrint::Depts_Click() {
    const QListWidgetItem* item = Depts->currentItem();
    if (!item) return;
    const int d = DepartmentOfName(Param, Session().SiteNumber, item->text().toStdString());
    Option4->setEnabled(d > 2 && d < machart::kDepartments);
    Option3->setChecked(true);
}

std::string ChartPrint::PrintDepartment(int d, const std::string& name) {
    const SessionState& s = Session();
    if (d < 1 || d > MaChart.SheetCount())
        throw PrintError("machart.vts has no chart for department " + std::to_string(d));
    MaChart.SetActiveSheet(d);
    const std::string range = MaChart.CellText(d, s.CurrentRow, s.ColumnNumber);
    const std::string caption = MaChart.CellText(d, s.CurrentRow - 1, 1);
    VtChart1->SetChartTitle(name + " - " + s.ChartDataKind + " " + caption);
    VtChart1->SetChartDataRange("Sheet" + std::to_string(d) + "!" + range);
    if (!VtChart1->DataError().empty()) throw PrintError(VtChart1->DataError());
    ChartPrintSettings& p = VtChart1->PrintSettings();
    p.fillPage = true;
    p.leftMargin = p.topMargin = p.rightMargin = p.bottomMargin = kPrintSetting;
    return VtChart1->PrintOutChart();
}

void ChartPrint::OK_Click() {
    SessionState& s = Session();
    const QListWidgetItem* item = Depts->currentItem();
    if (!Check1->isChecked() && !item) return;  // nothing picked: nothing to print
    std::vector<std::string> pdfs;
    std::string failure;
    {
        WaitPointer wait;
        ChooseDepartmentChart(Param, item ? item->text().toStdString() : s.DeptName,
                              Option4->isChecked(), Option1->isChecked());
        VtChart1->SetChartType(Option5->isChecked()   ? kChartLine2D
                               : Option6->isChecked() ? kChartBar2D
                               : Option7->isChecked() ? kChartBar3D
                                                      : kChartLine3D);
        try {
            if (Check1->isChecked()) {
                for (int d = 1; d <= machart::kDepartments; ++d) {
                    if (CellText(Param, maparam::DepartmentTable.Site(d, s.SiteNumber)) != "Y") continue;
                    s.SheetNumber = d;
                    pdfs.push_back(PrintDepartment(d, CellText(Param, maparam::SiteDepartmentName(d, s.SiteNumber))));
                }
            } else {
                pdfs.push_back(PrintDepartment(s.SheetNumber, s.DeptName));
            }
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    std::erase(pdfs, std::string());
    if (!failure.empty()) {
        TheDialogs().Message({"Nothing more was printed - " + failure, kCaption, Buttons::OK,
                              Icon::Exclamation, 1});
    } else if (pdfs.size() == 1) {
        TheDialogs().Message({"The print has been saved as - " + pdfs.front(), kCaption, Buttons::OK,
                              Icon::Information, 1});
    } else if (pdfs.size() > 1) {
        const std::string folder = QFileInfo(QString::fromStdString(pdfs.front())).absolutePath().toStdString();
        TheDialogs().Message({std::to_string(pdfs.size()) + " prints have been saved in - " + folder,
                              kCaption, Buttons::OK, Icon::Information, 1});
    }
}

}  // namespace corvanel
