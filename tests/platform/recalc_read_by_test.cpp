// Recalculating only what a range reads: the formulas of the range and everything they read,
// directly or through others, get the values a whole recalculation gives; every other
// formula keeps the value it had.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "book_test_util.h"
#include "support/generated_demo.h"
#include "support/test_root.h"
#include "workbooks/madata.h"

namespace corvanel {
namespace {

using test::Put;

// Every formula cell's text, by "sheet!A1".
std::map<std::string, std::string> FormulaTexts(const Book& b) {
    std::map<std::string, std::string> out;
    const BookData& d = b.Data();
    for (int s = 1; s <= int(d.sheets.size()); ++s)
        for (int c = 1; c <= formula::kMaxCols; ++c)
            for (const auto& [row, cell] : d.sheets[s - 1].columns[c - 1])
                if (cell.formula) out[std::to_string(s) + "!" + formula::A1(row, c)] = b.CellText(s, row, c);
    return out;
}

// B reads A cell by cell, C1 reads B as a range and C2 reads C1, D1 adds B by the keys in H,
// E1 and E2 read each other and E5 reads E1 (and A5), E3 reads itself through a range, F1 reads a
// chain on sheet 2, G1 reads A1 and nothing reads G1. Computed once, then the inputs change
// with automatic recalculation off: every formula holds a value that is out of date.
void StaleBook(Book& b) {
    b.SetSheetCount(2);
    for (int r = 1; r <= 5; ++r) {
        b.SetCellNumber(1, r, 1, r);
        b.SetCellText(1, r, 8, r % 2 ? "x" : "y");
    }
    Put(b, "B1", "=A1*2");
    b.FillDown(1, 2, 5, 2);
    Put(b, "C1", "=SUM(B1:B5)");
    Put(b, "C2", "=C1+1");
    Put(b, "D1", "=SUMIF(H1:H5,\"x\",B1:B5)");
    Put(b, "E1", "=E2+1");
    Put(b, "E2", "=E1+1");
    Put(b, "E3", "=SUM(E3:E4)");
    Put(b, "E5", "=IF(ISERROR(E1),A5,8)");
    b.SetCellNumber(2, 1, 2, 4);
    Put(b, "A1", "=B1+1", 2);
    Put(b, "F1", "=Sheet2!A1*3");
    Put(b, "G1", "=A1*100");
    b.SetAutoRecalc(false);
    for (int r = 1; r <= 5; ++r) {
        b.SetCellNumber(1, r, 1, r * 10 + 1);
        b.SetCellText(1, r, 8, r % 2 ? "y" : "x");
    }
    b.SetCellNumber(2, 1, 2, 40);
}

TEST(RecalcReadBy, TheRangesAndWhatTheyReadGetTheWholeRecalculationsValues) {
    struct Case {
        std::vector<CellRange> ranges;  // on sheet 1
        std::set<std::string> recalculated;
    };
    const std::set<std::string> bs = {"1!B1", "1!B2", "1!B3", "1!B4", "1!B5"};
    auto with = [](std::set<std::string> s, std::initializer_list<const char*> more) {
        for (const char* m : more) s.insert(m);
        return s;
    };
    const Case cases[] = {
        {{{2, 3, 2, 3}}, with(bs, {"1!C1", "1!C2"})},           // C2: a chain through a range
        {{{1, 4, 1, 4}}, with(bs, {"1!D1"})},                   // D1: by keys
        {{{5, 5, 5, 5}}, {"1!E1", "1!E2", "1!E5"}},             // E5: over a cycle
        {{{3, 5, 3, 5}}, {"1!E3"}},                             // E3: itself through a range
        {{{1, 6, 1, 6}}, {"1!F1", "2!A1"}},                     // F1: on another sheet
        {{{1, 1, 5, 1}}, {}},                                   // A: no formulas, nothing done
        {{{3, 2, 4, 2}, {1, 7, 1, 7}}, {"1!B3", "1!B4", "1!G1"}},  // two ranges
        {{{1, 1, 100, 10}}, with(bs, {"1!C1", "1!C2", "1!D1", "1!E1", "1!E2", "1!E3", "1!E5", "1!F1", "2!A1", "1!G1"})},
    };
    Book whole;
    StaleBook(whole);
    const auto stale = FormulaTexts(whole);
    whole.Recalc();
    const auto recalculated = FormulaTexts(whole);
    ASSERT_EQ(recalculated.at("1!E1"), "Err:522");
    ASSERT_EQ(recalculated.at("1!E3"), "Err:522");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        Book b;
        StaleBook(b);
        b.RecalcReadBy(1, cases[i].ranges);
        for (const auto& [at, text] : FormulaTexts(b)) {
            const bool expected = cases[i].recalculated.count(at) != 0;
            EXPECT_EQ(text, expected ? recalculated.at(at) : stale.at(at)) << at;
        }
    }
}

TEST(RecalcReadBy, ItLeavesTheWritesPendingForTheWholeRecalculation) {
    Book b;
    StaleBook(b);
    b.RecalcReadBy(1, {{2, 3, 2, 3}});
    b.SetAutoRecalc(true);
    Book whole;
    StaleBook(whole);
    whole.Recalc();
    EXPECT_EQ(FormulaTexts(b), FormulaTexts(whole));
}

class RecalcReadByDemo : public test::RootTest {};

// Generate's case on a generated site: new ledger values of the SH lines, then only the SH
// totals recalculated. They must be what a whole recalculation gives, and the formulas that
// read them (the schedule controls) are left to that later recalculation.
TEST_F(RecalcReadByDemo, ScheduleTotalsOfASiteAsAWholeRecalculationGivesThem) {
    using namespace madata;
    const std::string site = test::CopyGeneratedDemo(root) + "site1/";
    Book part, whole;
    for (Book* b : {&part, &whole}) {
        b->ReadFile(site + "madata.vts");
        b->SetAutoRecalc(false);
        // Every third line, the schedules' carried-forward lines (which the controls read)
        // among them.
        for (int r = kFirstShRow + 1; r <= kLastShRow; r += 3) b->SetCellNumber(kData, r, sh::Ledger, r * 7 + 0.5);
    }
    std::set<std::string> totals;
    for (int r = kFirstShRow; r <= kLastShRow; ++r)
        if (part.CellIsFormula(kData, r, sh::Total)) totals.insert("1!" + formula::A1(r, sh::Total));
    ASSERT_FALSE(totals.empty());
    const auto before = FormulaTexts(part);
    part.RecalcReadBy(kData, {{kFirstShRow, sh::Total, kLastShRow, sh::Total}});
    whole.Recalc();
    const auto after = FormulaTexts(part), full = FormulaTexts(whole);
    int totalsChanged = 0, othersLeft = 0;
    for (const auto& [at, text] : after) {
        if (totals.count(at)) {
            EXPECT_EQ(text, full.at(at)) << at;
            totalsChanged += text != before.at(at);
        } else {
            EXPECT_EQ(text, before.at(at)) << at;
            othersLeft += text != full.at(at);
        }
    }
    EXPECT_GT(totalsChanged, 0);
    EXPECT_GT(othersLeft, 0);
}

}  // namespace
}  // namespace corvanel
