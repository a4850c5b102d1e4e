/*
 * Carries a print from the opening of the dialog to the finished job. ShowPrintcopies reads
 * maparam.vts, loads options and page setup into the session, and gives the dialog one callback
 * for OK and one for the margins window. Each OK runs RunPrint, which owns the job and turns
 * exceptions into messages; it calls PrintSelection, which builds the books if BooksLoaded is
 * false and then prints. The books belong to one call of ShowPrintcopies while BooksLoaded sits in
 * the session, so the flag has to be reset for each new set of books.
 */
#include "printing/print_run.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "platform/dialogs.h"
#include "platform/print_sheet.h"
#include "printing/page_setup.h"
#include "printing/print_dialog.h"
#include "printing/print_kinds.h"
#include "printing/print_margins.h"
#include "session/busy.h"
#include "session/report_prepare.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel::printing {

namespace mp = maparam;

namespace {

bool IsReportKind(PrintKind kind) { return kind == PrintKind::Reports || kind == PrintKind::Trends; }

// "Last Year", "Budgets", ... for a report; "Trend" for the trend report.
std::string ReportsWord(const PrintSubject& subject) {
    return subject.kind == PrintKind::Trends ? "Trend" : ReportYearLabel(subject.year);
}

PrintDialogSpec SpecOf(const PrintSubject& subject, const Book& param) {
    PrintDialogSpec spec;
    // Only an exact "Y" takes the printer choice away; an empty cell leaves it available.
    spec.printerSelection = CellText(param, mp::DisablePrinterSelection) != "Y";
    spec.document = PrintDocumentName(subject);
    spec.entries = PrintEntries(subject.kind, param);
    switch (subject.kind) {
    case PrintKind::Accounts:
        // The month's text comes from the session, so a re-print needs ReprintMonthText set before
        // the dialog is opened.
        spec.caption = subject.reprint ? "Re-Print Accounts for " + Session().ReprintMonthText : "Print Accounts";
        break;
    case PrintKind::Schedules:
        spec.caption = "Print Schedules";
        spec.listLabel = "Select schedule to print";
        spec.allCaption = "Print all schedules";
        break;
    case PrintKind::Reports:
    case PrintKind::Trends:
        spec.caption = "Print " + ReportsWord(subject) + " Reports";
        spec.listLabel = "Select report to print";
        spec.allCaption = "Print all reports";
        break;
    case PrintKind::AccountsMapping:
        spec.caption = "Print Accounts Mapping";
        spec.showSummaries = true;
        break;
    case PrintKind::AccountAnalysis: break;  // refused by PrintDocumentName
    }
    return spec;
}

}  // namespace

// A report for last year at a site called Main Site gives "Last Year Reports - Main Site"; without
// a site name the dash is dropped too.
std::string PrintDocumentName(const PrintSubject& subject) {
    const SessionState& s = Session();
    std::string kind;
    switch (subject.kind) {
    case PrintKind::Accounts: kind = subject.reprint ? "Accounts " + s.ReprintMonthText : "Accounts"; break;
    case PrintKind::Schedules: kind = "Schedules"; break;
    case PrintKind::Reports:
    case PrintKind::Trends: kind = ReportsWord(subject) + " Reports"; break;
    case PrintKind::AccountsMapping: kind = "Accounts Mapping"; break;
    case PrintKind::AccountAnalysis: throw std::logic_error("The account analysis has its own print window");
    }
    return s.SiteName.empty() ? kind : kind + " - " + s.SiteName;
}

// Schedules are listed by number, departments by their print order. Only the name goes into the
// list, so a chosen department has to be found again from its text by DepartmentOfEntry.
std::vector<std::string> PrintEntries(PrintKind kind, const Book& param) {
    const SessionState& s = Session();
    std::vector<std::string> entries;
    if (kind == PrintKind::Schedules) {
        for (int k = 1; k <= mp::kSchedules; ++k)
            if (SiteFlag(param, mp::ScheduleTable.Row(k))) entries.push_back(CellText(param, mp::ScheduleTable.Name(k)));
        return entries;
    }
    // A kind that matches none of the branches below keeps 0 and gets an empty list.
    int n = 0;
    if (kind == PrintKind::Accounts) n = 25;
    else if (IsReportKind(kind)) n = IsDravel() ? 25 : 21;
    else if (kind == PrintKind::AccountsMapping) n = 21;
    // The outer loop walks print positions and the inner one departments: department 5 with print
    // order 2 is listed before department 1 with print order 7. Departments sharing a position
    // follow by number, and one whose order lies outside 1 to n is not listed.
    for (int p = 1; p <= n; ++p)
        for (int d = 1; d <= n; ++d)
            if (SiteFlag(param, mp::DepartmentTable.Row(d)) &&
                static_cast<int>(CellNumber(param, mp::DepartmentTable.PrintOrder(d))) == p)
                entries.push_back(CellText(param, mp::SiteDepartmentName(d, s.SiteNumber)));
    return entries;
}

void LoadReportOptions(const Book& param) {
    SessionState& s = Session();
    ReadReportOptions(param);
    s.PrintFontSize = CellNumber(param, mp::AccountsFontSize);
}

void ShowPrintcopies(const PrintSubject& subject) {
    SessionState& s = Session();
    // The OK callback holds these books by reference, so they have to outlive the dialog.
    auto books = std::make_unique<PrintBooks>();
    books->Param.ReadFile(s.CompanyFolder + "maparam.vts");
    const Book& param = books->Param;
    // The new books are still empty. A flag left true by an earlier opening would make the first
    // OK skip the build and print from them.
    s.BooksLoaded = false;
    LoadReportOptions(param);
    LoadPageSetup(param, PageSetupColumn(subject.kind));
    const PrintDialogSpec spec = SpecOf(subject, param);
    const PrintDialogEnd end = ShowPrintDialog(
        spec, [&](const PrintRequest& request) { RunPrint(subject, *books, request, spec.caption); },
        [&] { ShowPrintMargins(subject.kind); });
    if (end == PrintDialogEnd::Cancel) s.BooksLoaded = false;
}

void PrintSelection(const PrintSubject& subject, PrintBooks& books, const PrintRequest& request,
                    PrintJob& job) {
    SessionState& s = Session();
    const PrintKind kind = subject.kind;
    // The mapping is kept out of this build because it reads its own workbook at each print.
    if (!s.BooksLoaded && kind != PrintKind::AccountsMapping) {
        BeginBusy();
        SetBusyText(" Loading files - please wait...  ");
        // Read before anything else, because the month check below and BuildTrendReportBook both
        // take the current period from it.
        books.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        // The current year's report shows the months filed before the current one: in the
        // first month it would be column headings only.
        if (kind == PrintKind::Reports && subject.year == ReportYear::CurrentYear &&
            CellNumber(books.MaDate, madate::CurrentPeriod) <= 1)
            throw PrintError("the current year has no month filed yet");
        s.Copies = request.copies;
        if (IsReportKind(kind)) {
            BuildTrendReportBook(books, subject);
            PrepareTrendSheets(books);
        } else {
            PrepareReportBook(books, subject.reprint);
        }
        // Set only when building and preparing have both succeeded. After an exception it stays
        // false, so the next OK starts the build again.
        s.BooksLoaded = true;
    }
    s.Copies = request.copies;
    if (IsReportKind(kind)) PrintTrendSheets(books, request, job);
    else if (kind == PrintKind::AccountsMapping) PrintAccountsMapping(books, request, job);
    else if (kind == PrintKind::Schedules) PrintScheduleSheets(books, request, job);
    else PrintAccountSheets(books, request, job);
    if (kind == PrintKind::AccountsMapping) s.BooksLoaded = true;
}

bool RunPrint(const PrintSubject& subject, PrintBooks& books, const PrintRequest& request,
              const std::string& title) {
    try {
        // Created inside the try so that a failure here is shown like any other. When an exception
        // leaves the block, the job is destroyed without Finish before the message appears.
        PrintJob job(PrintDocumentName(subject), request.pdfPath);
        PrintSelection(subject, books, request, job);
        // Asking for zero copies also leaves the job without sheets, but that is what was asked
        // for, so it does not bring up the message.
        if (job.Sheets() == 0 && request.copies > 0) {
            // Nothing chosen is set to print for the site: say so rather than stay silent.
            EndBusy();
            TheDialogs().Msg("Nothing was printed - none of the sheets chosen is set to print for " +
                                 (Session().SiteName.empty() ? std::string("this site") : Session().SiteName),
                             title, Buttons::OK, Icon::Exclamation);
            return false;
        }
        job.Finish();
        EndBusy();
        return true;
    } catch (const std::exception& e) {
        EndBusy();
        TheDialogs().Msg(std::string("Nothing was printed - ") + e.what(), title, Buttons::OK,
                         Icon::Exclamation);
        return false;
    }
}

}  // namespace corvanel::printing
