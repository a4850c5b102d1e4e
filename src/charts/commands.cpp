// The menu entries of the trend and chart profiles and the charts.
#include "charts/commands.h"

#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterChartsCommands(CommandTable& table) {
    (void)table;
}

}  // namespace corvanel
