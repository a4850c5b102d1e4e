#pragma once
// The print run behind the print dialog: the books a print kind needs (read at the first OK
// of an opening of the dialog, kept for the further OKs), and the print of the selection.
// What prints is the PrintSubject the dialog was opened for. Nothing is saved.
#include <string>
#include <vector>

#include "platform/book.h"
#include "printing/print_kind.h"

namespace corvanel {
class PrintJob;
}

namespace corvanel::printing {

struct PrintRequest;

// The dialog's hidden books.
struct PrintBooks {
    Book Param;   // the company's maparam.vts, read when the dialog opens
    Book Report;  // the book printed: mareport.vts, matrend.vts or matemp.vts
    Book MaDate, MaHist, Madata, MaHead;
};

// Opens the print dialog for `subject` (the kind's page setup loaded, list filled) and
// prints at each OK. Throws when maparam.vts cannot be read (nothing is shown then). Not for
// AccountAnalysis, which has a window of its own.
void ShowPrintcopies(const PrintSubject& subject);

// The report options (Show Variance Month .. Show Zero Value) and the print font size of
// the company, as the print dialog takes them when it opens.
void LoadReportOptions(const Book& param);

// The list the dialog offers for the kind: department, schedule or report names.
std::vector<std::string> PrintEntries(PrintKind kind, const Book& param);

// One OK: builds the books unless BooksLoaded, then adds the chosen sheets, as many
// copies as asked, to the job. BooksLoaded is set once the books are built.
void PrintSelection(const PrintSubject& subject, PrintBooks& books, const PrintRequest& request,
                    PrintJob& job);

// One OK as the dialog runs it: busy state, a print job on the current printer (to
// request.pdfPath for "PDF file"), the selection, the job finished. A failure is shown
// (title `title`) and leaves no file; false then.
bool RunPrint(const PrintSubject& subject, PrintBooks& books, const PrintRequest& request,
              const std::string& title);

// The name of the print for the job and the PDF file offered ("Accounts - Main Site").
std::string PrintDocumentName(const PrintSubject& subject);

}  // namespace corvanel::printing
