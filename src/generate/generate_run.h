#pragma once
// The Generate Accounts run: Process > Generate Accounts and the toolbar button "Generate".
// It confirms the month, imports and parses the trial balance, walks the active sites and
// ends in the success, abort or error ending; every ending puts SiteFolder and SiteName
// back and ends the busy state. No exception leaves it unless ErrorTrapping is off.
namespace corvanel {

struct GenerateContext;

void GenerateAccounts(GenerateContext& run);

}  // namespace corvanel
