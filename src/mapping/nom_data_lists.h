#pragma once
// The lookup lists of madbase.vts sheet 1 that the nominal records window checks codes
// against and takes descriptions from.
#include <string>

#include "workbooks/madbase.h"

namespace corvanel {

class Book;

// The lists (madbase.vts sheet 1): MA lines, SH lines and composites. A typed SH code
// must be a schedule line, which lie above row 5000.
constexpr int kShLastEntryRow = 5000;

// One list: the rows to scan, where the code and the text stand, the column whose "Hidden"
// keeps a line from being entered (0: none), and whether captions are skipped (the MA and
// SH lists carry their "MA CODE" and "SH CODE" captions in the code column).
struct ListLookup {
    int firstRow, lastRow, codeCol, textCol, flagCol;
    bool skipCaptions = false;
    // The text beside the code: of the first row a user may enter it from (firstMatch), or
    // of the last row that holds it. A row holds the code when its cell's entry text equals
    // the code exactly. "" and *found false when none does.
    std::string Find(const Book& book, const std::string& code, bool firstMatch, bool* found) const;
};

}  // namespace corvanel
