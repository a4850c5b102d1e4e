#include "exports/comp_commands.h"

#include "exports/comp_balances.h"
#include "exports/comp_export.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

// Each command works on scratch books of its own; the main window's stay as they are.
void RegisterCompositeCommands(CommandTable& table) {
    table.Add("mnuCompPrint", [](Corvanel&) {
        Book db;
        PrintCompositeBalances(db);
    });
    table.Add("mnuCompExport", [](Corvanel& w) {
        Book param, db, temp;
        ExportCompositeBalances(param, db, temp, &w);
    });
    table.Add("mnuCompExtract", [](Corvanel& w) {
        Book date, data, db, param, temp;
        CompositeExtract({date, data, db, param, temp}, &w);
    });
}

}  // namespace corvanel
