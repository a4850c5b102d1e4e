/*
 * Connects the names of the entry commands to handlers that open their windows. A handler receives
 * the main window, runs the check its command needs, if it has one, and puts the starting section
 * into the session where the window works by section. It then opens the window with the main
 * window as parent. A failed check returns before the session is touched.
 */
#include "entry/commands.h"

#include "entry/anal_entry.h"
#include "entry/anal_set.h"
#include "entry/change_data.h"
#include "entry/print_anal.h"
#include "entry/sched_entry.h"
#include "entry/stats_entry.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

// The toolbar button opens the window without the menu's departments check; the window
// itself refuses when it has no section to list.
void StatisticsButton(Corvanel& main) {
    Session().StatsSection = 1;
    StatisticsEntryWindow::Open(&main);
}

// After the check this continues in the toolbar's handler, so both routes start at section 1.
void Statistics(Corvanel& main) {
    if (main.CheckDepartments()) StatisticsButton(main);
}

void Schedules(Corvanel& main) {
    if (!main.CheckSchedules()) return;
    // Open takes no section, so the starting section is set in the session beforehand.
    Session().SchedSection = 1;
    ScheduleEntryWindow::Open(&main);
}

void AccountAnalysis(Corvanel& main) {
    if (!main.CheckAnalysisReports()) return;
    Session().AnalSection = 1;
    AnalysisEntryWindow::Open(&main);
}

void PrintAnalysis(Corvanel& main) {
    if (!main.CheckAnalysisReports()) return;
    PrintAnalysisWindow::Open(&main);
}


}  // namespace

void RegisterEntryCommands(CommandTable& table) {
    table.Add("mnuStatistics", Statistics);
    table.Add("Statistics", StatisticsButton);
    table.Add("mnuSchedules", Schedules);
    // The toolbar name shares the menu's handler and therefore its check, unlike the two
    // statistics commands.
    table.Add("Schedules", Schedules);
    table.Add("mnuAccountAnal", AccountAnalysis);
    table.Add("mnuPrintAnal", PrintAnalysis);
    table.Add("mnuAnalSet", [](Corvanel& main) { AnalysisSettingsWindow::Open(&main); });
    table.Add("mnuSysAnalSet", [](Corvanel& main) { AnalysisSettingsWindow::Open(&main); });
    table.Add("mnuChangeDataCur", [](Corvanel& main) { ChangeDataWindow::Open(ChangedData::CurrentYear, &main); });
    table.Add("mnuChangeDataLyr", [](Corvanel& main) { ChangeDataWindow::Open(ChangedData::LastYear, &main); });
    table.Add("mnuChangeDataBud", [](Corvanel& main) { ChangeDataWindow::Open(ChangedData::Budget, &main); });
    table.Add("mnuChangeSchedHist",
              [](Corvanel& main) { ChangeDataWindow::Open(ChangedData::ScheduleHistory, &main); });
}

}  // namespace corvanel
