#include "mapping/nom_data_lists.h"

#include "platform/book.h"

namespace corvanel {

std::string ListLookup::Find(const Book& book, const std::string& code, bool firstMatch,
                             bool* found) const {
    int hit = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (book.CellEntry(kListSheet, row, codeCol) != code) continue;
        if (flagCol && book.CellText(kListSheet, row, flagCol) == "Hidden") continue;
        hit = row;
        if (firstMatch) break;
    }
    if (found) *found = hit != 0;
    return hit ? book.CellText(kListSheet, hit, textCol) : std::string();
}

}  // namespace corvanel
