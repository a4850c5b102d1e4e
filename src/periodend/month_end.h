#pragma once
// Month end: Process > Month End and the toolbar's "MonthEnd". Confirms the period, secures
// the data (the backup, or the .bak copies where backups are removed from the month end),
// offers the nominal balances print and, on the last confirmation, closes the month for
// every active site (CloseMonth). Refused while the year end is due.
namespace corvanel {

struct PeriodEndBooks;
struct PeriodEndServices;

void MonthEnd(const PeriodEndBooks& books, const PeriodEndServices& services);

}  // namespace corvanel
