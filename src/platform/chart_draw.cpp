/*
 * Turns a ChartState into a Qt chart, built anew each time: ChartView::Show swaps it into its
 * view, and the print draws one too. MakeQChart sets the theme, the fonts and two axes, then lets
 * AddBars or AddLines add the series and attach them to those axes. Both place a figure by the
 * index of its category, so category k stands at x = k. They also rely on the series names and the
 * value columns being parallel lists.
 */
#include "platform/chart_draw.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLocale>
#include <QLineSeries>
#include <QLinearGradient>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace corvanel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Plain glyphs (no ligatures) throughout, so that a printed chart's text reads back as typed.
QFont Plain(QFont f) {
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// `any` tells a range still empty from one that has met its first figure.
struct Span {
    double low = 0, high = 0;
    bool any = false;
};

// Figures 5 and 8 give 0 to 8, -3 and -1 give -3 to 0, and no figures at all give 0 to 1, so that
// the axis has some height.
Span SpanOf(const ChartFigures& f) {
    Span s;
    for (const auto& column : f.values)
        for (const auto& v : column)
            if (v) {
                s.low = s.any ? std::min(s.low, *v) : *v;
                s.high = s.any ? std::max(s.high, *v) : *v;
                s.any = true;
            }
    // Bars stand on zero, so zero is always in sight.
    s.low = std::min(s.low, 0.0);
    s.high = std::max(s.high, 0.0);
    if (s.high == s.low) s.high = s.low + 1;
    return s;
}

// The colour of series i where the chart paints it itself (the shaded types).
QColor SeriesColour(int i) {
    static const QColor fallback[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53),
                                      QColor(0xf6, 0xa6, 0x25), QColor(0x6d, 0x5f, 0xd5),
                                      QColor(0xbf, 0x59, 0x3e)};
    // Five colours in turn: series 5 looks like series 0 again.
    return fallback[i % 5];
}

void AddBars(QChart& chart, const ChartState& s, QBarCategoryAxis* categories, QValueAxis* axis) {
    auto* series = new QBarSeries;
    const bool deep = s.type == kChartBar3D;
    for (std::size_t i = 0; i < s.figures.series.size(); ++i) {
        auto* set = new QBarSet(Q(s.figures.series[i]));
        // A missing figure must still take its place in the set, or the bars after it would slide
        // one category to the left; it goes in as 0.
        for (const auto& v : s.figures.values[i]) *set << (v ? *v : 0.0);
        if (deep) {
            // A shaded face that darkens to one side reads as a bar with depth.
            const QColor c = SeriesColour(int(i));
            QLinearGradient g(0, 0, 1, 0);
            // Coordinates run from 0 to 1 across each bar's own box, so the shading fits bars of
            // any width.
            g.setCoordinateMode(QGradient::ObjectBoundingMode);
            g.setColorAt(0, c.lighter(140));
            g.setColorAt(0.6, c);
            g.setColorAt(1, c.darker(170));
            set->setBrush(g);
            set->setPen(QPen(c.darker(200), 1));
        }
        series->append(set);
    }
    series->setLabelsVisible(s.look.labels);
    // From here the chart owns the series and its sets. An axis can be attached only once both it
    // and the series are on the chart.
    chart.addSeries(series);
    series->attachAxis(categories);
    series->attachAxis(axis);
}

void AddLines(QChart& chart, const ChartState& s, QBarCategoryAxis* categories, QValueAxis* axis,
              const Span& span) {
    const bool deep = s.type == kChartLine3D;
    // The ribbon's drop is 3 percent of the value range, so it looks alike at any scale: a range
    // of 200 gives 6.
    const double depth = (span.high - span.low) * 0.03;
    for (std::size_t i = 0; i < s.figures.series.size(); ++i) {
        auto* upper = new QLineSeries;
        upper->setName(Q(s.figures.series[i]));
        // x is the index of the category, so a missing figure leaves out its point without moving
        // the others, and the line joins its neighbours directly.
        for (std::size_t k = 0; k < s.figures.values[i].size(); ++k)
            if (const auto& v = s.figures.values[i][k]) upper->append(double(k), *v);
        upper->setPointLabelsVisible(s.look.labels);
        upper->setPointLabelsFormat("@yPoint");
        if (!deep) {
            // The theme gives each line its colour as it joins the chart; only the width is ours.
            chart.addSeries(upper);
            QPen pen = upper->pen();
            pen.setWidth(3);
            upper->setPen(pen);
            upper->attachAxis(categories);
            upper->attachAxis(axis);
            continue;
        }
        // A ribbon: the line and its shadow a little lower and to the right, filled between.
        auto* lower = new QLineSeries;
        for (const QPointF& p : upper->points()) lower->append(p.x() + 0.08, p.y() - depth);
        auto* ribbon = new QAreaSeries(upper, lower);
        ribbon->setName(Q(s.figures.series[i]));
        const QColor c = SeriesColour(int(i));
        ribbon->setBrush(c);
        ribbon->setPen(QPen(c.darker(170), 1));
        ribbon->setPointLabelsVisible(s.look.labels);
        chart.addSeries(ribbon);
        ribbon->attachAxis(categories);
        ribbon->attachAxis(axis);
    }
}

}  // namespace

QChart* MakeQChart(const ChartState& s) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    // Set before the fonts, since a theme brings fonts of its own. A number outside 0 to 7 takes
    // the nearest theme.
    chart->setTheme(QChart::ChartTheme(std::clamp(s.look.theme, 0, 7)));
    chart->setTitle(Q(s.title));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(12);
    titleFont.setBold(true);
    chart->setTitleFont(Plain(titleFont));
    chart->legend()->setFont(Plain(chart->legend()->font()));
    chart->legend()->setVisible(s.look.legend);
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* categories = new QBarCategoryAxis;
    for (const std::string& c : s.figures.categories) categories->append(Q(c));
    auto* axis = new QValueAxis;
    const Span span = SpanOf(s.figures);
    // Five percent of room above the highest figure, so a range of 0 to 200 ends at 210 before
    // applyNiceNumbers rounds it to even steps.
    axis->setRange(span.low, span.high + (span.high - span.low) * 0.05);
    axis->applyNiceNumbers();
    // Whole amounts with thousands ("1,500,000"), as the reports show them.
    chart->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    chart->setLocalizeNumbers(true);
    axis->setLabelFormat("%.0f");
    categories->setLabelsFont(Plain(categories->labelsFont()));
    axis->setLabelsFont(Plain(axis->labelsFont()));
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(axis, Qt::AlignLeft);
    if (s.type == kChartLine2D || s.type == kChartLine3D)
        AddLines(*chart, s, categories, axis, span);
    else
        AddBars(*chart, s, categories, axis);
    return chart;
}

ChartView::ChartView(QWidget* parent) : view_(new QChartView(parent)) {
    view_->setRenderHint(QPainter::Antialiasing);
}

QWidget* ChartView::Widget() const { return view_; }

void ChartView::Show(const ChartState& state) {
    QChart* old = view_->chart();
    view_->setChart(MakeQChart(state));
    // setChart has taken over the new chart and given the old one back, so it is deleted here,
    // once the view has let go of it.
    delete old;
}

}  // namespace corvanel
