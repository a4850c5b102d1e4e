#include "entry/commands.h"

#include "entry/entry_support.h"

#include "entry/anal_entry.h"
#include "entry/anal_set.h"
#include "entry/change_data.h"
#include "entry/print_anal.h"
#include "entry/sched_entry.h"
#include "entry/statistics_sections.h"
#include "entry/stats_entry.h"
#include "platform/dialogs.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"

namespace corvanel {

bool CheckStatistics(Corvanel& main) {
    main.MaHead.ReadFile(Session().SiteFolder + "mahead.vts");
    if (!StatisticsSections(main.MaHead).empty()) return true;
    SetupError("There are no departments setup in [utilities] [settings]");
    return false;
}

namespace {

// The menu item and the toolbar button make the same check.
void Statistics(Corvanel& main) {
    if (!CheckStatistics(main)) return;
    Session().StatsSection = 1;
    StatisticsEntryWindow::Open(&main);
}

void Schedules(Corvanel& main) {
    if (!main.CheckSchedules()) return;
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

void ChangeData(Corvanel& main, const char* mode) {
    Session().FormMode = mode;
    ChangeDataWindow::Open(&main);
}

}  // namespace

void RegisterEntryCommands(CommandTable& table) {
    table.Add("mnuStatistics", Statistics);
    table.Add("Statistics", Statistics);
    table.Add("mnuSchedules", Schedules);
    table.Add("Schedules", Schedules);
    table.Add("mnuAccountAnal", AccountAnalysis);
    table.Add("mnuPrintAnal", PrintAnalysis);
    table.Add("mnuAnalSet", [](Corvanel& main) { AnalysisSettingsWindow::Open(&main); });
    table.Add("mnuSysAnalSet", [](Corvanel& main) { AnalysisSettingsWindow::Open(&main); });
    table.Add("mnuChangeDataCur", [](Corvanel& main) { ChangeData(main, "Current"); });
    table.Add("mnuChangeDataLyr", [](Corvanel& main) { ChangeData(main, "LastYear"); });
    table.Add("mnuChangeDataBud", [](Corvanel& main) { ChangeData(main, "Budget"); });
    table.Add("mnuChangeSchedHist", [](Corvanel& main) { ChangeData(main, "Schedules"); });
}

}  // namespace corvanel
