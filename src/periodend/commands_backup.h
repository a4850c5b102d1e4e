#pragma once
// The main window's commands of backup, restore and file maintenance.
namespace corvanel {

class CommandTable;

// Utilities > Backup... (mnuBackup), Utilities > Restore Options... (mnuRestore) and
// System > File Maintenance... (mnuFileMaintenenace).
void RegisterBackupCommands(CommandTable& table);

}  // namespace corvanel
