#include "exports/commands.h"

#include "exports/comp_commands.h"
#include "exports/export_excel.h"
#include "exports/export_heads.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterExportsCommands(CommandTable& table) {
    table.Add("mnuExportExcelFormatted", [](Corvanel& w) { exports::ExportExcelFormatted(w); });
    table.Add("mnuExportHeadings", [](Corvanel& w) { exports::ExportHeadings(w); });
    table.Add("mnuExportDatabase", [](Corvanel& w) { exports::ExportMapping(w); });
    table.Add("mnuExportConsHeads", [](Corvanel& w) { exports::ExportConsHeadings(w); });
    RegisterCompositeCommands(table);
}

}  // namespace corvanel
