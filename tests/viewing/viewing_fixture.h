#pragma once
// What the viewing tests share: a template company's site with nominal records written into
// its madbase.vts, and the text of the prints made meanwhile.
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/template_company.h"

namespace corvanel::test {

// One record of the nominal database: code, description, MA code, trial-balance balance,
// journal and month movement (the year-to-date balance is the template's formula J + K,
// the second formula column 1 when the record has no MA code).
struct NominalRecord {
    std::string code, description;
    int ma = 0;
    double balance = 0, journal = 0, month = 0;
};

// Writes the records from row 5 of sheet 2 with their count in S1, and recalculates.
void WriteRecords(const std::string& dbasePath, const std::vector<NominalRecord>& records);

// The text of every page of every PDF in the folder, in file-name order.
std::string AllPdfText(const std::vector<std::string>& files);

class ViewingTest : public RootTest {
protected:
    explicit ViewingTest(TemplateCompany company = {});
    TemplateCompany company;
    std::string companyFolder;
    std::string SitePath(int site, const std::string& file) const;
};

}  // namespace corvanel::test
