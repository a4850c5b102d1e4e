#pragma once
// The month-end nominal balances print: for every active site of the company, in site-table
// order, the nominal balances report in MA-code order over the whole database, titled with
// the company, the site and the period, on the default printer without a dialog. It asks
// nothing and writes no file.
namespace corvanel {

class Book;

// Reads the company's maparam.vts into maParam (SiteRowCount and ImportFilePath taken
// from it) and each active site's madbase.vts in turn into maDbase, which keeps the last
// site's reshaped sheet. SiteFolder and SiteName are as before afterwards, also when a site
// fails: its exception (a workbook that cannot be read, a print that fails) passes to the
// caller with the busy state ended, and the sites after it are not printed.
void PrintNominalBalances(Book& maParam, Book& maDbase);

}  // namespace corvanel
