#pragma once
// Prints made at once from a menu, without the print dialog or the page-setup table: the
// mappings of the account-analysis, schedule and statistics lines, the summary codes and the
// validation controls; and Rebuild Report File. Each reads its workbooks into the books
// given (the main window's) and changes only those loaded copies, except Rebuild Report
// File, which writes the site's report workbook back.
#include <functional>
#include <string>

namespace corvanel {
class Book;
class PrintJob;
}

namespace corvanel::printing {

enum class MappingPrint { Analysis, Schedules, Statistics };

// mahead.vts sheet 3 or 2, the lines "Not Used" left out.
void PrintMappingSheet(Book& maHead, MappingPrint kind, PrintJob& job);
// mareport.vts sheets 22 to 24 in the summary-code view.
void PrintSummaryCodes(Book& maParam, Book& maData, Book& maReport, PrintJob& job);
// madata.vts sheet 3, the lines "Hidden" left out.
void PrintValidationControls(Book& maData, PrintJob& job);

// Row heights of the 37 report sheets from their tall-row markers, columns past 50
// removed, the report workbook saved (atomically: a failure leaves the old file).
void RebuildReportFile(Book& maData, Book& maReport);

// Runs `print` into one job on the current printer, asking the PDF file's name first when
// that printer is "PDF file" (default in the PDF folder, named `document`). A failure is
// shown (title `title`) and leaves no file. False when nothing was printed.
bool PrintDirect(const std::string& document, const std::string& title,
                 const std::function<void(PrintJob&)>& print);

}  // namespace corvanel::printing
