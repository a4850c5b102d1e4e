#pragma once
// What the composite tests share: a template company of the group Dravel entered at its
// second site, with composite records, nominal records and data lines written into that
// site's workbooks on disk.
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/template_company.h"

namespace corvanel::test {

// A composite record: BM code, description and the nominal balances mapped to it (their
// sum is the record's balance, worked out by the database's own formula).
struct CompRecord {
    std::string code, description;
    double balance = 0;
};

// The lines of a text file (its line ends dropped).
std::vector<std::string> FileLines(const std::string& path);

// A nominal record: code (written as text, or as a number when asNumber), trial-balance
// balance.
struct NomLine {
    std::string code;
    double balance = 0;
    bool asNumber = false;
};

class CompTest : public RootTest {
protected:
    explicit CompTest(std::string layoutGroup = "Dravel");

    std::string SiteFile(const std::string& name) const;
    std::string CompanyFile(const std::string& name) const;

    // madbase.vts sheet 1: the records from row 5 with their count in AI1, each balanced by
    // a nominal record of its code; `below` goes into the two rows under the records (AA:AC).
    void WriteComposites(const std::vector<CompRecord>& records,
                         const std::vector<std::string>& below = {"", ""});
    // madbase.vts sheet 2: the records from row 5 with their count in S1.
    void WriteNominals(const std::vector<NomLine>& records);
    // maparam.vts: a cell of the current site's column.
    void SetSiteSetting(int row, const std::string& text);
    // madate.vts: the month word and the period caption.
    void SetPeriod(const std::string& monthWord, const std::string& caption);
    // maparam.vts C4, the customer word.
    void SetCustomer(const std::string& word);

    // The next PathPickerWindow: its caption, note and offered text are checked, then path is typed
    // and OK pressed.
    void ExpectPath(const std::string& caption, const std::string& note, const std::string& offered,
                    const std::string& path);
    void ExpectPathCancelled();
    // The export folder of the tests, inside the root, and stored as the site's.
    std::string OutFolder() const;

    TemplateCompany company;
    std::string companyFolder;
};

}  // namespace corvanel::test
