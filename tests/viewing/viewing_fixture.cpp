/*
 * Prepares the data of the viewing tests: the fixture makes a template company and enters its
 * first site, WriteRecords then fills that site's nominal database, and AllPdfText gathers what
 * was printed.
 */
#include "viewing/viewing_fixture.h"

#include "platform/book.h"
#include "support/pdf_prints.h"
#include "workbooks/madbase.h"

namespace corvanel::test {

// Overwrites from the first record row and clears nothing: after five records, a list of three
// leaves two old rows behind, and only the count shows they are out of use.
void WriteRecords(const std::string& dbasePath, const std::vector<NominalRecord>& records) {
    WithBook(dbasePath, [&](Book& b) {
        using madbase::Record;
        namespace rec = madbase::rec;
        SetCellNumber(b, madbase::RecordCount, static_cast<double>(records.size()));
        int row = madbase::kFirstRecordRow;
        for (const NominalRecord& r : records) {
            const std::string n = std::to_string(row);
            SetCellText(b, Record(row, rec::Code), r.code);
            SetCellText(b, Record(row, rec::Description), r.description);
            SetCellNumber(b, Record(row, rec::MaCode), r.ma);
            SetCellNumber(b, Record(row, rec::Balance), r.balance);
            SetCellNumber(b, Record(row, rec::Journal), r.journal);
            // Row 5 gets "J5+K5".
            SetCellFormula(b, Record(row, rec::BalanceToDate), "J" + n + "+K" + n);
            SetCellFormula(b, Record(row, rec::Check), "IF(G" + n + "=0,1,0)");
            SetCellNumber(b, Record(row, rec::MonthMovement), r.month);
            ++row;
        }
        // The formulas need their values before the book is read elsewhere.
        b.Recalc();
    });
}

std::string AllPdfText(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& f : files)
        for (const std::string& page : PdfPageTexts(f)) text += page + "\f";
    return text;
}

ViewingTest::ViewingTest(TemplateCompany c) : company(std::move(c)) {
    companyFolder = MakeTemplateCompany(root, company);
    EnterTemplateSite(root, company, 1);
}

std::string ViewingTest::SitePath(int site, const std::string& file) const {
    return companyFolder + "site" + std::to_string(site) + "/" + file;
}

}  // namespace corvanel::test
