// FindInRange: exact, case-sensitive whole-cell matches of the display text, reported to
// the hit handler in row order before the call returns.
#include <gtest/gtest.h>

#include <vector>

#include "platform/book.h"

namespace corvanel {
namespace {

class BookFind : public ::testing::Test {
protected:
    void SetUp() override {
        // Sheet 2, column E from row 5: nominal codes as numbers and as texts.
        b.SetSheetCount(2);
        b.SetCellNumber(2, 5, 5, 1001);
        b.SetCellText(2, 6, 5, "0123");
        b.SetCellNumber(2, 7, 5, 123);
        b.SetCellText(2, 8, 5, "ABC");
        b.SetCellText(2, 9, 5, "abc");
        b.SetCellNumber(2, 10, 5, 1001);
        b.SetCellFormula(2, 11, 5, "1000+1");
        b.SetCellNumber(2, 20, 5, 1001);  // beyond the searched rows
        b.OnFindHit = [this](int row, int col) { hits.push_back({row, col}); };
    }
    int Find(const char* text, int lastRow = 12, int col2 = 5) {
        hits.clear();
        return b.FindInRange(text, 2, 5, 5, lastRow, col2);
    }
    Book b;
    std::vector<std::pair<int, int>> hits;
};

TEST_F(BookFind, CountsAndReportsHitsInRowOrder) {
    struct Case {
        const char* text;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"1001", {5, 10, 11}},  // numbers and formula values by their text
        {"0123", {6}},          // the text, not the number 123
        {"123", {7}},
        {"ABC", {8}},           // case-sensitive
        {"abc", {9}},
        {"ab", {}},             // whole cell only
        {"", {}},
        {"9999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Find(c.text), int(c.rows.size()));
        std::vector<std::pair<int, int>> expected;
        for (int r : c.rows) expected.push_back({r, 5});
        EXPECT_EQ(hits, expected);
    }
}

TEST_F(BookFind, HitIsReportedBeforeTheCallReturns) {
    int foundRow = 0;
    b.OnFindHit = [&](int row, int) { foundRow = row; };
    const int count = b.FindInRange("0123", 2, 5, 5, 12, 5);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(foundRow, 6);
}

TEST_F(BookFind, FollowsWritesAfterTheFirstSearch) {
    EXPECT_EQ(Find("1001"), 3);
    b.SetCellText(2, 5, 5, "2002");
    b.SetCellNumber(2, 12, 5, 1001);
    b.SetCellNumber(2, 1, 1, 1);  // elsewhere
    EXPECT_EQ(Find("1001"), 3);
    EXPECT_EQ(hits.front().first, 10);
    EXPECT_EQ(Find("2002"), 1);
    b.SetActiveSheet(2);
    b.DeleteRange(6, 5, 6, 5, ShiftDirection::Up);  // the rows below move up one
    EXPECT_EQ(Find("2002"), 1);
    EXPECT_EQ(Find("abc"), 1);
    EXPECT_EQ(hits.front().first, 8);
}

TEST_F(BookFind, FormulaValuesFollowRecalculation) {
    b.SetCellNumber(2, 1, 1, 5);
    b.SetCellFormula(2, 12, 5, "A1*2");
    EXPECT_EQ(Find("10"), 1);
    b.SetCellNumber(2, 1, 1, 6);
    EXPECT_EQ(Find("10"), 0);
    EXPECT_EQ(Find("12"), 1);
}

TEST_F(BookFind, SeveralColumnsInRowOrderThenColumn) {
    b.SetCellText(2, 5, 6, "abc");
    b.SetCellText(2, 9, 7, "abc");
    EXPECT_EQ(Find("abc", 12, 7), 3);
    EXPECT_EQ(hits, (std::vector<std::pair<int, int>>{{5, 6}, {9, 5}, {9, 7}}));
}

TEST(BookReplace, FormulaTextAndTexts) {
    Book b;
    b.SetCellFormula(1, 1, 10, "$G5&\"-\"&$G6");
    b.SetCellText(1, 2, 10, "see $G");
    b.SetCellNumber(1, 3, 10, 5);
    b.SetCellText(1, 5, 3, "x");
    b.SetCellText(1, 6, 3, "y");
    b.SetCellFormula(1, 4, 11, "$G1");  // outside the range
    EXPECT_EQ(b.ReplaceInRange("$G", "$C", 1, 10, 13684, 10), 2);
    EXPECT_EQ(b.CellFormula(1, 1, 10), "$C5&\"-\"&$C6");
    EXPECT_EQ(b.CellText(1, 1, 10), "x-y");
    EXPECT_EQ(b.CellText(1, 2, 10), "see $C");
    EXPECT_EQ(b.CellFormula(1, 4, 11), "$G1");
    // A replacement that would break a formula leaves it whole.
    EXPECT_EQ(b.ReplaceInRange("$C5", "(", 1, 10, 1, 10), 0);
    EXPECT_EQ(b.CellFormula(1, 1, 10), "$C5&\"-\"&$C6");
}

}  // namespace
}  // namespace corvanel
