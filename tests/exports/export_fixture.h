#pragma once
// What the account and file export tests share: a template company entered at its first
// site, its export settings in maparam.vts, and the path dialog answered as a user would.
#include <string>

#include "support/harness.h"
#include "support/template_company.h"

namespace corvanel::test {

struct ExportSettings {
    std::string format;      // "Y" for the nnnmmmyy form
    std::string name;        // file name without extension
    std::string siteId;      // site number
    std::string folder;      // export folder as stored
};

class ExportTest : public RootTest {
protected:
    explicit ExportTest(TemplateCompany company = {});
    // Writes the site's export settings into maparam.vts.
    void SetExportSettings(const ExportSettings& settings);
    // The period of madate.vts: month word (C4) and caption (C5).
    void SetPeriod(const std::string& month, const std::string& caption);
    // The next PathPickerWindow shown: checks its caption and offered text when given (non-empty),
    // then types path and presses OK.
    void ExpectPath(const std::string& path, const std::string& caption = "",
                    const std::string& offered = "");
    void ExpectCancel();
    // The closing message of a successful export.
    void ExpectSaved(const std::string& words, const std::string& path);
    void ExpectFailed();
    std::string SitePath(const std::string& file) const;
    // A folder for the export files, inside the root.
    std::string OutFolder() const;

    TemplateCompany company;
    std::string companyFolder;
};

}  // namespace corvanel::test
