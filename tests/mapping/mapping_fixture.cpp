/*
 * Sets up a small company on disk for the mapping tests and reads back what the code under test
 * has saved. Two sites get their own copy of the database workbook and share one parameter
 * workbook. Changes to the parameters go to the file first and are then reloaded into the book in
 * memory, so the two agree. Results are read from the files, not from that book. Source workbooks
 * for imports are built from plain rows of text, with numbers and text told apart by one common
 * rule.
 */
#include "mapping/mapping_fixture.h"

#include <fstream>
#include <ostream>

#include "platform/fileio_xls_fixture.h"
#include "platform/value.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

namespace fs = std::filesystem;
namespace rec = madbase::rec;
using madbase::kRecords;

// GoogleTest finds this function by its name and uses it when a comparison fails. Text or number
// is printed with the code, since 1100 as a number and "1100" as text would otherwise look the
// same.
void PrintTo(const Record& r, std::ostream* os) {
    *os << "{" << (r.codeIsText ? "text " : "number ") << r.code << " | " << r.desc << " | "
        << r.ma << " | " << r.sh << " | " << r.bm << "}";
}

namespace {
// As a user would type it, except that a code with a leading zero stays text.
void PutEntry(Book& b, int sheet, int row, int col, const std::string& entry) {
    // An empty entry leaves the cell unset, so it stays blank and does not become an empty text.
    if (entry.empty()) return;
    double n = 0;
    // "2300" becomes the number 2300, while "0150" stays text because a number would lose its
    // zero. The test looks at the first character alone, so "0.5" would be text as well.
    if (entry[0] == '=') b.SetCellFormula(sheet, row, col, entry);
    else if (entry[0] != '0' && TextToNumber(entry, n)) b.SetCellNumber(sheet, row, col, n);
    else b.SetCellText(sheet, row, col, entry);
}
}  // namespace

// Source and target are the same sheet of the same book. The references move with the row, which
// gives J5+K5 in row 5 and J9+K9 in row 9.
void CopyRecordFormulas(Book& b, int row) {
    using madbase::RecordTemplate;
    b.CopyRangeFrom(kRecords, row, rec::BalanceToDate, row, rec::Check, b, kRecords,
                    madbase::kRecordTemplateRow, RecordTemplate(rec::BalanceToDate).col,
                    madbase::kRecordTemplateRow, RecordTemplate(rec::Check).col);
}

void FillRow(Book& b, int sheet, int row, const SourceRow& r) {
    const std::string* cells[5] = {&r.code, &r.desc, &r.ma, &r.sh, &r.bm};
    for (int c = 0; c < 5; ++c) PutEntry(b, sheet, row, 1 + c, *cells[c]);
}

// The workbooks must be copied before UseSite, which reads the parameter file. The ending slash of
// the company folder matters, because the site folder names are appended to it directly.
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

// Sets the session and rereads the parameters, but leaves the database files as they are. Tests
// call it again to change the site or system code.
void MappingTest::UseSite(int site, const std::string& systemCode) {
    SessionState& s = Session();
    s.SiteNumber = site;
    s.SiteFolder = company + "site" + std::to_string(site) + "/";
    s.SystemCode = systemCode;
    maParam.ReadFile(Param());
}

void MappingTest::Flag(const maparam::ImportDepartments& table, const std::vector<int>& lines,
                       int site, const std::string& flag) {
    WithBook(Param(), [&](Book& b) {
        for (int n : lines) SetCellText(b, table.Site(n, site), flag);
    });
    // Without this reload the code under test would be handed a book that lacks the new flags.
    maParam.ReadFile(Param());
}

void MappingTest::SetParam(workbooks::Cell cell, const std::string& text) {
    WithBook(Param(), [&](Book& b) { SetCellText(b, cell, text); });
    maParam.ReadFile(Param());
}

std::string MappingTest::ParamText(workbooks::Cell cell) const { return CellTextOf(Param(), cell); }

// The record count decides how far to read: a count of 3 gives rows 5 to 7. Anything below that is
// left out, even if the cells are filled.
std::vector<Record> MappingTest::Records(int site) const {
    Book b;
    b.ReadFile(Dbase(site));
    std::vector<Record> out;
    const int count = static_cast<int>(CellNumber(b, madbase::RecordCount));
    for (int r = madbase::kFirstRecordRow; r < madbase::kFirstRecordRow + count; ++r) {
        auto text = [&](int col) { return CellText(b, madbase::Record(r, col)); };
        out.push_back({text(rec::Code), CellValue(b, madbase::Record(r, rec::Code)).IsText(),
                       text(rec::Description), text(rec::MaCode), text(rec::ShCode),
                       text(rec::BmCode)});
    }
    return out;
}

double MappingTest::DbaseNumber(int site, workbooks::Cell cell) const {
    return CellNumberOf(Dbase(site), cell);
}

// Writes from the first record row and sets the count to match. Rows of a longer earlier seeding
// are not cleared but fall outside the count, and LastRecord is not set.
void MappingTest::SeedRecords(int site, const std::vector<Record>& records,
                              const std::vector<double>& lastMonthEnd) {
    // Values as an import leaves them are not needed: no recalculation.
    WithBook(Dbase(site), [&](Book& b) {
        b.SetAutoRecalc(false);
        for (size_t i = 0; i < records.size(); ++i) {
            const int row = madbase::kFirstRecordRow + static_cast<int>(i);
            const Record& r = records[i];
            // Text is forced where the record asks for it, so "21000" stays text. Otherwise the
            // code is entered as typed and 1100 becomes a number.
            if (r.codeIsText)
                SetCellText(b, madbase::Record(row, rec::Code), r.code);
            else
                SetCellEntry(b, madbase::Record(row, rec::Code), r.code);
            SetCellText(b, madbase::Record(row, rec::Description), r.desc);
            SetCellEntry(b, madbase::Record(row, rec::MaCode), r.ma);
            SetCellEntry(b, madbase::Record(row, rec::ShCode), r.sh);
            SetCellEntry(b, madbase::Record(row, rec::BmCode), r.bm);
            CopyRecordFormulas(b, row);
            // The list of amounts may be shorter than the records, or empty. Records beyond its
            // end get no last month end.
            if (i < lastMonthEnd.size())
                SetCellNumber(b, madbase::Record(row, rec::LastMonthEnd), lastMonthEnd[i]);
        }
        SetCellNumber(b, madbase::RecordCount, static_cast<double>(records.size()));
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
    // The one recalculation comes after the filling, so formulas among the entries have their
    // values when the file is written.
    b.SetAutoRecalc(true);
    b.Recalc();
    const std::string path = root.File(name);
    b.WriteFile(path, type);
    return path;
}

// Rows and columns count from 0 here, not from 1 as in the workbooks above. Formulas are not
// supported: an entry starting with "=" that is no number is written as text.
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
    // Binary mode keeps the bytes as they are, where text mode on Windows would alter line ends.
    std::ofstream f(path, std::ios::binary);
    f << xls::Xls({out});
    return path;
}

MessageInfo MappingTest::Unsuccessful() {
    return {"Import was unsuccessful! Please check path of import file", "Import Error",
            Buttons::OK, Icon::Exclamation, 1};
}

// The code is the department's own, such as "50", and not its line in the table. OK skips the
// department and Cancel ends the import.
MessageInfo MappingTest::Missing(const std::string& code) {
    return {"Department " + code + " not found in import file - continue with import?",
            "Import Error", Buttons::OKCancel, Icon::Exclamation, 2};
}

}  // namespace corvanel::test
