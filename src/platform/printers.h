#pragma once
// The printer that prints made without a dialog go to: the system's default printer (CUPS),
// or the PDF printer, which writes each print as a PDF file into its folder. The PDF printer
// stands in when the system has no default printer, and wherever it has been made the
// default for this process.
#include <string>

namespace corvanel {

// The name of the system's default printer; "" when there is none.
std::string SystemDefaultPrinter();

void SetPdfPrinterDefault(bool on);
bool PdfPrinterIsDefault();  // made the default here, or the system has no printer

// The folder the PDF printer writes into; "" sets it back to the user's documents folder.
void SetPdfPrinterFolder(const std::string& folder);
std::string PdfPrinterFolder();

}  // namespace corvanel
