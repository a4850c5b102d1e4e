#pragma once
// The demo dealer's schedules as its accountant keeps them: each schedule the demo prints
// lists, below its balance brought forward, movements and balance carried forward, what
// the balance is made of (debtor accounts, prepayments by item, stock by range ...). The
// headings of those lines are the company's own, the same at every site, as the headings
// editor leaves them in each book that copies them.
namespace corvanel {

class Book;
struct DemoDealer;

// The descriptions of the listed lines in the headings' schedule blocks (mahead.vts sheet 1);
// sheet 3 follows them through its formulas.
void WriteDemoScheduleHeadings(Book& mahead);
// The same texts in the SH lookup list of madbase.vts (sheet 1 column L).
void WriteDemoScheduleList(Book& madbase);
// The same texts on sheet 1 of macons.vts (column AA).
void WriteDemoScheduleConsolidation(Book& macons);

// A site's schedules in madata.vts: the listed lines' texts, in use, and the month as the
// schedule entry holds it. Each closing line takes the ledger's balance from the mapping;
// the lines above it the balance brought forward and the month's movements, which
// reconcile the one to the other; the listed lines share out the closing balance exactly.
void WriteDemoSchedules(Book& data, int site, const DemoDealer& dealer);

}  // namespace corvanel
