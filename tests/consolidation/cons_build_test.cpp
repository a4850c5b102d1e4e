// The consolidation build over companies made from the installed templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "consolidation/cons_build.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "templates/session_templates.h"
#include "workbooks/macons.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
using workbooks::CellIsEmpty;
using workbooks::CellNumber;
using workbooks::SetCellText;
using madata::MaCell;
using madata::ShCell;
namespace ma = madata::ma;
namespace sh = madata::sh;

constexpr int kLine = 122;    // the MA line that report sheet 3 shows in its row 5
constexpr int kShLine = 40;   // an SH line
constexpr workbooks::Cell kSiteMark{madata::kChecks, 1, 40};  // a test's own mark on sheet 3

// Binary mode keeps the bytes as stored, and istreambuf_iterator does not skip white space, so two
// results are equal only if the contents are the same to the last byte.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Owns the five books that a build fills, so a test can look into them after the call. Make must
// run before the other helpers, because it sets the folder and the site list they use.
class ConsolidationBuildTest : public RootTest {
protected:
    Book param, cons, data, report, dates;
    // The books are handed over by reference and the dates by pointer, so the results end up in
    // the fixture's own members.
    ConsolidationBooks Books() { return {param, cons, data, report, &dates}; }

    // Also enters site 1, so the session starts at a real site. A test may call it again to build
    // another company in the same root.
    std::string Make(const TemplateCompany& c) {
        company_ = c;
        folder_ = MakeTemplateCompany(root, c);
        EnterTemplateSite(root, c, 1);
        return folder_;
    }
    std::string SiteFile(int s, const char* name) const {
        return folder_ + "site" + std::to_string(s) + "/" + name;
    }
    // Site s's month: line kLine's month value, manual value and MA code, SH line's entry,
    // its line text and caption, as a Generate run would have left them.
    void FillSite(int s, double month, double manual, double entry, const std::string& text) {
        WithBook(SiteFile(s, "madata.vts"), [&](Book& b) {
            SetCellNumber(b, MaCell(kLine, ma::Month), month);
            SetCellNumber(b, MaCell(kLine, ma::Manual), manual);
            // The code equals the line number at each site. If codes were added up, two active
            // sites would give 244 instead of 122.
            SetCellNumber(b, MaCell(kLine, ma::Code), kLine);
            SetCellText(b, MaCell(kLine, ma::Text), text);
            SetCellNumber(b, ShCell(kShLine, sh::Entry), entry);
            SetCellNumber(b, madata::Period, 4);
            // Sites count from 1 and the vector from 0, hence the s - 1.
            SetCellText(b, madata::Title, "ALPHA MOTORS - " + company_.sites[s - 1].name);
            SetCellText(b, kSiteMark, company_.sites[s - 1].name);
        });
    }
    void Param(const std::function<void(Book&)>& fn) { WithBook(folder_ + "maparam.vts", fn); }

    TemplateCompany company_;
    std::string folder_;
};

TEST_F(ConsolidationBuildTest, AddsActiveSitesOnlyAndKeepsLineIdentity) {
    TemplateCompany c;
    // The closed site stands between the two active ones, so South must keep sheet 3 and not move
    // up into the gap.
    c.sites = {{"North"}, {"Closed", false}, {"South"}};
    Make(c);
    FillSite(1, 100, 10, 7, "Sales North");
    // These amounts are far larger than the others, so any share of the closed site would show in
    // the totals: the month would be 5350.5, not 350.5.
    FillSite(2, 5000, 500, 500, "Sales Closed");
    FillSite(3, 250.5, 20, 3, "Sales South");
    Param([](Book& p) { SetCellText(p, maparam::GroupName, "alpha group"); });
    // The consolidation headings name the line, whatever the sites call it.
    WithBook(folder_ + "macons.vts", [](Book& b) {
        SetCellText(b, macons::HeadingCell(mahead::DepartmentFirstRow(3), mahead::line_col::Text), "GROUP SALES");
    });
    Session().SiteFolder = "/elsewhere/";
    Session().SiteName = "Elsewhere";

    {
        // The block ends the life of `saved`, and that puts the session back. Inside it the
        // session still stands at the last site; the checks after it need the old place.
        SavedSite saved;
        ASSERT_TRUE(BuildConsolidation(Books()));
        EXPECT_EQ(Session().SiteName, "South");  // the last active site until the caller's end
    }
    EXPECT_EQ(Session().SiteFolder, "/elsewhere/");
    EXPECT_EQ(Session().SiteName, "Elsewhere");

    struct Case {
        workbooks::Cell cell;
        std::string text;
    };
    // The two active sites give 100 + 250.5 = 350.5 for the month, 10 + 20 = 30 for the manual
    // value and 7 + 3 = 10 for the entry. The period is 4 at both and must stay 4, not become 8.
    const Case cases[] = {
        {MaCell(kLine, ma::Month), "350.5"},
        {MaCell(kLine, ma::Manual), "30"},
        {ShCell(kShLine, sh::Entry), "10"},
        {MaCell(kLine, ma::Code), std::to_string(kLine)},  // a code, not added up
        {madata::Period, "4"},
        {MaCell(kLine, ma::Text), "GROUP SALES"},           // the consolidation heading
        {madata::GroupName, "ALPHA GROUP"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CellText(data, k.cell), k.text) << "row " << k.cell.row << " col " << k.cell.col;
        EXPECT_FALSE(CellIsFormula(data, k.cell)) << "row " << k.cell.row << " col " << k.cell.col;
    }
    // The inactive site's sheet keeps what macons.vts holds; the others hold their values.
    EXPECT_TRUE(CellIsEmpty(cons, {macons::SiteSheet(2), kLine, ma::Month}));
    EXPECT_EQ(CellNumber(cons, {macons::SiteSheet(3), kLine, ma::Month}), 250.5);
    // The data book is the last active site's: its other sheets stay its own.
    EXPECT_EQ(CellText(data, kSiteMark), "South");
    // The report template reads the consolidated data: sheet 3 row 5 shows line kLine.
    ASSERT_NE(report.CellFormula(3, mareport::kFirstLineRow, mareport::StandardColumns.monthActual)
                  .find("P" + std::to_string(kLine)),
              std::string::npos);
    // The report shows this line with its sign turned, so a total of 350.5 appears as -350.5.
    EXPECT_DOUBLE_EQ(report.CellNumber(3, mareport::kFirstLineRow, mareport::StandardColumns.monthActual),
                     -350.5);
    EXPECT_EQ(report.CellText(3, mareport::kFirstLineRow, mareport::StandardColumns.text), "GROUP SALES");
    // The session's period is taken from the dates book, not from the period 4 that the sites'
    // data holds.
    EXPECT_EQ(Session().PeriodNumber, static_cast<int>(CellNumber(dates, madate::CurrentPeriod)));
}

TEST_F(ConsolidationBuildTest, WritesNothingToDisk) {
    TemplateCompany c;
    c.sites = {{"North"}, {"South"}};
    Make(c);
    FillSite(1, 1, 2, 3, "A");
    FillSite(2, 4, 5, 6, "B");
    const std::vector<std::string> files = {
        folder_ + "macons.vts", folder_ + "maparam.vts", folder_ + "madate.vts",
        SiteFile(1, "madata.vts"), SiteFile(2, "madata.vts"), root.File("mareport1.vts")};
    // Whole files are compared and not single cells, so a workbook saved again with other bytes is
    // noticed even if its values are the same.
    std::map<std::string, std::string> before;
    for (const std::string& f : files) before[f] = Bytes(f);
    SavedSite saved;
    ASSERT_TRUE(BuildConsolidation(Books()));
    for (const std::string& f : files) EXPECT_EQ(Bytes(f), before[f]) << f;
    // Three workbooks and two site folders make 5 entries. A temporary or extra file left in the
    // company folder would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 5)
        << "maparam, madate, macons and the two site folders only";
}

TEST_F(ConsolidationBuildTest, NoActiveSiteGivesTheStoredSiteSheetsImage) {
    TemplateCompany c;
    c.sites = {{"North", false}};
    Make(c);
    FillSite(1, 100, 10, 7, "Sales North");
    // What the data book held before the build: values and another sheet of its own.
    SetCellNumber(data, MaCell(kLine, ma::Month), 999);
    data.SetSheetCount(2);
    SetCellText(data, {2, 1, 1}, "kept");
    SavedSite saved;
    ASSERT_TRUE(BuildConsolidation(Books()));
    EXPECT_TRUE(CellIsEmpty(data, MaCell(kLine, ma::Month)));
    EXPECT_EQ(data.CellText(2, 1, 1), "kept");
    // The schedule lines of the consolidation's own sheet 1 come through.
    Book stored;
    stored.ReadFile(folder_ + "macons.vts");
    int row = 1;
    while (row < macons::kImageLastRow && CellText(stored, macons::ShText(row)).empty()) ++row;
    ASSERT_FALSE(CellText(stored, macons::ShText(row)).empty());
    EXPECT_EQ(CellText(data, ShCell(row, sh::Text)), CellText(stored, macons::ShText(row)));
}

// The entries of sheet 15's first rows but the switch cells: the three templates differ
// there (the parts block ends in another row in each style).
std::vector<std::string> Sheet15(const Book& b) {
    // Takes cell entries, so formulas are compared as written and not by their results. Of the 30
    // by 40 cells two are left out, and the fixed order lets two lists be compared cell by cell.
    std::vector<std::string> out;
    for (int row = 1; row <= 30; ++row)
        for (int col = 1; col <= 40; ++col)
            if (!(col == mareport::StandardColumns.lineNo && (row == 18 || row == 19)))
                out.push_back(b.CellEntry(mareport::kFastFitSheet, row, col));
    return out;
}

TEST_F(ConsolidationBuildTest, TemplateAndSwitchCellsByLayout) {
    std::map<std::string, std::vector<std::string>> templates;
    for (const char* name : {"mareport.vts", "mareport1.vts", "mareport2.vts"}) {
        Book t;
        t.ReadFile(root.File(name));
        templates[name] = Sheet15(t);
    }
    // If these templates gave equal lists, the comparison further down could not tell which file
    // had been loaded.
    ASSERT_NE(templates["mareport1.vts"], templates["mareport2.vts"]);
    ASSERT_NE(templates["mareport1.vts"], templates["mareport.vts"]);

    struct Case {
        std::string layout;
        int style;
        std::string hideParts, hideFastFit;
        std::string file;
        bool parts, fastFit;
    };
    // The Standard layout takes the template of its style and obeys the two hide flags. The other
    // layouts take mareport.vts and set no switch, even with both flags at Y.
    const Case cases[] = {
        {"Standard", 1, "Y", "Y", "mareport1.vts", true, true},
        {"Standard", 2, "Y", "Y", "mareport2.vts", true, true},
        {"Standard", 2, "Y", "N", "mareport2.vts", true, false},
        {"Standard", 1, "N", "Y", "mareport1.vts", false, true},
        {"Dravel", 2, "Y", "Y", "mareport.vts", false, false},
        {"Tolverin", 1, "Y", "Y", "mareport.vts", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layout + " style " + std::to_string(k.style) + " " + k.hideParts + k.hideFastFit);
        TemplateCompany c;
        c.layoutGroup = k.layout;
        Make(c);
        // Has to follow Make, which writes the company's maparam.vts anew for each case.
        Param([&](Book& p) {
            SetCellNumber(p, maparam::ReportStyle, k.style);
            SetCellText(p, maparam::HidePartsSplLines, k.hideParts);
            SetCellText(p, maparam::HideFastFitSphLines, k.hideFastFit);
        });
        SavedSite saved;
        ASSERT_TRUE(BuildConsolidation(Books()));
        // A fresh copy of the template shows what the cells that the build must not touch held at
        // the start.
        Book expected;
        expected.ReadFile(root.File(k.file));
        EXPECT_EQ(Sheet15(report), templates[k.file]);
        const int style = k.style;
        for (int sheet = mareport::kFastFitSheet; sheet <= mareport::kLastPartsSheet; ++sheet) {
            // The first sheet of the range follows the fast-fit flag; those after it follow the
            // parts flag.
            const bool on = sheet == mareport::kFastFitSheet ? k.fastFit : k.parts;
            const workbooks::Cell sw = mareport::LineSwitch(sheet, style);
            // A switch is on when its cell holds -1. Comparing that with `on` checks both
            // directions: a switch that is missing and one that is set without cause.
            EXPECT_EQ(CellNumber(report, sw) == -1, on) << "sheet " << sheet;
            // The same cell in the row of the other style is never touched.
            const workbooks::Cell other = mareport::LineSwitch(sheet, 3 - style);
            EXPECT_EQ(CellText(report, other), CellText(expected, other)) << "sheet " << sheet;
        }
    }
}

TEST_F(ConsolidationBuildTest, CheckStopsTheBuildAtTheSite) {
    TemplateCompany c;
    c.sites = {{"North"}, {"South"}};
    Make(c);
    std::vector<std::string> seen;
    BuildSteps steps = PrintingSteps();
    // Returning false stops the build. The recorded names also show that the session already
    // stands at the site when the check is called.
    steps.checkSite = [&](const Book&) {
        seen.push_back(Session().SiteName);
        return Session().SiteName != "North";
    };
    Session().SiteName = "Before";
    {
        SavedSite saved;
        EXPECT_FALSE(BuildConsolidation(Books(), steps));
    }
    // North alone was checked, so South was not reached after the refusal.
    EXPECT_EQ(seen, std::vector<std::string>{"North"});
    // A new Book serves as the measure of an empty one: the same sheet count means that the report
    // was not filled.
    EXPECT_EQ(report.SheetCount(), Book().SheetCount()) << "no template was loaded";
    EXPECT_EQ(Session().SiteName, "Before");
}

TEST_F(ConsolidationBuildTest, RefusesAnActiveSiteBeyondTheTwentySheets) {
    TemplateCompany c;
    c.sites = {{"North"}};
    Make(c);
    // The refused case must come first. The build with the row inactive succeeds and fills `cons`,
    // after which the check that nothing was read could no longer hold.
    for (const bool active : {true, false}) {
        Param([&](Book& p) {
            using maparam::SiteTable;
            SetCellNumber(p, maparam::SiteRows, 21);
            for (int n = 2; n <= 21; ++n) {
                SetCellText(p, SiteTable.Name(n), "Site " + std::to_string(n));
                // The added rows all point to the folder of site 1, which exists. A failure can
                // therefore come from the row number and not from a missing workbook.
                SetCellText(p, SiteTable.Folder(n), "site1\\");
                SetCellText(p, SiteTable.Active(n), "N");
            }
            // Replaces the N that the loop has just given row 21. Rows 2 to 20 stay inactive in
            // both runs, so row 21 alone makes the difference.
            SetCellText(p, SiteTable.Active(21), active ? "Y" : "N");
        });
        SavedSite saved;
        if (active) {
            try {
                BuildConsolidation(Books());
                ADD_FAILURE() << "an active 21st site row was taken";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("Site 21"), std::string::npos) << e.what();
            }
            EXPECT_EQ(cons.SheetCount(), Book().SheetCount()) << "nothing was read";
        } else {
            EXPECT_TRUE(BuildConsolidation(Books()));
        }
    }
}

TEST_F(ConsolidationBuildTest, UnreadableSiteWorkbookIsNamed) {
    TemplateCompany c;
    c.sites = {{"North"}, {"South"}};
    Make(c);
    // Site 1 stays readable, so the build fails when it is already under way. The session must
    // return to its old folder even when an exception ends the block.
    fs::remove(SiteFile(2, "madata.vts"));
    Session().SiteFolder = "/before/";
    {
        SavedSite saved;
        try {
            BuildConsolidation(Books());
            ADD_FAILURE() << "a missing madata.vts went unnoticed";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("madata.vts"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Session().SiteFolder, "/before/");
}

// The rules of the installed template on its consolidated sheet: per cell, what sites 1, 2
// and 20 hold (empty: nothing) and what sheet 1 must hold.
TEST(ConsolidateSiteSheets, AddsNumbersAndTakesTheFirstValueElsewhere) {
    // The statistics rows are worked out from their title rows, so the cases stay on the right
    // lines if a block moves.
    const int general = mahead::StatisticsTitleRow(mahead::kGeneralStatistics);
    const int marketShare = mahead::StatisticsTitleRow(mahead::kRegistrationStatistics) + 3;
    struct Case {
        int row, col;
        std::string site1, site2, site20;  // cell entries
        std::string expected;              // text of sheet 1's cell; "" empty
    };
    // Plain numbers add up: 1.5 + 2 + 10 = 13.5. A market share is the mean of the sites that have
    // one: 0.05 and 0.03 give 0.04, and the empty site 20 is not counted as a zero. Codes,
    // captions and calendar days take the first value found, so 21 working days at two sites stay
    // 21.
    const Case cases[] = {
        {10, ma::Month, "1.5", "2", "10", "13.5"},
        {10, ma::Manual, "", "", "", ""},
        {10, ma::Budget, "", "-4", "", "-4"},
        {10, ma::Text, "Sales", "Sales B", "", "Sales"},
        {10, ma::Use, "", "Not Used", "Other", "Not Used"},
        {10, ma::Month + 1, "txt", "5", "", "5"},           // numbers win over texts
        {10, ma::Code, "10", "10", "10", "10"},             // MA code column
        {2, ma::Captions, "2386", "2386", "", "2386"},     // caption cells
        {4, ma::Captions, "4", "4", "4", "4"},
        {madata::YearDaysLine.row, madata::YearDaysLine.col, "30", "30", "", "30"},
        {6000, 45, "1", "1", "1", "3"},                    // schedule month column
        {6100, 60, "2", "", "3", "5"},                     // the corner of the image
        {6101, 5, "2", "", "3", ""},                       // outside the image
        {10, 61, "2", "", "3", ""},
        {10, ma::Month + 2, "=1/0", "3", "", "#DIV/0!"},   // an error stays an error
        // Statistics: the calendar's days are the same at every site, a share is a ratio,
        // staff add up.
        {general + 1, ma::Manual, "21", "21", "", "21"},    // working days in the month
        {general + 1, ma::Total, "21", "21", "21", "21"},
        {general + 3, ma::Month, "1", "1", "", "1"},        // bank holidays
        {mahead::kDaysElapsedRow, ma::Total, "31", "31", "", "31"},
        {general + 4, ma::Month, "10", "12", "", "22"},     // total staff
        {marketShare, ma::Month, "0.05", "0.03", "", "0.04"},
        {marketShare, ma::Total, "0.06", "", "", "0.06"},
        {marketShare, ma::Budget, "=1/0", "0.03", "", "#DIV/0!"},
    };
    // The workbook is built in memory from the template code, so these tests need no company
    // folder and no file on disk.
    Book cons;
    templates::BuildMacons(cons);
    SetCellText(cons, macons::ShText(10), "kept");
    // A total left by an earlier run, in a cell that no site fills this time. It must be cleared
    // and not kept.
    SetCellText(cons, {macons::kConsolidated, 11, ma::Month}, "stale");
    for (const Case& k : cases) {
        // Sites 1 and 20 are the two ends of the site sheets, so a loop that begins too late or
        // stops too early loses a value.
        const std::pair<int, std::string> sites[] = {{1, k.site1}, {2, k.site2}, {20, k.site20}};
        // An empty entry is not written at all, so the cell is truly empty and not a text of no
        // length.
        for (const auto& [n, entry] : sites)
            if (!entry.empty()) cons.SetCellEntry(macons::SiteSheet(n), k.row, k.col, entry);
    }
    // A site's own text in this column must not reach the consolidated sheet, whose texts there
    // come from the consolidation headings.
    SetCellText(cons, {macons::SiteSheet(3), 10, macons::kShTextCol}, "site text");
    ConsolidateSiteSheets(cons);
    for (const Case& k : cases)
        EXPECT_EQ(cons.CellText(macons::kConsolidated, k.row, k.col), k.expected)
            << "row " << k.row << " col " << k.col;
    EXPECT_EQ(CellText(cons, macons::ShText(10)), "kept") << "AA:AC are the headings' own";
    EXPECT_TRUE(CellIsEmpty(cons, {macons::kConsolidated, 11, ma::Month})) << "an earlier value goes";
}

TEST(ConsolidatedTitle, UpperCasedCompanyName) {
    EXPECT_EQ(ConsolidatedTitle("Alpha Motors Ltd"), "ALPHA MOTORS LTD - CONSOLIDATED");
    // The accented letter has to be upper-cased too, which a conversion limited to ASCII letters
    // would miss.
    EXPECT_EQ(ConsolidatedTitle("Côte garage"), "CÔTE GARAGE - CONSOLIDATED");
}

}  // namespace
}  // namespace corvanel::test
