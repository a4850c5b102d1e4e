#pragma once
// The lookup lists of madbase.vts sheet 1 that the nominal records window checks codes
// against and takes descriptions from.
#include <string>

namespace corvanel {

class Book;

constexpr int kListSheet = 1;
// MaLineList: A line text, C MA code, D line flag, rows 5 to 3160.
constexpr int kMaFirstRow = 5, kMaLastRow = 3160, kMaTextCol = 1, kMaCodeCol = 3, kMaFlagCol = 4;
// ShLineList: L line text, N SH code, rows 5 to 6100; a typed code only to row 5000.
constexpr int kShFirstRow = 5, kShLastRow = 6100, kShLastEntryRow = 5000, kShTextCol = 12,
              kShCodeCol = 14;
// CompositeRecords: AA code, AB description from row 5; AI1 their number.
constexpr int kBmCodeCol = 27, kBmTextCol = 28, kBmCountCol = 35;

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
