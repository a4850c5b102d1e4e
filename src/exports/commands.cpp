/*
 * Enters the export commands in the command table, pairing each menu name with a lambda that hands
 * the main window to its export function, so that registering runs no export.
 */
#include "exports/commands.h"

#include "exports/comp_commands.h"
#include "exports/export_cons.h"
#include "exports/export_excel.h"
#include "exports/export_heads.h"
#include "exports/export_text.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterExportsCommands(CommandTable& table) {
    table.Add("mnuExportExcelFormatted", [](Corvanel& w) { exports::ExportExcelFormatted(w); });
    table.Add("mnuExportText", [](Corvanel& w) { exports::ExportText(w); });
    table.Add("mnuExportExcelCons", [](Corvanel& w) { exports::ExportExcelCons(w); });
    table.Add("mnuExportCorvanel", [](Corvanel& w) { exports::ExportCorvanelFile(w); });
    table.Add("mnuExportHeadings", [](Corvanel& w) { exports::ExportHeadings(w); });
    table.Add("mnuExportDatabase", [](Corvanel& w) { exports::ExportMapping(w); });
    table.Add("mnuExportConsHeads", [](Corvanel& w) { exports::ExportConsHeadings(w); });
    // Adds the composite print, export and extract to the same table, so callers need only this
    // one registration.
    RegisterCompositeCommands(table);
}

}  // namespace corvanel
