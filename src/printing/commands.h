#pragma once
// The printing commands of the main window's menus and toolbar.
namespace corvanel {

class CommandTable;

void RegisterPrintingCommands(CommandTable& table);

}  // namespace corvanel
