/*
 * Tests the generation phase that takes MA line balances straight from a spreadsheet with one
 * column per site. Make builds a template company and sets the session, a test then fills sheet 1
 * of temp as the loaded file, and DirectTrialBalances works on the books through run. Site i's
 * figures stand in column i for system S and in column 3 + i for system E. Results are read back
 * from the site workbooks on disk, and a refused file must leave them byte for byte as they were.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "generate/generate_phases.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/template_company.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel {
namespace {

using test::CellNumberOf;
using test::CellTextOf;

using madata::MaCell;
namespace macol = madata::ma;

// The probe formula in Make names row 100 outright, so it has to change together with this
// constant.
constexpr int kLine = 100;
constexpr int kPeriod = 2;
// A formula of the test's own in the site's report, reading the data workbook.
constexpr workbooks::Cell kReportProbe{1, 500, 100};

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DirectTrialBalanceTest : public test::RootTest {
protected:
    // Called again for every case of the table tests, so it has to set everything a case depends
    // on, including an empty temp.
    void Make(const std::string& system, const std::vector<test::TemplateSite>& sites) {
        company.sites = sites;
        companyFolder = test::MakeTemplateCompany(root, company);
        test::EnterTemplateSite(root, company, 1);
        SessionState& s = Session();
        s.SystemCode = system;
        s.PeriodNumber = kPeriod;
        s.PeriodText = "February";
        s.SiteRowCount = static_cast<int>(sites.size());
        // The two codes are set only in the loaded param book and never saved, so finding them in
        // a site's madata.vts shows that the phase took them from run.
        param.ReadFile(companyFolder + "maparam.vts");
        SetCellNumber(param, maparam::RoundingCode, 2390);
        SetCellNumber(param, maparam::InterSiteCode, 2380);
        for (std::size_t i = 1; i <= sites.size(); ++i)
            test::WithBook(Site(i) + "madata.vts", [](Book& b) {
                SetCellNumber(b, MaCell(kLine, macol::Code), kLine);
                ClearCell(b, MaCell(kLine, macol::Use));
                SetCellNumber(b, MaCell(kLine, macol::Ledger), 5);  // a mapped system's value
                SetCellNumber(b, MaCell(kLine, macol::Direct), 99);
            });
        test::WithBook(Site(1) + "mareport.vts", [](Book& b) {
            SetCellFormula(b, kReportProbe, "'[madata.vts]AccountsData'!N100");
        });
        // Starts with an empty book, so entries of the previous case do not count in the next
        // one's total.
        temp.NewBook();
    }
    std::string Site(std::size_t i) const { return companyFolder + "site" + std::to_string(i) + "/"; }

    test::TemplateCompany company;
    std::string companyFolder;
    Book param, date, temp, import, dbase, map, data, report, hist;
    // The tests go on changing param and temp after this is set up, and the phase sees those
    // changes through run.
    GenerateContext run{param, date, temp, import, dbase, map, data, report, hist, {}, {}};
};

TEST_F(DirectTrialBalanceTest, SystemSTakesEachActiveSitesColumn) {
    Make("S", {{"Site A"}, {"Site B", false}, {"Site C"}});
    temp.SetCellNumber(1, kLine, 1, 10);
    temp.SetCellNumber(1, kLine, 2, 20);   // site 2 is inactive: its column is not copied
    temp.SetCellNumber(1, kLine, 3, -30);
    temp.SetCellNumber(1, 3160, 1, 4);
    temp.SetCellNumber(1, 3160, 3, -4);
    temp.SetCellNumber(1, 2, 1, 1.5);      // counted, never copied
    temp.SetCellNumber(1, 4, 2, -1.5);
    const std::string site2Before = Bytes(Site(2) + "madata.vts");

    EXPECT_EQ(DirectTrialBalances(run), PhaseEnd::Continue);

    EXPECT_EQ(run.SitesWritten, (std::vector<std::string>{"Site A", "Site C"}));
    struct Expect { std::size_t site; double line, last; };
    for (const Expect& e : {Expect{1, 10, 4}, Expect{3, -30, -4}}) {
        SCOPED_TRACE(e.site);
        const std::string data = Site(e.site) + "madata.vts";
        EXPECT_EQ(CellNumberOf(data, MaCell(kLine, macol::Direct)), e.line);
        EXPECT_EQ(CellNumberOf(data, MaCell(madata::kLastMaRow, macol::Direct)), e.last);
        // The 1.5 in row 2 took part in the total, but rows 1 to 4 hold no MA line, so the cell
        // stays empty.
        EXPECT_TRUE(CellTextOf(data, MaCell(2, macol::Direct)).empty());
        EXPECT_EQ(CellTextOf(data, MaCell(kLine, macol::Ledger)), "");
        EXPECT_EQ(CellNumberOf(data, MaCell(kLine, macol::Total)), e.line);
        EXPECT_EQ(CellNumberOf(data, madata::RoundingCode), 2390);
        EXPECT_EQ(CellNumberOf(data, madata::InterSiteCode), 2380);
        EXPECT_EQ(CellNumberOf(data, madata::Period), kPeriod);
        EXPECT_EQ(CellTextOf(data, madata::PeriodCaption), "February");
        // The balance is filed in the current year's history as well, under the session's period,
        // here month 2.
        EXPECT_EQ(CellNumberOf(Site(e.site) + "mahist.vts",
                               mahist::Month(mahist::kCurrentYear, kLine, kPeriod)), e.line);
    }
    EXPECT_EQ(CellNumberOf(Site(1) + "mareport.vts", kReportProbe), 10);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
    EXPECT_TRUE(Bytes(Site(2) + "madata.vts") == site2Before);
}

TEST_F(DirectTrialBalanceTest, SystemETakesColumnsFromD) {
    Make("E", {{"Site A"}, {"Site B"}});
    // If columns A to C counted, the total would be 1007 instead of 0 and the phase would stop.
    // Columns D and E alone cancel out, 15 against -15.
    temp.SetCellNumber(1, kLine, 1, 1000);  // columns A to C are neither read nor counted
    temp.SetCellNumber(1, kLine, 3, 7);
    temp.SetCellNumber(1, kLine, 4, 15);
    temp.SetCellNumber(1, kLine, 5, -15);
    temp.SetCellNumber(1, 3161, 4, 8);      // below the summed rows
    EXPECT_EQ(DirectTrialBalances(run), PhaseEnd::Continue);
    EXPECT_EQ(CellNumberOf(Site(1) + "madata.vts", MaCell(kLine, macol::Direct)), 15);
    EXPECT_EQ(CellNumberOf(Site(2) + "madata.vts", MaCell(kLine, macol::Direct)), -15);
    EXPECT_EQ(run.SitesWritten, (std::vector<std::string>{"Site A", "Site B"}));
}

TEST_F(DirectTrialBalanceTest, BalanceCheckToTwoDecimals) {
    struct Case {
        std::string system;
        int row, col;
        std::string entry;
        std::string shown;  // "" when the check passes
    };
    // The total is judged after rounding to pennies: 0.004 becomes 0.00 and passes, 0.01 is
    // reported. The other cases put one entry just inside or just outside the area a system adds
    // up, such as column 26 (Z) against column 27 (AA).
    const std::vector<Case> cases = {
        {"S", kLine, 1, "0.004", ""},
        {"S", kLine, 1, "0.01", "0.01"},
        {"S", 2, 2, "-2.5", "-2.5"},         // rows 1-4 count
        {"S", 10000, 26, "3", "3"},          // system S sums to row 10000, column Z
        {"S", 100, 27, "3", ""},             // site 27's column is outside the check
        {"E", kLine, 3, "3", ""},            // system E does not count columns A-C
        {"E", 3161, 4, "3", ""},             // ... nor rows below 3160
        {"E", 1, 26, "1234567.5", "1234567.5"},
        {"S", kLine, 1, "=1/0", "#DIV/0!"},  // an error in the file is no zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system + " " + c.entry);
        Make(c.system, {{"Site A"}});
        // Site A's own balances, which cancel out: the check is about the entry.
        const int siteColumn = c.system == "S" ? 1 : 4;
        // These also give the site a balance other than zero. Without them the entry in column 27
        // would leave its column empty, and the file would be refused for holding no balances.
        temp.SetCellNumber(1, kLine + 1, siteColumn, 100);
        temp.SetCellNumber(1, kLine + 2, siteColumn, -100);
        // Stored as if typed, so "=1/0" becomes a formula with an error value instead of a piece
        // of text.
        temp.SetCellEntry(1, c.row, c.col, c.entry);
        const std::string before = Bytes(Site(1) + "madata.vts");
        if (!c.shown.empty())
            dialogs.ExpectMessage({"Trial balance totals to £  " + c.shown +
                                       " - check the data source file to ensure that balances "
                                       "total to zero",
                                   "Trial Balance Error", Buttons::OK, Icon::Exclamation},
                                  AnswerOK);
        // run lasts for the whole test, so the sites written by an earlier case have to be removed
        // before counting.
        run.SitesWritten.clear();
        const PhaseEnd end = DirectTrialBalances(run);
        dialogs.Verify();
        EXPECT_EQ(end, c.shown.empty() ? PhaseEnd::Continue : PhaseEnd::Abort);
        // Two conditions in one: the data workbook must stay the same when a message is due and
        // must change when none is.
        EXPECT_EQ(Bytes(Site(1) + "madata.vts") == before, !c.shown.empty());
        EXPECT_EQ(run.SitesWritten.size(), c.shown.empty() ? 1u : 0u);
    }
}

// A file whose sites' columns hold no balance would file a month of zeros: refused, with
// amounts written as text read as the numbers they spell.
TEST_F(DirectTrialBalanceTest, NoBalanceInTheSitesColumnsIsRefused) {
    struct Case {
        std::string system;
        std::vector<std::pair<int, std::string>> cells;  // column, text at kLine, kLine + 1 ...
        bool refused;
    };
    // Every set of amounts cancels out, so the zero-total check cannot be what refuses it. A
    // trailing minus, brackets and a minus before the pound sign all mean -1250.10. In the last
    // literal the string is split after \xA3, because the digits that follow would otherwise be
    // read as part of the hex escape.
    const std::vector<Case> cases = {
        {"S", {}, true},
        {"S", {{1, "0.00"}, {1, "-0.00"}}, true},
        {"S", {{2, "1,250.10"}, {2, "1,250.10-"}}, true},  // site 2 takes no part
        {"E", {{1, "1250.10"}, {2, "-1250.10"}}, true},     // columns A-C are free
        {"S", {{1, "1,250.10"}, {1, "(1,250.10)"}}, false},
        {"E", {{4, "\xC2\xA3 1,250.10"}, {4, "-\xC2\xA3" "1,250.10"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system + " " + std::to_string(c.cells.size()));
        Make(c.system, {{"Site A"}, {"Site B", false}});
        int row = kLine;
        for (const auto& [col, text] : c.cells) temp.SetCellText(1, row++, col, text);
        const std::string before = Bytes(Site(1) + "madata.vts");
        if (c.refused)
            dialogs.ExpectMessage({"No balances found in " + Session().ImportFilePath +
                                       " for system " +
                                       (c.system == "S" ? "Kerridge Spreadsheet Interface (S)"
                                                        : "Excel Spreadsheet (E)") +
                                       ": no line of the file has a nominal code and a balance "
                                       "other than zero. Check that the file is the trial "
                                       "balance exported in this system's layout. Nothing has "
                                       "been generated.",
                                   "Trial Balance Error", Buttons::OK, Icon::Exclamation},
                                  AnswerOK);
        run.SitesWritten.clear();
        const PhaseEnd end = DirectTrialBalances(run);
        dialogs.Verify();
        EXPECT_EQ(end, c.refused ? PhaseEnd::Abort : PhaseEnd::Continue);
        EXPECT_EQ(Bytes(Site(1) + "madata.vts") == before, c.refused);
        if (!c.refused) {
            const int col = c.system == "S" ? 1 : 4;
            EXPECT_EQ(CellNumberOf(Site(1) + "madata.vts", MaCell(kLine, macol::Direct)), 1250.10);
            EXPECT_EQ(CellNumberOf(Site(1) + "madata.vts", MaCell(kLine + 1, macol::Direct)),
                      -1250.10);
            // The loaded sheet itself must give the number as well, not just the copy in the
            // site's workbook.
            EXPECT_EQ(temp.CellNumber(1, kLine, col), 1250.10);
        }
    }
}

}  // namespace
}  // namespace corvanel
