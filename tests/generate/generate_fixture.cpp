#include "generate/generate_fixture.h"

#include <fstream>
#include <sstream>

namespace corvanel::test {

GenerateTest::GenerateTest() { MakeCompany({{"North"}}); }

void GenerateTest::PutParsedLines(const std::vector<std::pair<std::string, double>>& lines) {
    Book& b = books.MaImport;
    b.NewBook();
    b.SetSheetCount(2);
    for (size_t i = 0; i < lines.size(); ++i) {
        b.SetCellText(2, int(i) + 1, 1, lines[i].first);
        b.SetCellNumber(2, int(i) + 1, 2, lines[i].second);
    }
    SessionState& s = Session();
    s.SheetNumber = 2;
    s.LastRow = int(lines.size());
}

void GenerateTest::MakeCompany(const std::vector<TemplateSite>& sites) {
    company.sites = sites;
    companyFolder = MakeTemplateCompany(root, company);
    EnterTemplateSite(root, company, 1);
    tbPath = companyFolder + "tb.txt";
    SessionState& s = Session();
    s.ImportFilePath = tbPath;
    s.SystemCode = "K";
    s.BalancingCode = "9999";
    s.SiteRowCount = static_cast<int>(sites.size());
    SetParam(11, 2, tbPath);
}

std::string GenerateTest::SiteFile(int site, const std::string& name) const {
    return companyFolder + "site" + std::to_string(site) + "/" + name;
}

void GenerateTest::WriteTrialBalance(const std::string& bytes) const {
    std::ofstream(tbPath, std::ios::binary) << bytes;
}

void GenerateTest::PutRecords(int site, const std::vector<Record>& records) const {
    WithBook(SiteFile(site, "madbase.vts"), [&](Book& b) {
        b.SetAutoRecalc(false);
        int row = 5;
        for (const Record& r : records) {
            b.SetCellText(2, row, 5, r.code);
            if (r.ma.empty()) b.ClearCell(2, row, 7);
            else b.SetCellEntry(2, row, 7, r.ma);
            b.SetCellNumber(2, row, 16, r.lastMonthEnd);
            b.CopyRangeFrom(2, row, 12, row, 13, b, 2, 2, 21, 2, 22);
            ++row;
        }
        b.SetCellText(2, 1, 19, std::to_string(records.size()));
        b.SetAutoRecalc(true);
        b.Recalc();
    });
}

void GenerateTest::SetParam(int row, int col, const std::string& entry) const {
    WithBook(companyFolder + "maparam.vts",
             [&](Book& b) { b.SetCellEntry(1, row, col, entry); });
}

void GenerateTest::WriteSimpleParserBook() const {
    Book b;
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(18);
    b.SetSheetName(1, "Input");
    for (int sheet = 2; sheet <= 18; ++sheet) {
        b.SetCellFormula(sheet, 1, 1, "IF(Input!A1=\"\",\"\",Input!A1&\"\")");
        b.SetCellFormula(sheet, 1, 2, "Input!B1");
        b.SetCellFormula(sheet, 1, 3, "Input!C1&\"\"");
        b.SetCellFormula(sheet, 1, 4, "Input!D1&\"\"");
        b.SetCellNumber(sheet, 1, 6, 4);
        b.SetCellFormula(sheet, 2, 6, "COUNTA(Input!A1:A16384)");
        b.SetCellFormula(sheet, 3, 6, "ROUND(SUM(B1:B16384),2)");
    }
    for (int c = 10; c <= 14; ++c) b.SetCellFormula(16, 1, c, "Input!A1&\"-EG\"");
    b.SetAutoRecalc(true);
    b.Recalc();
    b.WriteFile(Session().RootFolder + "maimport.vts", FileType::Workbook);
}

std::string GenerateTest::Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace corvanel::test
