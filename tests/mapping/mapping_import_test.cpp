// The mapping import procedure: each source layout into madbase.vts (codes exactly as
// generation looks them up, the control cells, the formula columns), the registered file,
// the questions about missing departments, and failures that leave the files as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "mapping/mapping_fixture.h"
#include "mapping/mapping_import.h"
#include "mapping/mapping_records.h"
#include "support/named_cells.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

// The import department table of maparam.vts, by line.
constexpr const maparam::ImportDepartments& kDepts = maparam::ImportDepartmentTable;

namespace rec = madbase::rec;

// The message that ends a successful import. Tests queue it before they call Import, because the
// dialog is answered while the import is still running.
const MessageInfo kImported{"Database successfully imported!", "Import Database", Buttons::OK,
                            Icon::Information, 1};

// Runs the import against the fixture's books and then judges it by what stands on disk. The three
// books are members of the fixture, so a test that imports twice hands the same books to both
// runs.
class ImportTest : public MappingTest {
protected:
    MappingOutcome Import(const std::string& path) {
        // The import takes the full path to read from and the bare file name separately. The bare
        // name is what ends up registered for the site: a path ending in "/k.vts" is stored as
        // "k.vts". The import object is new on each call, so it carries nothing over from an
        // earlier one.
        return MappingImport(maParam, maDbase, temp).ImportFile(path, std::filesystem::path(path).filename().string());
    }
    // Formulas of columns L and M of a record row of madbase.vts on disk.
    std::string Formulas(int row) const {
        // Reads the saved file rather than maDbase, so the formulas compared are the ones the
        // import wrote out. A row without formulas gives " | ", which is how tests recognise the
        // first row after the records.
        Book b;
        b.ReadFile(Dbase());
        return CellFormula(b, madbase::Record(row, rec::BalanceToDate)) + " | " +
               CellFormula(b, madbase::Record(row, rec::Check));
    }
    // For row 5 this gives "J5+K5 | IF(ISERROR(G5+0),1,IF(G5+0=0,1,0))". The "+0" turns a code
    // held as text into a number: "10" gives 0, while "0", an empty cell or a word gives 1.
    static std::string RecordFormulas(int row) {
        const std::string r = std::to_string(row);
        return "J" + r + "+K" + r + " | IF(ISERROR(G" + r + "+0),1,IF(G" + r + "+0=0,1,0))";
    }
};

// ---- "I": one sheet per department ---------------------------------------------------------

TEST_F(ImportTest, DepartmentSheetsOfTheSelectionBecomeRecordsWithTheSiteNumber) {
    UseSite(2, "I");
    Flag(kDepts, {1, 3}, 2);  // departments 10 and 30
    // Sheet 20 stands first but is not flagged, so its code 9000 must not turn up. The blank row
    // in sheet 10 must neither end the reading nor leave a gap: 4100 follows directly as the third
    // record, in row 7.
    const std::string path = WriteWorkbook(
        "kerridge.vts",
        {{"20", {{"9000", "Not selected", "100", "", ""}}},
         {"10",
          {{"4000", "Sales new", "10", "120", ""},
           {"0123", "Leading zero", "11", "", "7"},
           {"", "", "", "", ""},
           {"4100", "After a blank row", "12", "", ""}}},
         {"30", {{"5000", "Labour", "300", "", ""}}}});
    dialogs.ExpectMessage(kImported, AnswerOK);
    EXPECT_EQ(Import(path), MappingOutcome::Done);

    // The site number is put in front of the code as text: "2" and "4000" give "24000", and "2"
    // and "0123" give "20123" with the zero kept. The codes are expected as text although they are
    // made of digits, since a lookup by text would not match a number.
    const std::vector<Record> expected = {{"24000", true, "Sales new", "10", "120", ""},
                                          {"20123", true, "Leading zero", "11", "", "7"},
                                          {"24100", true, "After a blank row", "12", "", ""},
                                          {"25000", true, "Labour", "300", "", ""}};
    EXPECT_EQ(Records(), expected);
    EXPECT_EQ(DbaseNumber(2, madbase::RecordCount), 4);
    EXPECT_EQ(DbaseNumber(2, madbase::LastRecord), 4);  // T1 agrees: no gap, nothing beyond
    // Four records starting at row 5 end at row 8, so row 9 must hold no formulas.
    for (int row = 5; row <= 8; ++row) EXPECT_EQ(Formulas(row), RecordFormulas(row)) << row;
    EXPECT_EQ(Formulas(9), " | ");
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(2)), "kerridge.vts");
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(1)), "");
}

TEST_F(ImportTest, SiteOneEndsWithTheTbErrorRecordWithoutTheSiteNumber) {
    UseSite(1, "I");
    Flag(kDepts, {1}, 1);
    // The balancing code is stored as it stands. Had it been treated like a department code it
    // would read "10999", and as a number it would lose its zero and read 999.
    SetParam(maparam::BalancingCode, "0999");  // balancing code, leading zero kept
    const std::string path = WriteWorkbook("k.vts", {{"10", {{"4000", "Sales", "10", "", ""}}}});
    dialogs.ExpectMessage(kImported, AnswerOK);
    EXPECT_EQ(Import(path), MappingOutcome::Done);

    const std::vector<Record> expected = {{"14000", true, "Sales", "10", "", ""},
                                          {"0999", true, "TB Error Account", "2382", "", ""}};
    EXPECT_EQ(Records(), expected);
    // The count includes the added record: one code from sheet 10 plus the TB Error Account, which
    // takes the last row, 6.
    EXPECT_EQ(DbaseNumber(1, madbase::RecordCount), 2);
    EXPECT_EQ(Formulas(6), RecordFormulas(6));
    // Record holds the MA code as text, so the cell is read once more as a number.
    EXPECT_EQ(CellNumberOf(Dbase(), madbase::Record(6, rec::MaCode)), 2382);
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(1)), "k.vts");
}

// Nothing selected would leave the site without a mapped code: refused, and the records stay.
TEST_F(ImportTest, NoDepartmentSelectedIsRefusedAndTheRecordsStay) {
    // Both sites are tried because site 1 gains the TB Error Account record. That record has an MA
    // code of its own, yet it must not count as a mapped code and let an otherwise empty import
    // through.
    for (int site : {1, 2}) {
        SCOPED_TRACE(site);
        UseSite(site, "I");
        SeedRecords(site, {{"old", true, "Kept", "5", "", ""}});
        const std::string path = WriteWorkbook("k.vts", {{"10", {{"4000", "Sales", "10", "", ""}}}});
        // The text names the full path, not the bare file name, and the refusal has its own title
        // and icon, apart from the general failure message of Unsuccessful().
        dialogs.ExpectMessage({"The file " + path + " maps no nominal code to an MA line (no code under the site's "
                               "departments), so it is not a mapping file - nothing has been imported",
                               "Import Error", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        EXPECT_EQ(Import(path), MappingOutcome::Failed);
        EXPECT_EQ(Records(site), (std::vector<Record>{{"old", true, "Kept", "5", "", ""}}));
    }
}

TEST_F(ImportTest, OnlyTheFirst2000RowsOfADepartmentSheetAreRead) {
    UseSite(2, "I");
    Flag(kDepts, {1}, 2);
    SourceSheet sheet{"10", {}};
    // Codes run from 100001 to 102001, so the row number can be read back from the code. With site
    // 2 in front, row 2000 becomes "2102000"; row 2001 would be "2102001" and must be left out.
    for (int r = 1; r <= 2001; ++r) sheet.rows.push_back({std::to_string(100000 + r), "D", "10", "", ""});
    const std::string path = WriteWorkbook("k.vts", {sheet});
    dialogs.ExpectMessage(kImported, AnswerOK);
    Import(path);
    const std::vector<Record> records = Records();
    // Stops the test here on a wrong count, because back() on an empty vector is undefined.
    ASSERT_EQ(records.size(), 2000u);
    EXPECT_EQ(records.back().code, "2102000");
}

// A selected department whose sheet is missing (names compare exactly, case included).
TEST_F(ImportTest, MissingDepartmentSheetAsksAndCancelSavesNothing) {
    // What the user answers to the question, how the import then ends, and the codes expected on
    // disk afterwards.
    struct Case {
        int answer;
        MappingOutcome outcome;
        std::vector<std::string> codes;
    };
    // Cancel has to run before OK. Both cases work on the same company, and the OK case leaves
    // k.vts registered, while the Cancel case expects the name to be still empty.
    for (const Case& c : std::vector<Case>{{AnswerCancel, MappingOutcome::Cancelled, {"old"}},
                                           {AnswerOK, MappingOutcome::Done, {"24000"}}}) {
        SCOPED_TRACE(c.answer);
        UseSite(2, "I");
        SeedRecords(2, {{"old", true, "Kept", "5", "", ""}});
        SetParam(kDepts.Code(2), "ab");
        Flag(kDepts, {1, 2}, 2);
        const std::string path =
            WriteWorkbook("k.vts", {{"AB", {{"7000", "Wrong case", "1", "", ""}}},
                                    {"10", {{"4000", "Sales", "10", "", ""}}}});
        // The question comes before anything is saved. The success message is queued only for OK,
        // since a cancelled import ends without one.
        dialogs.ExpectMessage(Missing("ab"), c.answer);
        if (c.answer == AnswerOK) dialogs.ExpectMessage(kImported, AnswerOK);
        EXPECT_EQ(Import(path), c.outcome);
        std::vector<std::string> codes;
        for (const Record& r : Records()) codes.push_back(r.code);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(2)), c.answer == AnswerOK ? "k.vts" : "");
        // Checked inside the loop so that a message left over from one answer is reported under
        // that case and does not spill into the next.
        dialogs.Verify();
    }
}

// ---- "IR": the mapping matrix --------------------------------------------------------------

TEST_F(ImportTest, MatrixGivesOneRecordPerUsedAccountAndDepartment) {
    UseSite(2, "IR");
    Flag(maparam::MatrixDepartmentTable, {10, 30}, 2);
    // The matrix has department names in row 1 and department numbers in row 2, both from column C
    // on. Accounts follow from row 3, with the code in A, the description in B and one MA code per
    // department column.
    Book m;
    m.NewBook();
    const char* names[] = {"NEW CARS", "SERVICE", "HIRE"};
    const double numbers[] = {10, 30, 55};
    for (int i = 0; i < 3; ++i) {
        m.SetCellText(1, 1, 3 + i, names[i]);
        m.SetCellNumber(1, 2, 3 + i, numbers[i]);
    }
    // Columns C, D and E belong to departments 10, 30 and 55. A zero, an empty cell or a text
    // means the account is not used there. The 5 in row 4 gives no record either, because
    // department 55 is not flagged for the site.
    FillRow(m, 1, 3, {"1000", "Sales", "2000", "2100", "0"});
    FillRow(m, 1, 4, {"2000", "Labour", "0", "2200", "5"});
    FillRow(m, 1, 5, {"3000", "Parts", "", "", ""});
    m.SetCellText(1, 5, 3, "n/a");  // text counts as not used
    FillRow(m, 1, 6, {"", "No code", "2300", "", ""});
    FillRow(m, 1, 7, {"0456", "Zero lead", "2400", "", ""});
    const std::string path = root.File("mapping2024.vts");
    m.WriteFile(path, FileType::Workbook);

    dialogs.ExpectMessage(kImported, AnswerOK);
    EXPECT_EQ(Import(path), MappingOutcome::Done);
    // A code is the site, the department and the account filled up with zeros to six digits: 2, 10
    // and 001000 give "210001000", and "0456" gives "210000456". Records run department by
    // department, so both of department 10 come before the first of 30.
    const std::vector<Record> expected = {{"210001000", true, "Sales", "2000", "", ""},
                                          {"210000456", true, "Zero lead", "2400", "", ""},
                                          {"230001000", true, "Sales", "2100", "", ""},
                                          {"230002000", true, "Labour", "2200", "", ""}};
    EXPECT_EQ(Records(), expected);
    Book db;
    db.ReadFile(Dbase());
    EXPECT_TRUE(CellValue(db, madbase::Record(5, rec::MaCode)).IsText());  // the matrix cell's text
    // The department table follows the header, selected or not; flags stay.
    EXPECT_EQ(ParamText(maparam::MatrixDepartmentTable.Name(10)), "NEW CARS");
    EXPECT_EQ(ParamText(maparam::MatrixDepartmentTable.Code(55)), "55");
    EXPECT_EQ(ParamText(maparam::MatrixDepartmentTable.Name(55)), "HIRE");
    EXPECT_EQ(ParamText(maparam::MatrixDepartmentTable.Site(55, 2)), "");
    // Department 20 is not in the header, so its line in the table keeps the name it had.
    EXPECT_EQ(ParamText(maparam::MatrixDepartmentTable.Name(20)), "Used Vehicles");
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(2)), "mapping2024.vts");
}

TEST_F(ImportTest, SelectedDepartmentMissingFromTheMatrixAsks) {
    UseSite(2, "IR");
    // Department 40 is flagged but has no column in the matrix. The question names it by its
    // number, and after OK the import goes on with department 10 alone.
    Flag(maparam::MatrixDepartmentTable, {10, 40}, 2);
    Book m;
    m.NewBook();
    // Row 1 stays empty here: a column is recognised by the number in row 2, not by its name.
    m.SetCellNumber(1, 2, 3, 10);
    FillRow(m, 1, 3, {"1000", "Sales", "2000", "", ""});
    const std::string path = root.File("mapping.vts");
    m.WriteFile(path, FileType::Workbook);
    dialogs.ExpectMessage(Missing("40"), AnswerOK);
    dialogs.ExpectMessage(kImported, AnswerOK);
    EXPECT_EQ(Import(path), MappingOutcome::Done);
    EXPECT_EQ(Records().size(), 1u);
}

// ---- Any other system: the mapping list ----------------------------------------------------

TEST_F(ImportTest, ListIsCopiedAsItStandsFromXlsxAndXls) {
    const SourceSheet list{"Mapping",
                           {{"1100", "Cash", "2300", "", ""},
                            {"0123", "Leading zero", "10", "5", ""},
                            {"ABC-1", "Text code", "11", "", "9"}}};
    // The type of a code cell survives the import: 1100 is written as a number and stays one,
    // while "0123" and "ABC-1" are text in the source and stay text.
    const std::vector<Record> expected = {{"1100", false, "Cash", "2300", "", ""},
                                          {"0123", true, "Leading zero", "10", "5", ""},
                                          {"ABC-1", true, "Text code", "11", "", "9"}};
    // The same list goes through both file formats and must give identical records, types
    // included.
    for (const std::string& path : {WriteWorkbook("list.xlsx", {list}, FileType::Excel),
                                    WriteXls("list.xls", list)}) {
        SCOPED_TRACE(path);
        UseSite(1, "A");
        dialogs.ExpectMessage(kImported, AnswerOK);
        EXPECT_EQ(Import(path), MappingOutcome::Done);
        EXPECT_EQ(Records(), expected);  // no site number, no TB Error Account record
        EXPECT_EQ(DbaseNumber(1, madbase::RecordCount), 3);
        EXPECT_EQ(Formulas(7), RecordFormulas(7));
        EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(1)), "");  // a list registers no name
        dialogs.Verify();
    }
}

// A file from outside: formulas give their values and are never carried over, errors and
// long texts are data, blank rows leave no gap.
TEST_F(ImportTest, OddSourceCellsAreTakenAsData) {
    UseSite(1, "A");
    Book src;
    src.NewBook();
    // Row 1 holds formulas whose results are the number 100, a text and an error. Row 2 is left
    // blank, so source rows 1, 3 and 4 must become records 5, 6 and 7.
    src.SetCellFormula(1, 1, 1, "2*50");
    src.SetCellFormula(1, 1, 2, "\"Formula \"&\"text\"");
    src.SetCellFormula(1, 1, 3, "1/0");
    src.SetCellText(1, 3, 1, "200");
    // Stored as text that merely looks like a formula. It must arrive as text: the checks below
    // want no formula in the cell and the string unchanged.
    src.SetCellText(1, 3, 2, "=HYPERLINK(\"file:///etc/passwd\")");
    src.SetCellText(1, 3, 3, "not a number");
    src.SetCellText(1, 4, 1, "300");
    src.SetCellNumber(1, 4, 3, 300);  // the one code mapped to an MA line
    src.SetCellText(1, 4, 2, std::string(100000, 'x'));
    // Brings the results up to date before saving, since the import takes the values of these
    // formulas.
    src.Recalc();
    const std::string path = root.File("odd.vts");
    src.WriteFile(path, FileType::Workbook);

    dialogs.ExpectMessage(kImported, AnswerOK);
    EXPECT_EQ(Import(path), MappingOutcome::Done);
    Book db;
    db.ReadFile(Dbase());
    EXPECT_EQ(CellNumber(db, madbase::RecordCount), 3);
    EXPECT_EQ(CellEntry(db, madbase::Record(5, rec::Code)), "100");
    EXPECT_EQ(CellEntry(db, madbase::Record(5, rec::Description)), "Formula text");
    // An error arrives as the text that shows it, not as an error value that formulas of the
    // database would pass on.
    EXPECT_EQ(CellText(db, madbase::Record(5, rec::MaCode)), "#DIV/0!");
    EXPECT_TRUE(CellValue(db, madbase::Record(5, rec::MaCode)).IsText());
    EXPECT_EQ(CellFormula(db, madbase::Record(6, rec::Description)), "");
    EXPECT_EQ(CellText(db, madbase::Record(6, rec::Description)),
              "=HYPERLINK(\"file:///etc/passwd\")");
    EXPECT_EQ(CellText(db, madbase::Record(6, rec::MaCode)), "not a number");
    EXPECT_EQ(CellText(db, madbase::Record(7, rec::Description)).size(), 100000u);
    EXPECT_EQ(CellText(db, madbase::ErrorFlag), "");  // U1: no formula of the book in error
}

// Column P (the last month end) stays with its code when the records are replaced.
TEST_F(ImportTest, LastMonthEndFollowsItsCode) {
    UseSite(1, "A");
    // The last list fills column P: 1100 has 50, 1200 has 70 and 1300 has 90.
    SeedRecords(1,
                {{"1100", false, "A", "10", "", ""},
                 {"1200", false, "B", "10", "", ""},
                 {"1300", false, "C", "10", "", ""}},
                {50, 70, 90});
    // The new list puts 1300 first, drops 1200 and adds 1400. Matching by code moves 90 to row 5
    // and 50 to row 6. Row 7 must be empty, where keeping values by row would leave the old 90
    // beside 1400.
    const std::string path = WriteWorkbook(
        "list.vts", {{"Sheet1",
                      {{"1300", "C", "10", "", ""}, {"1100", "A", "10", "", ""}, {"1400", "D", "10", "", ""}}}});
    dialogs.ExpectMessage(kImported, AnswerOK);
    Import(path);
    Book db;
    db.ReadFile(Dbase());
    EXPECT_EQ(CellEntry(db, madbase::Record(5, rec::LastMonthEnd)), "90");
    EXPECT_EQ(CellEntry(db, madbase::Record(6, rec::LastMonthEnd)), "50");
    EXPECT_EQ(CellEntry(db, madbase::Record(7, rec::LastMonthEnd)), "");
}

// ---- Failures ------------------------------------------------------------------------------

TEST_F(ImportTest, FailuresShowOneMessageAndLeaveTheFilesAsTheyWere) {
    // The set-up is a function, so it runs when its case's turn comes, after the site is chosen
    // and the old record is seeded, not while the table is being built.
    struct Case {
        std::string name, system;
        int site;
        std::function<std::string()> setUp;  // returns the path to import
    };
    // Builds a matrix that is sound except for the department number in C2, so the header is the
    // reason for the failure.
    const auto matrixWithHeader = [this](const std::string& header) {
        Book m;
        m.NewBook();
        m.SetCellText(1, 2, 3, header);
        FillRow(m, 1, 3, {"1000", "Sales", "2000", "", ""});
        const std::string path = root.File("mapping.vts");
        m.WriteFile(path, FileType::Workbook);
        return path;
    };
    // The case that removes the database of site 2 stands last because nothing puts the file back,
    // and the matrix cases before it need that site.
    const std::vector<Case> cases = {
        {"missing source", "A", 1, [this] { return root.File("nowhere.xlsx"); }},
        {"not a workbook", "A", 1,
         [this] {
             // A zip header with nothing of a workbook behind it (plain text would be read
             // as a one-column text file, which is data).
             std::ofstream(root.File("junk.xls"), std::ios::binary)
                 << std::string("PK\x03\x04\x14\x00\x00\x00", 8) << "not a workbook";
             return root.File("junk.xls");
         }},
        {"inter-site MA code not a number", "I", 1,
         [this] {
             Flag(kDepts, {1}, 1);
             // A site 1 import under "I" adds the TB Error Account, and an inter-site MA code that
             // is no number makes it fail although the source file is in order.
             SetParam(maparam::InterSiteCode, "abc");
             return WriteWorkbook("k.vts", {{"10", {{"4000", "Sales", "10", "", ""}}}});
         }},
        {"department number not a number", "IR", 2, [&] { return matrixWithHeader("x"); }},
        {"department number out of range", "IR", 2, [&] { return matrixWithHeader("150"); }},
        {"database missing", "A", 2,
         [this] {
             std::filesystem::remove(Dbase(2));
             return WriteWorkbook("l.vts", {{"S", {{"1", "A", "10", "", ""}}}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSite(c.site, c.system);
        if (std::filesystem::exists(Dbase(c.site)))
            SeedRecords(c.site, {{"old", true, "Kept", "5", "", ""}});
        const std::string path = c.setUp();
        // Taken after the set-up, which may itself change maparam.vts. It joins a department code,
        // which a matrix import writes, and the registered name, so a half-finished update of the
        // settings would show.
        const std::string paramBefore = ParamText(maparam::MatrixDepartmentTable.Code(55)) +
                                        ParamText(maparam::SiteMapFile.Of(c.site));
        dialogs.ExpectMessage(Unsuccessful(), AnswerOK);
        EXPECT_EQ(Import(path), MappingOutcome::Failed);
        if (std::filesystem::exists(Dbase(c.site))) {
            EXPECT_EQ(Records(c.site), (std::vector<Record>{{"old", true, "Kept", "5", "", ""}}));
        } else {
            // A failed import must not create the missing database either.
            EXPECT_FALSE(std::filesystem::exists(Dbase(c.site)));
        }
        EXPECT_EQ(ParamText(maparam::MatrixDepartmentTable.Code(55)) +
                      ParamText(maparam::SiteMapFile.Of(c.site)),
                  paramBefore);
        dialogs.Verify();
    }
}

TEST_F(ImportTest, MoreRecordsThanTheSheetHoldsAreRefusedWholly) {
    UseSite(2, "IR");
    Flag(maparam::MatrixDepartmentTable, {10, 20, 30, 40}, 2);
    Book m;
    m.NewBook();
    // No recalculation while some 25,000 cells are filled in.
    m.SetAutoRecalc(false);
    for (int d = 0; d < 4; ++d) m.SetCellNumber(1, 2, 3 + d, 10 * (d + 1));
    // The row number serves as the account code. Rows 3 to 5000 are 4998 accounts, and four
    // departments make 19992 records, which is more than the import accepts.
    for (int k = 3; k <= 5000; ++k) {
        m.SetCellNumber(1, k, 1, k);
        for (int d = 0; d < 4; ++d) m.SetCellNumber(1, k, 3 + d, 100);
    }
    const std::string path = root.File("mapping.vts");
    m.WriteFile(path, FileType::Workbook);
    SeedRecords(2, {{"old", true, "Kept", "5", "", ""}});

    dialogs.ExpectMessage({mapping::TooManyRecordsText(), "Import Error", Buttons::OK,
                           Icon::Exclamation, 1},
                          AnswerOK);
    EXPECT_EQ(Import(path), MappingOutcome::Failed);
    // The old record must still stand alone: the import may not write as many records as fit and
    // drop the rest.
    EXPECT_EQ(Records(), (std::vector<Record>{{"old", true, "Kept", "5", "", ""}}));
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(2)), "");
}

}  // namespace
}  // namespace corvanel::test
