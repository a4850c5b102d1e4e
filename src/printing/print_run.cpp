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
#include "session/session_state.h"

namespace corvanel::printing {

namespace {

bool IsReportKind(const std::string& mode) { return mode == "Reports" || mode == "Trends"; }

PrintDialogSpec SpecOf(const Book& param) {
    const SessionState& s = Session();
    PrintDialogSpec spec;
    spec.printerSelection = param.CellText(1, 43, 2) != "Y";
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
        for (int k = 1; k <= 12; ++k)
            if (SiteFlag(param, 74 + k)) entries.push_back(param.CellText(1, 74 + k, 1));
        return entries;
    }
    int n = 0;
    if (s.FormMode == "Accounts") n = 25;
    else if (IsReportKind(s.FormMode)) n = IsDravel() ? 25 : 21;
    else if (s.FormMode == "AccountsMap") n = 21;
    for (int p = 1; p <= n; ++p)
        for (int d = 1; d <= n; ++d)
            if (SiteFlag(param, 44 + d) && static_cast<int>(param.CellNumber(1, 44 + d, 4)) == p)
                entries.push_back(param.CellText(1, 94 + d, SiteColumn()));
    return entries;
}

void LoadReportOptions(const Book& param) {
    SessionState& s = Session();
    s.ShowVarianceMonth = param.CellText(1, 24, 2);
    s.ShowVarianceYtd = param.CellText(1, 25, 2);
    s.ShowMonthPreviousYtd = param.CellText(1, 26, 2);
    s.ShowYtdPreviousYear = param.CellText(1, 27, 2);
    s.ShowZeroValue = param.CellText(1, 28, 2);
    s.PrintFontSize = param.CellNumber(1, 9, 2);
}

void ShowPrintcopies() {
    SessionState& s = Session();
    auto books = std::make_unique<PrintBooks>();
    books->Param.ReadFile(s.CompanyFolder + "maparam.vts");
    const Book& param = books->Param;
    s.BooksLoaded = "";
    LoadReportOptions(param);
    if (const int column = PageSetupColumn(s.FormMode)) s.ColumnNumber = column;
    if (s.ColumnNumber >= kAccountsColumn && s.ColumnNumber <= kAnalysisColumn)
        LoadPageSetup(param, s.ColumnNumber);
    const PrintDialogSpec spec = SpecOf(param);
    const PrintDialogEnd end = ShowPrintDialog(
        spec, [&](const PrintRequest& request) { RunPrint(*books, request, spec.caption); },
        [] { ShowPrintMargins(); });
    if (end == PrintDialogEnd::Cancel) {
        s.BooksLoaded = "";
        s.FormMode = "";
    }
}

void PrintSelection(PrintBooks& books, const PrintRequest& request, PrintJob& job) {
    SessionState& s = Session();
    const std::string& mode = s.FormMode;
    if (s.BooksLoaded != "Yes" && mode != "AccountsMap") {
        BeginBusy();
        SetBusyText(" Loading files - please wait...  ");
        books.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        s.Copies = request.copies;
        if (IsReportKind(mode)) {
            BuildTrendReportBook(books);
            PrepareTrendSheets(books);
        } else {
            PrepareReportBook(books);
        }
        s.BooksLoaded = "Yes";
    }
    s.Copies = request.copies;
    if (IsReportKind(mode)) PrintTrendSheets(books, request, job);
    else if (mode == "AccountsMap") PrintAccountsMapping(books, request, job);
    else if (mode == "Schedules") PrintScheduleSheets(books, request, job);
    else PrintAccountSheets(books, request, job);
    if (mode == "AccountsMap") s.BooksLoaded = "Yes";
}

bool RunPrint(PrintBooks& books, const PrintRequest& request, const std::string& title) {
    try {
        PrintJob job(PrintDocumentName(), request.pdfPath);
        PrintSelection(books, request, job);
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
