// A chart's print: one page on the current printer (printers.h), the chart drawn inside the
// margins of its print settings. The PDF printer writes under a temporary name and renames
// the file into place when the page is done, as sheet prints do.
#include <QChart>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <filesystem>
#include <memory>

#include "platform/chart_draw.h"
#include "platform/print_sheet.h"
#include "platform/printers.h"

namespace corvanel {

namespace {

constexpr double kTwipsPerPoint = 20.0;

QString Q(const std::string& s) { return QString::fromStdString(s); }


}  // namespace

std::string PrintChartState(const ChartState& state, const ChartPrintSettings& settings,
                            int shownWidth, int shownHeight) {
    const std::string printerName = CurrentPrinter();
    std::unique_ptr<QPrinter> printer;
    std::string pdfPath, tempPath;
    if (printerName == kPdfFilePrinter) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        pdfPath = NewPdfPrintPath(state.title, "Chart");
        const QFileInfo target(Q(pdfPath));
        tempPath = target.absoluteDir()
                       .filePath("." + target.fileName() + ".tmp-" +
                                 QString::number(QCoreApplication::applicationPid()))
                       .toStdString();
        printer->setOutputFileName(Q(tempPath));
    } else {
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(Q(printerName)),
                                             QPrinter::HighResolution);
        if (!printer->isValid()) throw PrintError("The printer " + printerName + " cannot be used");
    }
    const auto removeTemp = [&] {
        if (!tempPath.empty()) QFile::remove(Q(tempPath));
    };
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setDocName(Q(state.title.empty() ? std::string("Chart") : state.title));
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    const QRectF paper = printer->pageLayout().fullRect(QPageLayout::Point);
    QRectF room(settings.leftMargin / kTwipsPerPoint, settings.topMargin / kTwipsPerPoint,
                paper.width() - (settings.leftMargin + settings.rightMargin) / kTwipsPerPoint,
                paper.height() - (settings.topMargin + settings.bottomMargin) / kTwipsPerPoint);
    if (room.width() < 72 || room.height() < 72) {
        removeTemp();
        throw PrintError("The margins of the chart's print leave no room for the chart");
    }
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
    const double dpp = printer->resolution() / 72.0;
    QPainter painter;
    if (!painter.begin(printer.get())) {
        removeTemp();
        throw PrintError(pdfPath.empty() ? "The printer " + printerName + " could not be started"
                                         : "The PDF file " + pdfPath + " could not be written");
    }
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter,
                 QRectF(room.x() * dpp, room.y() * dpp, room.width() * dpp, room.height() * dpp),
                 QRectF(QPointF(0, 0), room.size()));
    const bool ended = painter.end() && printer->printerState() != QPrinter::Error;
    printer.reset();
    if (!ended) {
        removeTemp();
        throw PrintError(pdfPath.empty() ? "The printer " + printerName + " failed to print"
                                         : "The PDF file " + pdfPath + " could not be written");
    }
    if (tempPath.empty()) return "";
    std::error_code ec;
    std::filesystem::rename(tempPath, pdfPath, ec);
    if (ec) {
        removeTemp();
        throw PrintError("The PDF file " + pdfPath + " could not be written: " + ec.message());
    }
    return pdfPath;
}

}  // namespace corvanel
