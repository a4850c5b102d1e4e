// The values left by the recalculation that follows each write or edit must be the ones
// a full recalculation gives: any reader the dependency graph missed shows up here.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/book.h"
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

TEST(BookConsistency, IncrementalRecalculationMatchesFullRecalculation) {
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto cell = [&] { return formula::A1(pick(1, kRows), pick(1, kCols)); };
    auto area = [&] {
        int r1 = pick(1, kRows), r2 = pick(1, kRows), c1 = pick(1, kCols), c2 = pick(1, kCols);
        return formula::A1(std::min(r1, r2), std::min(c1, c2)) + ":" +
               formula::A1(std::max(r1, r2), std::max(c1, c2));
    };
    auto randomFormula = [&]() -> std::string {
        switch (pick(0, 5)) {
        case 0: return cell() + "+" + cell();
        case 1: return "SUM(" + area() + ")";
        case 2: return "IF(" + cell() + ">50," + cell() + ",1)";
        case 3: return "COUNTA(" + area() + ")*2";
        case 4: return "Sheet2!" + cell() + "+" + cell();
        default: return "SUM(" + area() + "," + cell() + ")-" + cell();
        }
    };

    Book b;
    b.SetSheetCount(2);
    for (int i = 0; i < 600; ++i) {
        const int r = pick(1, kRows), c = pick(1, kCols);
        const int r2 = std::min(kRows, r + pick(0, 3)), c2 = std::min(kCols, c + pick(0, 2));
        std::string what;
        switch (pick(0, 13)) {
        case 0: case 1: case 2: case 3:
            b.SetCellNumber(1, r, c, pick(0, 100));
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
        b.Recalc();
        const auto full = Snapshot(b);
        ASSERT_EQ(incremental, full) << "after step " << i << " (" << what << ")";
    }
}

}  // namespace
}  // namespace corvanel
