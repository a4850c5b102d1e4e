#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "mapping/apply_headings.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "support/named_cells.h"
#include "workbooks/macons.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace ma = madata::ma;
namespace sh = madata::sh;
using madata::MaCell;
using madata::ShCell;
using madbase::List;
using workbooks::Cell;

// A template company whose site headings have just changed on sheet 1 of mahead.vts:
// department 3's first line renamed, its second and fourth lines taken out of use, an empty
// line given a text; schedule 1's first line renamed and its second taken out of use.
class ApplyHeadingsTest : public RootTest {
protected:
    ApplyHeadingsTest() {
        MakeTemplateCompany(root, company);
        EnterTemplateSite(root, company);
        site = Session().SiteFolder;
        WithBook(site + "madata.vts", [](Book& b) {
            SetCellNumber(b, MaCell(122, ma::Ledger), 250);  // ledger balance of a line in use
            SetCellNumber(b, MaCell(125, ma::Ledger), 100);  // a line going out of use with a balance
            for (int row : {123, 125})  // formulas of an earlier run
                SetCellFormula(b, MaCell(row, ma::Total),
                               "J" + std::to_string(row) + "+K" + std::to_string(row));
            SetCellNumber(b, ShCell(6, sh::Entry), 50);  // an entry on a schedule line going out of use
        });
        // The report reads the data workbook's line text and cumulative total.
        WithBook(site + "mareport.vts", [](Book& b) {
            SetCellFormula(b, mareport::Caption(1), "'[madata.vts]AccountsData'!A122");
            SetCellFormula(b, mareport::Title(1), "'[madata.vts]AccountsData'!N122");
        });
        head.ReadFile(site + "mahead.vts");
        const int d3 = mahead::DepartmentFirstRow(3), s1 = mahead::ScheduleFirstRow(1);
        auto heading = [](int row) { return mahead::HeadingCell(row, mahead::line_col::Text); };
        SetCellText(head, heading(d3), "NEW RETAIL SALES");
        SetCellText(head, heading(d3 + 1), "");
        SetCellText(head, heading(d3 + 3), "");
        SetCellText(head, heading(d3 + 18), "DEMONSTRATOR BONUS");
        SetCellText(head, heading(s1), "OPENING STOCK");
        SetCellText(head, heading(s1 + 1), "");
        head.WriteFile(site + "mahead.vts", FileType::Workbook);
    }

    std::vector<int> Run(const HeadingsRun& run) {
        std::vector<int> seen;
        ApplyHeadings(head, Session(), run, [&](int v) { seen.push_back(v); });
        return seen;
    }
    std::string Text(const std::string& file, Cell cell) { return CellTextOf(site + file, cell); }

    TemplateCompany company;
    std::string site;
    Book head;
};

TEST_F(ApplyHeadingsTest, FullRunBringsEveryWorkbookIntoLine) {
    const std::vector<int> progress = Run(HeadingsRun::Full());

    // madbase.vts: both lookup lists.
    EXPECT_EQ(Text("madbase.vts", madbase::MaText(122)), "NEW RETAIL SALES");
    EXPECT_EQ(Text("madbase.vts", List(122, madbase::kMaCodeCol)), "122");
    EXPECT_EQ(Text("madbase.vts", madbase::MaText(123)), "");
    EXPECT_EQ(Text("madbase.vts", List(132, madbase::kMaFlagCol)), "Hidden");  // a total line
    EXPECT_EQ(Text("madbase.vts", List(5, madbase::kShListCol)), "OPENING STOCK");
    EXPECT_EQ(Text("madbase.vts", List(5, madbase::kShCodeCol)), "5");
    EXPECT_EQ(Text("madbase.vts", List(6, madbase::kShListCol)), "");
    // mahist.vts: the five year sheets, not the month sheet.
    for (int sheet = mahist::kCurrentYear; sheet <= mahist::kLastYearSheet; ++sheet)
        EXPECT_EQ(Text("mahist.vts", mahist::At(sheet, 122, mahist::line::Text)),
                  "NEW RETAIL SALES")
            << sheet;
    EXPECT_EQ(Text("mahist.vts", mahist::At(mahist::kMonths, 122, mahist::line::Text)), "");

    // madata.vts: line definitions, schedule lines with the markers in AB.
    Book data;
    data.ReadFile(site + "madata.vts");
    EXPECT_EQ(CellText(data, MaCell(122, ma::Text)), "NEW RETAIL SALES");
    EXPECT_EQ(CellText(data, MaCell(122, ma::TradingCode)), "S1");
    EXPECT_EQ(CellText(data, MaCell(123, ma::Use)), "Not Used");
    EXPECT_EQ(CellText(data, ShCell(5, sh::Text)), "OPENING STOCK");
    EXPECT_EQ(CellText(data, ShCell(5, sh::Use)), "Used");
    EXPECT_EQ(CellText(data, ShCell(6, sh::Use)), "Not Used");
    EXPECT_EQ(CellNumber(data, ShCell(5, sh::Code)), 5);
    // Formulas: refilled where used, cleared where out of use and empty, kept with figures.
    EXPECT_EQ(CellFormula(data, MaCell(122, ma::Total)),
              "SUM(J122:L122)-IF(ROW()=$Y$2,$M$2402,0)-IF(ROW()=$Y$3,$M$2403,0)");
    EXPECT_EQ(CellNumber(data, MaCell(122, ma::Total)), 250);
    EXPECT_EQ(CellFormula(data, MaCell(140, ma::Total)),
              "SUM(J140:L140)-IF(ROW()=$Y$2,$M$2402,0)-IF(ROW()=$Y$3,$M$2403,0)");
    EXPECT_EQ(CellFormula(data, MaCell(123, ma::Total)), "");
    EXPECT_EQ(CellFormula(data, MaCell(125, ma::Total)),
              "SUM(J125:L125)-IF(ROW()=$Y$2,$M$2402,0)-IF(ROW()=$Y$3,$M$2403,0)");
    EXPECT_EQ(CellFormula(data, ShCell(5, sh::Total)), "SUM(AD5:AE5)");
    EXPECT_TRUE(CellIsEmpty(data, ShCell(6, sh::Entry)));
    EXPECT_EQ(CellFormula(data, ShCell(6, sh::Total)), "");

    // macons.vts takes sheet 3's columns A to C without the marker step.
    Book cons;
    cons.ReadFile(Session().CompanyFolder + "macons.vts");
    EXPECT_EQ(CellText(cons, macons::ShText(5)), "OPENING STOCK");
    EXPECT_EQ(CellText(cons, macons::ShCell(6, macons::kShTextCol + 1)), "");  // no marker in AB
    EXPECT_EQ(CellNumber(cons, macons::ShCode(5)), 5);

    // mareport.vts was recalculated against the new data workbook.
    EXPECT_EQ(Text("mareport.vts", mareport::Caption(1)), "NEW RETAIL SALES");
    EXPECT_EQ(CellNumberOf(site + "mareport.vts", mareport::Title(1)), 250);

    for (int v : {20, 30, 50, 60, 85, 90, 95})
        EXPECT_NE(std::find(progress.begin(), progress.end(), v), progress.end()) << v;
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(ApplyHeadingsTest, ImportRunCopiesLinesWithoutFillingOrClearing) {
    const std::vector<int> progress = Run(HeadingsRun::Import());
    Book data;
    data.ReadFile(site + "madata.vts");
    EXPECT_EQ(CellText(data, MaCell(140, ma::Text)), "DEMONSTRATOR BONUS");
    EXPECT_EQ(CellText(data, ShCell(6, sh::Use)), "Not Used");
    EXPECT_EQ(CellFormula(data, MaCell(140, ma::Total)), "");             // no refill
    EXPECT_EQ(CellFormula(data, MaCell(123, ma::Total)), "J123+K123");  // no clearing
    EXPECT_EQ(CellNumber(data, ShCell(6, sh::Entry)), 50);
    EXPECT_EQ(Text("madbase.vts", List(5, madbase::kShListCol)), "OPENING STOCK");
    EXPECT_EQ(Text("mareport.vts", mareport::Caption(1)), "NEW RETAIL SALES");
    EXPECT_EQ(progress, (std::vector<int>{30, 40, 60, 80, 100}));
}

TEST_F(ApplyHeadingsTest, FailureLeavesEachWorkbookWholeAndNamesTheFile) {
    std::filesystem::remove(site + "mareport.vts");
    try {
        Run(HeadingsRun::Full());
        FAIL() << "no failure reported";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("mareport.vts"), std::string::npos) << e.what();
    }
    // Written before the failure: brought into line, the database with both lists.
    EXPECT_EQ(Text("madbase.vts", madbase::MaText(122)), "NEW RETAIL SALES");
    EXPECT_EQ(Text("madbase.vts", List(5, madbase::kShListCol)), "OPENING STOCK");
    EXPECT_EQ(Text("mahist.vts", mahist::At(mahist::kCurrentYear, 122, mahist::line::Text)),
              "NEW RETAIL SALES");
    EXPECT_EQ(Text("madata.vts", MaCell(122, ma::Text)), "NEW RETAIL SALES");
    // After it: as it was.
    EXPECT_EQ(CellTextOf(Session().CompanyFolder + "macons.vts", macons::ShText(5)),
              "BALANCE BROUGHT FORWARD");
}

}  // namespace
}  // namespace corvanel::test
