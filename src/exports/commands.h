#pragma once
// The export commands of the main window: accounts as text, Excel and consolidation files,
// headings and mapping, composites, history, schedule history and budgets.
namespace corvanel {

class CommandTable;

void RegisterExportsCommands(CommandTable& table);

}  // namespace corvanel
