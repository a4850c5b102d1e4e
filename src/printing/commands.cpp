// The print entries of the main window: each checks the set-up its print needs, refuses
// with its message when it is missing, and otherwise opens the print window for its kind.
#include "printing/commands.h"

#include <QCursor>

#include <cmath>
#include <string>

#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/value.h"
#include "platform/wait_pointer.h"
#include "printing/direct_prints.h"
#include "printing/print_run.h"
#include "printing/reprint_window.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

using namespace printing;

// Keeps the reply in the session like other dialog answers. As it returns nothing, a handler can
// show its message and leave in one statement with return Refuse(...).
void Refuse(const std::string& text, const std::string& title, Icon icon) {
    Session().Answer = AsAnswer(TheDialogs().Msg(text, title, Buttons::OK, icon));
}

void PrintAccounts(Corvanel& w) {
    if (!w.CheckDepartments(mahead::kAccountsPrintFlags)) return;
    ShowPrintcopies({.kind = PrintKind::Accounts});
}

// Both workbooks are read again from disk into the window's own copies, so the control test uses
// the figures as saved. That test comes before the schedule check, and either can stop the print.
void PrintSchedules(Corvanel& w) {
    SessionState& s = Session();
    w.MaData.ReadFile(s.SiteFolder + "madata.vts");
    w.MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
    // The controls' total, in column E of the row that I7 names.
    const double row = std::round(CellNumber(w.MaData, madata::ControlTotalRow));
    const workbooks::Cell total{madata::kControls, static_cast<int>(row), madata::ControlTotal.col};
    // A row outside the sheet, such as 0, counts as no difference, so the print is not held up by
    // it.
    const double difference = row >= 1 && row <= madata::kLastRow ? CellNumber(w.MaData, total) : 0;
    // Any difference other than exactly zero stops the print, but only where the parameter entry
    // is "N"; with any other entry the schedules print in spite of it.
    if (difference != 0 && CellEntry(w.MaParam, maparam::PrintWithDifference) == "N")
        return Refuse("Schedules cannot be printed - controls total to £ " + NumberToText(difference) +
                          " - they must be zero",
                      "Schedule Control Difference", Icon::Exclamation);
    if (!w.CheckSchedules()) return;
    ShowPrintcopies({.kind = PrintKind::Schedules});
}

// Makes one handler for each report year. The year is captured by value because the handler is
// kept in the table after this call has returned.
CommandTable::Handler Report(ReportYear year) {
    return [year](Corvanel& w) {
        if (w.CheckDepartments()) ShowPrintcopies({.kind = PrintKind::Reports, .year = year});
    };
}

void PrintAccountsMap(Corvanel&) { ShowPrintcopies({.kind = PrintKind::AccountsMapping}); }

// The period is read afresh and left in the session before the window opens. Period 1 has no
// earlier period to print again, so it is refused.
void RePrintAccounts(Corvanel& w) {
    SessionState& s = Session();
    w.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
    s.PeriodNumber = static_cast<int>(CellNumber(w.MaDate, madate::CurrentPeriod));
    if (s.PeriodNumber == 1)
        return Refuse("There are no previous accounts available to print!", "Re-print Error", Icon::Exclamation);
    ShowReprint();
}

// For a site named North, "Summary Codes" becomes "Summary Codes - North"; with no site name the
// dash is left off too.
std::string SiteDocument(const std::string& kind) {
    return Session().SiteName.empty() ? kind : kind + " - " + Session().SiteName;
}

// The handler keeps the pointer, not a copy of the text, so name must outlive the table; the
// string literals passed at registration do.
CommandTable::Handler Mapping(MappingPrint kind, const char* name) {
    return [kind, name](Corvanel& w) {
        PrintDirect(SiteDocument(name), "Print Mapping",
                    [&](PrintJob& job) { PrintMappingSheet(w.MaHead, kind, job); });
    };
}

// Prints from the workbooks as the window holds them, without reading them from disk first. The
// wait pointer lasts until the function returns.
void PrintSumCodes(Corvanel& w) {
    WaitPointer wait;
    PrintDirect(SiteDocument("Summary Codes"), "Print Summary Codes",
                [&](PrintJob& job) { PrintSummaryCodes(w.MaParam, w.MaData, w.MaReport, job); });
}

void PrintValControls(Corvanel& w) {
    PrintDirect(SiteDocument("Validation Controls"), "Print Validation Controls",
                [&](PrintJob& job) { PrintValidationControls(w.MaData, job); });
}

// Without the company lock nothing is rebuilt. The lock is declared before the wait pointer and so
// outlives it, spanning the whole rebuild.
void RebuildReport(Corvanel& w) {
    CompanyLock lock;
    if (!TakeCompanyLock(lock, Session().CompanyFolder, "Rebuild Report File", "Rebuild Report File"))
        return;
    WaitPointer wait;
    RebuildReportFile(w.MaData, w.MaReport);
}

}  // namespace

// The report and mapping commands get their handlers from Report and Mapping, called once for each
// entry; the others register their function directly. A new report year needs only another line
// here.
void RegisterPrintingCommands(CommandTable& table) {
    table.Add("mnuPrintAccounts", PrintAccounts);
    table.Add("mnuPrintSchedules", PrintSchedules);
    table.Add("mnuCurRep", Report(ReportYear::CurrentYear));
    table.Add("mnuLyrRep", Report(ReportYear::LastYear));
    table.Add("mnuPrev1Rep", Report(ReportYear::PreviousYear1));
    table.Add("mnuPrev2Rep", Report(ReportYear::PreviousYear2));
    table.Add("mnuBudRep", Report(ReportYear::Budgets));
    table.Add("mnuPrintAccountMap", PrintAccountsMap);
    table.Add("mnuPrintAnalMap", Mapping(MappingPrint::Analysis, "Account Analysis Mapping"));
    table.Add("mnuPrintSheduleMap", Mapping(MappingPrint::Schedules, "Schedules Mapping"));
    table.Add("mnuPrintStatisticMap", Mapping(MappingPrint::Statistics, "Statistics Mapping"));
    table.Add("mnuPrintValControls", PrintValControls);
    table.Add("mnuRePrintAccts", RePrintAccounts);
    table.Add("mnuPrintSumCodes", PrintSumCodes);
    table.Add("mnuRebuildReport", RebuildReport);
}

}  // namespace corvanel
