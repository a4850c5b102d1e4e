#pragma once
// Printing the active sheet of a book on the default printer (printers.h), without a dialog,
// as its print settings lay it out: print area (or the used cells), repeated titles,
// margins, header and footer, scale or fit to pages, grid lines, orientation, centring and
// breaks. Hidden rows and columns are left out; cells print their displayed text.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace corvanel {

class Book;

// Nothing was printed; the text says why, for the user.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new file in the PDF printer's folder, named after the document (fallback when it has
// no name) and the time, never over an earlier print. Throws PrintError.
std::string NewPdfPrintPath(const std::string& document, const std::string& fallback);

// The current printer (printers.h) opened for one print, A4, full page, without margins. The
// PDF printer writes under a temporary name beside the PDF file until Close puts it in place,
// so that a failed or abandoned print leaves no file behind.
class OpenedPrinter {
public:
    // `pdfPath`: the file the PDF printer writes; "" = a new file in its folder named after
    // the document (`fallback` when it has no name). Throws PrintError when the printer
    // cannot be used.
    OpenedPrinter(const std::string& document, const std::string& fallback, std::string pdfPath = "");
    ~OpenedPrinter();  // a print not closed is discarded
    OpenedPrinter(const OpenedPrinter&) = delete;
    OpenedPrinter& operator=(const OpenedPrinter&) = delete;

    QPrinter& Printer() { return *printer_; }
    bool ToPdf() const { return !pdfPath_.empty(); }
    // Why nothing printed, for the user: the painter could not begin on the printer
    // (StartFailed), or a new page or the end of the print failed (Failed).
    std::string StartFailed() const;
    std::string Failed() const;
    // Ends the painter's print: the PDF file put in place and its path given, "" for a real
    // printer. Throws PrintError (nothing is left behind then).
    std::string Close(QPainter& painter);
    // The printer closed without a print; the temporary file removed.
    void Discard();

private:
    std::string printerName_, pdfPath_, tempPath_;
    std::unique_ptr<QPrinter> printer_;
};

// One print job on the current printer (printers.h): the sheets added print one after
// another into one document, each with its own print settings and orientation. For the PDF
// printer the file is written under a temporary name and renamed into place by Finish, so
// an abandoned or failed job leaves no file behind.
class PrintJob {
public:
    // `pdfPath`: the file the PDF printer writes; "" = a new file in its folder named after
    // the document.
    explicit PrintJob(std::string document, std::string pdfPath = "");
    ~PrintJob();  // a job not finished is abandoned
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Prints the active sheet of the book. Throws PrintError (the job is then abandoned).
    void Add(const Book& book);
    int Sheets() const;
    int Pages() const;
    // The numbers printed as "#" fill because their cells were too narrow: "Sheet!B12 1,234".
    const std::vector<std::string>& NumbersFilled() const;
    // The texts not shown whole, cut by a filled neighbour, the edge of the print or the
    // height of their row: "Sheet!A12 PAYE AND NATIONAL INSURANCE".
    const std::vector<std::string>& TextsCut() const;
    // The pages that show no line, no row (besides repeated titles) with both a text and a
    // number: headings, a lone column or a footer only. "Sheet page 3".
    const std::vector<std::string>& PagesWithoutLines() const;
    // Each sheet added, with the size in points of the smallest number it printed (0: none),
    // after any shrinking to fit the page.
    struct SheetFigures {
        std::string sheet;
        double smallestPoints = 0;
    };
    const std::vector<SheetFigures>& FigurePoints() const;
    bool ToPdf() const;
    // Ends the job: the PDF file written, or "" for a real printer (also when nothing was
    // added: no file is made). Throws PrintError.
    std::string Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Prints the active sheet as the job `document` (also the stem of the PDF printer's file).
// Returns the PDF file written when the PDF printer printed it, "" for a real printer.
std::string PrintSheet(const Book& book, const std::string& document);

// A print for a window's button: runs `print`, which gives the PDF file written ("" for a
// real printer), and tells the user (message title `title`) where the PDF printer put the
// file, or why nothing was printed. True when printed.
bool PrintAndTell(const std::function<std::string()>& print, const std::string& title);

// PrintSheet for a window's button: tells the user (message title `title`) where the PDF
// printer put the file, or why nothing was printed. True when printed.
bool PrintSheetAndTell(const Book& book, const std::string& document, const std::string& title);

}  // namespace corvanel
