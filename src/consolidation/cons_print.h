#pragma once
// Consolidated printing: the consolidated accounts or schedules of the month, and on request
// every active site's after them, printed at once on the current printer. Nothing is saved.
#include "printing/print_kind.h"

namespace corvanel {

class Book;
class Corvanel;
class PrintJob;

// The set whose reports print: the consolidation (site 0) or the site of site-table row
// `site`, whose settings column decides its print and two-page flags.
struct PrintSet {
    int site = 0;
    bool Consolidated() const { return site == 0; }
};

// One set's accounts: every department and summary sheet of `report` prepared (columns,
// rows, zeros, the two-page split, the parts and fast-fit headings), then printed in print
// order where the set's print flag is "Y", the consolidated set with its title in A1.
void PrintAccountsSet(Book& report, const Book& param, PrintSet set, PrintJob& job);
// One set's schedules, sheets 26 to 37 in sheet order.
void PrintSchedulesSet(Book& report, const Book& param, PrintSet set, PrintJob& job);

// ConsolidateAndPrint, of kind Accounts or Schedules.
void ConsolidateAndPrint(Corvanel& w, printing::PrintKind kind);

}  // namespace corvanel
