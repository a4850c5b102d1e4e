#pragma once
// Inside the chart control: what is drawn (ChartState), the view that shows it on a window,
// and the print of it. Only chart.cpp and chart_draw.cpp / chart_print.cpp use this.
#include <string>

#include "platform/chart.h"

class QChart;
class QChartView;
class QWidget;

namespace corvanel {

struct ChartState {
    int type = kChartBar2D;
    std::string title;
    ChartFigures figures;
    ChartLook look;
};

// A new Qt chart of the state (the caller owns it).
QChart* MakeQChart(const ChartState& state);

class ChartView {
public:
    explicit ChartView(QWidget* parent);
    QWidget* Widget() const;
    void Show(const ChartState& state);  // replaces the chart shown

private:
    QChartView* view_;
};

// Prints the state as one chart on the current printer; `shownWidth` and `shownHeight` (pixels)
// give the shape on the screen that a print not filling the page keeps. Returns the PDF file
// written, "" for a real printer. Throws PrintError.
std::string PrintChartState(const ChartState& state, const ChartPrintSettings& settings,
                            int shownWidth, int shownHeight);

}  // namespace corvanel
