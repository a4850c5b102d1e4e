#pragma once
namespace corvanel {
class CommandTable;
// Generate Accounts (menu and toolbar), Rebuild System and the data validation view.
void RegisterGenerateCommands(CommandTable& table);
}  // namespace corvanel
