#pragma once
// The page setup of each print kind (maparam.vts rows 2 to 9, one column per kind), its load
// into the session's page-setup variables, and the print set-up step that every print of
// accounts, schedules, reports, trends, mappings and analyses applies to a sheet just
// before printing it.
#include <optional>
#include <string>

namespace corvanel {
class Book;
class PrintJob;
}

namespace corvanel::printing {

// Page-setup columns of the print kinds.
constexpr int kAccountsColumn = 6, kSchedulesColumn = 7, kReportsColumn = 8,
              kMappingColumn = 9, kAnalysisColumn = 10;
// Rows of a column: margins (inches) 2 to 6, flags 7 to 9.
constexpr int kTopMarginRow = 2, kBottomMarginRow = 3, kLeftMarginRow = 4, kRightMarginRow = 5,
              kFooterMarginRow = 6, kCentreAcrossRow = 7, kCentreDownRow = 8, kRevisionRow = 9;
// The margin lists: rows 14 to 22, entry i the margin of i/4 inch; column 9 for the UK
// number format, 10 for the other one (maparam.vts B36 "Y").
constexpr int kMarginListFirstRow = 14, kMarginListEntries = 9;
constexpr int kMarginListUk = 9, kMarginListOther = 10;

// The column of a mode word ("Accounts" 6, "Schedules" 7, "Reports" and "Trends" 8,
// "AccountsMap" 9, "AcctAnal" 10); 0 for any other word.
int PageSetupColumn(const std::string& formMode);

// Margins, centring and revision flag from column `column` of maparam.vts into the
// session's TopMargin .. RevisionInFooter.
void LoadPageSetup(const Book& param, int column);
// The session's page-setup variables into column `column` (margins as numbers, flags as text).
void StorePageSetup(Book& param, int column);

// The list position of a margin (4 x inches, halves to even), kept within the list.
int MarginPosition(double inches);

// The standard footer: "Printed - " date " @ " time, with "Revision - " and the revision
// when RevisionInFooter is "Y".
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
