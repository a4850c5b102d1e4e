#pragma once
// The menu commands of the history, schedule history and budget transfers.
namespace corvanel {

class CommandTable;

void RegisterHistoryTransferCommands(CommandTable& table);

}  // namespace corvanel
