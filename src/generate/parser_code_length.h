#pragma once
// The nominal code length of the company being generated. maimport.vts is one file for
// every company of the installation, so the length stored there is whichever company saved
// its settings last; the run puts its own company's length (maparam.vts B15) into its
// in-memory copy of the parser before parsing.
namespace corvanel {
class Book;

// sheet: the parser sheet of the run. Only the sheets that take a code length (2 to 17)
// are touched, and only when the company has a length.
void TakeCompanyCodeLength(Book& import, int sheet, const Book& param);

}  // namespace corvanel
