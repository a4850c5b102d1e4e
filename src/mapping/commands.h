#pragma once
namespace corvanel {
class CommandTable;
// Nominal records, journals, composites, mapping import and amendments, the vehicle
// schedule database and the headings commands.
void RegisterMappingCommands(CommandTable& table);
}  // namespace corvanel
