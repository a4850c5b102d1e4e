#include "exports/hist_commands.h"

#include "exports/budget_import.h"
#include "exports/hist_import.h"
#include "exports/sched_hist_import.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"

namespace corvanel {

void RegisterHistoryTransferCommands(CommandTable& table) {
    const struct {
        const char* item;
        const char* subMode;
    } imports[] = {{"mnuImportCur", "Current"},
                   {"mnuImportLyr", "LastYear"},
                   {"mnuImportPrev1", "Prev1"},
                   {"mnuImportPrev2", "Prev2"}};
    for (const auto& i : imports) {
        const std::string subMode = i.subMode;
        table.Add(i.item, [subMode](Corvanel& w) {
            Session().FormMode = "ImportHistory";
            Session().SubMode = subMode;
            exports::ImportHistory(w.Temp, w.MaHist, &w);
        });
    }
    for (const bool lastYear : {false, true})
        table.Add(lastYear ? "mnuSchedHistLyr" : "mnuSchedHistCur", [lastYear](Corvanel& w) {
            exports::ImportScheduleHistory({w.Temp, w.MaData, w.MaHist, w.MaDate, w.MaReport},
                                           lastYear, &w);
        });
    table.Add("mnuImportBudgets", [](Corvanel& w) {
        exports::ImportBudgets({w.MaParam, w.Temp, w.MaHist, w.MaPlan, w.MaDate}, &w);
    });
}

}  // namespace corvanel
