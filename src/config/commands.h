#pragma once
// The configuration commands of the main window (Utilities > Settings and
// System > Configuration) and the data update that company selection opens.
namespace corvanel {
class CommandTable;
void RegisterConfigCommands(CommandTable& table);
}  // namespace corvanel
