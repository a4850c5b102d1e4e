#include "consolidation/commands.h"

#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

// Each item is added here once its window or procedure is built.
void RegisterConsolidationCommands(CommandTable& table) {
    (void)table;
}

}  // namespace corvanel
