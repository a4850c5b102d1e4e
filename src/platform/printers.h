#pragma once
// The printers a print can go to: the system's printers (CUPS, in the system's order) and
// the entry "PDF file", which writes each print as a PDF file. Prints made without a dialog
// go to the program's current printer. Choosing a printer lasts for the program's run and
// never changes the system's default printer.
#include <functional>
#include <string>
#include <vector>

namespace corvanel {

// The printer entry that writes PDF files.
inline constexpr const char* kPdfFilePrinter = "PDF file";

// The system's printers in the system's order, then "PDF file".
std::vector<std::string> InstalledPrinters();

// The program's current printer: the one chosen last by SetCurrentPrinter; before any
// choice the system's default printer, or "PDF file" when the system has none.
std::string CurrentPrinter();
// Makes an installed printer (or "PDF file") the current printer for the rest of the run.
// False, with nothing changed, for a name no installed printer has.
bool SetCurrentPrinter(const std::string& name);

// The name of the system's default printer; "" when there is none.
std::string SystemDefaultPrinter();

// The PDF printer made the current printer (true) or the choice undone (false); tests and
// windows that always print to a file use it.
void SetPdfPrinterDefault(bool on);
bool PdfPrinterIsDefault();  // the current printer is "PDF file"

// The folder the PDF printer writes into; "" sets it back to the user's documents folder.
void SetPdfPrinterFolder(const std::string& folder);
std::string PdfPrinterFolder();

// Every PDF file a print writes is announced here (the main window shows where it went);
// no notice is set by default.
void SetPdfWrittenNotice(std::function<void(const std::string& path)> notice);
void NotifyPdfWritten(const std::string& path);

}  // namespace corvanel
