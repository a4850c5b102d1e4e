// A chart's print: one page on the current printer (printers.h), the chart drawn inside the
// margins of its print settings. The PDF printer writes under a temporary name and renames
// the file into place when the page is done, as sheet prints do.
#include <QChart>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "platform/chart_draw.h"
#include "platform/print_sheet.h"

namespace corvanel {

namespace {

constexpr double kTwipsPerPoint = 20.0;

}  // namespace

std::string PrintChartState(const ChartState& state, const ChartPrintSettings& settings,
                            int shownWidth, int shownHeight) {
    OpenedPrinter target(state.title, "Chart");
    QPrinter& printer = target.Printer();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);

    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    QRectF room(settings.leftMargin / kTwipsPerPoint, settings.topMargin / kTwipsPerPoint,
                paper.width() - (settings.leftMargin + settings.rightMargin) / kTwipsPerPoint,
                paper.height() - (settings.topMargin + settings.bottomMargin) / kTwipsPerPoint);
    if (room.width() < 72 || room.height() < 72)
        throw PrintError("The margins of the chart's print leave no room for the chart");
    if (!settings.fillPage && shownWidth > 0 && shownHeight > 0) {
        // Keep the screen's shape, as large as the room allows, centred.
        const double k = std::min(room.width() / shownWidth, room.height() / shownHeight);
        const QSizeF size(shownWidth * k, shownHeight * k);
        room = QRectF(room.center().x() - size.width() / 2, room.center().y() - size.height() / 2,
                      size.width(), size.height());
    }

    // The chart is laid out in points on a scene of its own and drawn scaled to the device.
    QGraphicsScene scene;
    QChart* chart = MakeQChart(state);
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), room.size()));
    const double dpp = printer.resolution() / 72.0;
    QPainter painter;
    if (!painter.begin(&printer)) throw PrintError(target.StartFailed());
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter,
                 QRectF(room.x() * dpp, room.y() * dpp, room.width() * dpp, room.height() * dpp),
                 QRectF(QPointF(0, 0), room.size()));
    return target.Close(painter);
}

}  // namespace corvanel
