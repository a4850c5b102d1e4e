// Cell reads and writes: entries as typed, texts kept as text, numbers in their plain form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/book.h"
#include "tests/platform/book_test_util.h"

namespace corvanel {
namespace {

using test::Number;
using test::Put;
using test::Text;

// Each entry goes through SetCellEntry into a fresh Book and is read back in several forms,
// because what was typed, what shows and what counts as a number can differ. "0123" is taken as a
// number and loses its zero even in CellEntry, while "1,234" stays text and its number reads as 0.
TEST(BookCells, EntryIsParsedAsTyped) {
    struct Case {
        const char* entry;
        const char* readEntry;
        const char* text;
        double number;
        bool formula;
    };
    // The formula joining "0" and "7" gives the text "07", zero kept, yet CellNumber still reads 7
    // from it.
    const Case cases[] = {
        {"1895", "1895", "1895", 1895, false},
        {"12345678901234", "12345678901234", "12345678901234", 12345678901234.0, false},
        {"0123", "123", "123", 123, false},
        {"-3.5", "-3.5", "-3.5", -3.5, false},
        {"abc", "abc", "abc", 0, false},
        {"1,234", "1,234", "1,234", 0, false},
        {"Not Used", "Not Used", "Not Used", 0, false},
        {"=1+2", "=1+2", "3", 3, true},
        {"=\"0\"&\"7\"", "=\"0\"&\"7\"", "07", 7, true},
        {"", "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Book b;
        b.SetCellEntry(1, 4, 2, c.entry);
        EXPECT_EQ(b.CellEntry(1, 4, 2), c.readEntry);
        EXPECT_EQ(b.CellText(1, 4, 2), c.text);
        EXPECT_EQ(b.CellNumber(1, 4, 2), c.number);
        EXPECT_EQ(b.CellIsFormula(1, 4, 2), c.formula);
        EXPECT_EQ(b.CellIsEmpty(1, 4, 2), std::string(c.entry).empty());
    }
}

// Addresses are sheet, row, column, so the entries fill A1:A2, B1:B2 and C1:C4. Case does not
// matter for the typed words, but the whole entry must match: "Truest" stays text.
TEST(BookCells, TypedTrueAndFalseAreBooleans) {
    Book b;
    b.SetCellEntry(1, 1, 1, "TRUE");
    b.SetCellEntry(1, 2, 1, "text");
    b.SetCellEntry(1, 1, 2, "false");
    b.SetCellEntry(1, 2, 2, "Truest");
    b.SetCellEntry(1, 1, 3, "=ISLOGICAL(A1)");
    b.SetCellEntry(1, 2, 3, "=AND(A1:A3)");  // text and empty cells are skipped
    // A plain reference hands on the boolean itself: C3 must equal Bool(false), not the number 0.
    b.SetCellEntry(1, 3, 3, "=B1");
    b.SetCellEntry(1, 4, 3, "=OR(B1:B2)");
    EXPECT_EQ(b.CellValue(1, 1, 1), Value::Bool(true));
    EXPECT_EQ(b.CellEntry(1, 1, 1), "TRUE");
    EXPECT_EQ(b.CellValue(1, 1, 2), Value::Bool(false));
    EXPECT_EQ(b.CellValue(1, 2, 2), Value::Text("Truest"));
    EXPECT_EQ(b.CellValue(1, 1, 3), Value::Bool(true));
    EXPECT_EQ(b.CellValue(1, 2, 3), Value::Bool(true));
    EXPECT_EQ(b.CellValue(1, 3, 3), Value::Bool(false));
    EXPECT_EQ(b.CellValue(1, 4, 3), Value::Bool(false));
}

// SetCellText stores its argument unparsed, where SetCellEntry would turn "0123" into 123 and
// "=A1" into a formula. CellNumber still converts digits on reading, so "00001895" gives 1895
// while the text keeps its zeros.
TEST(BookCells, TextStaysText) {
    struct Case {
        const char* text;
        double number;
    };
    // The 20-digit case has more digits than a double can hold: the text keeps them all, the
    // number is only the nearest double.
    const Case cases[] = {
        {"0123", 123},
        {"00001895", 1895},
        {"12345678901234567890", 12345678901234567890.0},
        {"=A1", 0},  // a text that looks like a formula is not one
        {"MA CODE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Book b;
        b.SetCellText(1, 1, 1, c.text);
        EXPECT_EQ(b.CellText(1, 1, 1), c.text);
        EXPECT_EQ(b.CellEntry(1, 1, 1), c.text);
        EXPECT_EQ(b.CellValue(1, 1, 1).kind, ValueKind::Text);
        EXPECT_EQ(b.CellNumber(1, 1, 1), c.number);
        EXPECT_FALSE(b.CellIsFormula(1, 1, 1));
    }
}

// 1e15 must come out with all its digits and no exponent, and 0.1 without the tail of its binary
// value.
TEST(BookCells, NumbersReadInPlainShortestForm) {
    struct Case {
        double n;
        const char* text;
    };
    const Case cases[] = {
        {1895, "1895"}, {0.1, "0.1"}, {-2.5, "-2.5"}, {1e15, "1000000000000000"},
        {12345678901234.0, "12345678901234"}, {0, "0"},
    };
    for (const Case& c : cases) {
        Book b;
        b.SetCellNumber(1, 2, 3, c.n);
        EXPECT_EQ(b.CellText(1, 2, 3), c.text) << c.n;
        EXPECT_EQ(b.CellNumber(1, 2, 3), c.n);
    }
}

// A NaN does not throw: the cell holds an error value instead, and reading it as a number gives 0.
TEST(BookCells, NonFiniteNumberIsStoredAsNumError) {
    Book b;
    b.SetCellNumber(1, 1, 1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(b.CellValue(1, 1, 1).error, ErrorCode::Num);
    EXPECT_EQ(b.CellNumber(1, 1, 1), 0);
}

// The leading equals sign is optional going in and absent coming out of CellFormula, unlike
// CellEntry, which shows it.
TEST(BookCells, FormulaWithOrWithoutEquals) {
    Book b;
    Put(b, "A1", "4");
    b.SetCellFormula(1, 1, 2, "A1*2");
    b.SetCellFormula(1, 1, 3, "=A1*3");
    EXPECT_EQ(b.CellFormula(1, 1, 2), "A1*2");
    EXPECT_EQ(b.CellFormula(1, 1, 3), "A1*3");
    EXPECT_EQ(Number(b, "B1"), 8);
    EXPECT_EQ(Number(b, "C1"), 12);
    EXPECT_EQ(b.CellFormula(1, 1, 1), "");  // not a formula
}

// A formula that fails to parse must throw before the old content is touched, so A1 still reads 7
// after both attempts.
TEST(BookCells, FormulaSyntaxErrorThrowsAndLeavesTheCell) {
    Book b;
    Put(b, "A1", "7");
    EXPECT_THROW(b.SetCellFormula(1, 1, 1, "SUM(A2"), std::invalid_argument);
    EXPECT_THROW(b.SetCellEntry(1, 1, 1, "=1+*"), std::invalid_argument);
    EXPECT_EQ(Text(b, "A1"), "7");
}

// A new Book has a single sheet, and rows and columns count from 1. Reads are refused as writes
// are; row 16384 with column 256 is the last cell accepted.
TEST(BookCells, OutsideTheSheetThrows) {
    Book b;
    EXPECT_THROW(b.CellText(2, 1, 1), std::out_of_range);
    EXPECT_THROW(b.SetCellText(1, 0, 1, "x"), std::out_of_range);
    EXPECT_THROW(b.SetCellNumber(1, 16385, 1, 1), std::out_of_range);
    EXPECT_THROW(b.CellNumber(1, 1, 257), std::out_of_range);
    EXPECT_NO_THROW(b.SetCellNumber(1, 16384, 256, 1));
}

TEST(BookCells, CellNumberAtAndFormattedText) {
    Book b;
    Put(b, "C7", "1234.5");
    Put(b, "C8", "text");
    EXPECT_EQ(b.CellNumberAt(1, "C7"), 1234.5);
    EXPECT_EQ(b.CellNumberAt(1, "$C$7"), 1234.5);
    EXPECT_EQ(b.CellNumberAt(1, "C8"), 0);
    EXPECT_EQ(b.CellNumberAt(1, "D1"), 0);
    // A string that is no address throws invalid_argument, whereas text or an empty cell quietly
    // reads as 0.
    EXPECT_THROW(b.CellNumberAt(1, "not a cell"), std::invalid_argument);
    // FormatNumbers takes no address and works on the selection, so C7 is selected first. Only the
    // formatted text changes; CellText stays "1234.5".
    b.SetSelection(7, 3, 7, 3);
    b.FormatNumbers("#,##0.00");
    EXPECT_EQ(b.CellFormattedText(1, 7, 3), "1,234.50");
    EXPECT_EQ(b.CellText(1, 7, 3), "1234.5");
    EXPECT_EQ(b.NumberFormat(), "#,##0.00");
}

TEST(BookCells, ClearingKeepsOrDropsFormats) {
    Book b;
    Put(b, "A1", "5");
    Put(b, "B1", "=A1+1");
    b.SetSelection(1, 1, 1, 1);
    b.SetFontBold(true);
    b.ClearRange(1, 1, 1, 1, ClearKind::Contents);
    EXPECT_TRUE(b.CellIsEmpty(1, 1, 1));
    EXPECT_TRUE(b.Format(1, 1, 1).bold);
    // B1 was 6; with A1 empty it counts as 0, so the formula gives 1.
    EXPECT_EQ(Number(b, "B1"), 1);  // its dependent follows at once
    Put(b, "A1", "5");
    b.ClearRange(1, 1, 1, 1, ClearKind::Formats);
    EXPECT_EQ(Text(b, "A1"), "5");
    EXPECT_FALSE(b.Format(1, 1, 1).bold);
    // Bold is set again because the step before removed it; without this the last check would
    // prove nothing. The selection is still A1, which ClearSelection relies on.
    b.SetFontBold(true);
    b.ClearSelection(ClearKind::All);
    EXPECT_TRUE(b.CellIsEmpty(1, 1, 1));
    EXPECT_FALSE(b.Format(1, 1, 1).bold);
}

}  // namespace
}  // namespace corvanel
