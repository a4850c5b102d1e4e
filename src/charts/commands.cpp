// The menu entries of the trend and chart profiles and the charts.
#include "charts/commands.h"

#include "charts/chart_data_window.h"
#include "charts/chart_profile.h"
#include "charts/dept_chart.h"
#include "charts/trend_profile.h"
#include "session/command_table.h"
#include "session/main_window.h"

namespace corvanel {

void RegisterChartsCommands(CommandTable& table) {
    table.Add("mnuTrendReps", [](Corvanel&) { charts::ShowTrendProfiles(); });
    table.Add("mnuCustomReps", [](Corvanel&) { charts::ShowChartProfiles(); });
    RegisterDepartmentChartCommands(table);
    RegisterChartDataCommands(table);
}

}  // namespace corvanel
