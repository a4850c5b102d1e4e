#pragma once
// The period end's commands: Process > Month End (and the toolbar's "MonthEnd"),
// Process > Year End and System > Change Year End...
namespace corvanel {

class CommandTable;

void RegisterPeriodEndCommands(CommandTable& table);

}  // namespace corvanel
