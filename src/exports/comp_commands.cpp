#include "exports/comp_commands.h"

#include "exports/comp_balances.h"
#include "exports/comp_export.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterCompositeCommands(CommandTable& table) {
    table.Add("mnuCompPrint", [](Corvanel& w) { PrintCompositeBalances(w.MaDbase); });
    table.Add("mnuCompExport", [](Corvanel& w) {
        ExportCompositeBalances(w.MaParam, w.MaDbase, w.Temp, &w);
    });
    table.Add("mnuCompExtract", [](Corvanel& w) {
        CompositeExtract({w.MaDate, w.MaData, w.MaDbase, w.MaParam, w.Temp}, &w);
    });
}

}  // namespace corvanel
