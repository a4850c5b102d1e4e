#pragma once
// What a print is of: the kind the print dialog, its page setup and the print run take as an
// argument, and the page-setup column of maparam.vts each kind reads and writes.
#include <string>

namespace corvanel::printing {

enum class PrintKind { Accounts, Schedules, Reports, Trends, AccountsMapping, AccountAnalysis };

// The year of the site's history (or its budget) a report is built from.
enum class ReportYear { CurrentYear, LastYear, PreviousYear1, PreviousYear2, Budgets };

// One opening of the print dialog: the kind with what the kind needs besides.
struct PrintSubject {
    PrintKind kind = PrintKind::Accounts;
    ReportYear year = ReportYear::CurrentYear;  // Reports only
    bool reprint = false;  // Accounts only: the month ReprintMonth of the session again
};

// The page-setup column (maparam::page) of a kind; trends share the reports' column.
int PageSetupColumn(PrintKind kind);

// The year as the captions name it: "Current Year", "Last Year", "Previous Year 1",
// "Previous Year 2", "Budgets".
std::string ReportYearLabel(ReportYear year);
// The sheet of mahist.vts that holds the year.
int HistorySheet(ReportYear year);

}  // namespace corvanel::printing
