#pragma once
// The nominal balances report: the site's nominal database sheet (madbase.vts sheet 2)
// reshaped in memory into the printed report, sorted by nominal code (every record, with the
// database's own totals) or by MA code (a range of codes, a ruled line under the records the
// second formula column marks, and totals of the range). The print and export of the
// nominal balances window and the month-end print of every site build on these steps; none
// of them writes the database file.
#include <stdexcept>
#include <string>
#include <string_view>

#include "workbooks/madbase.h"

namespace corvanel {

class Book;

namespace nomreport {

// The report's columns run from the nominal code (E) to the check column (M), one further
// once the month movement column is put before the balance.
constexpr int kFirstCol = madbase::rec::Code;
constexpr int LastCol(bool monthBalances) { return madbase::rec::Check + (monthBalances ? 1 : 0); }

// The MA-order search found no usable range (a code that is not a number, or no MA code in
// use from the start code up to the highest).
struct MaCodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The leading number of a text, as a typed code reads: "120", " 45abc" -> 45; 0 when none.
double LeadingNumber(std::string_view text);

// The rows the report prints and where its records are.
struct Block {
    int firstRow = madbase::kFirstRecordRow;    // first printed row (first record of the range)
    int lastRecord = madbase::kFirstRecordRow;  // last record row of the report
    int totalsRow = 0;
    int lastCol = LastCol(false);
};

// Sheet 2 active; the record count + 4 (L); balances formatted, and in the "Standard"
// layout the nominal codes shown as whole numbers. Throws std::runtime_error when the
// record count is not a number.
int Prepare(Book& db, bool standardLayout);

// Nominal order: sort text, records sorted by nominal code, totals row L + 2 from the
// database's total cells, month columns when asked. The second formula column is hidden
// (print) or deleted as a whole column (export).
Block NominalOrder(Book& db, int lastRow, bool monthBalances, bool deleteFormulaColumn);

// MA order over the typed codes (already checked): sorted by MA code, the SH and BM codes
// kept out of the recalculation, ruled lines when drawLines, the range searched, the three
// rows below it cleared, totals row T + 3, month columns when asked. Throws MaCodeError.
// Progress steps go to the main window's bar; exportSteps gives the export's.
Block MaOrder(Book& db, int lastRow, const std::string& start, const std::string& finish,
              bool monthBalances, bool drawLines, bool exportSteps);

// Sort by MA code and the SH code copy around the recalculation, as month end does it.
void SortByMaCode(Book& db, int lastRow, bool clearBmCodes, int progressAfterClear);

// A bottom rule of style 7 under E:N of every record row in [first, last] whose second
// formula column is not zero; progress from `progressFrom` to `progressTo` (0 0: none).
void DrawLines(Book& db, int first, int last, int progressFrom, int progressTo);

// The month movement column put before the trial-balance balance over rows 1 to lastRow.
void MonthColumns(Book& db, int lastRow);

// Hides every record row of [first, last] whose columns J to N all read 0.
void HideZeroRows(Book& db, int first, int last);

// Page: the printed block (the selection) in "Arial Narrow" of the given size, the
// description column widened, left margin half an inch, rows 1 to 4 as titles, the block as
// the print area, landscape when asked; the BM code column hidden without composites.
void PageSetup(Book& db, double fontSize, bool landscape, bool composites);

}  // namespace nomreport
}  // namespace corvanel
