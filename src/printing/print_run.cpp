#include "printing/print_run.h"

#include <exception>
#include <memory>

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

bool IsReportKind(const std::string& mode) { return mode == "Reports" || mode == "Trends"; }

PrintDialogSpec SpecOf(const Book& param) {
    const SessionState& s = Session();
    PrintDialogSpec spec;
    spec.printerSelection = CellText(param, mp::DisablePrinterSelection) != "Y";
    spec.document = PrintDocumentName();
    spec.entries = PrintEntries(param);
    if (s.FormMode == "Accounts") {
        spec.caption = s.SubMode == "Reprint Accounts" ? "Re-Print Accounts for " + s.ReprintMonthText
                                                       : "Print Accounts";
    } else if (s.FormMode == "Schedules") {
        spec.caption = "Print Schedules";
        spec.listLabel = "Select schedule to print";
        spec.allCaption = "Print all schedules";
    } else if (IsReportKind(s.FormMode)) {
        spec.caption = "Print " + s.SubMode + " Reports";
        spec.listLabel = "Select report to print";
        spec.allCaption = "Print all reports";
    } else if (s.FormMode == "AccountsMap") {
        spec.caption = "Print Accounts Mapping";
        spec.showSummaries = true;
    }
    return spec;
}

}  // namespace

std::string PrintDocumentName() {
    const SessionState& s = Session();
    std::string kind = s.FormMode;
    if (s.FormMode == "Accounts" && s.SubMode == "Reprint Accounts") kind = "Accounts " + s.ReprintMonthText;
    else if (IsReportKind(s.FormMode)) kind = s.SubMode + " Reports";
    else if (s.FormMode == "AccountsMap") kind = "Accounts Mapping";
    return s.SiteName.empty() ? kind : kind + " - " + s.SiteName;
}

std::vector<std::string> PrintEntries(const Book& param) {
    const SessionState& s = Session();
    std::vector<std::string> entries;
    if (s.FormMode == "Schedules") {
        for (int k = 1; k <= mp::kSchedules; ++k)
            if (SiteFlag(param, mp::ScheduleTable.Row(k))) entries.push_back(CellText(param, mp::ScheduleTable.Name(k)));
        return entries;
    }
    int n = 0;
    if (s.FormMode == "Accounts") n = 25;
    else if (IsReportKind(s.FormMode)) n = IsDravel() ? 25 : 21;
    else if (s.FormMode == "AccountsMap") n = 21;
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

void ShowPrintcopies() {
    SessionState& s = Session();
    auto books = std::make_unique<PrintBooks>();
    books->Param.ReadFile(s.CompanyFolder + "maparam.vts");
    const Book& param = books->Param;
    s.BooksLoaded = false;
    LoadReportOptions(param);
    if (const int column = PageSetupColumn(s.FormMode)) s.ColumnNumber = column;
    if (s.ColumnNumber >= mp::page::Accounts && s.ColumnNumber <= mp::page::AcctAnal)
        LoadPageSetup(param, s.ColumnNumber);
    const PrintDialogSpec spec = SpecOf(param);
    const PrintDialogEnd end = ShowPrintDialog(
        spec, [&](const PrintRequest& request) { RunPrint(*books, request, spec.caption); },
        [] { ShowPrintMargins(); });
    if (end == PrintDialogEnd::Cancel) {
        s.BooksLoaded = false;
        s.FormMode = "";
    }
}

void PrintSelection(PrintBooks& books, const PrintRequest& request, PrintJob& job) {
    SessionState& s = Session();
    const std::string& mode = s.FormMode;
    if (!s.BooksLoaded && mode != "AccountsMap") {
        BeginBusy();
        SetBusyText(" Loading files - please wait...  ");
        books.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        // The current year's report shows the months filed before the current one: in the
        // first month it would be column headings only.
        if (mode == "Reports" && s.SubMode == "Current Year" && CellNumber(books.MaDate, madate::CurrentPeriod) <= 1)
            throw PrintError("the current year has no month filed yet");
        s.Copies = request.copies;
        if (IsReportKind(mode)) {
            BuildTrendReportBook(books);
            PrepareTrendSheets(books);
        } else {
            PrepareReportBook(books);
        }
        s.BooksLoaded = true;
    }
    s.Copies = request.copies;
    if (IsReportKind(mode)) PrintTrendSheets(books, request, job);
    else if (mode == "AccountsMap") PrintAccountsMapping(books, request, job);
    else if (mode == "Schedules") PrintScheduleSheets(books, request, job);
    else PrintAccountSheets(books, request, job);
    if (mode == "AccountsMap") s.BooksLoaded = true;
}

bool RunPrint(PrintBooks& books, const PrintRequest& request, const std::string& title) {
    try {
        PrintJob job(PrintDocumentName(), request.pdfPath);
        PrintSelection(books, request, job);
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
