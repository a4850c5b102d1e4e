#include "viewing/viewing_fixture.h"

#include "platform/book.h"
#include "support/pdf_prints.h"

namespace corvanel::test {

void WriteRecords(const std::string& dbasePath, const std::vector<NomRecord>& records) {
    WithBook(dbasePath, [&](Book& b) {
        b.SetCellNumber(2, 1, 19, static_cast<double>(records.size()));
        int row = 5;
        for (const NomRecord& r : records) {
            const std::string n = std::to_string(row);
            b.SetCellText(2, row, 5, r.code);
            b.SetCellText(2, row, 6, r.description);
            b.SetCellNumber(2, row, 7, r.ma);
            b.SetCellNumber(2, row, 10, r.balance);
            b.SetCellNumber(2, row, 11, r.journal);
            b.SetCellFormula(2, row, 12, "J" + n + "+K" + n);
            b.SetCellFormula(2, row, 13, "IF(G" + n + "=0,1,0)");
            b.SetCellNumber(2, row, 14, r.month);
            ++row;
        }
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
