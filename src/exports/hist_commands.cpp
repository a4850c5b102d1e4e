/*
 * Fills the command table with the menu items of the history, schedule history and budget
 * transfers. Each handler creates its own books, passes them to one transfer function with the
 * window as parent, and drops them when it returns, so no workbook contents carry over from one
 * run to the next. The year or the last-year flag is fixed at registration, not when the menu is
 * used.
 */
#include "exports/hist_commands.h"

#include "exports/budget_import.h"
#include "exports/hist_export.h"
#include "exports/hist_import.h"
#include "exports/hist_transfer.h"
#include "exports/sched_hist_export.h"
#include "exports/sched_hist_import.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterHistoryTransferCommands(CommandTable& table) {
    using exports::HistoryYearName;
    const struct {
        const char* item;
        HistoryYearName year;
    } imports[] = {{"mnuImportCur", HistoryYearName::Current},
                   {"mnuImportLyr", HistoryYearName::LastYear},
                   {"mnuImportPrev1", HistoryYearName::Prev1},
                   {"mnuImportPrev2", HistoryYearName::Prev2}};
    // The year is captured by value: the local array and the loop variable are gone by the time
    // the menu runs the handler.
    for (const auto& i : imports)
        table.Add(i.item, [year = i.year](Corvanel& w) {
            Book MaHist, Temp;  // the command's own scratch books
            exports::ImportHistory(year, Temp, MaHist, &w);
        });
    for (const bool lastYear : {false, true})
        table.Add(lastYear ? "mnuSchedHistLyr" : "mnuSchedHistCur", [lastYear](Corvanel& w) {
            Book MaData, MaDate, MaHist, MaReport, Temp;  // the command's own scratch books
            exports::ImportScheduleHistory({Temp, MaData, MaHist, MaDate, MaReport},
                                           lastYear, &w);
        });
    // The budget shares this table because ExportHistory handles it like a year; its import has a
    // separate command below.
    const struct {
        const char* item;
        HistoryYearName year;
    } exports[] = {{"mnuExportCur", HistoryYearName::Current},
                   {"mnuExportLyr", HistoryYearName::LastYear},
                   {"mnuExportPrev1", HistoryYearName::Prev1},
                   {"mnuExportPrev2", HistoryYearName::Prev2},
                   {"mnuExportBudgets", HistoryYearName::Budget}};
    for (const auto& e : exports)
        table.Add(e.item, [year = e.year](Corvanel& w) {
            Book MaDate, MaHead, MaHist, MaParam, MaReport, Temp;  // the command's own scratch books
            // The books bind by position and are all Book&, so a swapped pair would still compile
            // and load a workbook into the wrong book.
            exports::ExportHistory({MaDate, MaParam, MaReport, MaHist, MaHead, Temp}, year, &w);
        });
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
