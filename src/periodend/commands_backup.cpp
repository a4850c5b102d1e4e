/*
 * Ties three menu item names to handlers that pass the main window, or its workbooks, to the
 * backup, restore and file maintenance code.
 */
#include "periodend/commands_backup.h"

#include "periodend/backup.h"
#include "periodend/file_maint.h"
#include "periodend/restore.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterBackupCommands(CommandTable& table) {
    table.Add("mnuBackup", [](Corvanel& w) {
        Book backup;  // the backup workbook lives only for the run
        BackupData({w.MaParam, w.MaDate, w.MaDbase, w.MaHead, w.MaHist, w.MaData, backup, w.Temp});
    });
    table.Add("mnuRestore", [](Corvanel& w) {
        RestoreData(w);
        // Runs however RestoreData returns; only an exception skips it.
        w.ShowActiveCompany();
    });
    table.Add("mnuFileMaintenenace", [](Corvanel& w) { ShowFileMaintenance(&w); });
}

}  // namespace corvanel
