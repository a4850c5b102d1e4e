// The session's own commands (file, user, site, help) and the set-up checks that commands of
// several subsystems make before opening their window.
#include <QFileInfo>

#include "platform/dialogs.h"
#include "session/about.h"
#include "session/command_table.h"
#include "session/help_window.h"
#include "session/main_window.h"
#include "session/password_change.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "session/site_sel.h"
#include "session/windows.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {
// Shows a message with an OK button only and keeps its answer in the session, replacing the answer
// to an earlier message.
void Tell(const std::string& text, const std::string& title, Icon icon) {
    Session().Answer = AsAnswer(TheDialogs().Msg(text, title, Buttons::OK, icon));
}

// Whether a column block holds a "Y"; none shows the check's message.
bool AnySetUp(const Book& book, int sheet, int col, int firstRow, int lastRow,
              const std::string& message) {
    // The scan stops at the first exact "Y"; a lower-case "y" or an empty cell does not count. A
    // range whose lastRow lies below firstRow is reported as nothing set up.
    for (int row = firstRow; row <= lastRow; ++row)
        if (book.CellText(sheet, row, col) == "Y") return true;
    Tell(message, "Setup Error", Icon::Critical);
    return false;
}
}  // namespace

// ---- Set-up checks -----------------------------------------------------------------------

bool Corvanel::CheckDepartments(int flags) {
    // The path is built from SiteFolder at each call, so after a change of site the check looks at
    // the new site's file. Nothing is caught here: an exception goes on to the caller, which for a
    // command started by RunCommand is RunGuarded.
    MaHead.ReadFile(Session().SiteFolder + "mahead.vts");
    const mahead::Lists& t = mahead::ListTable;
    return AnySetUp(MaHead, mahead::kHeadings, mahead::list_col::DepartmentUsed, t.Row(1), t.Row(flags),
                    "There are no departments setup in [utilities] [settings]");
}

bool Corvanel::CheckSchedules() {
    MaParam.ReadFile(Session().CompanyFolder + "maparam.vts");
    const maparam::Schedules& t = maparam::ScheduleTable;
    // SiteNumber picks the column and the schedules are its rows, so the result can differ between
    // the sites of a company although the file lies in CompanyFolder.
    return AnySetUp(MaParam, maparam::kSheet, maparam::SiteColumn(Session().SiteNumber), t.Row(1), t.Row(maparam::kSchedules),
                    "There are no schedules setup in [utilities] [settings]");
}

bool Corvanel::CheckAnalysisReports() {
    MaHead.ReadFile(Session().SiteFolder + "mahead.vts");
    const mahead::Lists& t = mahead::ListTable;
    return AnySetUp(MaHead, mahead::kHeadings, mahead::list_col::AnalysisUsed, t.Row(1), t.Row(mahead::kAnalysisReports),
                    "There are no reports setup in [utilities] [account analysis settings]");
}

bool Corvanel::CheckConsolidationDepartments() {
    MaParam.ReadFile(Session().CompanyFolder + "maparam.vts");
    // The 21 departments, not the summaries.
    const maparam::Departments& t = maparam::DepartmentTable;
    // Consolidate(1) supplies only the column; the rows end at kDepartments less kSummaries, so a
    // "Y" that stands on a summary row alone still brings the message.
    return AnySetUp(MaParam, maparam::kSheet, t.Consolidate(1).col, t.Row(1), t.Row(maparam::kDepartments - maparam::kSummaries),
                    "There are no departments setup in [consolidation] [consolidation settings]");
}

// ---- The session's commands -------------------------------------------------------------

void RegisterSessionCommands(CommandTable& table) {
    // CloseMainWindow hides the window and queues its deletion instead of deleting it at once, so
    // this handler can still go on to open the company selection.
    table.Add("mnuChangeCo", [](Corvanel&) {
        CloseMainWindow();
        OpenCompanySelection();
    });
    // Panel 1 is rewritten whether or not the site changed.
    table.Add("mnuChangeSite", [](Corvanel& w) {
        SiteSelectionWindow window(&w);
        TheDialogs().ShowModal(window);
        w.ShowActiveCompany();
    });
    table.Add("mnuSiteID", [](Corvanel&) {
        Tell("Site ID - " + Session().SiteFolder, "Site ID", Icon::Information);
    });
    table.Add("mnuUserName", [](Corvanel&) {
        Tell("Current User - " + Session().UserDisplayName, "User Name", Icon::Information);
    });
    table.Add("mnuExit", [](Corvanel&) { EndProgram(0); });
    table.Add("mnuUtilPass", [](Corvanel& w) { ShowPasswordChange(&w); });
    // A site created here closes this window and returns to company selection.
    table.Add("mnuNewSite", [](Corvanel& w) {
        SiteSelectionWindow window(&w, SiteSelectionMode::Create);
        TheDialogs().ShowModal(window);
    });
    table.Add("mnuVavuVovo", [](Corvanel& w) { w.ShowHelp(); });
    table.Add("mnuAbout", [](Corvanel& w) {
        AboutWindow about(&w);
        TheDialogs().ShowModal(about);
    });
}

// ---- Help --------------------------------------------------------------------------------

void Corvanel::ShowHelp() {
    const std::string path = Session().RootFolder + "help/corvanel.html";
    // The file is tested before the search for an open guide, so a help file that has since gone
    // gives the message even while a guide is on screen.
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        Tell("The help file " + path + " could not be found.", "Corvanel Help", Icon::Exclamation);
        return;
    }
    // One guide window: a second Help brings it to the front.
    HelpWindow* window = findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    // The guide is a child of the main window: that is how findChild meets it again, and why it is
    // deleted along with the main window.
    if (!window) window = new HelpWindow(path, this);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace corvanel
