#include "consolidation/commands.h"

#include "consolidation/cons_excel.h"
#include "consolidation/cons_file.h"
#include "consolidation/cons_print.h"
#include "consolidation/cons_settings_window.h"
#include "consolidation/cons_view_window.h"
#include "session/command_table.h"
#include "session/session_state.h"
#include "session/main_window.h"

namespace corvanel {

// Each item is added here once its window or procedure is built.
void RegisterConsolidationCommands(CommandTable& table) {
    table.Add("mnuConsAccounts", [](Corvanel& w) {
        Session().FormMode = "Accounts";
        ConsolidateAndPrint(w);
    });
    table.Add("mnuConsSched", [](Corvanel& w) {
        Session().FormMode = "Schedules";
        ConsolidateAndPrint(w);
    });
    table.Add("mnuExcelExportCons", [](Corvanel& w) { ExportConsolidatedExcel(w); });
    table.Add("mnuCorvanelExportCons", [](Corvanel& w) { ExportConsolidationFile(w); });
    table.Add("mnuViewCons", [](Corvanel& w) { ShowConsolidatedView(&w); });
    table.Add("mnuConsSet", [](Corvanel& w) { ShowConsolidationSettings(&w); });
}

}  // namespace corvanel
