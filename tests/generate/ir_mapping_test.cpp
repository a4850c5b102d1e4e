#include <string>
#include <vector>

#include "generate/generate_phases.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "workbooks/madbase.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel {
namespace {

constexpr int kSheet = maimport::ParserSheet("IR");
using madbase::Record;
namespace rec = madbase::rec;

// A registered mapping workbook: departments across row 2, accounts down column 1.
void BuildMatrix(Book& m) {
    m.NewBook();
    m.SetCellText(1, 2, 3, "10");
    m.SetCellText(1, 2, 4, "20");
    m.SetCellNumber(1, 2, 5, 5);       // its text is "5", not "05"
    m.SetCellText(1, 2, 6, "10");      // a second "10": the first column wins
    m.SetCellText(1, 2, 51, "70");     // beyond the department columns
    m.SetCellText(1, 3, 1, "1234");
    m.SetCellText(1, 3, 2, "Sales");
    m.SetCellNumber(1, 3, 3, 100);
    m.SetCellNumber(1, 3, 4, 0);
    m.SetCellNumber(1, 3, 5, 300);
    m.SetCellNumber(1, 3, 6, 111);
    m.SetCellNumber(1, 3, 51, 170);
    m.SetCellText(1, 4, 1, "5678");
    m.SetCellText(1, 4, 2, "Stock");
    m.SetCellNumber(1, 4, 4, 210);
    m.SetCellText(1, 5, 1, "1234");    // a second "1234": the first row wins
    m.SetCellNumber(1, 5, 3, 999);
    m.SetCellText(1, 10000, 1, "7777");
    m.SetCellText(1, 10000, 2, "Last row");
    m.SetCellNumber(1, 10000, 3, 150);
    m.SetCellText(1, 10001, 1, "8888");  // below the account rows
    m.SetCellNumber(1, 10001, 3, 160);
}

class IrMappingTest : public test::RootTest {
protected:
    IrMappingTest() {
        test::MakeTemplateCompany(root, company);
        test::EnterTemplateSite(root, company, 1);
        SessionState& s = Session();
        s.SheetNumber = kSheet;
        s.SiteIndex = 1;
        s.SiteNumber = 2;  // the site open in the main window is not the site in hand
        param.ReadFile(s.CompanyFolder + "maparam.vts");
        SetCellText(param, maparam::RegisteredMapFile, "irmap.vts");
        SetCellNumber(param, maparam::InterSiteCode, 2380);
        Book m;
        BuildMatrix(m);
        m.WriteFile(root.File("irmap.vts"), FileType::Workbook);
        dbase.ReadFile(s.SiteFolder + "madbase.vts");
        import.NewBook();
        import.SetSheetCount(maimport::kLastParserSheet);
    }
    void Lines(const std::vector<std::vector<std::string>>& lines) {
        int i = 0;
        for (const auto& l : lines) {
            ++i;
            SetCellText(import, maimport::Line(kSheet, i, maimport::col::Code), l[0]);
            SetCellEntry(import, maimport::Line(kSheet, i, maimport::col::Balance), l[1]);
            SetCellEntry(import, maimport::Line(kSheet, i, maimport::col::Movement), l[2]);
        }
        Session().LastRow = i;
    }
    // The record row holding a code, 0 when none.
    int RecordOf(double code) const {
        for (int r = madbase::kFirstRecordRow; r <= 200; ++r)
            if (!CellIsEmpty(dbase, Record(r, rec::Code)) && CellNumber(dbase, Record(r, rec::Code)) == code)
                return r;
        return 0;
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> codes;
        for (int r = madbase::kFirstRecordRow; !CellIsEmpty(dbase, Record(r, rec::UnmappedCode)); ++r)
            codes.push_back(CellText(dbase, Record(r, rec::UnmappedCode)));
        return codes;
    }

    test::TemplateCompany company;
    Book param, date, temp, import, dbase, map, data, report, hist;
    GenerateContext run{param, date, temp, import, dbase, map, data, report, hist, {}, {}};
};

TEST_F(IrMappingTest, PlacesEachLineByDepartmentAndAccount) {
    struct Case {
        std::string code, balance, movement;
        double ma;  // 0: listed
        std::string description;
        double sh;
    };
    const std::vector<Case> cases = {
        {"110001234", "50", "5", 100, "Sales", 40},        // first "10" column, first row
        {"120001234", "20", "2", 0, "", 0},                // its cell is 0
        {"110005678", "30", "3", 0, "", 0},                // its cell is empty
        {"120005678", "0", "1", 210, "Stock", 0},          // balance 0 is written; SH 0
        {"105001234", "7", "0", 0, "", 0},                 // "05" is not the number 5
        {"170001234", "8", "0", 0, "", 0},                 // department in column 51
        {"110007777", "9", "4", 150, "Last row", 0},       // account in row 10000
        {"110008888", "6", "0", 0, "", 0},                 // account in row 10001
        {"110009999", "4", "0", 0, "", 0},                 // no such account
        {"210001234", "3", "0", 0, "", 0},                 // another site's prefix
        {"11000ABC", "2", "0", 0, "", 0},                   // not a number
        {"999999", "-123", "-1", 2380, "Trial Balance Error", 0},
    };
    std::vector<std::vector<std::string>> lines;
    for (const Case& c : cases) lines.push_back({c.code, c.balance, c.movement});
    Lines(lines);
    // Vehicle schedule records: the first holding a code decides.
    auto vehicle = [&](int row, double code, double sh) {
        SetCellNumber(dbase, workbooks::Cell{madbase::kVehicles, row, madbase::veh::Code}, code);
        SetCellNumber(dbase, workbooks::Cell{madbase::kVehicles, row, madbase::veh::ShCode}, sh);
    };
    vehicle(5, 110001234, 40);
    vehicle(6, 110001234, 41);
    vehicle(7, 120005678, 0);
    // Last month's records: columns E-N go, P stays.
    for (int r = madbase::kFirstRecordRow; r <= 30; ++r) {
        SetCellText(dbase, Record(r, rec::BmCode), "BM");
        SetCellNumber(dbase, Record(r, rec::Journal), 77);
        SetCellNumber(dbase, Record(r, rec::LastMonthEnd), 500);
    }
    dbase.Recalc();

    MapThroughRegisteredWorkbook(run, true);

    std::vector<std::string> listed;
    int records = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.ma == 0) {
            listed.push_back(c.code);
            continue;
        }
        ++records;
        const int row = RecordOf(std::stod(c.code));
        ASSERT_NE(row, 0);
        EXPECT_EQ(CellText(dbase, Record(row, rec::Description)), c.description);
        EXPECT_EQ(CellNumber(dbase, Record(row, rec::MaCode)), c.ma);
        EXPECT_EQ(CellNumber(dbase, Record(row, rec::Balance)), std::stod(c.balance));
        EXPECT_EQ(CellNumber(dbase, Record(row, rec::MonthMovement)), std::stod(c.movement));
        EXPECT_EQ(CellNumber(dbase, Record(row, rec::ShCode)), c.sh);
        EXPECT_EQ(CellIsEmpty(dbase, Record(row, rec::ShCode)), c.sh == 0);
        EXPECT_EQ(CellNumber(dbase, Record(row, rec::BalanceToDate)), std::stod(c.balance));  // formula
        EXPECT_TRUE(CellIsEmpty(dbase, Record(row, rec::BmCode)));
        EXPECT_TRUE(CellIsEmpty(dbase, Record(row, rec::Journal)));
        EXPECT_EQ(CellNumber(dbase, Record(row, rec::LastMonthEnd)), 500);
    }
    EXPECT_EQ(Listed(), listed);
    EXPECT_EQ(CellNumber(dbase, Record(5, rec::UnmappedBalance)), 20);  // the balance beside the code
    const SessionState& s = Session();
    EXPECT_EQ(s.UnmappedRow, 5 + static_cast<int>(listed.size()));
    EXPECT_EQ(s.LastRow, records + 4);
    EXPECT_EQ(CellNumber(dbase, madbase::RecordCount), records);
    // Every record carries the balance formulas; the rows after them do not.
    for (int r = madbase::kFirstRecordRow; r <= records + 4; ++r) EXPECT_NE(CellFormula(dbase, Record(r, rec::BalanceToDate)), "") << r;
    EXPECT_EQ(CellFormula(dbase, Record(records + 5, rec::BalanceToDate)), "");
    // The lookup list totals the records by MA code.
    EXPECT_EQ(CellNumber(dbase, madbase::MaTotal(100)), 50);
    EXPECT_EQ(CellNumber(dbase, madbase::MaTotal(2380)), -123);
}

TEST_F(IrMappingTest, InterSiteLineNeedsItsMaCode) {
    for (double interSite : {2380.0, 0.0}) {
        SCOPED_TRACE(interSite);
        SetCellNumber(param, maparam::InterSiteCode, interSite);
        Lines({{"999999", "12", "0"}, {"110001234", "-12", "0"}});
        MapThroughRegisteredWorkbook(run, true);
        EXPECT_EQ(RecordOf(999999) != 0, interSite != 0);
        EXPECT_EQ(Listed(), interSite != 0 ? std::vector<std::string>{}
                                           : std::vector<std::string>{"999999"});
        EXPECT_EQ(Session().UnmappedRow, interSite != 0 ? 5 : 6);
    }
}

TEST_F(IrMappingTest, ALaterSiteReadsTheLinesHandedOnUnderItsOwnNumber) {
    // Site 2 in hand. What site 1 left on the parser sheet: two lines handed on, column 3
    // still holding the movements of the lines that stood there before; a third row the
    // hand-on did not reach.
    Session().SiteIndex = 2;
    SetCellNumber(param, maparam::SiteTable.Number(2), 2);
    Lines({{"210001234", "50", "5"}, {"110005678", "30", "3"}, {"210007777", "9", "4"}});
    Session().UnmappedRow = 7;
    MapThroughRegisteredWorkbook(run, false);
    const int row = RecordOf(210001234);
    ASSERT_NE(row, 0);
    EXPECT_EQ(CellNumber(dbase, Record(row, rec::MaCode)), 100);
    EXPECT_TRUE(CellIsEmpty(dbase, Record(row, rec::MonthMovement)));
    EXPECT_EQ(Listed(), std::vector<std::string>{"110005678"});
    EXPECT_EQ(RecordOf(210007777), 0);
    EXPECT_EQ(Session().UnmappedRow, 6);
}

TEST_F(IrMappingTest, MappingFileMustBeReadableInsideTheRoot) {
    for (const char* name : {"", "nosuch.vts", "../irmap.vts", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        SetCellText(param, maparam::RegisteredMapFile, name);
        Lines({{"110001234", "50", "5"}});
        EXPECT_THROW(MapThroughRegisteredWorkbook(run, true), std::runtime_error);
    }
}

}  // namespace
}  // namespace corvanel
