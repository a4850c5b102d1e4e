/*
 * Resolves which printer a print goes to and which folder PDF prints land in, from one choice held
 * in memory for the whole process. A forced PDF flag wins over a chosen name, a chosen name over
 * the system's default, and the PDF entry is the last resort.
 */
#include "platform/printers.h"

#include <QPrinterInfo>
#include <QStandardPaths>

#include <utility>

namespace corvanel {

namespace {

struct Choice {
    std::string current;  // "" = not chosen: the system's default
    bool pdf = false;     // "PDF file" forced (tests, file-only prints)
    std::string folder;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
Choice& State() {
    static Choice c;
    return c;
}

}  // namespace

std::vector<std::string> InstalledPrinters() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
    names.push_back(kPdfFilePrinter);
    return names;
}

std::string SystemDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? std::string() : info.printerName().toStdString();
}

std::string CurrentPrinter() {
    if (State().pdf) return kPdfFilePrinter;
    if (!State().current.empty()) return State().current;
    const std::string system = SystemDefaultPrinter();
    return system.empty() ? std::string(kPdfFilePrinter) : system;
}

bool SetCurrentPrinter(const std::string& name) {
    for (const std::string& installed : InstalledPrinters())
        if (installed == name) {
            State().current = name;
            // Without this an earlier forced PDF choice would still win in CurrentPrinter over the
            // name just stored.
            State().pdf = false;
            return true;
        }
    return false;
}

void SetPdfPrinterDefault(bool on) {
    State().pdf = on;
    // Undoing also drops a name chosen before: choose A, force PDF, undo, and the system's default
    // is current, not A.
    if (!on) State().current.clear();
}

bool PdfPrinterIsDefault() { return CurrentPrinter() == kPdfFilePrinter; }

void SetPdfPrinterFolder(const std::string& folder) { State().folder = folder; }

namespace {
std::function<void(const std::string&)>& PdfNotice() {
    static std::function<void(const std::string&)> notice;
    return notice;
}
}  // namespace

void SetPdfWrittenNotice(std::function<void(const std::string& path)> notice) { PdfNotice() = std::move(notice); }

void NotifyPdfWritten(const std::string& path) {
    // With no notice set the std::function is empty, and calling it would throw
    // std::bad_function_call.
    if (PdfNotice()) PdfNotice()(path);
}

std::string PdfPrinterFolder() {
    if (!State().folder.empty()) return State().folder;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return docs.toStdString();
}

}  // namespace corvanel
