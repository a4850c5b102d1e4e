// Recalculation: dependents follow a write at once, in order, through chains and ranges;
// cycles give Err:522; other books are read through their bindings.
#include <gtest/gtest.h>

#include "platform/book.h"
#include "platform/book_data.h"
#include "tests/platform/book_test_util.h"

namespace corvanel {
namespace {

using test::Number;
using test::Put;
using test::Text;

// The tests write cells through Put or the SetCell calls and compare values or display texts with
// results worked out by hand. With automatic recalculation on, the reads follow the write
// directly; where it is turned off, the edits pile up until it is turned on again. Formulas that
// read another book are read only after the reporting book's own Recalc. The long-chain test takes
// its cells from Chain and BuildChain, and the last test installs cells and stored values directly
// through ReplaceData.
TEST(BookRecalc, WriteUpdatesChainOfDependents) {
    Book b;
    Put(b, "A1", "2");
    Put(b, "A2", "=A1*10");
    Put(b, "A3", "=A2+A1");
    Put(b, "B1", "=A3&\"x\"");
    Put(b, "C1", "=COUNTA(A1:A3)");
    EXPECT_EQ(Text(b, "A3"), "22");
    b.SetCellNumber(1, 1, 1, 3);
    EXPECT_EQ(Number(b, "A2"), 30);
    EXPECT_EQ(Number(b, "A3"), 33);
    EXPECT_EQ(Text(b, "B1"), "33x");
    // An empty text leaves A1 empty: it reads as 0 in A2 and A3, and COUNTA falls to 2, for the
    // two formulas left in A1:A3.
    b.SetCellText(1, 1, 1, "");
    EXPECT_EQ(Number(b, "A3"), 0);
    EXPECT_EQ(Number(b, "C1"), 2);
}

// Cell i of the chain: 10,000 rows in each of columns A and B.
struct ChainPos {
    int row, col;
};
// Maps a zero-based index to a one-based cell: 0 is A1, 9999 is A10000, 10000 is B1 and 19999 is
// B10000.
ChainPos Chain(int i) { return {i % 10000 + 1, i / 10000 + 1}; }

// Gives every cell but the first the formula "previous cell + 1", so cell i ends as i + 1 once A1
// holds 1. Built backwards, each formula is written before the cell it reads has any content.
// Recalculation stays off until A1 is written, so turning it on has the whole chain to work out at
// once.
void BuildChain(Book& b, int length, bool backwards) {
    b.SetAutoRecalc(false);
    for (int k = 1; k < length; ++k) {
        const int i = backwards ? length - k : k;
        const ChainPos at = Chain(i), prev = Chain(i - 1);
        b.SetCellFormula(1, at.row, at.col, formula::A1(prev.row, prev.col) + "+1");
    }
    b.SetCellNumber(1, 1, 1, 1);
    b.SetAutoRecalc(true);
}

TEST(BookRecalc, LongChainUpdatesWithoutRecursion) {
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "built from the end" : "built from the start");
        Book b;
        BuildChain(b, 20000, backwards);
        const ChainPos last = Chain(19999);
        EXPECT_EQ(b.CellNumber(1, last.row, last.col), 20000);
        // Raising the head by 100 has to travel through 19,999 formulas: 101 + 19999 = 20100. The
        // full Recalc below must agree with this.
        b.SetCellNumber(1, 1, 1, 101);
        EXPECT_EQ(b.CellNumber(1, last.row, last.col), 20100);
        b.Recalc();
        EXPECT_EQ(b.CellNumber(1, last.row, last.col), 20100);
    }
}

TEST(BookRecalc, CycleGivesErr522AndBreakingItRecovers) {
    Book b;
    Put(b, "A1", "=B1+1");
    Put(b, "B1", "=A1+1");
    Put(b, "C1", "=A1*2");
    Put(b, "D1", "=D1+1");
    EXPECT_EQ(Text(b, "A1"), "Err:522");
    EXPECT_EQ(Text(b, "B1"), "Err:522");
    EXPECT_EQ(b.CellValue(1, 1, 1).error, ErrorCode::Circular);
    EXPECT_EQ(Text(b, "C1"), "Err:522");  // reads the cycle
    EXPECT_EQ(Text(b, "D1"), "Err:522");  // reads itself
    b.Recalc();
    EXPECT_EQ(Text(b, "A1"), "Err:522");
    // A constant in B1 removes one link of the cycle, so A1 becomes 5 + 1 = 6, and C1, which only
    // read the cycle, becomes 12.
    Put(b, "B1", "5");
    EXPECT_EQ(Number(b, "A1"), 6);
    EXPECT_EQ(Number(b, "C1"), 12);
}

TEST(BookRecalc, RangeReadersFollowWritesAnywhereInTheRange) {
    Book b;
    Put(b, "D1", "=SUM(C1:C16384)");
    Put(b, "AB1", "=SUM(E1:Z100)");
    Put(b, "AB2", "=SUM(C5:C6,E5:E6)");
    Put(b, "AB3", "=SUM(A1:IV16384)");  // too wide for buckets
    b.SetCellNumber(1, 100, 3, 5);
    EXPECT_EQ(Number(b, "D1"), 5);
    b.SetCellNumber(1, 16384, 3, 1);
    EXPECT_EQ(Number(b, "D1"), 6);
    // E6 lies in both E5:E6 and E1:Z100, so one write must reach two readers with different
    // ranges.
    b.SetCellNumber(1, 6, 5, 7);
    EXPECT_EQ(Number(b, "AB2"), 7);
    EXPECT_EQ(Number(b, "AB1"), 7);
    // Z101 is one row below the range and Z100 is its last corner, so the two writes check the
    // edge from both sides.
    b.SetCellNumber(1, 101, 26, 1);  // outside E1:Z100
    EXPECT_EQ(Number(b, "AB1"), 7);
    b.SetCellNumber(1, 100, 26, 1);
    EXPECT_EQ(Number(b, "AB1"), 8);
    EXPECT_EQ(Text(b, "AB3"), "Err:522");  // it reads itself
}

TEST(BookRecalc, ReaderOfAnotherSheetFollows) {
    Book b;
    b.SetSheetCount(2);
    Put(b, "A1", "=Sheet2!B2*2");
    b.SetCellNumber(2, 2, 2, 21);
    EXPECT_EQ(Number(b, "A1"), 42);
}

TEST(BookRecalc, AutoRecalcOffDefersUntilTurnedOn) {
    Book b;
    Put(b, "A1", "1");
    Put(b, "B1", "=A1*2");
    b.SetAutoRecalc(false);
    EXPECT_FALSE(b.AutoRecalc());
    b.SetCellNumber(1, 1, 1, 5);
    Put(b, "C1", "=B1+1");
    // B1 still shows 1 * 2 from before the switch. Turning it on must settle B1 before C1, which
    // reads it: 10, then 11.
    EXPECT_EQ(Number(b, "B1"), 2);
    b.SetAutoRecalc(true);
    EXPECT_EQ(Number(b, "B1"), 10);
    EXPECT_EQ(Number(b, "C1"), 11);
}

TEST(BookRecalc, StructureEditWhileAutoRecalcIsOff) {
    Book b;
    for (int r = 1; r <= 4; ++r) b.SetCellNumber(1, r, 1, r);
    Put(b, "C1", "=SUM(A1:A4)");
    Put(b, "C2", "=A2");  // deleted
    b.SetAutoRecalc(false);
    // A3 and A4 move up, leaving 1, 3, 4 in the column; with the later write of 10 to A1 the sum
    // is 10 + 3 + 4 = 17. The deletion and the write are both pending when recalculation is turned
    // on.
    b.DeleteRange(2, 1, 2, 1, ShiftDirection::Up);
    b.SetCellNumber(1, 1, 1, 10);
    b.SetAutoRecalc(true);
    EXPECT_EQ(Number(b, "C1"), 17);
    EXPECT_EQ(Text(b, "C2"), "#REF!");
}

TEST(BookRecalc, OtherBooksThroughBindings) {
    Book data, report;
    data.SetCellNumber(1, 1, 1, 21);
    report.SetCellFormula(1, 1, 1, "'[madata.vts]Sheet1'!A1*2");
    report.Recalc();
    EXPECT_EQ(report.CellText(1, 1, 1), "#REF!");  // unbound
    report.BindExternal("MADATA.VTS", &data);      // names compare without case
    report.Recalc();
    EXPECT_EQ(report.CellNumber(1, 1, 1), 42);
    data.SetCellNumber(1, 1, 1, 50);               // changed in memory, not saved
    report.Recalc();
    EXPECT_EQ(report.CellNumber(1, 1, 1), 100);
    // The book is bound but has no such sheet, which gives the same error as an unbound name.
    report.SetCellFormula(1, 2, 1, "'[madata.vts]NoSuchSheet'!A1");
    report.Recalc();
    EXPECT_EQ(report.CellText(1, 2, 1), "#REF!");
    Book other;                                    // the name bound to another book
    other.SetCellNumber(1, 1, 1, 7);
    // Binding a name again replaces the earlier book, so A1 now gives 7 * 2 = 14; binding it to
    // nullptr below removes it.
    report.BindExternal("madata.vts", &other);
    report.Recalc();
    EXPECT_EQ(report.CellNumber(1, 1, 1), 14);
    report.BindExternal("madata.vts", nullptr);
    report.Recalc();
    EXPECT_EQ(report.CellText(1, 1, 1), "#REF!");
}

TEST(BookRecalc, ReplaceDataKeepsStoredValuesAndRebuildsTheGraph) {
    Book b;
    BookData d;
    d.sheets.resize(1);
    d.sheets[0].name = "Sheet1";
    // Built once the sheet has its name, as the parser looks names up through it.
    BookNames names(d);
    Cell a;
    a.value = Value::Number(4);
    // Columns are indexed from 0 but rows are keyed from 1, so this is A1 and Edit(1)[1] below is
    // B1.
    d.sheets[0].columns.Edit(0)[1] = a;
    Cell f;
    f.formula = formula::Parse("A1*2", {1, 1, 2}, names).formula;
    ASSERT_TRUE(f.formula);
    // Differs from the 8 that A1*2 would give, so reading 99 back shows that ReplaceData did not
    // recalculate. The write to A1 afterwards can reach B1 only if the dependencies were rebuilt
    // from the installed formulas.
    f.value = Value::Number(99);  // as stored, even if stale
    d.sheets[0].columns.Edit(1)[1] = f;
    b.ReplaceData(std::move(d));
    EXPECT_EQ(Number(b, "B1"), 99);
    b.SetCellNumber(1, 1, 1, 5);
    EXPECT_EQ(Number(b, "B1"), 10);
}

}  // namespace
}  // namespace corvanel
