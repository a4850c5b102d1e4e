#pragma once
// The hiding of the parts and fast-fit lines of the Standard report sheets 15 to 17, for
// the accounts print and the accounts view.
namespace corvanel {
class Book;
}

namespace corvanel::printing {

// HidePartsLines on the report book's department sheets; `byPrintOrder`: the book holds
// the departments at their print positions (the accounts view) rather than by number.
void HidePartsLines(Book& report, const Book& param, bool byPrintOrder = false);

}  // namespace corvanel::printing
