#pragma once
// The composites' commands of the main window: print and export the composite balances,
// and the composite extract.
namespace corvanel {

class CommandTable;

void RegisterCompositeCommands(CommandTable& table);

}  // namespace corvanel
