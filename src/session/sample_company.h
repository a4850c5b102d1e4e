#pragma once
// A ready-made company in an installation root: made by company and site creation as the
// program makes one, then given what its users would add (its own and its sites' names,
// the system code "SA", a Sage trial balance in the company folder that the company's
// settings point at, and every code of it mapped in exactly one site's nominal database).
// Used for the demo installation and the Generate Accounts benchmark.
#include <string>
#include <vector>

namespace corvanel {

struct SampleCompany {
    std::string name = "Demo Motors";
    std::vector<std::string> sites = {"Main Site"};  // folders site1, site2, ... all active
    int codesPerSite = 10;             // nominal codes mapped by each site, in site order
    std::string trialBalanceFile = "trial-balance.csv";  // in the company folder
    // The demo dealer of demo_dealer.h in place of `codesPerSite` synthetic codes: its
    // accounts, its Sage report export and its history (two sites).
    bool dealer = false;
};

// The company of the demo installation: the demo dealer.
SampleCompany DemoCompany();

// The Sage layout (N/C, Name, Debit, Credit, heading line first) of `lines` accounts with
// codes 1000, 1001, ...; the lines total zero.
std::string SageTrialBalance(int lines);

// Creates the company as the next one of root's register (root ends '/'; its templates and
// macomp.vts must exist), in report style 1 when the templates are of the "Standard"
// layout group, and returns its folder (ending '/'). Throws std::exception on any failure,
// the register then being restored and the company's folder removed when this made it.
std::string WriteSampleCompany(const std::string& root, const SampleCompany& company);

}  // namespace corvanel
