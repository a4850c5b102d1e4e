#pragma once
// The print dialog Printcopies, for every print that lets the user choose a printer, what
// to print and how many copies: the accounts, schedules, reports, trends and mappings, and
// the prints of other windows that reuse it. The caller fills the list and prints; the
// dialog chooses the printer (printers.h: for the rest of the run, never the system's
// default), asks the file name when the printer is "PDF file", and stays open after each
// print so that further prints follow.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvanel::printing {

struct PrintDialogSpec {
    std::string caption = "Print Accounts";
    std::string listLabel = "Select department to print";
    std::string allCaption = "Print all departments";
    std::vector<std::string> entries;
    bool showSummaries = false;    // the box "Include summary codes"
    bool printerSelection = true;  // false: no printer list; prints go to the current printer
    std::string document;          // the print's name, the stem of the PDF file offered
};

struct PrintRequest {
    bool all = false;       // "Print all ..." ticked
    int index = -1;         // the entry selected, -1 for none
    std::string entry;      // its text
    bool summaries = false;
    int copies = 1;
    std::string pdfPath;    // the file chosen for "PDF file"; "" for a real printer
};

enum class PrintDialogEnd { Cancel, Closed };

// Shows the dialog modally. Every OK (or double click on an entry) makes the chosen printer
// current and calls `print`, which prints and reports its own failures; "Page Setup..."
// calls `pageSetup`. Cancel puts back the printer that was current when the dialog opened
// (unless printer selection is off); the close box leaves the chosen one.
PrintDialogEnd ShowPrintDialog(const PrintDialogSpec& spec,
                               const std::function<void(const PrintRequest&)>& print,
                               const std::function<void()>& pageSetup);

// The file a print to "PDF file" writes: asked (title `title`), offered as `document`.pdf in
// the PDF folder; ".pdf" is added when missing. nullopt when cancelled or left empty.
std::optional<std::string> AskPdfPath(const std::string& document, const std::string& title);

// Copies typed into the box: a whole number 0 to 99, blanks around allowed; -1 otherwise.
int ParseCopies(const std::string& text);

}  // namespace corvanel::printing
