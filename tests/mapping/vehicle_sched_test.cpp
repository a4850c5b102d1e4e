// The vehicle schedule records: the build from the registered mapping matrix, the SH codes
// that generation takes from them, and the two menu items.
#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mapping/mapping_fixture.h"
#include "mapping/vehicle_sched.h"
#include "platform/book.h"
#include "session/main_window_fixture.h"
#include "support/named_cells.h"
#include "templates/session_templates.h"
#include "vehicle_sched_fixture.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace rec = madbase::rec;
namespace veh = madbase::veh;

// ==== The build ==============================================================================

class BuildTest : public MappingTest {
protected:
    // The matrix in the root folder, registered for site 1; rows from row 3, A code, B text.
    void RegisterMatrix(const std::vector<std::pair<std::string, std::string>>& accounts) {
        std::vector<SourceRow> rows = {{"", "", "10", "", ""}, {"", "", "15", "", ""}};
        for (const auto& [code, desc] : accounts) rows.push_back({code, desc, "", "", ""});
        WriteWorkbook("mapping7.vts", {{"Matrix", rows}});
        SetParam(maparam::RegisteredMapFile, "mapping7.vts");
    }
    // Sheet 4's template cells: prefixes B5:B10 ("" empty), department numbers from B15.
    void SetTemplateCells(const std::vector<std::string>& prefixes,
                          const std::vector<std::string>& departments) {
        WithBook(Dbase(), [&](Book& b) {
            SetCellNumber(b, madbase::VehicleDepartments, static_cast<double>(departments.size()));
            for (int i = 0; i < 6; ++i) {
                if (prefixes[i].empty())
                    ClearCell(b, madbase::VehiclePrefix(1 + i));
                else
                    SetCellEntry(b, madbase::VehiclePrefix(1 + i), prefixes[i]);
            }
            for (size_t k = 0; k < departments.size(); ++k)
                SetCellText(b, madbase::VehicleDepartment(1 + static_cast<int>(k)), departments[k]);
        });
    }
    void Build() { CreateVehScheduleDatabase(maParam, maDbase, temp); }
};

TEST_F(BuildTest, CodesRunDepartmentPrefixAndMatrixOrder) {
    UseSite(2, "IR");
    RegisterMatrix({
        {"3000", "HIGH STOCK"},   // above 2999: not for the first prefix
        {"30", "LOW STOCK"},
        {"2100", "SALES"},
        {"0", "ZERO"},            // reads as 0: matches the empty prefix
        {"AB12", "LETTERS"},      // no number: no prefix
        {"", "NO CODE"},
        {"2150", "MORE SALES"},
        {"1A00", "HALF"},         // "1A" is no number
    });
    // B5 and B6 hold the same prefix, B7 is empty.
    SetTemplateCells({"30", "30", "", "21", "88", "89"}, {"15", "07"});
    dialogs.ExpectMessage(kCreated, AnswerOK);
    Build();
    dialogs.Verify();

    const std::vector<VehRecord> dept15 = {
        {"2150030", "LOW STOCK"},      {"215003000", "HIGH STOCK"}, {"2150030", "LOW STOCK"},
        {"215000", "ZERO"},             {"215002100", "SALES"},      {"215002150", "MORE SALES"}};
    std::vector<VehRecord> expected = dept15;
    for (const VehRecord& r : dept15) expected.push_back({"207" + r.code.substr(3), r.desc});
    expected.push_back({});
    EXPECT_EQ(VehicleRows(Dbase(), 17), expected);

    Book b;
    b.ReadFile(Dbase());
    EXPECT_TRUE(CellValue(b, madbase::Vehicle(5, veh::Code)).IsText());
    EXPECT_TRUE(
        CellValue(b, madbase::Vehicle(11, veh::Code)).IsText());  // "20700..." keeps its zero
    EXPECT_EQ(CellNumber(b, madbase::VehicleRecordCount), 12);  // S1 recalculated before the write
    EXPECT_EQ(CellNumber(b, madbase::VehicleLastRow), 16);
    // The main window's books as the build leaves them.
    EXPECT_EQ(temp.CellText(1, 3, 2), "HIGH STOCK");
    EXPECT_EQ(maDbase.ActiveSheet(), madbase::kVehicles);
    EXPECT_EQ(CellText(maDbase, madbase::Vehicle(5, veh::Code)), "2150030");
    EXPECT_EQ(CellText(maParam, maparam::RegisteredMapFile), "mapping7.vts");
}

TEST_F(BuildTest, SiteOnesRegisteredMatrixServesEverySite) {
    UseSite(2, "IR");
    RegisterMatrix({{"1000", "SALES"}});
    SetParam(maparam::SiteMapFile.Of(2), "elsewhere.vts");  // site 2's own registration is not read
    SetTemplateCells({"10", "", "", "", "", ""}, {"40"});
    dialogs.ExpectMessage(kCreated, AnswerOK);
    Build();
    EXPECT_EQ(VehicleRows(Dbase(), 6),
              (std::vector<VehRecord>{{"240001000", "SALES"}, {}}));
}

TEST_F(BuildTest, RebuildKeepsEachSortedSHCodeWithItsOwnNominalCode) {
    UseSite(1, "IR");
    RegisterMatrix({{"1000", "SALES"}, {"1100", "PARTS"}, {"1200", "SERVICE"}});
    SetTemplateCells({"10", "11", "12", "", "", ""}, {"10"});
    WithBook(Dbase(), [](Book& b) {
        // As a saved sort by SH code left them, with one code the matrix no longer gives.
        PutVehicleRecords(b, {{"110001200", "SERVICE", "1895", "DEMOS"},
                              {"110009999", "GONE", "1900", "OLD LINE"},
                              {"110001000", "SALES", "1896", "NEW CARS"},
                              {"110001100", "PARTS", "", ""},
                              {"110001000", "SALES", "1999", "SECOND"}});  // the first counts
        SetCellNumber(b, madbase::Vehicle(8, veh::Spare), 5);  // column I of the last record
    });
    dialogs.ExpectMessage(kCreated, AnswerOK);
    Build();
    dialogs.Verify();
    EXPECT_EQ(VehicleRows(Dbase(), 8),
              (std::vector<VehRecord>{{"110001000", "SALES", "1896", "NEW CARS"},
                                      {"110001100", "PARTS", "", ""},
                                      {"110001200", "SERVICE", "1895", "DEMOS"},
                                      {}}));
    Book b;
    b.ReadFile(Dbase());
    EXPECT_TRUE(CellValue(b, madbase::Vehicle(5, veh::ShCode)).IsNumber());
    EXPECT_TRUE(CellIsEmpty(b, madbase::Vehicle(8, veh::Spare)));

    // An unchanged matrix gives the same rows with the same SH codes.
    dialogs.ExpectMessage(kCreated, AnswerOK);
    Build();
    EXPECT_EQ(VehicleRows(Dbase(), 8),
              (std::vector<VehRecord>{{"110001000", "SALES", "1896", "NEW CARS"},
                                      {"110001100", "PARTS", "", ""},
                                      {"110001200", "SERVICE", "1895", "DEMOS"},
                                      {}}));
}

TEST_F(BuildTest, NoDepartmentsEmptiesTheRecordsAndStillSaves) {
    UseSite(1, "IR");
    RegisterMatrix({{"1000", "SALES"}});
    SetTemplateCells({"10", "", "", "", "", ""}, {});
    WithBook(Dbase(), [](Book& b) { PutVehicleRecords(b, {{"1", "A", "5", "X"}, {"2", "B"}}); });
    dialogs.ExpectMessage(kCreated, AnswerOK);
    Build();
    EXPECT_EQ(VehicleRows(Dbase(), 6), (std::vector<VehRecord>{{}, {}}));
    EXPECT_EQ(CellNumberOf(Dbase(), madbase::VehicleRecordCount), 0);
}

TEST_F(BuildTest, FailuresSayWhyAndWriteNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* text;  // part of the message
    };
    const Case cases[] = {
        {"nothing registered", [this] { SetParam(maparam::RegisteredMapFile, ""); },
         "No mapping file is registered"},
        {"name leads outside", [this] { SetParam(maparam::RegisteredMapFile, "..\\mapping7.vts"); },
         "does not name a file of the program folder"},
        {"absolute name", [this] { SetParam(maparam::RegisteredMapFile, "/etc/passwd"); },
         "does not name a file of the program folder"},
        {"matrix missing", [this] { SetParam(maparam::RegisteredMapFile, "mapping8.vts"); },
         "mapping8.vts"},
        {"more records than the sheet holds",
         [this] {
             // Five prefix rows of 10 take each of 4000 accounts: 20000 records.
             std::vector<std::pair<std::string, std::string>> many;
             for (int i = 0; i < 4000; ++i) many.push_back({"10" + std::to_string(i), "A"});
             RegisterMatrix(many);
             SetTemplateCells({"10", "10", "10", "10", "10", "10"}, {"1"});
         },
         "more vehicle schedule records than the database can hold (16380)"},
    };
    for (const Case& c : cases) {
        UseSite(1, "IR");
        RegisterMatrix({{"1000", "SALES"}});
        SetTemplateCells({"10", "", "", "", "", ""}, {"10"});
        WithBook(Dbase(), [](Book& b) { PutVehicleRecords(b, {{"9", "KEPT", "5", "X"}}); });
        c.arrange();
        const std::string before = FileBytes(Dbase());
        dialogs.ExpectMessageContaining(Caution(c.text, "Create Database"), AnswerOK);
        Build();
        dialogs.Verify();
        EXPECT_EQ(FileBytes(Dbase()), before) << c.what;
        EXPECT_EQ(CellText(maDbase, madbase::Vehicle(5, veh::Code)), "9")
            << c.what;  // the copy is the file again
    }
}

// ==== The SH codes that generation takes ======================================================

TEST(ApplyVehicleScheduleCodes, MatchesCodesAsNumbersAndLeavesTheRestAlone) {
    Book b;
    templates::BuildMadbase(b);
    // Sheet 4 rows 5 to 12; T1 is set to 11, so row 12 is not read.
    PutVehicleRecords(b, {{"115002100", "", "1895"},
                          {"115002200", "", ""},
                          {"115002300", "", "0"},
                          {"0115002400", "", "1900"},
                          {"115002100", "", "1999"},  // a second record of a code: not used
                          {"ABC", "", "1700"},
                          {"", "", "1650"},  // no code
                          {"115002500", "", "2000"}});
    SetCellNumber(b, madbase::VehicleLastRow, 11);
    struct Case {
        const char* code;    // the nominal record's code, as typed
        const char* before;  // its SH code
        const char* after;
    };
    const Case cases[] = {
        {"115002100", "5", "1895"},  // a text code on sheet 4 against a number
        {"115002200", "5", ""},      // the schedule record has no SH code
        {"115002300", "5", ""},      // nor has one of 0
        {"ABC", "5", "5"},           // no number: no match
        {"115002400", "5", "1900"},  // "0115002400" is the same number
        {"115002500", "5", "5"},     // beyond T1
        {"999", "7", "7"},           // no schedule record
        {"0", "7", "7"},             // an empty code is no 0
        {"115002100", "", "1895"},
    };
    int row = madbase::kFirstRecordRow;
    for (const Case& c : cases) {
        SetCellEntry(b, madbase::Record(row, rec::Code), c.code);
        SetCellEntry(b, madbase::Record(row, rec::ShCode), c.before);
        ++row;
    }
    SetCellEntry(b, madbase::Record(row, rec::Code),
                 "115002100");  // beyond the last record: untouched
    SetCellNumber(b, madbase::Record(row, rec::ShCode), 7);

    ApplyVehicleScheduleCodes(b, row - 1);

    row = madbase::kFirstRecordRow;
    for (const Case& c : cases) {
        EXPECT_EQ(CellText(b, madbase::Record(row, rec::ShCode)), c.after) << c.code;
        if (*c.after)
            EXPECT_TRUE(CellValue(b, madbase::Record(row, rec::ShCode)).IsNumber()) << c.code;
        else
            EXPECT_TRUE(CellIsEmpty(b, madbase::Record(row, rec::ShCode))) << c.code;
        ++row;
    }
    EXPECT_EQ(CellNumber(b, madbase::Record(row, rec::ShCode)), 7);
    EXPECT_EQ(CellText(b, madbase::Vehicle(5, veh::ShCode)), "1895");  // sheet 4 is only read
}

// ==== The menu items ==========================================================================

TEST_F(MainWindowTest, VehicleScheduleItemsBuildAndOpenTheRecords) {
    CompanyFiles files;
    files.systemCode = "IR";
    WriteCompany(root, files);
    const std::string dbase = root.File("co1/site1/madbase.vts");
    WithBook(root.File("co1/maparam.vts"),
             [](Book& b) { SetCellText(b, maparam::RegisteredMapFile, "mapping1.vts"); });
    WithBook(dbase, [](Book& b) {
        SetCellNumber(b, madbase::VehicleDepartments, 1);
        SetCellNumber(b, madbase::VehiclePrefix(1), 20);
        SetCellText(b, madbase::VehicleDepartment(1), "10");
        SetCellFormula(b, madbase::VehicleRecordCount, "COUNTA(E5:E16384)");
    });
    Book matrix;
    matrix.NewBook();
    matrix.SetCellNumber(1, 3, 1, 2000);
    matrix.SetCellText(1, 3, 2, "NEW CAR SALES");
    matrix.WriteFile(root.File("mapping1.vts"), FileType::Workbook);

    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    dialogs.ExpectMessage(kCreated, AnswerOK);
    w->Item("mnuVehSchedDatabase")->trigger();
    dialogs.Verify();
    EXPECT_EQ(CellTextOf(dbase, madbase::Vehicle(5, veh::Code)), "110002000");

    dialogs.ExpectModal("SchedData", [](QDialog& window) {
        EXPECT_EQ(TextOf(window, "Record"), "110002000 - NEW CAR SALES");
        EXPECT_EQ(TextOf(window, "Label6"), "Record 1 of 1");
        Click(window, "Cancel");
        return window.result();
    });
    w->Item("mnuSchedMap")->trigger();
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
