#include "mapping/nom_data_lists.h"

#include "platform/book.h"
#include "platform/value.h"

namespace corvanel {

namespace {
// Text that is no number: a caption such as "MA CODE", never a line's code.
bool IsCaption(const Value& v) {
    double n = 0;
    return v.IsText() && !TextToNumber(v.text, n);
}
}  // namespace

std::string ListLookup::Find(const Book& book, const std::string& code, bool firstMatch,
                             bool* found) const {
    int hit = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (book.CellEntry(madbase::kLists, row, codeCol) != code) continue;
        if (flagCol && book.CellText(madbase::kLists, row, flagCol) == "Hidden") continue;
        if (skipCaptions && IsCaption(book.CellValue(madbase::kLists, row, codeCol))) continue;
        hit = row;
        if (firstMatch) break;
    }
    if (found) *found = hit != 0;
    return hit ? book.CellText(madbase::kLists, hit, textCol) : std::string();
}

}  // namespace corvanel
