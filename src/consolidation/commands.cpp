#include "consolidation/commands.h"

#include "consolidation/cons_settings_window.h"
#include "consolidation/cons_view_window.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

// Each item is added here once its window or procedure is built.
void RegisterConsolidationCommands(CommandTable& table) {
    table.Add("mnuViewCons", [](Corvanel& w) { ShowConsolidatedView(&w); });
    table.Add("mnuConsSet", [](Corvanel& w) { ShowConsolidationSettings(&w); });
}

}  // namespace corvanel
