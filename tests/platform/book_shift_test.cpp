// Deleting, inserting and moving cells: the cells move and every formula of the book
// follows them; references into deleted cells become #REF!.
#include <gtest/gtest.h>

#include "platform/book.h"
#include "tests/platform/book_test_util.h"

namespace corvanel {
namespace {

using test::Addr;
using test::Formula;
using test::Number;
using test::Put;
using test::Text;

// Checks how a Book rewrites formulas, values and row or column layout when cells are inserted,
// deleted or moved. The table-driven test writes one formula, shifts a range and reads the formula
// back at its new address. The others fill cells, shift once or more, and also read computed
// results without calling Recalc, so the shift itself has to leave values up to date. Boundary
// tests cover the sheet's edges and refused arguments. Each test, and each table case, starts from
// a fresh Book.
struct ShiftCase {
    const char* name;
    bool insert;
    // Given as row1, col1, row2, col2, so {3, 1, 4, 1} is A3:A4. With Rows or Columns only one
    // axis counts: that range moves E10 too, though column E lies outside it.
    CellRange range;
    ShiftDirection dir;
    const char* at;       // the formula's cell before
    // Written without the leading "=", which the test adds; CellFormula gives it back without one
    // as well.
    const char* formula;
    const char* atAfter;  // its cell after
    const char* expected;
};

TEST(BookShift, ReferencesFollowInsertAndDelete) {
    // In "delete up within a band" only column A closes up below row 2, so A5 becomes A4 while B5
    // and the formula in E10 stay. In "delete left" the band starts at row 5, so I5 becomes H5 but
    // I4 is untouched.
    const ShiftCase cases[] = {
        {"insert rows inside a sum", true, {3, 1, 4, 1}, ShiftDirection::Rows, "E10", "SUM(A1:A5)", "E12", "SUM(A1:A7)"},
        {"insert rows above absolute", true, {1, 1, 1, 1}, ShiftDirection::Rows, "E5", "$A$2+A1", "E6", "$A$3+A2"},
        {"delete a row", false, {2, 1, 2, 1}, ShiftDirection::Rows, "E10", "A1+A3", "E9", "A1+A2"},
        {"delete the row read", false, {3, 1, 3, 1}, ShiftDirection::Rows, "E10", "A3*2", "E9", "#REF!*2"},
        {"delete rows of a sum", false, {2, 1, 3, 1}, ShiftDirection::Rows, "E10", "SUM(A1:A5)", "E8", "SUM(A1:A3)"},
        {"delete up within a band", false, {2, 1, 2, 1}, ShiftDirection::Up, "E10", "A5+B5", "E10", "A4+B5"},
        {"delete up in the formula's column", false, {2, 5, 3, 5}, ShiftDirection::Up, "E10", "E1+A10", "E8", "E1+A10"},
        {"insert right within a band", true, {1, 2, 3, 2}, ShiftDirection::Right, "E2", "A2+C2", "F2", "A2+D2"},
        {"insert right outside the band", true, {1, 2, 3, 2}, ShiftDirection::Right, "E5", "C5", "E5", "C5"},
        {"delete a column", false, {1, 2, 1, 2}, ShiftDirection::Columns, "E1", "SUM(A1:C1)", "D1", "SUM(A1:B1)"},
        {"delete left", false, {5, 8, 300, 8}, ShiftDirection::Left, "A1", "I5+I4", "A1", "H5+I4"},
        {"insert columns", true, {1, 1, 1, 2}, ShiftDirection::Columns, "C1", "A1&B1", "E1", "C1&D1"},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        Put(b, c.at, std::string("=") + c.formula);
        const CellRange& r = c.range;
        if (c.insert)
            b.InsertRange(r.row1, r.col1, r.row2, r.col2, c.dir);
        else
            b.DeleteRange(r.row1, r.col1, r.row2, r.col2, c.dir);
        EXPECT_EQ(Formula(b, c.atAfter), c.expected);
        // Where the formula changes address, its old cell must be left empty; where it does not,
        // that cell still holds it.
        if (std::string(c.at) != c.atAfter) {
            EXPECT_TRUE(b.CellIsEmpty(1, Addr(c.at).row, Addr(c.at).col));
        }
    }
}

TEST(BookShift, DeleteUpMovesOnlyTheBandAndRecalculates) {
    Book b;
    for (int r = 5; r <= 8; ++r) {
        b.SetCellNumber(1, r, 5, r * 10);
        b.SetCellNumber(1, r, 14, r);
    }
    Put(b, "P1", "=SUM(E5:E8)");
    Put(b, "P2", "=E7");
    // Removes E6:M6, columns 5 to 13. The 60 goes, so the sum becomes 50 + 70 + 80 = 200.
    b.DeleteRange(6, 5, 6, 13, ShiftDirection::Up);
    EXPECT_EQ(Text(b, "E6"), "70");
    EXPECT_EQ(Text(b, "E7"), "80");
    EXPECT_TRUE(b.CellIsEmpty(1, 8, 5));
    EXPECT_EQ(Text(b, "N6"), "6");  // outside the band
    EXPECT_EQ(Formula(b, "P1"), "SUM(E5:E7)");
    EXPECT_EQ(Number(b, "P1"), 200);
    EXPECT_EQ(Formula(b, "P2"), "E6");
    EXPECT_EQ(Number(b, "P2"), 70);
}

TEST(BookShift, OtherSheetsFollow) {
    Book b;
    b.SetSheetCount(2);
    b.SetCellNumber(1, 5, 1, 7);
    b.SetCellFormula(2, 1, 1, "Sheet1!A5");
    // No sheet is named in the call: the rows go from sheet 1, and the formula on sheet 2 must
    // drop from A5 to A3 and still read 7.
    b.DeleteRange(1, 1, 2, 1, ShiftDirection::Rows);
    EXPECT_EQ(b.CellFormula(2, 1, 1), "Sheet1!A3");
    EXPECT_EQ(b.CellNumber(2, 1, 1), 7);
}

TEST(BookShift, RowLayoutMovesWithWholeRows) {
    Book b;
    b.SetRowHeight(10, 10, 500);
    b.SetRowsHidden(12, 12, true);
    b.SetColWidth(3, 3, 4000);
    // Two rows go in at row 5, so height 500 moves from row 10 to 12 and the hidden flag from 12
    // to 14. Deleting row 1 later takes one off each.
    b.InsertRange(5, 1, 6, 1, ShiftDirection::Rows);
    EXPECT_EQ(b.RowHeight(12), 500);
    EXPECT_TRUE(b.RowHidden(14));
    EXPECT_FALSE(b.RowHidden(12));
    b.DeleteRange(1, 1, 1, 1, ShiftDirection::Rows);
    EXPECT_EQ(b.RowHeight(11), 500);
    EXPECT_TRUE(b.RowHidden(13));
    b.DeleteRange(1, 2, 1, 2, ShiftDirection::Columns);
    EXPECT_EQ(b.ColWidth(2), 4000);
    b.InsertRange(1, 1, 1, 1, ShiftDirection::Down);  // cells only: layout stays
    EXPECT_EQ(b.RowHeight(11), 500);
}

TEST(BookShift, CellsPushedOffTheSheetAreDropped) {
    Book b;
    b.SetCellNumber(1, 16384, 1, 1);
    b.SetCellNumber(1, 16383, 1, 2);
    // Row 16384 is the last: its 1 falls off without an exception, and the 2 from row 16383 takes
    // its place.
    b.InsertRange(1, 1, 1, 1, ShiftDirection::Down);
    EXPECT_EQ(b.CellNumber(1, 16384, 1), 2);
    EXPECT_EQ(b.LastRow(1), 16384);
}

TEST(BookShift, WrongDirectionIsRefused) {
    Book b;
    EXPECT_THROW(b.DeleteRange(1, 1, 1, 1, ShiftDirection::Down), std::invalid_argument);
    EXPECT_THROW(b.InsertRange(1, 1, 1, 1, ShiftDirection::Left), std::invalid_argument);
    // A first row below the last is not swapped round but refused, with a different exception type
    // from a wrong direction.
    EXPECT_THROW(b.DeleteRange(2, 1, 1, 1, ShiftDirection::Rows), std::out_of_range);
}

TEST(BookMove, ReferencesToTheBlockFollowIt) {
    Book b;
    Put(b, "A1", "1");
    Put(b, "A2", "=C1");
    Put(b, "A3", "=A1+A2");
    Put(b, "C1", "10");
    Put(b, "E1", "=SUM(A1:A3)");
    Put(b, "E2", "=A1");
    // The last two arguments are row and column offsets, so A1:A3 lands in B6:B8. The sum is then
    // 1 + 10 + 11 = 22.
    b.MoveRange(1, 1, 3, 1, 5, 1);
    EXPECT_TRUE(b.CellIsEmpty(1, 1, 1));
    EXPECT_EQ(Text(b, "B6"), "1");
    EXPECT_EQ(Formula(b, "B7"), "C1");      // outside the block: stays
    EXPECT_EQ(Formula(b, "B8"), "B6+B7");   // inside: follows
    EXPECT_EQ(Formula(b, "E1"), "SUM(B6:B8)");
    EXPECT_EQ(Formula(b, "E2"), "B6");
    EXPECT_EQ(Number(b, "E1"), 22);
    // Shows that dependents are tied to the new cells: 2 + 10 + 12 = 24.
    Put(b, "B6", "2");
    EXPECT_EQ(Number(b, "E1"), 24);
}

TEST(BookMove, ColumnsOneLeftOverTheirNeighbour) {
    Book b;
    for (int c = 46; c <= 48; ++c) b.SetCellNumber(1, 5, c, c);
    // Source and target overlap in column 47, which must hand its old value to 46 before taking
    // 48's.
    b.MoveRange(5, 47, 5, 48, 0, -1);
    EXPECT_EQ(b.CellNumber(1, 5, 46), 47);  // the old 46 dropped out
    EXPECT_EQ(b.CellNumber(1, 5, 47), 48);
    EXPECT_TRUE(b.CellIsEmpty(1, 5, 48));
    EXPECT_THROW(b.MoveRange(1, 1, 1, 1, 0, -1), std::out_of_range);
}

}  // namespace
}  // namespace corvanel
