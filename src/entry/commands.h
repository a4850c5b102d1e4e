#pragma once
// The monthly data entry commands: Process > Statistics (and the toolbar's "Statistics"),
// Schedules (and "Schedules"), Account Analysis, Print > Account Analysis, the account
// analysis settings of the Utilities and System menus, and System > Change Data.
namespace corvanel {

class CommandTable;

void RegisterEntryCommands(CommandTable& table);

// The set-up check of the Statistics command, from the menu or the toolbar: the current
// site's mahead.vts read into main's MaHead, and true when the statistics window would list
// at least one section; otherwise the "Setup Error" message has been shown.
class Corvanel;
bool CheckStatistics(Corvanel& main);

}  // namespace corvanel
