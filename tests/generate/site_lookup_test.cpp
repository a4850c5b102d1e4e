// One site's lookup of the parsed lines: balances into the records, the unmapped list,
// duplicates, the sign rule, the switch pairs, the month movement, and the hand-on of what
// a site does not map to the sites after it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "generate/generate_fixture.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

using madbase::Record;
namespace rec = madbase::rec;

using Line = std::pair<std::string, double>;

// Drives one site's lookup the way the site loop does: a test stores records in the site's file,
// puts lines on the parsed sheet, enters the site and calls LookUpSiteCodes. The helpers then read
// the results back from the loaded database, the session and the parsed sheet.
class LookupTest : public GenerateTest {
protected:
    // The parsed trial balance on parser sheet 2.
    void Parsed(const std::vector<Line>& lines) { PutParsedLines(lines); }
    // The site loop's entry for site `site`: its database loaded, sheet 2 active.
    void EnterSite(int site) {
        // Sites count from 1, while company.sites counts from 0. The database is read from disk
        // here, so whatever a test changes in the site's file must be written before this call.
        SessionState& s = Session();
        s.SiteIndex = site;
        s.SiteName = company.sites[site - 1].name;
        books.MaDbase.ReadFile(SiteFile(site, "madbase.vts"));
        books.MaDbase.SetActiveSheet(madbase::kRecords);
    }
    // UnmappedRow is the row after the last entry, so the list is empty when it equals
    // kFirstRecordRow. Entries lying beyond it in the sheet don't show up here.
    std::vector<Line> Unmapped() const {
        std::vector<Line> list;
        for (int r = madbase::kFirstRecordRow; r < Session().UnmappedRow; ++r)
            list.emplace_back(CellText(Db(), Record(r, rec::UnmappedCode)),
                              CellNumber(Db(), Record(r, rec::UnmappedBalance)));
        return list;
    }
    // Reads the sheet itself up to the first blank code, independent of Session().LastRow, so it
    // shows what the next site would be offered.
    std::vector<Line> ParsedNow() const {
        std::vector<Line> rows;
        const int sheet = kParsedSheet;
        for (int r = 1; !CellIsEmpty(books.MaImport, maimport::Line(sheet, r, maimport::col::Code)); ++r)
            rows.emplace_back(CellText(books.MaImport, maimport::Line(sheet, r, maimport::col::Code)),
                              CellNumber(books.MaImport, maimport::Line(sheet, r, maimport::col::Balance)));
        return rows;
    }
    const Book& Db() const { return books.MaDbase; }
    // Compared as text, so that a balance left empty ("") can be told from a zero.
    std::string Balance(int row) const { return CellText(Db(), Record(row, rec::Balance)); }
};

TEST_F(LookupTest, BalancesUnmappedCodesAndMovements) {
    // The third value is the balance at last month end, from which the movements below are worked
    // out.
    PutRecords(1, {{"4000", "10", 0}, {"5000", "20", 5}, {"6000", "", 7}, {"7000", "30", 2}});
    // Last month's figures of the database are replaced.
    WithBook(SiteFile(1, "madbase.vts"), [](Book& b) {
        // Row 8 is the record for 7000, which has no parsed line. Its 55 must be emptied and not
        // survive as this month's balance.
        SetCellNumber(b, Record(8, rec::Balance), 55);
        SetCellNumber(b, Record(8, rec::MonthMovement), 66);
        SetCellText(b, Record(9, rec::UnmappedCode), "old");
        SetCellNumber(b, Record(9, rec::UnmappedBalance), 1);
    });
    Parsed({{"4000", 100}, {"4100", 0}, {"9999", 50}, {"5000", -20}, {"6000", 3}, {"0123", -1.5}});
    EnterSite(1);
    ASSERT_EQ(LookUpSiteCodes(books.run, true), PhaseEnd::Continue);

    // Counts all the parsed lines, including 4100, whose zero balance keeps it off the unmapped
    // list.
    EXPECT_EQ(Session().LastRow, 6);
    EXPECT_EQ(Balance(5), "100");
    EXPECT_EQ(Balance(6), "-20");
    EXPECT_EQ(Balance(7), "3");  // a record without an MA code still takes its line
    EXPECT_EQ(Balance(8), "");
    EXPECT_EQ(Unmapped(), (std::vector<Line>{{"9999", 50}, {"0123", -1.5}}));
    // The two unmapped lines fill rows 5 and 6, so row 7 is the first that must be blank.
    EXPECT_TRUE(CellIsEmpty(Db(), Record(7, rec::UnmappedCode)));
    // The recalculation and the movements wait for the settling.
    EXPECT_FALSE(Db().AutoRecalc());
    SettleLookup(books.MaDbase, false);
    EXPECT_EQ(CellNumber(Db(), madbase::UnmappedCount), 2);
    // Movement: balance to date less last month end.
    const double movement[] = {100, -25, -4, -2};
    // 100 - 0 = 100, -20 - 5 = -25, 3 - 7 = -4, and for 7000 an empty balance counts as zero: 0 -
    // 2 = -2.
    for (int i = 0; i < 4; ++i) {
        const int row = madbase::kFirstRecordRow + i;
        EXPECT_EQ(CellNumber(Db(), Record(row, rec::MonthMovement)), movement[i]) << row;
    }
    EXPECT_TRUE(Db().AutoRecalc());
}

// With no records to match, the list depends on the balance alone: the zero line is dropped, and a
// negative one is kept like a positive one.
TEST_F(LookupTest, EmptyDatabaseListsEveryLineThatCarriesABalance) {
    Parsed({{"4000", 1}, {"4100", 0}, {"4200", -2}});
    EnterSite(1);
    ASSERT_EQ(LookUpSiteCodes(books.run, true), PhaseEnd::Continue);
    EXPECT_EQ(Unmapped(), (std::vector<Line>{{"4000", 1}, {"4200", -2}}));
}

TEST_F(LookupTest, DuplicatedCodeAbortsUnlessItsBalanceIsZero) {
    PutRecords(1, {{"4000", "10"}, {"5000", "20"}, {"4000", "11"}});
    Parsed({{"4000", 0}, {"5000", 7}});
    EnterSite(1);
    // Code 4000 has two records here, but its line carries nothing, so it doesn't matter which of
    // them would take it and the run goes on.
    EXPECT_EQ(LookUpSiteCodes(books.run, true), PhaseEnd::Continue);

    Parsed({{"5000", 7}, {"4000", 12}});
    EnterSite(1);
    dialogs.ExpectMessage({"Nominal code 4000 is duplicated - delete duplicates and re-generate",
                           "Nominal Code Duplicated", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    EXPECT_EQ(LookUpSiteCodes(books.run, true), PhaseEnd::Abort);
    EXPECT_EQ(Session().Answer, AnswerOK);
    // After an abort no SettleLookup follows, so the lookup itself has to switch recalculation
    // back on. After Continue it stays off until the settling.
    EXPECT_TRUE(Db().AutoRecalc());
}

// The sign depends on the record's MA code, not on the nominal code. Under B and M, 2405 turns 10
// into -10 and 3100 turns -5 into 5, while 2404 and 100 keep the sign as parsed; under the other
// systems listed all four keep it.
TEST_F(LookupTest, SignRuleOfSystemsBAndM) {
    PutRecords(1, {{"1", "2404"}, {"2", "2405"}, {"3", "100"}, {"4", "3100"}});
    struct Case {
        std::string system;
        std::vector<std::string> balances;  // of records 1 to 4
    };
    const std::vector<Case> cases = {
        {"B", {"10", "-10", "10", "5"}},  {"M", {"10", "-10", "10", "5"}},
        {"K", {"10", "10", "10", "-5"}},  {"SA", {"10", "10", "10", "-5"}},
        {"I", {"10", "10", "10", "-5"}},
    };
    for (const Case& c : cases) {
        Session().SystemCode = c.system;
        Parsed({{"1", 10}, {"2", 10}, {"3", 10}, {"4", -5}});
        // Loads the database again for each system, so that no balance of the previous case is
        // left in it.
        EnterSite(1);
        ASSERT_EQ(LookUpSiteCodes(books.run, true), PhaseEnd::Continue) << c.system;
        std::vector<std::string> got;
        for (int r = 5; r <= 8; ++r) got.push_back(Balance(r));
        EXPECT_EQ(got, c.balances) << c.system;
    }
}

// A negative balance moves a record from a pair's debit code to its credit code, and a positive
// one moves it the other way. The record's own MA code is rewritten.
TEST_F(LookupTest, SwitchPairsMoveRecordsByTheSignOfTheirBalance) {
    struct Pair {
        int k;
        double debit, credit;
    };
    struct Case {
        std::string name;
        std::vector<Pair> pairs;
        std::string ma;  // "" = no MA code
        double balance;
        std::string expected;
    };
    // The pairs are applied once, in ascending order. Forward, pair 1 turns 100 into 200 and pair
    // 2 then turns 200 into 300. Backward, pair 1 finds no 200 yet, pair 2 turns 100 into 200, and
    // pair 1 is not tried again, so 200 stands.
    const std::vector<Case> cases = {
        {"credit on the debit line", {{1, 2300, 2350}}, "2300", -10, "2350"},
        {"debit on the debit line", {{1, 2300, 2350}}, "2300", 10, "2300"},
        {"debit on the credit line", {{1, 2300, 2350}}, "2350", 10, "2300"},
        {"credit on the credit line", {{1, 2300, 2350}}, "2350", -10, "2350"},
        {"chain forward", {{1, 100, 200}, {2, 200, 300}}, "100", -10, "300"},
        {"chain backward", {{1, 200, 300}, {2, 100, 200}}, "100", -10, "200"},
        {"last pair", {{12, 100, 200}}, "100", -1, "200"},
        {"no MA code, unused pairs", {}, "", -10, ""},
    };
    for (const Case& c : cases) {
        PutRecords(1, {{"4000", c.ma}});
        WithBook(SiteFile(1, "madbase.vts"), [&](Book& b) {
            // Blanks all the pairs, which count from 1, so that only those named by the case
            // apply.
            for (int k = 1; k <= madbase::kSwitchPairs; ++k) {
                ClearCell(b, madbase::SwitchDebit(k));
                ClearCell(b, madbase::SwitchCredit(k));
            }
            for (const Pair& p : c.pairs) {
                SetCellNumber(b, madbase::SwitchDebit(p.k), p.debit);
                SetCellNumber(b, madbase::SwitchCredit(p.k), p.credit);
            }
        });
        Parsed({{"4000", c.balance}});
        EnterSite(1);
        ASSERT_EQ(LookUpSiteCodes(books.run, true), PhaseEnd::Continue) << c.name;
        EXPECT_EQ(CellText(Db(), Record(madbase::kFirstRecordRow, rec::MaCode)), c.expected) << c.name;
    }
}

// Site 1 takes 4000, site 2 takes 5000 (its own 4000 is never offered), site 3 takes 6000;
// 7000 is left after the last site.
TEST_F(LookupTest, CodesAreHandedOnFromSiteToSite) {
    MakeCompany({{"North"}, {"South"}, {"West"}});
    PutRecords(1, {{"4000", "10"}});
    PutRecords(2, {{"5000", "10"}, {"4000", "11"}});
    PutRecords(3, {{"6000", "10"}});
    Parsed({{"4000", 10}, {"5000", 20}, {"6000", 30}, {"7000", 40}, {"8000", 0}});
    SessionState& s = Session();
    // Tells SiteTail which site is the last one. Before it, unmapped lines are handed on; at the
    // last site SiteTail returns true if any remain.
    s.SiteRowCount = 3;

    EnterSite(1);
    ASSERT_EQ(LookUpSiteCodes(books.run, true), PhaseEnd::Continue);
    EXPECT_EQ(Balance(5), "10");
    EXPECT_FALSE(SiteTail(books.run));
    // The unmapped lines have replaced the parsed ones: 4000 was taken by site 1, and 8000 is gone
    // because a zero balance is never listed.
    EXPECT_EQ(ParsedNow(), (std::vector<Line>{{"5000", 20}, {"6000", 30}, {"7000", 40}}));
    SettleLookup(books.MaDbase, false);
    EXPECT_EQ(CellNumber(Db(), madbase::UnmappedCount), 0);  // the list went with the hand-on
    EXPECT_EQ(CellNumber(Db(), madbase::Record(madbase::kFirstRecordRow, rec::MonthMovement)), 10);

    EnterSite(2);
    ASSERT_EQ(LookUpSiteCodes(books.run, false), PhaseEnd::Continue);
    // The three lines handed on by site 1, not the five parsed at the start.
    EXPECT_EQ(s.LastRow, 3);
    EXPECT_EQ(Balance(5), "20");
    EXPECT_EQ(Balance(6), "");
    EXPECT_FALSE(SiteTail(books.run));
    EXPECT_EQ(ParsedNow(), (std::vector<Line>{{"6000", 30}, {"7000", 40}}));

    EnterSite(3);
    ASSERT_EQ(LookUpSiteCodes(books.run, false), PhaseEnd::Continue);
    EXPECT_EQ(s.LastRow, 2);
    EXPECT_EQ(Balance(5), "30");
    // Nothing follows site 3, so 7000 stays on its list and the SiteTail below reports it.
    EXPECT_EQ(Unmapped(), (std::vector<Line>{{"7000", 40}}));
    EXPECT_TRUE(SiteTail(books.run));
}

// An empty hand-on must clear the parsed sheet; otherwise site 2 would be offered lines that site
// 1 has already taken.
TEST_F(LookupTest, SiteThatMapsEverythingLeavesTheNextSiteNothing) {
    MakeCompany({{"North"}, {"South"}});
    PutRecords(1, {{"4000", "10"}, {"5000", "20"}});
    PutRecords(2, {{"6000", "10"}});
    Parsed({{"4000", 10}, {"5000", -10}});
    SessionState& s = Session();
    s.SiteRowCount = 2;

    EnterSite(1);
    ASSERT_EQ(LookUpSiteCodes(books.run, true), PhaseEnd::Continue);
    EXPECT_FALSE(SiteTail(books.run));
    EXPECT_TRUE(ParsedNow().empty());

    EnterSite(2);
    ASSERT_EQ(LookUpSiteCodes(books.run, false), PhaseEnd::Continue);
    // A site offered no lines still completes its lookup with Continue, and its records simply get
    // no balance.
    EXPECT_EQ(s.LastRow, 0);
    EXPECT_EQ(Balance(5), "");
    EXPECT_FALSE(SiteTail(books.run));  // the last site, nothing left
}

// A record count that is not a number must throw and not pass for an empty database, which would
// put every line with a balance on the unmapped list.
TEST_F(LookupTest, DamagedRecordCountIsAFailure) {
    WithBook(SiteFile(1, "madbase.vts"), [](Book& b) { SetCellText(b, madbase::RecordCount, "many"); });
    Parsed({{"4000", 10}});
    EnterSite(1);
    EXPECT_THROW(LookUpSiteCodes(books.run, true), std::runtime_error);
    // The exception path must restore recalculation too, as the abort for a duplicated code does.
    EXPECT_TRUE(Db().AutoRecalc());
}

}  // namespace
}  // namespace corvanel::test
