#include "config/commands.h"

#include "config/data_update.h"
#include "session/command_table.h"

namespace corvanel {

void RegisterConfigCommands(CommandTable&) { Hooks().OpenDataUpdate = OpenDataUpdate; }

}  // namespace corvanel
