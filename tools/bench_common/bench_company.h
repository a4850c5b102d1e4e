#pragma once
// The company the whole-run benches work on: an installation made from the real templates
// with a sample company of N active sites, each mapping its share of a Sage trial balance.
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/book.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "templates/install.h"

namespace corvanel::bench {

// Installs at root (replacing what is there) and writes "Bench Motors"; gives its folder.
inline std::string MakeBenchCompany(const std::string& root, int sites, int codesPerSite) {
    InstallOptions options;
    options.overwrite = true;
    CreateInstallation(root, options);
    SampleCompany sample;
    sample.name = "Bench Motors";
    sample.sites.clear();
    for (int s = 1; s <= sites; ++s) sample.sites.push_back("Site " + std::to_string(s));
    sample.codesPerSite = codesPerSite;
    return WriteSampleCompany(root, sample);
}

// Enters the root, as the program runs in it (stored paths are relative to it), and takes
// the company's settings into the session from param, read afresh.
inline void EnterBenchCompany(const std::string& root, const std::string& company, Book& param) {
    if (chdir(root.c_str()) != 0) throw std::runtime_error("cannot enter " + root);
    param.ReadFile(company + "maparam.vts");
    Session().RootFolder = root;
    TakeCompanySettings(param, company);
}

}  // namespace corvanel::bench
