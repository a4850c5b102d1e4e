// A line chart as drawn: each line in a colour of its own, the legend's keys told apart, and
// the value axis in thousands as the reports write amounts.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/chart_draw.h"

namespace corvanel::test {
namespace {

TEST(ChartDrawTest, LinesOfTheirOwnColourAndAnAxisInThousands) {
    ChartState state;
    state.type = kChartLine2D;
    state.title = "Service";
    state.figures.categories = {"Jan", "Feb", "Mar"};
    state.figures.series = {"Actual", "Budget"};
    state.figures.values = {{1200000.0, 1350000.0, 1500000.0}, {1250000.0, 1300000.0, 1400000.0}};
    QChartView view(MakeQChart(state));
    view.resize(800, 500);
    view.show();
    QApplication::processEvents();

    std::set<QRgb> lines, keys;
    for (QAbstractSeries* series : view.chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        ASSERT_NE(line, nullptr);
        lines.insert(line->pen().color().rgb());
    }
    for (QLegendMarker* marker : view.chart()->legend()->markers())
        keys.insert(marker->brush().color().rgb() ^ marker->pen().color().rgb());
    EXPECT_EQ(lines.size(), 2u) << "Actual and Budget are drawn in one colour";
    EXPECT_EQ(keys.size(), 2u) << "the legend's keys look alike";

    // The axis labels as the scene draws them.
    std::set<std::string> texts;
    for (QGraphicsItem* item : view.scene()->items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) texts.insert(text->toPlainText().toStdString());
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) texts.insert(text->text().toStdString());
    }
    std::string all;
    for (const std::string& t : texts) all += "[" + t + "] ";
    EXPECT_TRUE(texts.count("1,500,000") || texts.count("1,400,000") || texts.count("1,600,000")) << all;
    for (const std::string& t : texts) EXPECT_EQ(t.find("000000"), std::string::npos) << t;
}

}  // namespace
}  // namespace corvanel::test
