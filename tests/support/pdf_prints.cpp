/*
 * Sends prints to PDF files in a test's folder and reads them back with poppler's command-line
 * tools. PdfPrints sets the printer choice in its constructor and resets it in its destructor, so
 * the lifetimes of two objects must not overlap. The reading functions go through Run, which turns
 * a tool's failure into a test failure and nullopt, and they then give an empty result.
 */
#include "support/pdf_prints.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/printers.h"

namespace corvanel::test {

namespace {

// Runs a poppler tool on a file; its standard output, or nullopt (after a failure) on error.
std::optional<QString> Run(const QString& tool, QStringList args) {
    QProcess p;
    p.start(tool, args);
    // The tool gets 30 seconds. One that could not be started fails here too, because
    // waitForFinished then returns false.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed on " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

PdfPrints::PdfPrints(std::string folder) : folder_(std::move(folder)) {
    SetPdfPrinterFolder(folder_);
    SetPdfPrinterDefault(true);
}

PdfPrints::~PdfPrints() {
    // The settings go to fixed values, not to those in force before the constructor ran.
    SetPdfPrinterDefault(false);
    SetPdfPrinterFolder("");
}

std::vector<std::string> PdfPrints::Files() const {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that does not exist gives no files instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (e.path().extension() == ".pdf") files.push_back(e.path().string());
    // Directory order is unspecified, so the names are sorted to give tests a stable order.
    std::sort(files.begin(), files.end());
    return files;
}

bool CanReadPdf() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

std::vector<std::string> PdfPageTexts(const std::string& path) {
    const auto text = Run("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    if (!text) return {};
    std::vector<std::string> pages;
    for (const QString& page : text->split('\f')) pages.push_back(page.toStdString());
    // Two pages come as "one\ftwo\f", which splits into three pieces with the last one blank. Only
    // one piece is dropped, so a blank last page still counts.
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos)
        pages.pop_back();  // pdftotext ends the last page with a form feed too
    return pages;
}

std::vector<PdfWord> PdfWords(const std::string& path) {
    const auto html = Run("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
    if (!html) return {};
    std::vector<PdfWord> words;
    int page = 0;
    const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(*html); it.hasNext();) {
        const auto m = it.next();
        // The pattern matches page starts as well as words. Matches come in document order, so the
        // count so far is the page of the words that follow.
        if (m.captured(0) == "<page ") {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(5).toStdString(), m.captured(1).toDouble(),
                         m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

std::string PdfPageSize(const std::string& path) {
    const auto info = Run("pdfinfo", {QString::fromStdString(path)});
    if (!info) return {};
    const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(*info);
    if (!m.hasMatch()) return {};
    // Rounded to whole points: 595.276 x 841.89 becomes "595 x 842".
    return QString("%1 x %2")
        .arg(qRound(m.captured(1).toDouble()))
        .arg(qRound(m.captured(2).toDouble()))
        .toStdString();
}

}  // namespace corvanel::test
