#pragma once
// The upgrade program's own program-wide variables. It shares nothing with the main
// program; some carry the names of the main program's variables of the same role.
#include <functional>
#include <string>

#include "workbooks/mafiles.h"

namespace corvanel::upgrade {

// The one revision step this program makes.
inline constexpr const char* kFromRevision = mafiles::kUpgradeFromRevision;
inline constexpr const char* kToRevision = mafiles::kUpgradeRevision;
inline constexpr const char* kToRevisionDate = mafiles::kUpgradeRevisionDate;

struct UpgradeState {
    std::string UpgradeRevision;      // "3.29", set at start
    std::string UpgradeRevisionDate;  // "January 2019"
    std::string RootFolder;           // the current directory at start, ending '/'
    std::string SupportTelephone;     // macomp.vts AZ2, the installation's setting
    int Answer = 0;                   // answer of the last message box

    // The run's own.
    int CompanyRowCount = 0;
    std::string CompanyName, CompanyFolder;
    int SiteRowCount = 0;
    std::string SiteName, SiteFolder;
};

// The one instance of the run.
UpgradeState& State();
// Empties it (tests start each case from here).
void ResetState();

// Ends the upgrade program: leaves the event loop. Tests install their own handler.
void EndUpgradeProgram(int exitCode);
// An empty handler restores the default.
void SetUpgradeEndHandler(std::function<void(int exitCode)> handler);

}  // namespace corvanel::upgrade
