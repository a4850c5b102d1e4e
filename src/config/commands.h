#pragma once
namespace corvanel {
class CommandTable;
// Settings, System Configuration and the data update that company selection opens.
void RegisterConfigCommands(CommandTable& table);
}  // namespace corvanel
