#pragma once
// Change of year end: System > Change Year End... opens the ChangeYearEndWindow, which
// prepares newmadate.vts; on its confirmation the year end runs in its change mode, moving
// every active site's stored years so that each month lands in its place in the new
// financial year.
#include <string>
#include <vector>

namespace corvanel {

class Book;
struct PeriodEndBooks;
struct PeriodEndServices;

// The realignment of a site's history (mahist.vts) by shift months (0 to 11): last year and
// the two years before it are rebuilt from the four stored years moved shift months
// earlier, cumulative lines re-accumulated from the new period 1 and carried lines
// (flagged "M", or MA codes 2285 to 2403) moved as they are; row 2384 of each month takes
// minus the month's total; E1:P1 of sheets 1 to 6 become monthNames (the twelve months of
// the new year); the work columns and the work sheet are left empty. Sheet 1's months are
// left to the year end, which empties them.
void RealignHistory(Book& hist, int shift, const std::vector<std::string>& monthNames);

// The budget sheet's months moved shift months earlier; the last shift months empty.
void ShiftBudget(Book& hist, int shift);

// The menu handler: the window, then the year end in change mode when confirmed; then
// newmadate.vts is deleted and ChangingYearEnd cleared whatever happened.
void ChangeYearEnd(const PeriodEndBooks& books, const PeriodEndServices& services);

}  // namespace corvanel
