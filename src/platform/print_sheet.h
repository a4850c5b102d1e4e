#pragma once
// Printing the active sheet of a book on the default printer (printers.h), without a dialog,
// as its print settings lay it out: print area (or the used cells), repeated titles,
// margins, header and footer, scale or fit to pages, grid lines, orientation, centring and
// breaks. Hidden rows and columns are left out; cells print their displayed text.
#include <stdexcept>
#include <string>

namespace corvanel {

class Book;

// Nothing was printed; the text says why, for the user.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prints the active sheet as the job `document` (also the stem of the PDF printer's file).
// Returns the PDF file written when the PDF printer printed it, "" for a real printer.
std::string PrintSheet(const Book& book, const std::string& document);

// PrintSheet for a window's button: tells the user (message title `title`) where the PDF
// printer put the file, or why nothing was printed. True when printed.
bool PrintSheetAndTell(const Book& book, const std::string& document, const std::string& title);

}  // namespace corvanel
