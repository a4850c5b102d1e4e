#pragma once
// Chart: the "View Chart" window. It shows one chart read from a chart workbook built just
// before: a profile chart (FormMode "ChartProfiles", from maprochart.vts) or a department
// chart (SheetNumber, CurrentRow, ColumnNumber, DeptName from the selection window, from
// machart.vts). The user changes its type and look, prints it, puts it back as it first
// appeared ("Default", which opens a fresh window) and closes it. It writes no file.
#include <QDialog>

#include <memory>

#include "platform/book.h"

class QPushButton;

namespace corvanel {

class Chart;

class ChartWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartWindow(QWidget* parent = nullptr);
    ~ChartWindow() override;

    // Reads the chart workbook(s) and sets up the shown chart. Throws std::runtime_error
    // (naming the file or cell) when the chart cannot be drawn.
    void Load();

    // The chart shown: VtChart2 for a profile chart, VtChart1 otherwise.
    Chart& Shown();
    bool ProfileChart() const { return profile_; }
    // "Default" was pressed: the opener shows a fresh window.
    bool Restart() const { return restart_; }
    void reject() override;  // the close box closes as "Close" does

    std::unique_ptr<Chart> VtChart1, VtChart2;
    Book MaChart, MaDate, MaHist;
    QPushButton* Chart2D = nullptr;
    QPushButton* Chart3D = nullptr;
    QPushButton* ChartLine = nullptr;
    QPushButton* Line3D = nullptr;
    QPushButton* ChartOptions = nullptr;
    QPushButton* DefaultChart = nullptr;
    QPushButton* PrintChart = nullptr;
    QPushButton* Cancel = nullptr;

private:
    void LoadProfileChart();
    void LoadDepartmentChart();
    void SetType(QPushButton* pressed, int type);
    void ChartOptions_Click();
    void DefaultChart_Click();
    void PrintChart_Click();
    void Cancel_Click();

    bool profile_ = false;
    bool restart_ = false;
};

// Opens the Chart window modally in the mode FormMode gives, again after each "Default",
// until it is closed. A chart that cannot be drawn is reported ("View Chart") and no
// window opens.
void ShowChartWindow();

}  // namespace corvanel
