#include "exports/commands.h"

#include "exports/export_excel.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterExportsCommands(CommandTable& table) {
    table.Add("mnuExportExcelFormatted", [](Corvanel& w) { exports::ExportExcelFormatted(w); });
}

}  // namespace corvanel
