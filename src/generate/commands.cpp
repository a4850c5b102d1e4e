// The generation subsystem's menu items; the toolbar button "Generate" is the twin of
// mnuGenerate.
#include "generate/commands.h"

#include "generate/generate_phases.h"
#include "generate/generate_run.h"
#include "generate/rebuild.h"
#include "generate/validation_view.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

// Each handler receives the main window when its command runs and passes on that window's books by
// reference.
void RegisterGenerateCommands(CommandTable& table) {
    table.Add("mnuGenerate", [](Corvanel& w) {
        // The values are matched by position, so their order must follow GenerateContext's
        // members; the two empty braces start each run with no sites written and no mapping path.
        GenerateContext run{w.MaParam, w.MaDate, w.Temp,     w.MaImport, w.MaDbase, w.MaMap,
                            w.MaData,  w.MaReport, w.MaHist, {},         {}};
        GenerateAccounts(run);
    });
    table.Add("mnuRebuild", [](Corvanel& w) {
        RebuildSystem({w.MaDate, w.MaParam, w.MaData, w.MaHist, w.MaReport});
    });
    table.Add("mnuValidation", [](Corvanel& w) { ValidationCommand(w.MaData, &w); });
}

}  // namespace corvanel
