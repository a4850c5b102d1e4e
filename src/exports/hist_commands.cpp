#include "exports/hist_commands.h"

#include "exports/budget_import.h"
#include "exports/hist_export.h"
#include "exports/hist_import.h"
#include "exports/sched_hist_export.h"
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
    const struct {
        const char* item;
        const char* subMode;
    } exports[] = {{"mnuExportCur", "Current"},
                   {"mnuExportLyr", "LastYear"},
                   {"mnuExportPrev1", "Prev1"},
                   {"mnuExportPrev2", "Prev2"},
                   {"mnuExportBudgets", "Budget"}};
    for (const auto& e : exports) {
        const std::string subMode = e.subMode;
        table.Add(e.item, [subMode](Corvanel& w) {
            Session().SubMode = subMode;
            exports::ExportHistory({w.MaDate, w.MaParam, w.MaReport, w.MaHist, w.MaHead, w.Temp}, &w);
        });
    }
    for (const bool lastYear : {false, true})
        table.Add(lastYear ? "mnuExportSchedLastYear" : "mnuExportSchedCurYear", [lastYear](Corvanel& w) {
            exports::ExportScheduleHistory({w.MaParam, w.MaDate, w.MaData, w.MaHist, w.Temp}, lastYear, &w);
        });
    table.Add("mnuImportBudgets", [](Corvanel& w) {
        exports::ImportBudgets({w.MaParam, w.Temp, w.MaHist, w.MaPlan, w.MaDate}, &w);
    });
}

}  // namespace corvanel
