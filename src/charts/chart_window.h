#pragma once
// ChartWindow: the "View Chart" window. It shows one chart read from a chart workbook built just
// before, as its ChartSource says: a profile chart (from maprochart.vts) or a department
// chart (SheetNumber, CurrentRow, ColumnNumber, DeptName from the selection window, from
// machart.vts). The user changes its type and look, prints it, puts it back as it first
// appeared ("Default", which opens a fresh window) and closes it. It writes no file.
#include <QDialog>

#include <memory>

#include "platform/book.h"

class QPushButton;

namespace corvanel {

class Chart;

enum class ChartSource { Profile, Department };

class ChartWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartWindow(ChartSource source, QWidget* parent = nullptr);
    ~ChartWindow() override;

    // Reads the chart workbook(s) and sets up the shown chart. Throws std::runtime_error
    // (naming the file or cell) when the chart cannot be drawn.
    void Load();

    // The chart shown: profileChart_ for a profile chart, departmentChart_ otherwise.
    Chart& Shown();
    bool ProfileChart() const { return profile_; }
    // "Default" was pressed: the opener shows a fresh window.
    bool Restart() const { return restart_; }
    void reject() override;  // the close box closes as "Close" does

    std::unique_ptr<Chart> departmentChart_, profileChart_;
    Book chartBook_, dates_, history_;
    QPushButton* bar2dButton_ = nullptr;
    QPushButton* bar3dButton_ = nullptr;
    QPushButton* lineButton_ = nullptr;
    QPushButton* line3dButton_ = nullptr;
    QPushButton* modifyButton_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;

private:
    void LoadProfileChart();
    void LoadDepartmentChart();
    void SetType(QPushButton* pressed, int type);
    void OnModifyClicked();
    void OnDefaultClicked();
    void OnPrintClicked();
    void OnCloseClicked();

    const bool profile_;
    bool restart_ = false;
};

// Opens the Chart window modally on the source's chart, again after each "Default", until
// it is closed. A chart that cannot be drawn is reported ("View Chart") and no window opens.
void ShowChartWindow(ChartSource source);

}  // namespace corvanel
