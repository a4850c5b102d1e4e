#pragma once
// What the month end, the year end and the change of year end work with: the main
// window's hidden books and the few things of other subsystems they call. Passed in, so
// that the procedures run (and are tested and timed) without a main window.
#include <functional>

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

// How a backup ended. Cancelled: the user cancelled the folder choice or a disk prompt.
// Failed: the backup could not be completed (it has said why).
enum class BackupOutcome { Completed, Cancelled, Failed };

struct PeriodEndServices {
    // The backup of every active site; SubMode tells it a month end is running.
    std::function<BackupOutcome()> BackupData;
    // The nominal balances of every active site, printed (month end only).
    std::function<void()> PrintNominalBalances;
    // Status panel 2 from PeriodText, or "RUN YEAR END" while the year end is due.
    std::function<void(bool yearEndDue)> ShowPeriod;
    // The Year End menu item.
    std::function<void(bool enabled)> EnableYearEnd;
};

}  // namespace corvanel
