// ConsolidateAndPrint: the question, the build, the choice of sets and the printing, with
// the busy state ended and the current site put back on every way out.
#include <QApplication>
#include <QProgressBar>

#include <cmath>
#include <sstream>

#include "consolidation/cons_build.h"
#include "consolidation/cons_print.h"
#include "consolidation/cons_print_dialog.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/print_sheet.h"
#include "printing/direct_prints.h"
#include "printing/page_setup.h"
#include "session/busy.h"
#include "session/main_window.h"
#include "session/report_prepare.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

namespace mp = maparam;

// The end steps, however the run ends.
struct PrintRunEnd {
    ~PrintRunEnd() {
        SessionState& s = Session();
        EndBusy();
        s.SiteFolder = s.SavedSiteFolder;
        s.SiteName = s.SavedSiteName;
    }
};

// A number as the message shows it: plain, no grouping, no fixed decimals.
std::string Plain(double n) {
    std::ostringstream out;
    out.precision(15);
    out << n;
    return out.str();
}

// Schedules may not print while a site's controls do not total zero, unless the company
// allows it. False, after the message, when the site's controls refuse the print.
bool ControlsAllowPrint(const Book& data, const Book& param) {
    SessionState& s = Session();
    if (CellText(param, mp::PrintWithDifference) != "N") return true;
    const double row = std::round(CellNumber(data, madata::ControlTotalRow));
    if (row < 1 || row > madata::kLastRow) return true;
    const double total = data.CellNumber(madata::kControls, static_cast<int>(row), madata::ControlTotal.col);
    if (total == 0) return true;
    s.Answer = AsAnswer(TheDialogs().Msg(
        "Schedules cannot be printed - controls for " + s.SiteName + " total to £ " + Plain(total) +
            " - they must be zero",
        "Schedule Control Difference", Buttons::OK, Icon::Exclamation));
    return false;
}

// The report options, the accounts font size and the kind's page setup of the company.
void LoadPrintSettings(const Book& param, printing::PrintKind kind) {
    SessionState& s = Session();
    ReadReportOptions(param);
    s.PrintFontSize = CellNumber(param, mp::AccountsFontSize);
    printing::LoadPageSetup(param, printing::PageSetupColumn(kind));
}

// The site of site-table row n as the current site, its data and report books read.
void LoadSiteSet(Corvanel& w, int n) {
    SessionState& s = Session();
    s.SiteFolder = JoinStored(s.CompanyFolder, CellText(w.MaParam, mp::SiteTable.Folder(n)));
    s.SiteName = CellText(w.MaParam, mp::SiteTable.Name(n));
    w.MaData.ReadFile(s.SiteFolder + "madata.vts");
    w.MaReport.ReadFile(s.SiteFolder + "mareport.vts");
    w.MaReport.BindExternal("madata.vts", &w.MaData);
    w.MaReport.Recalc();
}

}  // namespace

void ConsolidateAndPrint(Corvanel& w, printing::PrintKind kind) {
    SessionState& s = Session();
    s.SavedSiteFolder = s.SiteFolder;
    s.SavedSiteName = s.SiteName;
    PrintRunEnd end;
    const bool accounts = kind == printing::PrintKind::Accounts;
    const std::string mode = accounts ? "Accounts" : "Schedules";
    const std::string title = "Consolidate " + mode;
    const int answer = TheDialogs().Msg(
        "Consolidate and print " + mode + " for month ending - " + s.PeriodText + " ?", title,
        Buttons::OKCancel, Icon::Exclamation, 2);
    s.Answer = AsAnswer(answer);
    if (answer != AnswerOK) return;

    BeginBusy();
    SetBusyText("  Consolidating site files - please wait...  ");
    SetBusyProgress(5);
    try {
        w.MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
        LoadPrintSettings(w.MaParam, kind);
        BuildSteps steps = PrintingSteps();
        if (!accounts) steps.checkSite = [&](const Book& data) { return ControlsAllowPrint(data, w.MaParam); };
        if (!BuildConsolidation(ConsolidationBooks{w.MaParam, w.MaCons, w.MaData, w.MaReport, &w.MaDate}, steps))
            return;
    } catch (const std::exception& e) {
        EndBusy();
        s.Answer = AsAnswer(TheDialogs().Msg(
            std::string("The sites could not be consolidated - ") + e.what(), title, Buttons::OK,
            Icon::Exclamation));
        return;
    }

    QApplication::changeOverrideCursor(Qt::ArrowCursor);
    ConsolidationPrintChoice choice = ConsolidationPrintChoice::Quit;
    {
        ConsolidationPrintWindow dialog(&w);
        TheDialogs().ShowModal(dialog);
        choice = dialog.Choice();
    }
    QApplication::changeOverrideCursor(Qt::WaitCursor);
    if (w.progressBar_) w.progressBar_->hide();
    if (choice == ConsolidationPrintChoice::Quit) return;

    printing::PrintDirect("Consolidated " + mode, title, [&](PrintJob& job) {
        if (accounts) SetBusyText("  Printing consolidated accounts - please wait...  ");
        if (accounts) PrintAccountsSet(w.MaReport, w.MaParam, PrintSet{}, job);
        else PrintSchedulesSet(w.MaReport, w.MaParam, PrintSet{}, job);
        if (choice == ConsolidationPrintChoice::ConsolidatedOnly) return;
        const int rows = static_cast<int>(CellNumber(w.MaParam, mp::SiteRows));
        for (int n = 1; n <= rows && n <= mp::LastSiteRow - mp::SiteTable.headRow; ++n) {
            if (CellText(w.MaParam, mp::SiteTable.Active(n)) != "Y") continue;
            LoadSiteSet(w, n);
            if (accounts) {
                SetBusyText("  Printing " + s.SiteName + " accounts - please wait...  ");
                PrintAccountsSet(w.MaReport, w.MaParam, PrintSet{n}, job);
            } else {
                SetBusyText("  Printing " + s.SiteName + " schedules - please wait...  ");
                PrintSchedulesSet(w.MaReport, w.MaParam, PrintSet{n}, job);
            }
        }
    });
}

}  // namespace corvanel
