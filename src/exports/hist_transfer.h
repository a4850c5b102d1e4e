#pragma once
// What the history, schedule history and budget transfers share: the year table of the
// history workbook, the questions and pickers they open, and the copy of
// a block of figures from a chosen workbook as values.
#include <string>

class QWidget;

namespace corvanel {
class Book;
}

namespace corvanel::exports {

// The years of mahist.vts that the history menus offer.
enum class HistoryYearName { Current, LastYear, Prev1, Prev2, Budget };

// One history year of mahist.vts as the menus name it.
struct HistoryYear {
    HistoryYearName name;
    int sheet;                // mahist.vts sheet 1-5
    const char* importLabel;  // "Last Year" (the import's words; none for the budget)
    const char* yearWord;     // "Last": the export's file-name word
    const char* labelPrefix;  // "LAST YEAR - ": the export's report title
    int yearOffset;           // added to the financial year for the export's label
};
// The table row of a year.
const HistoryYear& FindHistoryYear(HistoryYearName name);

// A Yes/No question with the critical icon and No the default; true for Yes. The answer
// goes into Answer.
bool Confirmed(const std::string& text, const std::string& title);

// An information or exclamation message whose answer goes into Answer.
void Tell(const std::string& text, const std::string& title, bool exclamation);

// Copies rows r1-r2, columns c1-c2 of src's sheet srcSheet onto dst's sheet dstSheet with
// its top left at (dstRow, dstCol), as the values the source holds (nothing of it
// re-evaluated); every target cell takes the source cell's value, an empty one included. Figures that the source
// holds as text, as spreadsheets keep them after a paste from another program ("1,234.50",
// "(300)", "£1,000"), become numbers, so that the accounts count them. Leaves dst's sheet
// dstSheet active. Throws when a sheet is missing.
void PasteFigures(Book& src, int srcSheet, int r1, int c1, int r2, int c2, Book& dst,
                  int dstSheet, int dstRow, int dstCol);

// Text amounts of a block become numbers; other cells stay as they are.
void FiguresFromText(Book& book, int sheet, int r1, int c1, int r2, int c2);

// The path of a picked file as this machine names it (a Windows drive path typed or stored
// maps to a folder; backslashes become separators).
std::string LocalPath(const std::string& picked);

}  // namespace corvanel::exports
