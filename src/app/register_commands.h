#pragma once
// Every subsystem's command registration, called once at start by the application and by
// the test harness, so that both run the same table.
#include "charts/commands.h"
#include "config/commands.h"
#include "consolidation/commands.h"
#include "entry/commands.h"
#include "exports/commands.h"
#include "generate/commands.h"
#include "mapping/commands.h"
#include "printing/commands.h"
#include "periodend/commands_backup.h"
#include "periodend/commands_period.h"
#include "session/command_table.h"
#include "viewing/commands.h"

namespace corvanel {

inline void RegisterAllCommands() {
    CommandTable& table = Commands();
    table.Clear();
    RegisterSessionCommands(table);
    RegisterMappingCommands(table);
    RegisterGenerateCommands(table);
    RegisterPrintingCommands(table);
    RegisterViewingCommands(table);
    RegisterEntryCommands(table);
    RegisterBackupCommands(table);
    RegisterPeriodEndCommands(table);
    RegisterConsolidationCommands(table);
    RegisterChartsCommands(table);
    RegisterExportsCommands(table);
    RegisterConfigCommands(table);
}

}  // namespace corvanel
