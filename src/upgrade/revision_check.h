#pragma once
// The start of the upgrade program: where the data set is, which support telephone number
// its texts show, and whether the data set stands at the revision this program upgrades.
#include <string>

namespace corvanel::upgrade {

struct UpgradeState;

// Start-up values: the revision this program brings, the root folder (the current
// directory) and the installation's support telephone number (empty when macomp.vts
// cannot be read; the check then reports that).
void PrepareState(UpgradeState& s, const std::string& currentFolder);

// The installation's support telephone number, macomp.vts AZ2 ("" when unreadable).
std::string ReadSupportTelephone(const std::string& rootFolder);

// Reads macomp.vts B3. When it is "3.28" returns true; otherwise shows the refusal
// ("already" for "3.29", "should upgrade to 3.28" for anything else, or the file that
// cannot be read) and returns false: the program is to end.
bool CheckRevision(UpgradeState& s);

}  // namespace corvanel::upgrade
