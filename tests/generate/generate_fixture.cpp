/*
 * Builds on disk what a Generate Accounts test needs and points the session at it. MakeCompany
 * sets companyFolder and tbPath, and the helpers for site files, settings and the trial balance
 * build their paths from these, so they act on the company made last. PutParsedLines differs: it
 * fills the in-memory books.MaImport, standing in for the import and parse steps.
 */
#include "generate/generate_fixture.h"

#include <fstream>
#include <sstream>

#include "workbooks/madbase.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

// A one-site company exists before a derived fixture's constructor runs; calling MakeCompany again
// moves the session and paths to a new one.
GenerateTest::GenerateTest() { MakeCompany({{"North"}}); }

void GenerateTest::PutParsedLines(const std::vector<std::pair<std::string, double>>& lines) {
    Book& b = books.MaImport;
    b.NewBook();
    b.SetSheetCount(kParsedSheet);
    for (size_t i = 0; i < lines.size(); ++i) {
        SetCellText(b, maimport::Line(kParsedSheet, int(i) + 1, maimport::col::Code), lines[i].first);
        SetCellNumber(b, maimport::Line(kParsedSheet, int(i) + 1, maimport::col::Balance), lines[i].second);
    }
    SessionState& s = Session();
    s.SheetNumber = kParsedSheet;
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
    SetParam(maparam::ImportFile, tbPath);
}

std::string GenerateTest::SiteFile(int site, const std::string& name) const {
    return companyFolder + "site" + std::to_string(site) + "/" + name;
}

void GenerateTest::WriteTrialBalance(const std::string& bytes) const {
    // Binary mode keeps each "\n" as given, and the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(tbPath, std::ios::binary) << bytes;
}

void GenerateTest::PutRecords(int site, const std::vector<Record>& records) const {
    WithBook(SiteFile(site, "madbase.vts"), [&](Book& b) {
        b.SetAutoRecalc(false);
        namespace rec = madbase::rec;
        using madbase::Record;
        int row = madbase::kFirstRecordRow;
        // The using-declaration above hides this namespace's Record, hence the qualified name.
        for (const test::Record& r : records) {
            SetCellText(b, Record(row, rec::Code), r.code);
            if (r.ma.empty()) ClearCell(b, Record(row, rec::MaCode));
            else SetCellEntry(b, Record(row, rec::MaCode), r.ma);
            SetCellNumber(b, Record(row, rec::LastMonthEnd), r.lastMonthEnd);
            // The formulas of L:M from their templates in row 2.
            const workbooks::Cell from = madbase::RecordTemplate(rec::BalanceToDate),
                                  to = madbase::RecordTemplate(rec::Check);
            b.CopyRangeFrom(madbase::kRecords, row, rec::BalanceToDate, row, rec::Check, b,
                            from.sheet, from.row, from.col, to.row, to.col);
            ++row;
        }
        // Rows beyond this count, left by a longer earlier list, are not cleared.
        SetCellText(b, madbase::RecordCount, std::to_string(records.size()));
        b.SetAutoRecalc(true);
        b.Recalc();
    });
}

void GenerateTest::SetParam(workbooks::Cell cell, const std::string& entry) const {
    WithBook(companyFolder + "maparam.vts", [&](Book& b) { SetCellEntry(b, cell, entry); });
}

void GenerateTest::WriteSimpleParserBook() const {
    Book b;
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(maimport::kLastParserSheet);
    b.SetSheetName(maimport::kInputSheet, "Input");
    namespace col = maimport::col;
    for (int sheet = maimport::kFirstParserSheet; sheet <= maimport::kLastParserSheet; ++sheet) {
        // Appending "" turns a numeric code into text, 4000 into "4000"; the balance below stays a
        // number for the total to sum.
        SetCellFormula(b, maimport::Line(sheet, 1, col::Code), "IF(Input!A1=\"\",\"\",Input!A1&\"\")");
        SetCellFormula(b, maimport::Line(sheet, 1, col::Balance), "Input!B1");
        SetCellFormula(b, maimport::Line(sheet, 1, col::Movement), "Input!C1&\"\"");
        SetCellFormula(b, maimport::Line(sheet, 1, col::Work), "Input!D1&\"\"");
        SetCellNumber(b, maimport::CodeLength(sheet), 4);
        SetCellFormula(b, maimport::LineCount(sheet), "COUNTA(Input!A1:A16384)");
        SetCellFormula(b, maimport::Total(sheet), "ROUND(SUM(B1:B16384),2)");
    }
    const int eg = maimport::ParserSheet("EG");
    // Code 4000 gives "4000-EG" in each of these columns.
    for (int c = col::ExtraFirst; c <= col::ExtraLast; ++c)
        SetCellFormula(b, maimport::Line(eg, 1, c), "Input!A1&\"-EG\"");
    b.SetAutoRecalc(true);
    b.Recalc();
    b.WriteFile(Session().RootFolder + "maimport.vts", FileType::Workbook);
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string GenerateTest::Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace corvanel::test
