#pragma once
// The consolidation commands of the main window (menu Consolidation).
namespace corvanel {

class CommandTable;

void RegisterConsolidationCommands(CommandTable& table);

}  // namespace corvanel
