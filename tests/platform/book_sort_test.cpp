// Sorting: numbers before text (ignoring case) before booleans and errors, blanks last in
// either direction, equal keys in their old order; formulas keep reading their own row.
#include <gtest/gtest.h>

#include <vector>

#include "platform/book.h"
#include "tests/platform/book_test_util.h"

namespace corvanel {
namespace {

using test::Formula;
using test::Number;
using test::Put;
using test::Text;

// Column A holds the keys, column B each key's original position.
std::vector<std::string> SortedTexts(const std::vector<const char*>& entries, bool ascending) {
    Book b;
    const int n = int(entries.size());
    for (int i = 0; i < n; ++i) {
        // Entered as typed, so "=1=1" becomes a formula giving TRUE and "" leaves a blank key.
        b.SetCellEntry(1, i + 1, 1, entries[i]);
        b.SetCellNumber(1, i + 1, 2, i + 1);
    }
    // The fifth argument, true, sorts rows; ByColumns passes false. Each key pairs a position
    // within the range with its direction.
    b.SortRange(1, 1, n, 2, true, {{1, ascending}});
    std::vector<std::string> out;
    // Joining the value to its old position makes the order of equal keys visible: "10@2" is the
    // 10 that was entered second.
    for (int i = 1; i <= n; ++i) out.push_back(b.CellText(1, i, 1) + "@" + b.CellText(1, i, 2));
    return out;
}

TEST(BookSort, SpreadsheetOrder) {
    const std::vector<const char*> entries = {"b", "10", "A", "=1=1", "", "2", "a", "=1/0", "=1=2", "-1"};
    EXPECT_EQ(SortedTexts(entries, true),
              (std::vector<std::string>{"-1@10", "2@6", "10@2", "A@3", "a@7", "b@1", "FALSE@9",
                                        "TRUE@4", "#DIV/0!@8", "@5"}));
    // Descending is not the ascending list reversed: "A" and "a" are equal keys and stay as 3
    // before 7, and the blank stays last.
    EXPECT_EQ(SortedTexts(entries, false),
              (std::vector<std::string>{"#DIV/0!@8", "TRUE@4", "FALSE@9", "b@1", "A@3", "a@7",
                                        "10@2", "2@6", "-1@10", "@5"}));
}

TEST(BookSort, SecondKeyBreaksTiesAndFormatsTravel) {
    Book b;
    const char* rows[][2] = {{"x", "3"}, {"y", "1"}, {"x", "1"}, {"y", "2"}};
    for (int i = 0; i < 4; ++i) {
        b.SetCellEntry(1, i + 5, 3, rows[i][0]);
        b.SetCellEntry(1, i + 5, 4, rows[i][1]);
    }
    b.SetSelection(5, 3, 5, 4);
    b.SetFontBold(true);  // the row "x 3"
    // Keys count from the range's first column, so 1 is C and 2 is D here. C ascending groups the
    // x rows before the y rows, then D descending puts 3 before 1 and 2 before 1.
    b.SortRange(5, 3, 8, 4, true, {{1, true}, {2, false}});
    EXPECT_EQ(Text(b, "C5") + Text(b, "D5"), "x3");
    EXPECT_EQ(Text(b, "C6") + Text(b, "D6"), "x1");
    EXPECT_EQ(Text(b, "C7") + Text(b, "D7"), "y2");
    EXPECT_EQ(Text(b, "C8") + Text(b, "D8"), "y1");
    EXPECT_TRUE(b.Format(1, 5, 3).bold);
    EXPECT_FALSE(b.Format(1, 6, 3).bold);
}

TEST(BookSort, FormulasKeepReadingTheirOwnRow) {
    Book b;
    const double keys[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        b.SetCellNumber(1, i + 1, 1, keys[i]);
        // The relative A reference must be adjusted to the row the formula lands in, while $D$1
        // must not change. D1 is empty and counts as 0.
        b.SetCellFormula(1, i + 1, 2, "A" + std::to_string(i + 1) + "*10+$D$1");
    }
    Put(b, "E1", "=B1");  // a reader outside the range keeps its cell
    // Key 1 comes up from row 2 with its formula A2*10+$D$1, which becomes A1*10+$D$1 and gives
    // 10. E1 still reads B1, so its value goes from 30 to 10.
    b.SortRange(1, 1, 3, 2, true, {{1, true}});
    EXPECT_EQ(Formula(b, "B1"), "A1*10+$D$1");
    EXPECT_EQ(Formula(b, "B3"), "A3*10+$D$1");
    EXPECT_EQ(Number(b, "B1"), 10);
    EXPECT_EQ(Number(b, "B3"), 30);
    EXPECT_EQ(Number(b, "E1"), 10);
    // A write after the sort must reach the formula now in B1: 5 * 10 = 50.
    Put(b, "A1", "5");
    EXPECT_EQ(Number(b, "B1"), 50);
}

TEST(BookSort, ByColumns) {
    Book b;
    const char* keys[] = {"pear", "Apple", "fig"};
    for (int i = 0; i < 3; ++i) {
        b.SetCellText(1, 2, i + 1, keys[i]);
        b.SetCellNumber(1, 3, i + 1, i + 1);
    }
    // With false the columns are the lines being moved, and key 1 is the range's first row, row 2.
    // The numbers in row 3 travel along, so 1, 2, 3 becomes 2, 3, 1.
    b.SortRange(2, 1, 3, 3, false, {{1, true}});
    EXPECT_EQ(Text(b, "A2") + Text(b, "B2") + Text(b, "C2"), "Applefigpear");
    EXPECT_EQ(Text(b, "A3") + Text(b, "B3") + Text(b, "C3"), "231");
}

// Lines almost in order, or in order already: one line out of place anywhere still moves, and
// a range left as it was keeps its formulas live.
TEST(BookSort, LinesInOrderOrAlmost) {
    struct Case {
        std::vector<const char*> keys;
        std::vector<std::string> sorted;
    };
    // The last case has a blank in the middle: "B" and "c" close up over it, and the two blanks
    // follow in their old order, 2 before 5.
    const Case cases[] = {
        {{"1", "2", "3", "5", "4"}, {"1@1", "2@2", "3@3", "4@5", "5@4"}},
        {{"2", "1", "3", "4", "5"}, {"1@2", "2@1", "3@3", "4@4", "5@5"}},
        {{"1", "3", "2", "4", "5"}, {"1@1", "2@3", "3@2", "4@4", "5@5"}},
        {{"1", "1", "2", "2", "3"}, {"1@1", "1@2", "2@3", "2@4", "3@5"}},
        {{"a", "B", "c", "", ""}, {"a@1", "B@2", "c@3", "@4", "@5"}},
        {{"a", "", "B", "c", ""}, {"a@1", "B@3", "c@4", "@2", "@5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SortedTexts(c.keys, true), c.sorted) << c.keys[0] << c.keys[1] << c.keys[2];

    Book b;
    for (int i = 1; i <= 3; ++i) {
        b.SetCellNumber(1, i, 1, i);
        b.SetCellFormula(1, i, 2, "A" + std::to_string(i) + "*10");
    }
    Put(b, "D1", "=SUM(B1:B3)");
    // The keys are already 1, 2, 3, so no row changes place. The sum stays 10 + 20 + 30 = 60, and
    // writing 7 into A2 must still carry through B2 to D1: 10 + 70 + 30 = 110.
    b.SortRange(1, 1, 3, 2, true, {{1, true}});
    EXPECT_EQ(Formula(b, "B2"), "A2*10");
    EXPECT_EQ(Number(b, "D1"), 60);
    Put(b, "A2", "7");
    EXPECT_EQ(Number(b, "B2"), 70);
    EXPECT_EQ(Number(b, "D1"), 110);
}

TEST(BookSort, KeyOutsideTheRangeIsRefused) {
    Book b;
    // The range is two columns wide, so position 3 is one past its end.
    EXPECT_THROW(b.SortRange(1, 1, 5, 2, true, {{3, true}}), std::out_of_range);
}

}  // namespace
}  // namespace corvanel
