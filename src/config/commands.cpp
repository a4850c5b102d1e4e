#include "config/commands.h"

#include "config/configure_window.h"
#include "config/data_update.h"
#include "config/settings_window.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterConfigCommands(CommandTable& table) {
    table.Add("mnuSettings", [](Corvanel& window) {
        ShowSettings(&window);
        // The save may have renamed the company or the site.
        window.ShowActiveCompany();
    });
    table.Add("mnuConfigure", [](Corvanel& window) { ShowConfigure(&window); });
    Hooks().OpenDataUpdate = OpenDataUpdate;
}

}  // namespace corvanel
