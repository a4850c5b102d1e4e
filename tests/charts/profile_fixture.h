#pragma once
// A root with three companies for the profile editors: "Alpha Motors" (co1: "Main Site",
// "North", and "Shut" inactive), "Beta Cars" (co2: "East", "West") and "Gone Ltd" (co3,
// inactive); the session on Alpha Motors' Main Site, period 5, full access.
#include <string>

#include "platform/book.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/template_company.h"
#include "workbooks/maprofile.h"

namespace corvanel::test {

class ProfileTest : public RootTest {
protected:
    ProfileTest();
    std::string Profiles() const { return root.File("maprofile.vts"); }
    // Writes profiles onto `sheet` of maprofile.vts on disk: names in columns 3.., count in I1.
    void WriteProfiles(int sheet, const std::vector<std::string>& names);
    // One field of line `line` of the profile in column col on disk.
    void WriteField(int sheet, int col, int line, int field, const std::string& entry);
    std::string FieldOf(int sheet, int col, int line, int field) const;

    TemplateCompany alpha, beta, gone;
};

}  // namespace corvanel::test
