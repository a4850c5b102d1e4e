#pragma once
// The save of the Settings window, without the window: the checks of what was typed, then
// the company's options into maparam.vts, the code length into the accounting system's
// parser sheet, and the current site's headings, data, history and report workbooks and the
// company list brought into line. Every workbook is prepared in memory first and all are
// written together, so a failure leaves every file as it was.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "config/entry_checks.h"

namespace corvanel {
class Book;
struct SessionState;

// What the five tabs hold, as typed.
struct SettingsEntries {
    // Tab 0, "Company Settings"
    std::string groupName, companyName, importFile, backupFolder, nominalCodeLength,
        balancingCode, rounding, fontAccounts, fontNominal, textFile;
    // Tab 1, "Site Settings"
    std::string siteName, siteId, backupCode, exportFolder, exportName;
    bool siteIdNames = false;  // "Use site ID, month and year format (nnnmmmyy)"
    // Tabs 2 to 4, by department d at [d - 1] and schedule s at [s - 1]
    std::array<bool, 25> printed{}, twoPage{};
    std::array<bool, 12> schedules{};
    std::array<std::string, 25> printOrder;
};

// The print order must name every department position 1 to 25 once: a duplicate would
// make one department's export overwrite another's.
bool IsPrintOrder(const std::array<std::string, 25>& order);

// The first entry a reader would misread, or nullopt. The print order comes first.
std::optional<EntryProblem> CheckSettings(const SettingsEntries& e);

// The sheet of maimport.vts that parses the trial balance of a system, 0 for the systems
// whose parser takes no code length ("SA", "E", "S" and unknown codes).
int CodeLengthSheet(const std::string& systemCode);

// Writes the entries (checked beforehand) into param, the window's maparam.vts, and saves
// every changed workbook together. Session values read: RootFolder, CompanyFolder,
// SiteFolder, SiteNumber, CompanyNumber, SystemCode; on success CompanyName and SiteName
// take the new names. Throws std::runtime_error naming the workbook that failed; param has
// then been changed in memory and the caller should read it again.
void SaveSettings(Book& param, const SettingsEntries& e, SessionState& s,
                  const std::function<void(int)>& progress);

}  // namespace corvanel
