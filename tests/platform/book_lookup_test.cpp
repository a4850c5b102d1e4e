// Look-ups through a book's indexes, and SUMIF totals reached by the key of the row
// written, give what a fresh book computing everything from scratch gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "book_test_util.h"
#include "platform/book_data.h"

namespace corvanel {
namespace {

using test::Put;
using test::Text;

constexpr int kRows = 40, kCols = 8;

std::vector<std::string> Snapshot(const Book& b) {
    std::vector<std::string> out;
    for (int r = 1; r <= kRows + 2; ++r)
        for (int c = 1; c <= kCols + 4; ++c) out.push_back(b.CellText(1, r, c));
    return out;
}

void PutAt(Book& b, int row, int col, const std::string& entry) { b.SetCellEntry(1, row, col, entry); }

// The same cells in a book that has never indexed or recalculated anything.
std::vector<std::string> Afresh(const Book& b) {
    Book fresh;
    BookData copy = std::as_const(b).Data();
    fresh.ReplaceData(std::move(copy));
    fresh.Recalc();
    return Snapshot(fresh);
}

// Keys in A1:A40 (numbers, texts in two cases, numeric text, formulas reading E), amounts
// in B, look-ups in I..L; random edits of every kind, each checked against a fresh book.
TEST(BookLookups, IndexesFollowEveryKindOfEdit) {
    std::mt19937 rng(7141);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::vector<std::string> keys = {"1", "2", "3", "x", "X", "2 as text", "=E1", "=E2&\"\"", "=E3"};
    Book b;
    auto putKey = [&](int row, int col) {
        const std::string& k = keys[std::size_t(pick(0, int(keys.size()) - 1))];
        if (k == "2 as text") b.SetCellText(1, row, col, "2");
        else PutAt(b, row, col, k);
    };
    for (int r = 1; r <= kRows; ++r) {
        putKey(r, 1);
        b.SetCellNumber(1, r, 2, r);
    }
    for (int r = 1; r <= 3; ++r) b.SetCellNumber(1, r, 5, pick(1, 3));
    const std::string keysArea = "$A$1:$A$40", table = "$A$1:$B$40";
    for (int k = 1; k <= 3; ++k) {
        const std::string row = std::to_string(k);
        Put(b, "I" + row, "=SUMIF(" + keysArea + "," + row + ",$B$1:$B$40)");
        Put(b, "J" + row, "=COUNTIF(" + keysArea + ",F" + row + ")");
        Put(b, "K" + row, "=MATCH(F" + row + "," + keysArea + ",0)");
        Put(b, "L" + row, "=VLOOKUP(F" + row + "," + table + ",2,FALSE)");
    }
    Put(b, "I4", "=SUMIF(" + keysArea + ",\"x\",$B$1:$B$40)");
    Put(b, "J4", "=COUNTIF($A$1:$B$40,2)");
    Put(b, "K4", "=SUMIF($A$2:$A$40,2,$B$1)");  // adds B1:B39, a row above its keys
    for (int step = 0; step < 300; ++step) {
        const int r = pick(1, kRows), c = pick(1, 2);
        std::string what;
        switch (pick(0, 9)) {
        case 0: case 1: case 2:
            putKey(r, 1);
            what = "key";
            break;
        case 3:
            b.SetCellNumber(1, r, 2, pick(-50, 50));
            what = "amount";
            break;
        case 4:
            putKey(pick(1, 3), pick(5, 6));
            what = "criterion or E";
            break;
        case 5:
            b.ClearRange(r, c, std::min(kRows, r + pick(0, 3)), 2, ClearKind::Contents);
            what = "clear";
            break;
        case 6:
            b.SortRange(r, 1, std::min(kRows, r + pick(1, 8)), 2, true, {{pick(1, 2), pick(0, 1) == 1}});
            what = "sort";
            break;
        case 7:
            if (pick(0, 1)) b.DeleteRange(r, 1, r, 2, ShiftDirection::Up);
            else b.InsertRange(r, 1, r, 2, ShiftDirection::Down);
            what = "delete/insert";
            break;
        case 8: {
            const int from = pick(1, kRows);
            b.CopyRange(r, 1, r, 2, from, 1, from, 2);
            what = "copy";
            break;
        }
        default:
            b.SetCellNumber(1, pick(1, 3), 5, pick(1, 3));
            what = "E";
            break;
        }
        ASSERT_EQ(Afresh(b), Snapshot(b)) << "after step " << step << " (" << what << ")";
    }
}

// A key and its amount both follow E1: the total of the new key must see the new amount,
// whichever of the two cells was written first (and so is met first when E1 changes).
TEST(BookLookups, KeyAndAmountChangingTogether) {
    for (bool keyFirst : {true, false}) {
        Book b;
        for (int r = 1; r <= 40; ++r) {
            b.SetCellNumber(1, r, 1, 9);
            b.SetCellNumber(1, r, 2, 0);
        }
        b.SetCellNumber(1, 1, 5, 1);
        for (int k = 1; k <= 2; ++k)
            PutAt(b, k, 4, "=SUMIF($A$1:$A$40," + std::to_string(k) + ",$B$1:$B$40)");
        Put(b, keyFirst ? "A3" : "B3", keyFirst ? "=E1" : "=E1*10");
        Put(b, keyFirst ? "B3" : "A3", keyFirst ? "=E1*10" : "=E1");
        EXPECT_EQ(Text(b, "D1"), "10");
        b.SetCellNumber(1, 1, 5, 2);
        EXPECT_EQ(Text(b, "D1"), "0") << (keyFirst ? "key first" : "amount first");
        EXPECT_EQ(Text(b, "D2"), "20") << (keyFirst ? "key first" : "amount first");
    }
}

// Codes stored as text ("10") total with the number they spell, through the index and
// as they change.
TEST(BookLookups, TextCodesTotalAsTheirNumbers) {
    Book b;
    for (int r = 1; r <= 40; ++r) {
        b.SetCellNumber(1, r, 1, 99);
        b.SetCellNumber(1, r, 2, 1000);
    }
    b.SetCellText(1, 1, 1, "10");
    b.SetCellNumber(1, 1, 2, 100);
    b.SetCellNumber(1, 2, 1, 10);
    b.SetCellNumber(1, 2, 2, 7);
    Put(b, "D1", "=SUMIF($A$1:$A$40,10,$B$1:$B$40)");
    Put(b, "D2", "=COUNTIF($A$1:$A$40,\"10\")");
    EXPECT_EQ(Text(b, "D1"), "107");
    EXPECT_EQ(Text(b, "D2"), "2");
    b.SetCellText(1, 3, 1, "10");
    EXPECT_EQ(Text(b, "D1"), "1107");
    b.SetCellText(1, 1, 1, "11");
    EXPECT_EQ(Text(b, "D1"), "1007");
    EXPECT_EQ(Text(b, "D2"), "2");
}

// D1 totals key 5 over B1:B40, and B3 reads D1. Whatever key A3 holds, B3 stands in the
// area D1 reads: the two are a cycle, as a full recalculation and every write agree.
TEST(BookLookups, TotalReadByACellOfItsSumAreaIsACycle) {
    Book b;
    for (int r = 1; r <= 40; ++r) {
        b.SetCellNumber(1, r, 1, r % 2 ? 5 : 7);
        b.SetCellNumber(1, r, 2, 1);
    }
    Put(b, "D1", "=SUMIF(A1:A40,5,B1:B40)");
    Put(b, "C3", "1");
    Put(b, "B4", "=IFERROR(D1,0)+C3");  // A4 holds 7: D1 never adds B4
    EXPECT_EQ(Text(b, "D1"), "Err:522");
    EXPECT_EQ(Text(b, "B4"), "Err:522");
    const std::pair<const char*, const char*> writes[] = {{"B1", "3"}, {"B2", "4"}, {"C3", "2"}, {"A4", "5"}, {"A4", "7"}};
    for (const auto& [cell, entry] : writes) {
        Put(b, cell, entry);
        EXPECT_EQ(Text(b, "D1"), "Err:522") << "after " << cell;
        EXPECT_EQ(Text(b, "B4"), "Err:522") << "after " << cell;
    }
    Put(b, "B4", "6");  // the cycle broken
    EXPECT_EQ(Text(b, "D1"), std::to_string(20 + 2));
}

// The same cycle made while automatic recalculation is off and shown by Recalc, then
// broken by a write.
TEST(BookLookups, CycleShownByRecalcThenBroken) {
    Book b;
    for (int r = 1; r <= 40; ++r) {
        b.SetCellNumber(1, r, 1, r % 2 ? 5 : 7);
        b.SetCellNumber(1, r, 2, 1);
    }
    Put(b, "D1", "=SUMIF(A1:A40,5,B1:B40)");
    Put(b, "B1", "2");
    Put(b, "B3", "2");
    EXPECT_EQ(Text(b, "D1"), "22");
    b.SetAutoRecalc(false);
    Put(b, "B4", "=D1+1");
    b.Recalc();
    b.SetAutoRecalc(true);
    EXPECT_EQ(Text(b, "D1"), "Err:522");
    Put(b, "B4", "6");
    EXPECT_EQ(Text(b, "D1"), "22");
}

// Areas of many columns are read row by row across them, in the book itself and in a bound
// one: every non-empty cell is met once, whatever the width (a few columns are read on the
// stack, more elsewhere), and a column that runs out early drops out without losing the rest.
TEST(BookLookups, WideAreasMeetEveryCellOnce) {
    for (int width : {2, 3, 16, 17, 40}) {
        SCOPED_TRACE(width);
        Book data, report;
        double sum = 0;
        int count = 0;
        for (int c = 1; c <= width; ++c)
            // Column c holds rows up to 5 * c (some only a few), every (c % 3 + 1)-th of them.
            for (int r = 1; r <= std::min(50, 5 * c); r += c % 3 + 1) {
                const double v = r * 100 + c;
                data.SetCellNumber(1, r, c, v);
                sum += v;
                ++count;
            }
        data.SetCellText(1, 60, width, "x");  // outside the area
        const std::string area = "A1:" + formula::A1(50, width);
        data.SetCellFormula(1, 70, 1, "SUM(" + area + ")");
        data.SetCellFormula(1, 70, 2, "COUNT(" + area + ")");
        report.SetCellFormula(1, 1, 1, "SUM('[madata.vts]Sheet1'!" + area + ")");
        report.SetCellFormula(1, 1, 2, "COUNT('[madata.vts]Sheet1'!" + area + ")");
        report.BindExternal("madata.vts", &data);
        report.Recalc();
        EXPECT_EQ(sum, data.CellNumber(1, 70, 1));
        EXPECT_EQ(count, data.CellNumber(1, 70, 2));
        EXPECT_EQ(sum, report.CellNumber(1, 1, 1));
        EXPECT_EQ(count, report.CellNumber(1, 1, 2));
    }
}

}  // namespace
}  // namespace corvanel
