#include "exports/commands.h"

#include "exports/export_excel.h"
#include "exports/hist_commands.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterExportsCommands(CommandTable& table) {
    table.Add("mnuExportExcelFormatted", [](Corvanel& w) { exports::ExportExcelFormatted(w); });
    RegisterHistoryTransferCommands(table);
}

}  // namespace corvanel
