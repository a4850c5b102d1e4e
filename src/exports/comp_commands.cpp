#include "exports/comp_commands.h"

#include "exports/comp_balances.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterCompositeCommands(CommandTable& table) {
    table.Add("mnuCompPrint", [](Corvanel& w) { PrintCompositeBalances(w.MaDbase); });
}

}  // namespace corvanel
