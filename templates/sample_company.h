#pragma once
// A ready-made company in an installation root: the folders and workbooks that company and
// site creation leave, a Sage trial balance in the company folder that the company's
// settings point at, and every code of it mapped in exactly one site's nominal database.
// Used for the demo installation and the Generate Accounts benchmark.
#include <string>
#include <vector>

namespace corvanel::templates {

struct SampleCompany {
    int number = 1;                    // folder co<number>, register row 8 + number
    std::string name = "Demo Motors";
    std::vector<std::string> sites = {"Main Site"};  // folders site1, site2, ... all active
    int codesPerSite = 10;             // nominal codes mapped by each site, in site order
    std::string trialBalanceFile = "trial-balance.csv";  // in the company folder
};

// The Sage layout (N/C, Name, Debit, Credit, heading line first) of `lines` accounts with
// codes 1000, 1001, ...; the lines total zero.
std::string SageTrialBalance(int lines);

// Writes the company into root (ending '/'), whose templates and macomp.vts must exist:
// copies the templates, fills the site table, the system code "SA" and the trial-balance
// path of maparam.vts, the nominal records and the register row (with full access for the
// supervisors among the first ten users). Throws std::exception on any failure.
void WriteSampleCompany(const std::string& root, const SampleCompany& company);

}  // namespace corvanel::templates
