/*
 * Fills the command table with the commands that open the viewing windows; each handler receives
 * the main window and passes it on as the parent.
 */
#include "viewing/commands.h"

#include "session/command_table.h"
#include "session/main_window.h"
#include "viewing/nom_print.h"
#include "viewing/view_file.h"
#include "viewing/week_control.h"

namespace corvanel {

void RegisterViewingCommands(CommandTable& table) {
    auto viewAccounts = [](Corvanel& w) { ShowAccountsView(&w); };
    table.Add("mnuViewAccounts", viewAccounts);
    table.Add("ViewAccounts", viewAccounts);
    table.Add("mnuWeekControls", [](Corvanel& w) { ShowWeekControls(&w); });
    table.Add("mnuNomPrint", [](Corvanel& w) { ShowNomPrint(&w); });
    // Set as a hook, so the caller needs no include from viewing.
    Hooks().ShowReportSample = [](int style, QWidget* parent) { ShowReportSample(style, parent); };
}

}  // namespace corvanel
