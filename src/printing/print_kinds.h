#pragma once
// The steps of each print kind, called by the print run (print_run.cpp).
#include <string>

namespace corvanel {
class Book;
class PrintJob;
}

namespace corvanel::printing {

struct PrintBooks;
struct PrintRequest;
struct PrintSubject;

// Site and company settings the kinds read from maparam.vts.
bool IsStandard();
bool IsDravel();
// A print flag of the site: row `row` of maparam.vts in the site's column is "Y".
bool SiteFlag(const Book& param, int row);
// Department or summary d prints on two pages: "Enable 2-Page Printing" and the site's
// two-page flag of d.
bool TwoPages(const Book& param, int d);

// Accounts (and the preparation the schedules share); a re-print rebuilds the data of the
// month ReprintMonth first.
void PrepareReportBook(PrintBooks& books, bool reprint = false);
void PrintAccountSheets(PrintBooks& books, const PrintRequest& request, PrintJob& job);
// The department (1-25) of an entry of the print list: the site's name for it, or its
// sheet's name; 0 for none.
int DepartmentOfEntry(const PrintBooks& books, const std::string& entry);
void PrintScheduleSheets(PrintBooks& books, const PrintRequest& request, PrintJob& job);

// Reports and trends: the trend report as the trend profile saved it, or the report
// template filled from the subject's year.
void BuildTrendReportBook(PrintBooks& books, const PrintSubject& subject);
void PrepareTrendSheets(PrintBooks& books);
void PrintTrendSheets(PrintBooks& books, const PrintRequest& request, PrintJob& job);
// The accounts print area of a department with its last column made AC.
std::string TrendPrintArea(const std::string& accountsArea, bool standard);

// The accounts mapping, read afresh from mahead.vts each time.
void PrintAccountsMapping(PrintBooks& books, const PrintRequest& request, PrintJob& job);

// The re-print's data workbook: the month ReprintMonth rebuilt from the history, in memory.
void RebuildReprintData(PrintBooks& books);

// Copies rows row1..row2 of a column of one book into a column of another as values.
void CopyColumnValues(Book& dst, int dstSheet, int dstCol, const Book& src, int srcSheet,
                      int srcCol, int row1, int row2);

}  // namespace corvanel::printing
