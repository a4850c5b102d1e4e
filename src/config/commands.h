#pragma once
// The configuration commands of the main window: Utilities > Settings and
// System > Configuration.
namespace corvanel {
class CommandTable;
void RegisterConfigCommands(CommandTable& table);
}  // namespace corvanel
