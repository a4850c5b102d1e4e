#include "exports/commands.h"

#include "exports/comp_commands.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterExportsCommands(CommandTable& table) {
    (void)table;
    RegisterCompositeCommands(table);
}

}  // namespace corvanel
