#pragma once
// What the month end, the year end and the change of year end work with: the main
// window's hidden books and the few things of other subsystems they call. Passed in, so
// that the procedures run (and are tested and timed) without a main window.
#include <functional>

#include "periodend/backup.h"

namespace corvanel {

class Book;

// The main window's hidden books the period end uses.
struct PeriodEndBooks {
    Book& MaDate;
    Book& MaParam;
    Book& MaData;
    Book& MaHist;
    Book& MaReport;
    Book& MaDbase;
};

struct PeriodEndServices {
    // The backup of every active site, told whether a month end runs it.
    std::function<BackupOutcome(BackupOccasion)> BackupData;
    // The nominal balances of every active site, printed (month end only).
    std::function<void()> PrintNominalBalances;
    // Status panel 2 from PeriodText, or "RUN YEAR END" while the year end is due.
    std::function<void(bool yearEndDue)> ShowPeriod;
    // The Year End menu item.
    std::function<void(bool enabled)> EnableYearEnd;
};

}  // namespace corvanel
