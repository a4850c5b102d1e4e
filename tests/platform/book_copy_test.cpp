// Copies, fills and the clipboard: relative references move with the copy, a smaller
// source repeats over the target, overlapping copies behave as snapshots.
#include <gtest/gtest.h>

#include "platform/book.h"
#include "tests/platform/book_test_util.h"
#include "tests/platform/fileio_test_util.h"

namespace corvanel {
namespace {

CellFormat NumberFormat(const char* format) {
    CellFormat f;
    f.numberFormat = format;
    return f;
}

using test::Addr;
using test::Formula;
using test::Number;
using test::Put;
using test::Text;

TEST(BookCopy, CopyMovesRelativeReferences) {
    struct Case {
        const char* source;   // cell holding the formula
        const char* formula;
        const char* target;
        const char* expected;
    };
    const Case cases[] = {
        {"C1", "A1+$B$1", "C3", "A3+$B$1"},
        {"C1", "A1+$B$1", "E5", "C5+$B$1"},
        {"C1", "$A1+A$1", "D4", "$A4+B$1"},
        {"E2", "SUM(A1:B2)", "F12", "SUM(B11:C12)"},
        {"AI2", "AA2-AB2", "AC7", "U7-V7"},
        {"B3", "A2*2", "B1", "#REF!*2"},  // pushed off the sheet
        {"C1", "Sheet1!A1", "C2", "Sheet1!A2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " to " + c.target);
        Book b;
        Put(b, c.source, std::string("=") + c.formula);
        const auto s = Addr(c.source), t = Addr(c.target);
        b.CopyRange(t.row, t.col, t.row, t.col, s.row, s.col, s.row, s.col);
        EXPECT_EQ(Formula(b, c.target), c.expected);
        EXPECT_EQ(Formula(b, c.source), c.formula);
    }
}

TEST(BookCopy, OneRowSourceFillsTallerTarget) {
    Book b;
    for (int r = 4; r <= 8; ++r) b.SetCellNumber(1, r, 10, r);
    Put(b, "M4", "=J4*2");
    Put(b, "N4", "=M4+1");
    b.SetSelection(4, 13, 4, 13);
    b.SetFontBold(true);
    b.CopyRange(5, 13, 8, 14, 4, 13, 4, 14);
    for (int r = 5; r <= 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(b.CellFormula(1, r, 13), "J" + std::to_string(r) + "*2");
        EXPECT_EQ(b.CellNumber(1, r, 14), r * 2 + 1);
        EXPECT_TRUE(b.Format(1, r, 13).bold);
    }
    // One cell over a row: the references move with the column.
    Put(b, "E20", "=SUM(E5:E8)");
    b.CopyRange(20, 6, 20, 16, 20, 5, 20, 5);
    EXPECT_EQ(Formula(b, "P20"), "SUM(P5:P8)");
}

TEST(BookCopy, OverlappingCopyIsASnapshot) {
    Book b;
    for (int r = 1; r <= 3; ++r) b.SetCellNumber(1, r, 1, r);
    b.CopyRange(2, 1, 4, 1, 1, 1, 3, 1);
    EXPECT_EQ(Text(b, "A1"), "1");
    EXPECT_EQ(Text(b, "A2"), "1");
    EXPECT_EQ(Text(b, "A3"), "2");
    EXPECT_EQ(Text(b, "A4"), "3");
}

TEST(BookCopy, EmptySourceCellsEmptyTheTarget) {
    Book b;
    Put(b, "A1", "1");
    Put(b, "C2", "old");
    Put(b, "D1", "=COUNTA(C1:C2)");
    b.CopyRange(1, 3, 2, 3, 1, 1, 2, 1);
    EXPECT_TRUE(b.CellIsEmpty(1, 2, 3));
    EXPECT_EQ(Number(b, "D1"), 1);
}

TEST(BookCopy, FromAnotherBookCarriesValuesFormulasAndFormats) {
    Book src, dst;
    src.SetSheetCount(3);
    src.SetActiveSheet(3);
    src.SetCellText(3, 1, 1, "0101");
    src.SetCellFormula(3, 1, 2, "A1*2");
    src.SetSelection(1, 1, 1, 2);
    src.FormatNumbers("0.00");
    src.SetFontName("Arial Narrow");
    dst.SetCellNumber(1, 5, 5, 9);
    dst.CopyRangeFrom(1, 5, 5, 5, 6, src, 3, 1, 1, 1, 2);
    EXPECT_EQ(dst.CellText(1, 5, 5), "0101");                // text stays text
    EXPECT_EQ(dst.CellFormula(1, 5, 6), "E5*2");             // reads this book's cells
    EXPECT_EQ(dst.CellNumber(1, 5, 6), 202);
    EXPECT_EQ(dst.Format(1, 5, 6).numberFormat, "0.00");
    EXPECT_EQ(dst.Format(1, 5, 5).fontName, "Arial Narrow");
    EXPECT_EQ(src.CellText(3, 1, 1), "0101");
}

// A copy from another book into a target of its shape visits only the cells either side
// holds; it must leave what the copy of every cell leaves (a target twice the source's
// height is filled that way, the source twice over).
TEST(BookCopy, FromAnotherBookCellByCellAsTheWholeBlock) {
    Book src;
    src.SetSheetCount(2);
    src.SetSheetName(2, "Data");
    src.SetCellNumber(2, 3, 1, 5);
    src.SetCellNumber(2, 4, 1, 7);
    src.SetCellText(2, 5, 1, "0101");
    src.SetCellNumber(2, 40, 1, 0);
    src.SetCellFormula(2, 41, 1, "SUM(A3:A40)");
    src.SetCellFormula(2, 42, 2, "A41*2+Data!A3");
    src.SetCellFormula(2, 43, 2, "$A$3+A44");  // reads an empty cell
    src.SetFormat(2, 20, 2, 20, 2, NumberFormat("0.00"));  // a format and nothing else
    src.SetFormat(2, 4, 1, 4, 1, NumberFormat("#,##0"));
    const int row1 = 3, row2 = 44, col1 = 1, col2 = 2;  // the source
    const int height = row2 - row1 + 1;
    const int top = 10, left = 5, bottom = top + 2 * height - 1, right = left + 1;  // the target
    auto target = [&](bool wholeBlock) {
        Book b;
        b.SetSheetCount(2);
        b.SetSheetName(2, "Data");
        b.SetCellNumber(2, 10, 5, 100);
        b.SetCellFormula(1, 1, 1, "SUM(E10:F51)");  // reads the first copy
        b.SetCellFormula(1, 2, 1, "SUM(E52:F93)");  // and the second
        b.SetCellNumber(1, top, left, 99);          // under a source cell
        b.SetCellNumber(1, top + 5, left, 98);      // under an empty one
        b.SetCellFormula(1, top + 6, right, "A1");  // a formula under an empty one
        b.SetFormat(1, top + 7, right, top + 7, right, NumberFormat("0%"));  // a format alone
        b.SetCellNumber(1, top + height + 1, left, 97);  // under the second copy
        b.SetFormat(1, top + height + 1, left, top + height + 1, left, NumberFormat("0.0"));
        b.SetCellNumber(1, bottom, left, 96);  // below the source's last cell
        if (wholeBlock) {
            b.CopyRangeFrom(1, top, left, bottom, right, src, 2, row1, col1, row2, col2);
        } else {
            b.CopyRangeFrom(1, top, left, top + height - 1, right, src, 2, row1, col1, row2, col2);
            b.CopyRangeFrom(1, top + height, left, bottom, right, src, 2, row1, col1, row2, col2);
        }
        return b;
    };
    const Book cells = target(false), block = target(true);
    for (int r = 1; r <= bottom + 1; ++r)
        for (int c = 1; c <= right + 1; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c));
            EXPECT_EQ(cells.CellIsEmpty(1, r, c), block.CellIsEmpty(1, r, c));
            EXPECT_EQ(cells.CellFormula(1, r, c), block.CellFormula(1, r, c));
            EXPECT_EQ(cells.CellText(1, r, c), block.CellText(1, r, c));
            EXPECT_EQ(cells.Format(1, r, c).numberFormat, block.Format(1, r, c).numberFormat);
        }
    EXPECT_EQ(cells.CellFormula(1, top + 39, left + 1), "E48*2+Data!E10");
    EXPECT_EQ(cells.CellNumber(1, top + 39, left + 1), 2 * 12 + 100);
    EXPECT_EQ(cells.Format(1, top + 17, left + 1).numberFormat, "0.00");
    EXPECT_EQ(cells.Format(1, top + 7, right).numberFormat, "");
    EXPECT_TRUE(cells.CellIsEmpty(1, top + 5, left));
    EXPECT_TRUE(cells.CellIsEmpty(1, bottom, left));
    EXPECT_EQ(cells.CellNumber(1, 1, 1), 5 + 7 + 12 + (2 * 12 + 100));
    EXPECT_EQ(cells.CellNumber(1, 2, 1), 5 + 7 + 12 + 2 * 12);
}

TEST(BookCopy, FromAnotherBookKeepsSheetReferencesByName) {
    Book src, dst;
    src.SetSheetCount(2);
    src.SetSheetName(2, "Data");
    src.SetCellFormula(1, 1, 1, "Data!B1+1");
    dst.SetSheetCount(3);
    dst.SetSheetName(3, "Data");
    dst.SetCellNumber(3, 2, 2, 41);
    dst.CopyRangeFrom(1, 2, 1, 2, 1, src, 1, 1, 1, 1, 1);
    EXPECT_EQ(dst.CellFormula(1, 2, 1), "Data!B2+1");
    EXPECT_EQ(dst.CellNumber(1, 2, 1), 42);
}

TEST(BookCopy, SameBookOtherSheet) {
    Book b;
    b.SetSheetCount(2);
    b.SetCellNumber(2, 1, 1, 3);
    b.SetCellFormula(1, 1, 2, "A1*2");
    b.CopyRangeFrom(2, 1, 2, 1, 2, b, 1, 1, 2, 1, 2);
    EXPECT_EQ(b.CellFormula(2, 1, 2), "A1*2");
    EXPECT_EQ(b.CellNumber(2, 1, 2), 6);
}

TEST(BookCopy, FillDownAndRight) {
    Book b;
    Put(b, "AT2400", "=SUM(AT5:AT2396)");
    b.FillRight(2400, 46, 2400, 57);
    EXPECT_EQ(b.CellFormula(1, 2400, 57), "SUM(BE5:BE2396)");
    b.SetCellNumber(1, 1, 1, 1);
    Put(b, "B1", "=A1+1");
    b.SetSelection(1, 2, 4, 2);
    b.FillDown();
    EXPECT_EQ(Formula(b, "B4"), "A4+1");
    b.SetCellNumber(1, 4, 1, 10);
    EXPECT_EQ(Number(b, "B4"), 11);
}

class BookClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        Clipboard::Instance().Clear();
        Put(b, "A1", "2");
        Put(b, "A2", "=A1*3");
        b.SetSelection(1, 1, 2, 1);
        b.SetFontBold(true);
    }
    void TearDown() override { Clipboard::Instance().Clear(); }
    Book b;
};

TEST_F(BookClipboard, PasteValuesTakesValuesAtCopyTime) {
    b.CopySelection();
    Clipboard::Wait();
    EXPECT_FALSE(Clipboard::Instance().IsEmpty());
    Put(b, "A1", "5");  // after the copy: not in the clipboard
    b.SetSelection(1, 3, 1, 3);
    b.PasteValues();
    EXPECT_EQ(Text(b, "C1"), "2");
    EXPECT_EQ(Text(b, "C2"), "6");
    EXPECT_FALSE(b.CellIsFormula(1, 2, 3));
    EXPECT_FALSE(b.Format(1, 1, 3).bold);
}

TEST_F(BookClipboard, PasteValuesOntoItsOwnRangeFreezesFormulas) {
    b.CopySelection();
    b.PasteValues();
    EXPECT_FALSE(b.CellIsFormula(1, 2, 1));
    EXPECT_EQ(Text(b, "A2"), "6");
    EXPECT_TRUE(b.Format(1, 2, 1).bold);  // formats stay
}

TEST_F(BookClipboard, PasteWithFormatsAndIntoAnotherBook) {
    b.CopySelection();
    Book other;
    other.SetSelection(5, 1, 5, 1);
    other.PasteWithFormats();
    EXPECT_EQ(other.CellText(1, 6, 1), "6");
    EXPECT_FALSE(other.CellIsFormula(1, 6, 1));
    EXPECT_TRUE(other.Format(1, 6, 1).bold);
}

TEST_F(BookClipboard, PasteRepeatsOverAMultipleOfTheBlock) {
    b.CopySelection();
    b.SetSelection(1, 2, 6, 2);
    b.Paste();
    EXPECT_EQ(Formula(b, "B2"), "B1*3");
    EXPECT_EQ(Formula(b, "B6"), "B5*3");
    EXPECT_EQ(Text(b, "B5"), "2");
}

TEST_F(BookClipboard, CutEmptiesAndPasteMoves) {
    Put(b, "E1", "=A1+A2");
    b.CutSelection();
    EXPECT_TRUE(b.CellIsEmpty(1, 1, 1));
    EXPECT_TRUE(b.CellIsEmpty(1, 2, 1));
    EXPECT_EQ(Number(b, "E1"), 0);
    b.SetSelection(3, 3, 3, 3);
    b.Paste();
    EXPECT_EQ(Formula(b, "C4"), "C3*3");  // reads the moved cell
    EXPECT_EQ(Formula(b, "E1"), "C3+C4"); // readers follow the move
    EXPECT_EQ(Number(b, "E1"), 8);
    EXPECT_TRUE(Clipboard::Instance().IsEmpty());
}

TEST_F(BookClipboard, CutThenPasteValuesIntoAnotherBook) {
    b.CutSelection();
    Book other;
    other.SetSelection(1, 1, 2, 1);
    other.PasteValues();
    EXPECT_EQ(other.CellText(1, 2, 1), "6");
    EXPECT_TRUE(b.CellIsEmpty(1, 2, 1));
}

// A block written over cells: every reader of a cell whose value changed (emptied
// included), and every formula placed, must come out as a full recalculation leaves it. Each target row holds one kind of
// change, and column D reads it ("|" tells an empty cell from 0). Run on a book as made
// and on the same book read back from its file (no graph yet), over short and long blocks:
// a long one takes the one-pass plan, a short one the graph.
TEST(BookCopy, WritesOverABlockRecalculateWhatReadsTheChangedCells) {
    enum Kind { Same, NewValue, Emptied, Filled, FormulaPlaced, TextToNumber, NegativeZero, FormatOnly, Kinds };
    struct Op {
        const char* name;
        int rows;       // target rows
        bool fromFile;  // the target book read back from its file
        int how;        // 0 CopyRangeFrom another book, 1 CopyRange in the book, 2 PasteValues
    };
    const Op ops[] = {
        {"other book, short", 8, false, 0},  {"other book, long, loaded", 160, true, 0},
        {"same book, short", 8, false, 1},   {"same book, long, loaded", 160, true, 1},
        {"paste values, short, loaded", 8, true, 2}, {"paste values, long", 160, false, 2},
    };
    test::TempDir dir;
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        Book target, source;
        // Target: B holds the old content, D reads it. Source: B (in the source book, or
        // column F of the target for copies within it) holds the new content.
        Book& from = op.how == 0 ? source : target;
        const int srcCol = op.how == 0 ? 2 : 6;
        for (int r = 1; r <= op.rows; ++r) {
            target.SetCellNumber(1, r, 1, r);  // A: read by the placed formulas
            switch (Kind(r % Kinds)) {
                case Same: target.SetCellNumber(1, r, 2, 5); from.SetCellNumber(1, r, srcCol, 5); break;
                case NewValue: target.SetCellNumber(1, r, 2, 5); from.SetCellNumber(1, r, srcCol, 6); break;
                case Emptied: target.SetCellNumber(1, r, 2, 0); break;
                case Filled: from.SetCellText(1, r, srcCol, "new"); break;
                case FormulaPlaced: {
                    // The value copied with the formula equals the target's old value; where
                    // it lands the formula reads other cells, so only evaluating it is right.
                    const std::string row = std::to_string(r);
                    if (op.how == 0) {
                        source.SetCellNumber(1, r, 1, r + 100);
                        source.SetCellFormula(1, r, srcCol, "A" + row + "*2");
                        target.SetCellNumber(1, r, 2, 2 * (r + 100));
                    } else {
                        target.SetCellNumber(1, r, 7, r);        // G, read from F
                        target.SetCellNumber(1, r, 3, r + 100);  // C, read from B
                        target.SetCellFormula(1, r, srcCol, "G" + row + "*2");
                        target.SetCellNumber(1, r, 2, 2 * r);
                    }
                    break;
                }
                case TextToNumber: target.SetCellText(1, r, 2, "7"); from.SetCellNumber(1, r, srcCol, 7); break;
                case NegativeZero: target.SetCellNumber(1, r, 2, 0.0); from.SetCellNumber(1, r, srcCol, -0.0); break;
                case FormatOnly:
                    target.SetCellNumber(1, r, 2, 3);
                    from.SetCellNumber(1, r, srcCol, 3);
                    from.SetSelection(r, srcCol, r, srcCol);
                    from.SetFontBold(true);
                    break;
                case Kinds: break;  // the count of kinds, never a row's
            }
            target.SetCellFormula(1, r, 4, "B" + std::to_string(r) + "&\"|\"");
            target.SetCellFormula(1, r, 5, "SUM(B$1:B" + std::to_string(r) + ")");
        }
        Book loaded;
        Book* t = &target;
        if (op.fromFile) {
            const std::string path = dir.File("target.vts");
            target.WriteFile(path, FileType::Workbook);
            loaded.ReadFile(path);
            t = &loaded;
        }
        Book& into = *t;
        switch (op.how) {
            case 0: into.CopyRangeFrom(1, 1, 2, op.rows, 2, source, 1, 1, 2, op.rows, 2); break;
            case 1: into.CopyRange(1, 2, op.rows, 2, 1, 6, op.rows, 6); break;
            case 2:
                into.SetSelection(1, 6, op.rows, 6);
                into.CopySelection();
                into.SetSelection(1, 2, op.rows, 2);
                into.PasteValues();
                break;
        }
        std::vector<std::string> after;
        for (int r = 1; r <= op.rows; ++r)
            for (int c : {2, 4, 5}) after.push_back(into.CellText(1, r, c));
        into.Recalc();
        std::size_t i = 0;
        for (int r = 1; r <= op.rows; ++r)
            for (int c : {2, 4, 5}) {
                EXPECT_EQ(after[i], into.CellText(1, r, c)) << "row " << r << " col " << c << " kind " << r % Kinds;
                ++i;
            }
        // The block did land: a cell that changed reads its new content.
        for (int r = 1; r <= op.rows; ++r) {
            if (r % Kinds == Emptied) {
                EXPECT_EQ(into.CellText(1, r, 4), "|") << "row " << r;
            }
            if (r % Kinds == Filled) {
                EXPECT_EQ(into.CellText(1, r, 4), "new|") << "row " << r;
            }
        }
    }
}

}  // namespace
}  // namespace corvanel
