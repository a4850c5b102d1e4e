#pragma once
// The page setup of each print kind (maparam.vts F1:J9, the column PageSetupColumn of
// print_kind.h gives), its load into the session's page-setup variables, and the print
// set-up step that every print of accounts, schedules, reports, trends, mappings and
// analyses applies to a sheet just before printing it.
#include <optional>
#include <string>

namespace corvanel {
class Book;
class PrintJob;
}

namespace corvanel::printing {

// Margins, centring and revision flag from page-setup column `column` of maparam.vts into
// the session's TopMargin .. RevisionInFooter.
void LoadPageSetup(const Book& param, int column);
// The session's page-setup variables into column `column` (margins as numbers, flags as text).
void StorePageSetup(Book& param, int column);

// The list position of a margin (4 x inches, halves to even), kept within the list.
int MarginPosition(double inches);

// The standard footer: "Printed - " date " @ " time, with "Revision - " and the revision
// when RevisionInFooter is on.
std::string StandardFooter();

// How one sheet is printed; what is left unset stays as the sheet has it.
struct SheetPrint {
    int fontRows = 150;   // rows 1 to fontRows, columns 1 to 50, take PrintFontSize; 0 = none
    std::string area;     // print area text
    struct Scale { int percent; bool fit; int pagesTall, pagesWide; };
    std::optional<Scale> scale;
    std::optional<std::string> footer;  // unset: the standard footer
    bool headerAndGrid = true;          // header emptied, grid lines off
    std::optional<bool> landscape;
};

// Applies the session's page setup and `how` to sheet `sheet` of the book (which is left
// active) and adds it to the job.
void PrintWithPageSetup(Book& book, int sheet, const SheetPrint& how, PrintJob& job);

}  // namespace corvanel::printing
