#pragma once
// The 3.29 release laid into an existing installation root of revision 3.28: the templates
// that the upgrade program reads (the headings template with the 95-row department blocks
// as mahead.vts, the nominal database and report templates, and the root's own company
// settings template with the 3.29 print areas of its layout group), and the file catalogue
// at revision 3.29 asking for the upgrade ("Upgrade"), which keeps company selection
// waiting until corvanel-upgrade has run. The register, the users, the profiles and the
// companies are not touched.
#include <stdexcept>
#include <string>
#include <vector>

namespace corvanel {

struct ReleaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Refuses, before anything is written, a folder that is not a 3.28 installation with
// nothing pending (register at data revision 3.28, catalogue at 3.28 with an empty pending
// action). Writes every file or none. Returns the files written, the catalogue last.
std::vector<std::string> LayDownRelease(const std::string& root);

}  // namespace corvanel
