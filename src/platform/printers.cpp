#include "platform/printers.h"

#include <QPrinterInfo>
#include <QStandardPaths>

namespace corvanel {

namespace {

struct PdfPrinter {
    bool isDefault = false;
    std::string folder;
};

PdfPrinter& Pdf() {
    static PdfPrinter p;
    return p;
}

}  // namespace

std::string SystemDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? std::string() : info.printerName().toStdString();
}

void SetPdfPrinterDefault(bool on) { Pdf().isDefault = on; }

bool PdfPrinterIsDefault() { return Pdf().isDefault || SystemDefaultPrinter().empty(); }

void SetPdfPrinterFolder(const std::string& folder) { Pdf().folder = folder; }

std::string PdfPrinterFolder() {
    if (!Pdf().folder.empty()) return Pdf().folder;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return docs.toStdString();
}

}  // namespace corvanel
