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

namespace corvanel::test {
namespace {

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
            b.SetCellNumber(1, 122, 11, 250);   // ledger balance of a line in use
            b.SetCellNumber(1, 125, 11, 100);   // a line going out of use with a balance
            for (int row : {123, 125})          // formulas of an earlier run
                b.SetCellFormula(1, row, 14, "J" + std::to_string(row) + "+K" + std::to_string(row));
            b.SetCellNumber(1, 6, 31, 50);      // an entry on a schedule line going out of use
        });
        // The report reads the data workbook's line text and cumulative total.
        WithBook(site + "mareport.vts", [](Book& b) {
            b.SetCellFormula(1, 1, 1, "'[madata.vts]AccountsData'!A122");
            b.SetCellFormula(1, 2, 1, "'[madata.vts]AccountsData'!N122");
        });
        head.ReadFile(site + "mahead.vts");
        head.SetCellText(1, 122, 1, "NEW RETAIL SALES");
        head.SetCellText(1, 123, 1, "");
        head.SetCellText(1, 125, 1, "");
        head.SetCellText(1, 140, 1, "DEMONSTRATOR BONUS");
        head.SetCellText(1, 2005, 1, "OPENING STOCK");
        head.SetCellText(1, 2006, 1, "");
        head.WriteFile(site + "mahead.vts", FileType::Workbook);
    }

    std::vector<int> Run(const HeadingsRun& run) {
        std::vector<int> seen;
        ApplyHeadings(head, Session(), run, [&](int v) { seen.push_back(v); });
        return seen;
    }
    std::string Text(const std::string& file, int sheet, int row, int col) {
        return CellTextOf(site + file, sheet, row, col);
    }

    TemplateCompany company;
    std::string site;
    Book head;
};

TEST_F(ApplyHeadingsTest, FullRunBringsEveryWorkbookIntoLine) {
    const std::vector<int> progress = Run(HeadingsRun::Full());

    // madbase.vts: both lookup lists.
    EXPECT_EQ(Text("madbase.vts", 1, 122, 1), "NEW RETAIL SALES");
    EXPECT_EQ(Text("madbase.vts", 1, 122, 3), "122");
    EXPECT_EQ(Text("madbase.vts", 1, 123, 1), "");
    EXPECT_EQ(Text("madbase.vts", 1, 132, 4), "Hidden");  // a total line
    EXPECT_EQ(Text("madbase.vts", 1, 5, 12), "OPENING STOCK");
    EXPECT_EQ(Text("madbase.vts", 1, 5, 14), "5");
    EXPECT_EQ(Text("madbase.vts", 1, 6, 12), "");
    // mahist.vts: the five year sheets, not the month sheet.
    for (int sheet = 1; sheet <= 5; ++sheet)
        EXPECT_EQ(Text("mahist.vts", sheet, 122, 1), "NEW RETAIL SALES") << sheet;
    EXPECT_EQ(Text("mahist.vts", 6, 122, 1), "");

    // madata.vts: line definitions, schedule lines with the markers in AB.
    Book data;
    data.ReadFile(site + "madata.vts");
    EXPECT_EQ(data.CellText(1, 122, 1), "NEW RETAIL SALES");
    EXPECT_EQ(data.CellText(1, 122, 7), "S1");
    EXPECT_EQ(data.CellText(1, 123, 5), "Not Used");
    EXPECT_EQ(data.CellText(1, 5, 27), "OPENING STOCK");
    EXPECT_EQ(data.CellText(1, 5, 28), "Used");
    EXPECT_EQ(data.CellText(1, 6, 28), "Not Used");
    EXPECT_EQ(data.CellNumber(1, 5, 29), 5);
    // Formulas: refilled where used, cleared where out of use and empty, kept with figures.
    EXPECT_EQ(data.CellFormula(1, 122, 14), "SUM(J122:L122)-IF(ROW()=$Y$2,$M$2402,0)-IF(ROW()=$Y$3,$M$2403,0)");
    EXPECT_EQ(data.CellNumber(1, 122, 14), 250);
    EXPECT_EQ(data.CellFormula(1, 140, 14), "SUM(J140:L140)-IF(ROW()=$Y$2,$M$2402,0)-IF(ROW()=$Y$3,$M$2403,0)");
    EXPECT_EQ(data.CellFormula(1, 123, 14), "");
    EXPECT_EQ(data.CellFormula(1, 125, 14), "SUM(J125:L125)-IF(ROW()=$Y$2,$M$2402,0)-IF(ROW()=$Y$3,$M$2403,0)");
    EXPECT_EQ(data.CellFormula(1, 5, 32), "SUM(AD5:AE5)");
    EXPECT_TRUE(data.CellIsEmpty(1, 6, 31));
    EXPECT_EQ(data.CellFormula(1, 6, 32), "");

    // macons.vts takes sheet 3's columns A to C without the marker step.
    Book cons;
    cons.ReadFile(Session().CompanyFolder + "macons.vts");
    EXPECT_EQ(cons.CellText(1, 5, 27), "OPENING STOCK");
    EXPECT_EQ(cons.CellText(1, 6, 28), "");
    EXPECT_EQ(cons.CellNumber(1, 5, 29), 5);

    // mareport.vts was recalculated against the new data workbook.
    EXPECT_EQ(Text("mareport.vts", 1, 1, 1), "NEW RETAIL SALES");
    EXPECT_EQ(CellNumberOf(site + "mareport.vts", 1, 2, 1), 250);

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
    EXPECT_EQ(data.CellText(1, 140, 1), "DEMONSTRATOR BONUS");
    EXPECT_EQ(data.CellText(1, 6, 28), "Not Used");
    EXPECT_EQ(data.CellFormula(1, 140, 14), "");      // no refill
    EXPECT_EQ(data.CellFormula(1, 123, 14), "J123+K123");  // no clearing
    EXPECT_EQ(data.CellNumber(1, 6, 31), 50);
    EXPECT_EQ(Text("madbase.vts", 1, 5, 12), "OPENING STOCK");
    EXPECT_EQ(Text("mareport.vts", 1, 1, 1), "NEW RETAIL SALES");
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
    EXPECT_EQ(Text("madbase.vts", 1, 122, 1), "NEW RETAIL SALES");
    EXPECT_EQ(Text("madbase.vts", 1, 5, 12), "OPENING STOCK");
    EXPECT_EQ(Text("mahist.vts", 1, 122, 1), "NEW RETAIL SALES");
    EXPECT_EQ(Text("madata.vts", 1, 122, 1), "NEW RETAIL SALES");
    // After it: as it was.
    EXPECT_EQ(CellTextOf(Session().CompanyFolder + "macons.vts", 1, 5, 27),
              "BALANCE BROUGHT FORWARD");
}

}  // namespace
}  // namespace corvanel::test
