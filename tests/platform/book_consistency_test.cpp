// The values left by the recalculation that follows each write or edit must be the ones
// a full recalculation gives: any reader the dependency graph missed shows up here.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/formula/formula.h"

namespace corvanel {
namespace {

constexpr int kRows = 14, kCols = 7;

std::vector<std::string> Snapshot(const Book& b) {
    std::vector<std::string> out;
    for (int r = 1; r <= kRows + 4; ++r)
        for (int c = 1; c <= kCols + 2; ++c) out.push_back(b.CellText(1, r, c));
    return out;
}

// The values every formula should have: by a full recalculation of the same book, or of a
// copy that has never recalculated anything (so that nothing the book keeps between
// writes is reset on the way).
enum class Oracle { FullRecalc, FreshBook };

std::vector<std::string> Expected(Book& b, Oracle oracle) {
    if (oracle == Oracle::FullRecalc) {
        b.Recalc();
        return Snapshot(b);
    }
    Book fresh;
    BookData copy = std::as_const(b).Data();
    fresh.ReplaceData(std::move(copy));
    fresh.Recalc();
    return Snapshot(fresh);
}

// 600 random edits of a small book, each followed by a check that the values left are
// the oracle's. randomFormula makes the formulas written, writeNumber writes a value.
void CheckRandomEdits(std::mt19937& rng, const std::function<std::string()>& randomFormula,
                      const std::function<void(Book&, int, int)>& writeNumber, Oracle oracle) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Book b;
    b.SetSheetCount(2);
    for (int i = 0; i < 600; ++i) {
        const int r = pick(1, kRows), c = pick(1, kCols);
        const int r2 = std::min(kRows, r + pick(0, 3)), c2 = std::min(kCols, c + pick(0, 2));
        std::string what;
        switch (pick(0, 13)) {
        case 0: case 1: case 2: case 3:
            writeNumber(b, r, c);
            what = "number";
            break;
        case 4: case 5: case 6:
            b.SetCellFormula(1, r, c, randomFormula());
            what = "formula";
            break;
        case 7:
            b.SetCellNumber(2, r, c, pick(0, 100));
            what = "other sheet";
            break;
        case 8:
            b.ClearRange(r, c, r2, c2, ClearKind::Contents);
            what = "clear";
            break;
        case 9: {
            const ShiftDirection dirs[] = {ShiftDirection::Up, ShiftDirection::Left, ShiftDirection::Rows,
                                           ShiftDirection::Columns};
            const auto dir = dirs[pick(0, 3)];
            if (pick(0, 1))
                b.DeleteRange(r, c, r2, c2, dir);
            else
                b.InsertRange(r, c, r2, c2,
                              dir == ShiftDirection::Up ? ShiftDirection::Down
                              : dir == ShiftDirection::Left ? ShiftDirection::Right : dir);
            what = "delete/insert";
            break;
        }
        case 10:
            b.MoveRange(r, c, r2, c2, pick(0, 3), pick(0, 2));
            what = "move";
            break;
        case 11:
            b.SortRange(r, c, r2 + 2, c2, true, {{1, pick(0, 1) == 1}});
            what = "sort";
            break;
        case 12:
            b.CopyRange(pick(1, kRows), pick(1, kCols), pick(kRows, kRows + 3), kCols, r, c, r2, c2);
            what = "copy";
            break;
        default:
            b.FillDown(r, c, r2 + 2, c2);
            what = "fill";
            break;
        }
        const auto incremental = Snapshot(b);
        ASSERT_EQ(incremental, Expected(b, oracle)) << "after step " << i << " (" << what << ")";
    }
}

struct RandomCells {
    std::mt19937& rng;
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    std::string Cell() { return formula::A1(Pick(1, kRows), Pick(1, kCols)); }
    std::string Area() {
        int r1 = Pick(1, kRows), r2 = Pick(1, kRows), c1 = Pick(1, kCols), c2 = Pick(1, kCols);
        return formula::A1(std::min(r1, r2), std::min(c1, c2)) + ":" +
               formula::A1(std::max(r1, r2), std::max(c1, c2));
    }
};

TEST(BookConsistency, IncrementalRecalculationMatchesFullRecalculation) {
    std::mt19937 rng(20240611);
    RandomCells at{rng};
    auto randomFormula = [&]() -> std::string {
        switch (at.Pick(0, 5)) {
        case 0: return at.Cell() + "+" + at.Cell();
        case 1: return "SUM(" + at.Area() + ")";
        case 2: return "IF(" + at.Cell() + ">50," + at.Cell() + ",1)";
        case 3: return "COUNTA(" + at.Area() + ")*2";
        case 4: return "Sheet2!" + at.Cell() + "+" + at.Cell();
        default: return "SUM(" + at.Area() + "," + at.Cell() + ")-" + at.Cell();
        }
    };
    CheckRandomEdits(
        rng, randomFormula, [&](Book& b, int r, int c) { b.SetCellNumber(1, r, c, at.Pick(0, 100)); },
        Oracle::FullRecalc);
}

// Many formulas over the same few ranges, and SUMIFs with constant criteria, which a write
// into their sum area reaches by the key of its row alone. Keys are small numbers and
// texts in two cases; some sum cells are formulas, some read the SUMIFs back (cycles).
TEST(BookConsistency, SharedAndKeyedRangesStayConsistent) {
    std::mt19937 rng(20250301);
    RandomCells at{rng};
    const char* shared[] = {"A1:A14", "$B$1:$C$14", "A3:G9", "$A:$I"};  // the last too wide for buckets
    const char* keys[] = {"1", "2", "3", "\"x\"", "\"X\"", "\"=2\"", "TRUE"};
    auto sumIf = [&] {
        const bool first = at.Pick(0, 1) == 0;
        return std::string("SUMIF(") + (first ? "$A$1:$A$14," : "C2:C13,") + keys[at.Pick(0, 6)] +
               (first ? ",$B$1:$B$14)" : ",D3)");
    };
    auto randomFormula = [&]() -> std::string {
        switch (at.Pick(0, 7)) {
        case 0: return at.Cell() + "+" + at.Cell();
        case 1: case 2: return "SUM(" + std::string(shared[at.Pick(0, 3)]) + ")";
        case 3: return "COUNTA(" + std::string(shared[at.Pick(0, 3)]) + ")*2+" + at.Cell();
        case 4: case 5: return sumIf();
        case 6: return "IFERROR(" + sumIf() + ",0)+" + at.Cell();
        default: return "SUMIF(C2:C13," + at.Cell() + ",D3)";  // criterion read from a cell
        }
    };
    CheckRandomEdits(rng, randomFormula, [&](Book& b, int r, int c) {
        switch (at.Pick(0, 3)) {
        case 0: b.SetCellText(1, r, c, at.Pick(0, 1) ? "x" : "X"); break;
        case 1: b.SetCellNumber(1, r, c, at.Pick(0, 100)); break;
        default: b.SetCellNumber(1, r, c, at.Pick(1, 3)); break;
        }
    }, Oracle::FreshBook);
}


// A book just loaded has no dependency graph yet: a bulk change to it is recalculated from
// what its formulas read, in one pass. The values must be those the same change gives
// through the graph, cycles and keyed reads included.
TEST(BookConsistency, BulkChangeToALoadedBookMatchesTheGraph) {
    std::mt19937 rng(20261215);
    RandomCells at{rng};
    auto randomFormula = [&]() -> std::string {
        switch (at.Pick(0, 6)) {
        case 0: return at.Cell() + "+" + at.Cell();
        case 1: return "SUM(" + at.Area() + ")";
        case 2: return "SUM($A$1:$C$14)-" + at.Cell();
        case 3: return "SUMIF($A$1:$A$14,2,$B$1:$B$14)";
        case 4: return "IFERROR(SUMIF(C2:C13,\"x\",D3),0)+" + at.Cell();
        case 5: return "Sheet2!" + at.Cell() + "*2";
        default: return "COUNTA(" + at.Area() + ")";
        }
    };
    for (int round = 0; round < 40; ++round) {
        Book source;
        source.SetSheetCount(2);
        for (int i = 0; i < 70; ++i) {
            const int r = at.Pick(1, kRows), c = at.Pick(1, kCols);
            if (at.Pick(0, 2) == 0) source.SetCellNumber(1, r, c, at.Pick(0, 3));
            else source.SetCellFormula(1, r, c, randomFormula());
        }
        source.Recalc();
        Book loaded, graphed;
        loaded.ReplaceData(BookData(std::as_const(source).Data()));
        graphed.ReplaceData(BookData(std::as_const(source).Data()));
        // A write nothing reads, and back: the graph is built for it.
        graphed.SetCellNumber(2, 200, 50, 1);
        graphed.ClearCell(2, 200, 50);
        for (Book* b : {&loaded, &graphed}) b->SetAutoRecalc(false);
        for (int i = 0; i < 80; ++i) {
            const int r = at.Pick(1, kRows), c = at.Pick(1, kCols), sheet = at.Pick(1, 4) == 1 ? 2 : 1;
            const bool text = at.Pick(0, 4) == 0;
            const int number = at.Pick(0, 3);
            for (Book* b : {&loaded, &graphed}) {
                if (text) b->SetCellText(sheet, r, c, "x");
                else b->SetCellNumber(sheet, r, c, number);
            }
        }
        for (Book* b : {&loaded, &graphed}) b->SetAutoRecalc(true);
        const auto values = Snapshot(loaded);
        ASSERT_EQ(values, Snapshot(graphed)) << "round " << round;
        ASSERT_EQ(values, Expected(graphed, Oracle::FullRecalc)) << "round " << round;
    }
}

}  // namespace
}  // namespace corvanel
