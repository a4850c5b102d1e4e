// Amendments, new departments and the mapping version: records changed, added and refused,
// the marks of the department table, and what each failure leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapping/mapping_amend.h"
#include "mapping/mapping_fixture.h"
#include "mapping/mapping_records.h"
#include "support/named_cells.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

// The import department table of maparam.vts, by line.
constexpr const maparam::ImportDepartments& kDepts = maparam::ImportDepartmentTable;

namespace rec = madbase::rec;

// The text is the same as for new departments, so the title alone tells the two success messages
// apart.
const MessageInfo kUpdated{"Database successfully updated!", "Import Mapping Amendments",
                           Buttons::OK, Icon::Information, 1};
const MessageInfo kDeptUpdated{"Database successfully updated!", "Import Mapping", Buttons::OK,
                               Icon::Information, 1};

class AmendTest : public MappingTest {
protected:
    // A new MappingAmend is built per call from the fixture's workbooks. It gets the full path to
    // read from and the bare file name, and the bare name is what the tests later find registered
    // for the site.
    MappingOutcome Amend(const std::string& path) {
        return MappingAmend(maParam, maDbase, temp).AmendFile(path, std::filesystem::path(path).filename().string());
    }
    MappingOutcome AddDepartments(const std::string& path) {
        return MappingAmend(maParam, maDbase, temp).AddDepartments(path, std::filesystem::path(path).filename().string());
    }
    // Balance and journal of a record row (columns J and K), as the amendments must keep them.
    std::string Balances(int row) const {
        // The workbook is read from disk, so the result shows what was saved. The parts are joined
        // as balance/journal, a space and the formula: "500/25 J5+K5" for filled cells, "/ J9+K9"
        // when both amounts are blank.
        Book b;
        b.ReadFile(Dbase());
        return CellText(b, madbase::Record(row, rec::Balance)) + "/" +
               CellText(b, madbase::Record(row, rec::Journal)) + " " +
               CellFormula(b, madbase::Record(row, rec::BalanceToDate));
    }
};

// ---- Amendments by whole code ("D", "C", "P") ----------------------------------------------

TEST_F(AmendTest, WholeCodesAreAmendedOrAddedUnchanged) {
    // With "D" the code in the list is compared as it stands, without a site number in front. The
    // list covers a plain match, a code held twice, a blank code, a text code with a leading zero
    // and a new code given twice.
    UseSite(2, "D");
    SeedRecords(2, {{"1100", false, "Cash", "2300", "12", "3"},
                    {"1200", false, "Bank", "2310", "", ""},
                    {"1200", false, "Bank again", "2310", "", ""},
                    {"0150", true, "Petty", "2320", "", ""}});
    // Balance and journal are not part of a seeded Record, so they are put into row 5, the first
    // record, to prove that amending its description and MA code leaves them alone.
    WithBook(Dbase(2), [](Book& b) {
        SetCellNumber(b, madbase::Record(5, rec::Balance), 500);
        SetCellNumber(b, madbase::Record(5, rec::Journal), 25);
    });
    // The blank SH and BM of 1100 must not wipe the stored 12 and 3. "0150" is written as text,
    // which is how the seeded record holds it, and the second 9000 must find the record that the
    // first one added.
    const std::string path = WriteWorkbook(
        "amend.vts", {{"Sheet1",
                       {{"1100", "Cash at bank", "2301", "", ""},
                        {"1200", "Bank first", "2311", "", ""},
                        {"", "Blank code", "1", "", ""},
                        {"0150", "Petty cash", "2321", "", ""},
                        {"9000", "New code", "400", "", ""},
                        {"9000", "New code later", "401", "", ""}}}});
    // Dialogs are scripted before the call that raises them, because the answer has to be ready
    // when the message appears.
    dialogs.ExpectMessage(kUpdated, AnswerOK);
    EXPECT_EQ(Amend(path), MappingOutcome::Done);

    const std::vector<Record> expected = {
        {"1100", false, "Cash at bank", "2301", "12", "3"},  // SH and BM kept
        {"1200", false, "Bank first", "2311", "", ""},
        {"1200", false, "Bank again", "2310", "", ""},       // only the first of two
        {"0150", true, "Petty cash", "2321", "", ""},
        {"9000", false, "New code later", "401", "", ""}};   // one record, the later row
    EXPECT_EQ(Records(), expected);
    EXPECT_EQ(Balances(5), "500/25 J5+K5");
    // Four seeded records fill rows 5 to 8, so 9000 lands in row 9. It has the balance formula for
    // its own row but no amounts.
    EXPECT_EQ(Balances(9), "/ J9+K9");
    // Four seeded records plus one added make 5. The second 9000 row does not count again.
    EXPECT_EQ(DbaseNumber(2, madbase::RecordCount), 5);
    EXPECT_EQ(DbaseNumber(2, madbase::LastRecord), 5);
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(2)), "amend.vts");
}

TEST_F(AmendTest, EmptyListChangesNothingButStillRegistersTheFile) {
    UseSite(1, "C");
    SeedRecords(1, {{"1100", false, "Cash", "2300", "", ""}});
    // The sheet exists but has no rows, which counts as a readable list and not as a failed
    // import.
    const std::string path = WriteWorkbook("empty.vts", {{"Sheet1", {}}});
    dialogs.ExpectMessage(kUpdated, AnswerOK);
    EXPECT_EQ(Amend(path), MappingOutcome::Done);
    EXPECT_EQ(Records(), (std::vector<Record>{{"1100", false, "Cash", "2300", "", ""}}));
    EXPECT_EQ(Balances(5), "/ J5+K5");
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(1)), "empty.vts");
}

// ---- Amendments by department ("I") --------------------------------------------------------

TEST_F(AmendTest, DepartmentAmendmentMatchesSiteNumberAndCode) {
    UseSite(2, "I");
    Flag(kDepts, {1, 3}, 2);
    SeedRecords(2, {{"21000", true, "Sales", "10", "120", "4"}});
    // For site 2 the list's 1000 is looked up as "21000", site number first and stored as text.
    // The leading digits give the department: 1050 belongs to 10 and 3000 to 30. "Code" fits
    // neither and leaves no record. 3000 is put first on purpose, to show that list order does not
    // decide the order of adding.
    const std::string path = WriteWorkbook(
        "amend.vts", {{"Sheet1",
                       {{"Code", "A heading row is an entry like any other", "MA", "", ""},
                        {"3000", "Labour", "300", "", ""},
                        {"1000", "Sales amended", "11", "", ""},
                        {"5000", "Department 50 is not imported here", "1", "", ""},
                        {"1050", "Added", "12", "", ""}}}});
    dialogs.ExpectMessage(kUpdated, AnswerOK);
    EXPECT_EQ(Amend(path), MappingOutcome::Done);
    // Department 10 in list order, then department 30: the order of the table.
    const std::vector<Record> expected = {{"21000", true, "Sales amended", "11", "120", "4"},
                                          {"21050", true, "Added", "12", "", ""},
                                          {"23000", true, "Labour", "300", "", ""}};
    EXPECT_EQ(Records(), expected);
}

// ---- Amendment failures --------------------------------------------------------------------

TEST_F(AmendTest, UnreadableListOrFullDatabaseChangesNothing) {
    // Two failures run on the same database: first a file that does not exist, then a list with
    // more new codes than there are free rows. Both must leave records, count and registered file
    // as they were.
    UseSite(2, "D");
    SeedRecords(2, {{"1100", false, "Cash", "2300", "", ""}});
    dialogs.ExpectMessage(Unsuccessful(), AnswerOK);
    EXPECT_EQ(Amend(root.File("nowhere.vts")), MappingOutcome::Failed);
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(2)), "");

    // A database one record short of full takes one more, not two.
    WithBook(Dbase(2), [](Book& b) {
        // Thousands of cells are written next, so recalculation is switched off for the filling.
        b.SetAutoRecalc(false);
        // Row 5 already holds the seeded record. Filling from row 6 and stopping before the last
        // row leaves exactly one row free.
        for (int r = 6; r < madbase::kLastRecordRow; ++r)
            SetCellNumber(b, madbase::Record(r, rec::Code), 100000 + r);
        // The count must agree with the rows filled by hand: rows 5 to 16383 are 16379 records.
        SetCellNumber(b, madbase::RecordCount, 16379);
    });
    // 7001 would still fit in the free row, 7002 would not.
    const std::string path = WriteWorkbook(
        "amend.vts", {{"Sheet1", {{"7001", "One", "1", "", ""}, {"7002", "Two", "1", "", ""}}}});
    dialogs.ExpectMessage({mapping::TooManyRecordsText(), "Import Error", Buttons::OK,
                           Icon::Exclamation, 1},
                          AnswerOK);
    EXPECT_EQ(Amend(path), MappingOutcome::Failed);
    // The last row stays empty, so even the entry that had room is not saved: the amendment goes
    // in as a whole or not at all.
    EXPECT_EQ(CellTextOf(Dbase(2), madbase::Record(madbase::kLastRecordRow, rec::Code)), "");
    EXPECT_EQ(DbaseNumber(2, madbase::RecordCount), 16379);
}

// ---- New departments -----------------------------------------------------------------------

TEST_F(AmendTest, NewDepartmentsAreAppendedAndTheirMarksCleared) {
    UseSite(2, "I");
    // Department 10 is flagged but carries no "New" mark, which is how a department imported
    // earlier looks.
    Flag(kDepts, {1}, 2);
    Flag(kDepts, {3, 5}, 2);  // 30 and 50 just chosen
    SetParam(kDepts.NewMark(3), "New");
    SetParam(kDepts.NewMark(5), "New");
    SeedRecords(2, {{"24000", true, "Sales", "10", "", ""}});
    // Here the sheet name picks the department, not the digits of the code. Sheet 10 is present
    // but unmarked, so 4999 must not appear. The blank row in sheet 30 is passed over, and "0500"
    // keeps its zero behind the site number as "20500". There is no sheet for 50.
    const std::string path = WriteWorkbook(
        "depts.vts", {{"10", {{"4999", "Not new", "1", "", ""}}},
                      {"30", {{"5000", "Labour", "300", "310", "2"}, {"", "", "", "", ""},
                              {"0500", "Leading zero", "301", "", ""}}}});
    // OK at the missing department skips it and carries on, so the success message still follows.
    dialogs.ExpectMessage(Missing("50"), AnswerOK);
    dialogs.ExpectMessage(kDeptUpdated, AnswerOK);
    EXPECT_EQ(AddDepartments(path), MappingOutcome::Done);

    const std::vector<Record> expected = {{"24000", true, "Sales", "10", "", ""},
                                          {"25000", true, "Labour", "300", "310", "2"},
                                          {"20500", true, "Leading zero", "301", "", ""}};
    EXPECT_EQ(Records(), expected);
    // One seeded record plus two from sheet 30. The seeding does not set this cell, so the 3 comes
    // from the import.
    EXPECT_EQ(DbaseNumber(2, madbase::LastRecord), 3);
    for (int n : {3, 5}) {
        EXPECT_EQ(ParamText(kDepts.NewMark(n)), "") << n;
        EXPECT_EQ(ParamText(kDepts.Site(n, 2)), "Y") << n;  // the skipped department keeps its flag
    }
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(2)), "depts.vts");
}

// Department 30 could be read, yet cancelling at 50 drops it too: its record is not saved, and its
// mark and site flag go together with those of 50.
TEST_F(AmendTest, CancelAtAMissingDepartmentWithdrawsTheMarksAndSavesNothing) {
    UseSite(2, "I");
    Flag(kDepts, {1, 3, 5}, 2);
    SetParam(kDepts.NewMark(3), "New");
    SetParam(kDepts.NewMark(5), "New");
    SeedRecords(2, {{"24000", true, "Sales", "10", "", ""}});
    const std::string path = WriteWorkbook("depts.vts", {{"30", {{"5000", "Labour", "300", "", ""}}}});
    dialogs.ExpectMessage(Missing("50"), AnswerCancel);
    EXPECT_EQ(AddDepartments(path), MappingOutcome::Cancelled);
    EXPECT_EQ(Records(), (std::vector<Record>{{"24000", true, "Sales", "10", "", ""}}));
    for (int n : {3, 5}) {
        EXPECT_EQ(ParamText(kDepts.NewMark(n)), "") << n;
        EXPECT_EQ(ParamText(kDepts.Site(n, 2)), "") << n;
    }
    EXPECT_EQ(ParamText(kDepts.Site(1, 2)), "Y");  // imported before: not withdrawn
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(2)), "");
}

// A failure differs from a cancel: mark and flag both stay, so the department still counts as new
// afterwards.
TEST_F(AmendTest, FailedNewDepartmentImportKeepsTheMarks) {
    UseSite(2, "I");
    Flag(kDepts, {3}, 2);
    SetParam(kDepts.NewMark(3), "New");
    dialogs.ExpectMessage(Unsuccessful(), AnswerOK);
    EXPECT_EQ(AddDepartments(root.File("nowhere.vts")), MappingOutcome::Failed);
    EXPECT_EQ(ParamText(kDepts.NewMark(3)), "New");
    EXPECT_EQ(ParamText(kDepts.Site(3, 2)), "Y");
}

// ---- Mapping version -----------------------------------------------------------------------

TEST_F(AmendTest, MappingVersionShowsTheSitesRegisteredFile) {
    // No file is registered yet, so the message ends after the dash.
    UseSite(2, "IR");
    dialogs.ExpectMessage({"Current mapping file for this site - ", "Mapping File", Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
    ShowMappingVersion(maParam);
    SetParam(maparam::SiteMapFile.Of(2), "mapping2024.vts");
    dialogs.ExpectMessage({"Current mapping file for this site - mapping2024.vts", "Mapping File",
                           Buttons::OK, Icon::Information, 1},
                          AnswerOK);
    ShowMappingVersion(maParam);

    // The book in memory still holds the settings from the last read. The error message therefore
    // shows that the command goes back to the file on disk.
    std::filesystem::remove(Param());
    // Just the beginning of the text is fixed here, as what follows the dash is left open.
    dialogs.ExpectMessageContaining({"The company settings could not be read - ", "Mapping File",
                                     Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    ShowMappingVersion(maParam);
}

}  // namespace
}  // namespace corvanel::test
