/*
 * Connects the consolidation menu items to the procedures and windows that carry them out. Each
 * entry pairs an item's name with a function that receives the main window.
 */
#include "consolidation/commands.h"

#include "consolidation/cons_excel.h"
#include "consolidation/cons_file.h"
#include "consolidation/cons_print.h"
#include "consolidation/cons_settings_window.h"
#include "consolidation/cons_view_window.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

// Each item is added here once its window or procedure is built.
void RegisterConsolidationCommands(CommandTable& table) {
    // Both print commands run the same procedure and differ only in the kind passed, so a change
    // there affects accounts and schedules alike.
    table.Add("mnuConsAccounts", [](Corvanel& w) { ConsolidateAndPrint(w, printing::PrintKind::Accounts); });
    table.Add("mnuConsSched", [](Corvanel& w) { ConsolidateAndPrint(w, printing::PrintKind::Schedules); });
    table.Add("mnuExcelExportCons", [](Corvanel& w) { ExportConsolidatedExcel(w); });
    table.Add("mnuCorvanelExportCons", [](Corvanel& w) { ExportConsolidationFile(w); });
    table.Add("mnuViewCons", [](Corvanel& w) { ShowConsolidatedView(&w); });
    table.Add("mnuConsSet", [](Corvanel& w) { ShowConsolidationSettings(&w); });
}

}  // namespace corvanel
