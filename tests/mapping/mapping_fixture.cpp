#include "mapping/mapping_fixture.h"

#include <fstream>
#include <ostream>

#include "platform/fileio_xls_fixture.h"
#include "platform/value.h"

namespace corvanel::test {

namespace fs = std::filesystem;

void PrintTo(const Record& r, std::ostream* os) {
    *os << "{" << (r.codeIsText ? "text " : "number ") << r.code << " | " << r.desc << " | "
        << r.ma << " | " << r.sh << " | " << r.bm << "}";
}

namespace {
// As a user would type it, except that a code with a leading zero stays text.
void PutEntry(Book& b, int sheet, int row, int col, const std::string& entry) {
    if (entry.empty()) return;
    double n = 0;
    if (entry[0] == '=') b.SetCellFormula(sheet, row, col, entry);
    else if (entry[0] != '0' && TextToNumber(entry, n)) b.SetCellNumber(sheet, row, col, n);
    else b.SetCellText(sheet, row, col, entry);
}
}  // namespace

void FillRow(Book& b, int sheet, int row, const SourceRow& r) {
    const std::string* cells[5] = {&r.code, &r.desc, &r.ma, &r.sh, &r.bm};
    for (int c = 0; c < 5; ++c) PutEntry(b, sheet, row, 1 + c, *cells[c]);
}

MappingTest::MappingTest() {
    company = root.File("co1/");
    for (int site : {1, 2}) {
        fs::create_directories(company + "site" + std::to_string(site));
        fs::copy_file(root.File("madbase.vts"), Dbase(site));
    }
    fs::copy_file(root.File("maparam.vts"), Param());
    SessionState& s = Session();
    s.CompanyFolder = company;
    s.CompanyName = "Alpha Motors";
    UseSite(1, "A");
}

void MappingTest::UseSite(int site, const std::string& systemCode) {
    SessionState& s = Session();
    s.SiteNumber = site;
    s.SiteFolder = company + "site" + std::to_string(site) + "/";
    s.SystemCode = systemCode;
    maParam.ReadFile(Param());
}

void MappingTest::Flag(const std::vector<int>& rows, int site, const std::string& flag) {
    WithBook(Param(), [&](Book& b) {
        for (int r : rows) b.SetCellText(1, r, 7 + site, flag);
    });
    maParam.ReadFile(Param());
}

void MappingTest::SetParam(int row, int col, const std::string& text) {
    WithBook(Param(), [&](Book& b) { b.SetCellText(1, row, col, text); });
    maParam.ReadFile(Param());
}

std::string MappingTest::ParamText(int row, int col) const {
    return CellTextOf(Param(), 1, row, col);
}

std::vector<Record> MappingTest::Records(int site) const {
    Book b;
    b.ReadFile(Dbase(site));
    std::vector<Record> out;
    const int count = static_cast<int>(b.CellNumber(2, 1, 19));
    for (int r = 5; r < 5 + count; ++r)
        out.push_back({b.CellText(2, r, 5), b.CellValue(2, r, 5).IsText(), b.CellText(2, r, 6),
                       b.CellText(2, r, 7), b.CellText(2, r, 8), b.CellText(2, r, 9)});
    return out;
}

double MappingTest::CountCell(int site, int col) const {
    return CellNumberOf(Dbase(site), 2, 1, col);
}

void MappingTest::SeedRecords(int site, const std::vector<Record>& records,
                              const std::vector<double>& lastMonthEnd) {
    // Values as an import leaves them are not needed: no recalculation.
    WithBook(Dbase(site), [&](Book& b) {
        b.SetAutoRecalc(false);
        for (size_t i = 0; i < records.size(); ++i) {
            const int row = 5 + static_cast<int>(i);
            const Record& r = records[i];
            if (r.codeIsText) b.SetCellText(2, row, 5, r.code);
            else b.SetCellEntry(2, row, 5, r.code);
            b.SetCellText(2, row, 6, r.desc);
            b.SetCellEntry(2, row, 7, r.ma);
            b.SetCellEntry(2, row, 8, r.sh);
            b.SetCellEntry(2, row, 9, r.bm);
            b.CopyRangeFrom(2, row, 12, row, 13, b, 2, 2, 21, 2, 22);
            if (i < lastMonthEnd.size()) b.SetCellNumber(2, row, 16, lastMonthEnd[i]);
        }
        b.SetCellNumber(2, 1, 19, static_cast<double>(records.size()));
    });
}

std::string MappingTest::WriteWorkbook(const std::string& name,
                                       const std::vector<SourceSheet>& sheets, FileType type) {
    Book b;
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(static_cast<int>(sheets.size()));
    for (size_t s = 0; s < sheets.size(); ++s) {
        const int sheet = static_cast<int>(s) + 1;
        b.SetSheetName(sheet, sheets[s].name);
        for (size_t r = 0; r < sheets[s].rows.size(); ++r)
            FillRow(b, sheet, static_cast<int>(r) + 1, sheets[s].rows[r]);
    }
    b.SetAutoRecalc(true);
    b.Recalc();
    const std::string path = root.File(name);
    b.WriteFile(path, type);
    return path;
}

std::string MappingTest::WriteXls(const std::string& name, const SourceSheet& sheet) {
    xls::XlsSheet out{sheet.name, {}};
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const SourceRow& row = sheet.rows[r];
        const std::string* cells[5] = {&row.code, &row.desc, &row.ma, &row.sh, &row.bm};
        for (int c = 0; c < 5; ++c) {
            const std::string& v = *cells[c];
            if (v.empty()) continue;
            double n = 0;
            const bool number = v[0] != '0' && TextToNumber(v, n);
            out.cells.push_back({static_cast<int>(r), c, !number, n, number ? "" : v});
        }
    }
    const std::string path = root.File(name);
    std::ofstream f(path, std::ios::binary);
    f << xls::Xls({out});
    return path;
}

MessageInfo MappingTest::Unsuccessful() {
    return {"Import was unsuccessful! Please check path of import file", "Import Error",
            Buttons::OK, Icon::Exclamation, 1};
}

MessageInfo MappingTest::Missing(const std::string& code) {
    return {"Department " + code + " not found in import file - continue with import?",
            "Import Error", Buttons::OKCancel, Icon::Exclamation, 2};
}

}  // namespace corvanel::test
