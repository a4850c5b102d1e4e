#pragma once
// The procedures behind the change of monthly values (ChgeData): the line list, the annual
// spread, the month check row of a history sheet and the budget rows emptied on opening.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "workbooks/mahist.h"

namespace corvanel {

class Book;

struct LineEntry {
    std::string text;  // "2405 - SECTION - LINE TYPE"
    int code = 0;      // the line's row
};

// Rows firstRow..lastRow of mahead.vts sheet 2 or 3, in order, skipping rows marked "Not
// Used" and rows whose code is not a number other than 0. The entry names the
// line's section (column 1 of the row that sectionCol holds; nothing when that is no row).
std::vector<LineEntry> BuildLineList(const Book& head, int sheet, int firstRow, int lastRow,
                                     int sectionCol);

// An annual value rounded to a whole number (halves to even) and spread over twelve months
// in whole units that add up to it. nullopt when the rounded value does not fit a signed
// 32-bit number.
std::optional<std::array<long long, 12>> AnnualSpread(double annual);

// The check row of a history sheet (mahist::kCheckRow): each month's total of the
// trial-balance lines 5-2396, rounded to whole pounds, and their sum in Q. The row is a
// work row of the window only.
void SetUpCheckRow(Book& hist, int sheet);
void ClearCheckRow(Book& hist, int sheet);
// The first month (1-12) whose check total is not zero; 0 when all balance.
int FirstUnbalancedMonth(const Book& hist, int sheet);

// The budget sheet's rows 120i + 3 (i = 1..18), emptied in the month columns 5-16 only:
// the line definitions in columns 1-4 and the year formula in column 17 stay.
void ClearBudgetRows(Book& hist);

}  // namespace corvanel
