/*
 * Shows one chart in a dialog, drawn from cells of a workbook that must already be on disk.
 * ShowChartWindow constructs a window, calls Load and then runs it modally. Load reads the
 * workbook and points one of two Chart objects at a range whose address is itself the text of a
 * cell. Both charts share chartBook_, and the buttons work on whichever chart Shown() returns. For
 * a department chart the sheet, row and column come from the session state, so they must be set
 * before Load runs.
 */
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

// Sizes are in twips, 15 to a pixel: the window is 889 by 541 pixels. The chart leaves 120 twips
// on either side (120 + 13095 + 120 = 13335) and 900 twips, or 60 pixels, below it for the
// buttons.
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

ChartWindow::ChartWindow(ChartSource source, QWidget* parent)
    : QDialog(parent), profile_(source == ChartSource::Profile) {
    setObjectName("Chart");
    setWindowTitle(kCaption);
    // Both charts are created whatever the source, so Shown() can dereference either one. They
    // draw from the same book, which stays unread until Load.
    departmentChart_ = std::make_unique<Chart>(this, "VtChart1", "machart");
    profileChart_ = std::make_unique<Chart>(this, "VtChart2", "machart");
    departmentChart_->AddDataBook("machart", &chartBook_);
    profileChart_->AddDataBook("machart", &chartBook_);
    bar2dButton_ = MakeButton(this, "Chart2D", "2D-Bar Chart");
    bar3dButton_ = MakeButton(this, "Chart3D", "3D-Bar Chart");
    lineButton_ = MakeButton(this, "ChartLine", "Line Chart");
    line3dButton_ = MakeButton(this, "Line3D", "3D-Line Chart");
    modifyButton_ = MakeButton(this, "ChartOptions", "Modify...");
    defaultButton_ = MakeButton(this, "DefaultChart", "Default");
    printButton_ = MakeButton(this, "PrintChart", "Print");
    closeButton_ = MakeButton(this, "Cancel", "Close");

    // One row under the chart: the four types on the left, the rest on the right.
    const int y = (kChartTop + kChartHeight) / kTwipsPerPixel + 12, w = 100, h = 26, gap = 6;
    // The type buttons start at x = 8, 114, 220 and 326. The others are counted back from the
    // chart's right edge at 881, so they start at 463, 569, 675 and 781 and the last one ends
    // exactly at 881.
    const int left = kChartLeft / kTwipsPerPixel;
    QPushButton* types[] = {bar2dButton_, bar3dButton_, lineButton_, line3dButton_};
    for (int i = 0; i < 4; ++i) types[i]->setGeometry(left + i * (w + gap), y, w, h);
    QPushButton* others[] = {modifyButton_, defaultButton_, printButton_, closeButton_};
    const int right = (kChartLeft + kChartWidth) / kTwipsPerPixel;
    for (int i = 0; i < 4; ++i) others[i]->setGeometry(right - (4 - i) * (w + gap) + gap, y, w, h);

    // The disabled button marks the type in use. This must agree with the type Load sets, which is
    // the 2D bar.
    bar2dButton_->setEnabled(false);
    connect(bar2dButton_, &QPushButton::clicked, this, [this] { SetType(bar2dButton_, kChartBar2D); });
    connect(bar3dButton_, &QPushButton::clicked, this, [this] { SetType(bar3dButton_, kChartBar3D); });
    connect(lineButton_, &QPushButton::clicked, this, [this] { SetType(lineButton_, kChartLine2D); });
    connect(line3dButton_, &QPushButton::clicked, this, [this] { SetType(line3dButton_, kChartLine3D); });
    connect(modifyButton_, &QPushButton::clicked, this, &ChartWindow::OnModifyClicked);
    connect(defaultButton_, &QPushButton::clicked, this, &ChartWindow::OnDefaultClicked);
    connect(printButton_, &QPushButton::clicked, this, &ChartWindow::OnPrintClicked);
    connect(closeButton_, &QPushButton::clicked, this, &ChartWindow::OnCloseClicked);
    SetPickerFrame(*this, kWidthTwips, kHeightTwips);
}

// Defined here because the header only forward-declares Chart, and unique_ptr needs the complete
// type to delete it.
ChartWindow::~ChartWindow() = default;

Chart& ChartWindow::Shown() { return profile_ ? *profileChart_ : *departmentChart_; }

void ChartWindow::Load() {
    if (profile_)
        LoadProfileChart();
    else
        LoadDepartmentChart();
    // Set after the range, and before the error test, so the test sees the chart in its final
    // state.
    Shown().SetChartType(kChartBar2D);
    // A range that gives the chart nothing to draw is reported rather than shown empty.
    if (!Shown().DataError().empty()) throw std::runtime_error(Shown().DataError());
}

void ChartWindow::LoadProfileChart() {
    const SessionState& s = Session();
    Place(*profileChart_);
    profileChart_->SetVisible(true);
    departmentChart_->SetVisible(false);
    chartBook_.ReadFile(ProfileChartPath());
    // The cell holds a range address as text, not figures. The sheet name and "!" are put in front
    // of it below to make the full reference.
    const std::string range = CellText(chartBook_, maprochart::ChartRange);
    const std::string caption = CellText(chartBook_, maprochart::ChartCaption);
    profileChart_->SetChartTitle(caption + " - " + ChartDataName(s.ChartDataKind));
    // The name must be the one given to AddDataBook in the constructor.
    profileChart_->SetChartDataBook("machart");
    profileChart_->SetChartDataRange(std::string(maprochart::kChartSheetName) + "!" + range);
}

void ChartWindow::LoadDepartmentChart() {
    const SessionState& s = Session();
    Place(*departmentChart_);
    departmentChart_->SetVisible(true);
    profileChart_->SetVisible(false);
    // The periods and history are read beside the chart workbook; the build has already
    // frozen what the chart shows, so nothing is recalculated here.
    dates_.ReadFile(s.CompanyFolder + "madate.vts");
    history_.ReadFile(s.SiteFolder + "mahist.vts");
    chartBook_.ReadFile(DepartmentChartPath());
    const int d = s.SheetNumber;
    // Row 1 is refused because the caption is read from the row above the range cell. The sheet
    // number is tested before it is used to select a sheet.
    if (d < 1 || d > chartBook_.SheetCount() || s.CurrentRow < 2 || s.ColumnNumber < 1)
        throw std::runtime_error("machart.vts has no chart for department " + std::to_string(d));
    chartBook_.SetActiveSheet(d);
    // The cell is read by sheet index but the chart's range goes by sheet name, so for d = 3 the
    // third sheet must also be the one called "Sheet3".
    const std::string range = chartBook_.CellText(d, s.CurrentRow, s.ColumnNumber);
    const std::string caption = chartBook_.CellText(d, s.CurrentRow - 1, 1);
    departmentChart_->SetChartTitle(s.DeptName + " - " + ChartDataName(s.ChartDataKind) + " " + caption);
    departmentChart_->SetChartDataRange("Sheet" + std::to_string(d) + "!" + range);
}

void ChartWindow::SetType(QPushButton* pressed, int type) {
    // Exactly one type button is disabled afterwards. Only the type changes; the workbook is not
    // read again.
    for (QPushButton* b : {bar2dButton_, bar3dButton_, lineButton_, line3dButton_}) b->setEnabled(b != pressed);
    Shown().SetChartType(type);
}

void ChartWindow::OnModifyClicked() { Shown().EditChart(); }

void ChartWindow::OnDefaultClicked() {
    // ShowChartWindow looks at this flag and not at the dialog's result code.
    restart_ = true;
    done(QDialog::Accepted);
}

void ChartWindow::OnPrintClicked() {
    // A reference to the chart's own settings, so the margins stay set for later prints from the
    // same window.
    ChartPrintSettings& p = Shown().PrintSettings();
    p.fillPage = true;
    p.leftMargin = p.topMargin = p.rightMargin = kPrintMargin;
    PrintChartAndTell(Shown(), kCaption);
}

void ChartWindow::OnCloseClicked() { done(QDialog::Rejected); }

// Qt calls reject() for the Escape key and the close box. OnCloseClicked ends in done(), not
// reject(), so there is no recursion.
void ChartWindow::reject() { OnCloseClicked(); }

void ShowChartWindow(ChartSource source) {
    for (;;) {
        // Constructed afresh on each pass, so a changed type or look is dropped and Load reads the
        // workbook again.
        ChartWindow window(source);
        try {
            window.Load();
        } catch (const std::exception& e) {
            // Reached on a failed reload after "Default" as well as on the first pass; either way
            // the loop ends here.
            TheDialogs().Message({std::string("The chart cannot be shown - ") + e.what(), kCaption,
                                  Buttons::OK, Icon::Exclamation, 1});
            return;
        }
        TheDialogs().ShowModal(window);
        if (!window.Restart()) return;
    }
}

}  // namespace corvanel
