#include "charts/chart_window.h"

#include <QPushButton>

#include <stdexcept>

#include "charts/chart_data.h"
#include "charts/dept_chart.h"
#include "platform/chart.h"
#include "platform/dialogs.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/maprochart.h"

namespace corvanel {

namespace {

constexpr int kWidthTwips = 13335, kHeightTwips = 8115;
constexpr int kChartLeft = 120, kChartTop = 120, kChartWidth = 13095, kChartHeight = 7095;
constexpr int kTwipsPerPixel = 15;
constexpr const char* kCaption = "View Chart";
// Print settings of this window: the first three margins; the fourth keeps its value.
constexpr double kPrintMargin = 1300.0;

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

void Place(Chart& chart) {
    chart.SetLeft(kChartLeft);
    chart.SetTop(kChartTop);
    chart.SetWidth(kChartWidth);
    chart.SetHeight(kChartHeight);
}

}  // namespace

ChartWindow::ChartWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("Chart");
    setWindowTitle(kCaption);
    VtChart1 = std::make_unique<Chart>(this, "VtChart1", "machart");
    VtChart2 = std::make_unique<Chart>(this, "VtChart2", "machart");
    VtChart1->AddDataBook("machart", &MaChart);
    VtChart2->AddDataBook("machart", &MaChart);
    Chart2D = MakeButton(this, "Chart2D", "2D-Bar Chart");
    Chart3D = MakeButton(this, "Chart3D", "3D-Bar Chart");
    ChartLine = MakeButton(this, "ChartLine", "Line Chart");
    Line3D = MakeButton(this, "Line3D", "3D-Line Chart");
    ChartOptions = MakeButton(this, "ChartOptions", "Modify...");
    DefaultChart = MakeButton(this, "DefaultChart", "Default");
    PrintChart = MakeButton(this, "PrintChart", "Print");
    Cancel = MakeButton(this, "Cancel", "Close");

    // One row under the chart: the four types on the left, the rest on the right.
    const int y = (kChartTop + kChartHeight) / kTwipsPerPixel + 12, w = 100, h = 26, gap = 6;
    const int left = kChartLeft / kTwipsPerPixel;
    QPushButton* types[] = {Chart2D, Chart3D, ChartLine, Line3D};
    for (int i = 0; i < 4; ++i) types[i]->setGeometry(left + i * (w + gap), y, w, h);
    QPushButton* others[] = {ChartOptions, DefaultChart, PrintChart, Cancel};
    const int right = (kChartLeft + kChartWidth) / kTwipsPerPixel;
    for (int i = 0; i < 4; ++i) others[i]->setGeometry(right - (4 - i) * (w + gap) + gap, y, w, h);

    Chart2D->setEnabled(false);
    connect(Chart2D, &QPushButton::clicked, this, [this] { SetType(Chart2D, kChartBar2D); });
    connect(Chart3D, &QPushButton::clicked, this, [this] { SetType(Chart3D, kChartBar3D); });
    connect(ChartLine, &QPushButton::clicked, this, [this] { SetType(ChartLine, kChartLine2D); });
    connect(Line3D, &QPushButton::clicked, this, [this] { SetType(Line3D, kChartLine3D); });
    connect(ChartOptions, &QPushButton::clicked, this, &ChartWindow::ChartOptions_Click);
    connect(DefaultChart, &QPushButton::clicked, this, &ChartWindow::DefaultChart_Click);
    connect(PrintChart, &QPushButton::clicked, this, &ChartWindow::PrintChart_Click);
    connect(Cancel, &QPushButton::clicked, this, &ChartWindow::Cancel_Click);
    SetPickerFrame(*this, kWidthTwips, kHeightTwips);
}

ChartWindow::~ChartWindow() = default;

Chart& ChartWindow::Shown() { return profile_ ? *VtChart2 : *VtChart1; }

void ChartWindow::Load() {
    profile_ = Session().FormMode == "ChartProfiles";
    if (profile_)
        LoadProfileChart();
    else
        LoadDepartmentChart();
    Shown().SetChartType(kChartBar2D);
    // A range that gives the chart nothing to draw is reported rather than shown empty.
    if (!Shown().DataError().empty()) throw std::runtime_error(Shown().DataError());
}

void ChartWindow::LoadProfileChart() {
    const SessionState& s = Session();
    Place(*VtChart2);
    VtChart2->SetVisible(true);
    VtChart1->SetVisible(false);
    MaChart.ReadFile(ProfileChartPath());
    const std::string range = CellText(MaChart, maprochart::ChartRange);
    const std::string caption = CellText(MaChart, maprochart::ChartCaption);
    VtChart2->SetChartTitle(caption + " - " + s.ChartDataKind);
    VtChart2->SetChartDataBook("machart");
    VtChart2->SetChartDataRange(std::string(maprochart::kChartSheetName) + "!" + range);
}

void ChartWindow::LoadDepartmentChart() {
    const SessionState& s = Session();
    Place(*VtChart1);
    VtChart1->SetVisible(true);
    VtChart2->SetVisible(false);
    // The periods and history are read beside the chart workbook; the build has already
    // frozen what the chart shows, so nothing is recalculated here.
    MaDate.ReadFile(s.CompanyFolder + "madate.vts");
    MaHist.ReadFile(s.SiteFolder + "mahist.vts");
    MaChart.ReadFile(DepartmentChartPath());
    const int d = s.SheetNumber;
    if (d < 1 || d > MaChart.SheetCount() || s.CurrentRow < 2 || s.ColumnNumber < 1)
        throw std::runtime_error("machart.vts has no chart for department " + std::to_string(d));
    MaChart.SetActiveSheet(d);
    const std::string range = MaChart.CellText(d, s.CurrentRow, s.ColumnNumber);
    const std::string caption = MaChart.CellText(d, s.CurrentRow - 1, 1);
    VtChart1->SetChartTitle(s.DeptName + " - " + s.ChartDataKind + " " + caption);
    VtChart1->SetChartDataRange("Sheet" + std::to_string(d) + "!" + range);
}

void ChartWindow::SetType(QPushButton* pressed, int type) {
    for (QPushButton* b : {Chart2D, Chart3D, ChartLine, Line3D}) b->setEnabled(b != pressed);
    Shown().SetChartType(type);
}

void ChartWindow::ChartOptions_Click() { Shown().EditChart(); }

void ChartWindow::DefaultChart_Click() {
    restart_ = true;
    done(QDialog::Accepted);
}

void ChartWindow::PrintChart_Click() {
    ChartPrintSettings& p = Shown().PrintSettings();
    p.fillPage = true;
    p.leftMargin = p.topMargin = p.rightMargin = kPrintMargin;
    PrintChartAndTell(Shown(), kCaption);
}

void ChartWindow::Cancel_Click() {
    Session().FormMode = "";
    done(QDialog::Rejected);
}

void ChartWindow::reject() { Cancel_Click(); }

void ShowChartWindow() {
    for (;;) {
        ChartWindow window;
        try {
            window.Load();
        } catch (const std::exception& e) {
            TheDialogs().Message({std::string("The chart cannot be shown - ") + e.what(), kCaption,
                                  Buttons::OK, Icon::Exclamation, 1});
            return;
        }
        TheDialogs().ShowModal(window);
        if (!window.Restart()) return;
    }
}

}  // namespace corvanel
