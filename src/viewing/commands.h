#pragma once
// The viewing commands of the main window: View Accounts (menu and toolbar), Weekly
// Controls and Nominal > Print.
namespace corvanel {

class CommandTable;

void RegisterViewingCommands(CommandTable& table);

}  // namespace corvanel
