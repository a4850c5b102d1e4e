#pragma once
// The monthly data entry commands: Process > Statistics (and the toolbar's "Statistics"),
// Schedules (and "Schedules"), Account Analysis, Print > Account Analysis, the account
// analysis settings of the Utilities and System menus, and System > Change Data.
namespace corvanel {

class CommandTable;

void RegisterEntryCommands(CommandTable& table);

}  // namespace corvanel
