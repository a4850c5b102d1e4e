#pragma once
// The procedures behind schedule entry (SchedEnt): its section list, the schedule control
// total, the month's copy of the schedule totals and the bad-debt cross-checks of the
// Dravel group.
#include <string>
#include <vector>

namespace corvanel {

class Book;

struct ScheduleListEntry {
    std::string caption;  // "heading - section name"
    int firstRow = 0;     // SH row of the first line
    int section = 0;      // 1..120
};

// The sections of mahead.vts sheet 3 marked exactly "Used", in section order.
std::vector<ScheduleListEntry> ScheduleSections(const Book& mahead);

// The schedule control total of madata.vts: sheet 2, column E of the row that I7 names.
double ControlTotal(const Book& madata);
// As the window's box shows it: "#,###", or "0" when it is zero.
std::string ControlTotalText(double total);
// The warning shown on leaving with a total that is not zero.
std::string ControlWarning(double total);

// Freezes the cumulative totals (AF) of rows row1..row2 as values into the period's month
// column (AH:AS). Throws std::runtime_error for a period outside 1..12.
void FreezeMonth(Book& madata, int period, int row1, int row2);

// The bad-debt cross-checks for the section shown, by its heading and name: the message of
// each check (general and warranty, then vehicle) whose provision lines do not equal its
// aged-debtor lines exactly; none when they agree or the section is neither.
std::vector<std::string> BadDebtDifferences(const Book& madata, const std::string& heading,
                                            const std::string& section);

}  // namespace corvanel
