#pragma once
// The composite balances of the current site (madbase.vts sheet 1: BM code in AA,
// description in AB, balance formula in AC, from row 5; their number in AI1): printed with
// a total line, or exported as values to an Excel workbook. Neither writes the database
// back: the print's changes stay in the loaded copy.
#include <string>

namespace corvanel {

class Book;

// The row of the last composite record: the number in AI1 + 4. Throws when AI1 does not
// hold a number of 0 or more.
int CompositeLastRow(const Book& maDbase);

// Reads the site's madbase.vts into maDbase and prints its composite records, in Arial
// Narrow 11 with the balances formatted, a ruled "Total" line two rows below the records
// summing them, and the database's heading rows repeated on each page.
void PrintCompositeBalances(Book& maDbase);

// Reads the site's madbase.vts into maDbase and puts into temp, from A1, the composite
// records and the two rows below them as values; the balances formatted and the code and
// description columns fitted.
void BuildCompositeExport(Book& maDbase, Book& temp);

}  // namespace corvanel
