#include "exports/hist_commands.h"

#include "exports/budget_import.h"
#include "exports/hist_export.h"
#include "exports/hist_import.h"
#include "exports/sched_hist_export.h"
#include "exports/sched_hist_import.h"
#include "platform/book.h"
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
            Book MaHist, Temp;  // the command's own scratch books
            Session().FormMode = "ImportHistory";
            Session().SubMode = subMode;
            exports::ImportHistory(Temp, MaHist, &w);
        });
    }
    for (const bool lastYear : {false, true})
        table.Add(lastYear ? "mnuSchedHistLyr" : "mnuSchedHistCur", [lastYear](Corvanel& w) {
            Book MaData, MaDate, MaHist, MaReport, Temp;  // the command's own scratch books
            exports::ImportScheduleHistory({Temp, MaData, MaHist, MaDate, MaReport},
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
            Book MaDate, MaHead, MaHist, MaParam, MaReport, Temp;  // the command's own scratch books
            Session().SubMode = subMode;
            exports::ExportHistory({MaDate, MaParam, MaReport, MaHist, MaHead, Temp}, &w);
        });
    }
    for (const bool lastYear : {false, true})
        table.Add(lastYear ? "mnuExportSchedLastYear" : "mnuExportSchedCurYear", [lastYear](Corvanel& w) {
            Book MaData, MaDate, MaHist, MaParam, Temp;  // the command's own scratch books
            exports::ExportScheduleHistory({MaParam, MaDate, MaData, MaHist, Temp}, lastYear, &w);
        });
    table.Add("mnuImportBudgets", [](Corvanel& w) {
        Book MaDate, MaHist, MaParam, MaPlan, Temp;  // the command's own scratch books
        exports::ImportBudgets({MaParam, Temp, MaHist, MaPlan, MaDate}, &w);
    });
}

}  // namespace corvanel
