#pragma once
// The trend and chart commands of the main window's menus.
namespace corvanel {

class CommandTable;

void RegisterChartsCommands(CommandTable& table);

}  // namespace corvanel
