// Sheets, the selection, and the layout, print and view settings of a book.
#include <gtest/gtest.h>

#include "platform/book.h"
#include "platform/book_data.h"
#include "tests/platform/book_test_util.h"

namespace corvanel {
namespace {

using test::Formula;
using test::Number;
using test::Put;
using test::Text;

// Exercises a book's sheets and the settings kept for them, with sheets, rows and columns all
// numbered from 1. Calls that name no sheet work on the active one, and the formatting calls and
// some of the print calls take their cells from its selection, so the tests set the selection
// first. Arguments that break a rule are expected to throw: out_of_range for positions or scales
// beyond the limits, invalid_argument for unusable names, references or sheet counts.
TEST(BookSheets, CountGrowsAndShrinks) {
    Book b;
    EXPECT_EQ(b.SheetCount(), 1);
    EXPECT_EQ(b.SheetName(1), "Sheet1");
    b.SetSheetCount(3);
    EXPECT_EQ(b.SheetName(2), "Sheet2");
    EXPECT_EQ(b.SheetName(3), "Sheet3");
    b.SetCellNumber(3, 1, 1, 5);
    b.SetSheetCount(2);
    EXPECT_EQ(b.SheetCount(), 2);
    // Shrinking to two dropped the third sheet along with its 5; growing again must not bring the
    // cell back.
    b.SetSheetCount(3);
    EXPECT_TRUE(b.CellIsEmpty(3, 1, 1));  // a fresh sheet
    EXPECT_THROW(b.SetSheetCount(0), std::invalid_argument);
}

TEST(BookSheets, NamesAreCheckedAndFoundWithoutCase) {
    Book b;
    b.SetSheetCount(2);
    b.SetSheetName(2, "Budget");
    EXPECT_EQ(b.FindSheet("BUDGET"), 2);
    EXPECT_EQ(b.FindSheet("none"), 0);
    // Clashes with "Budget" on sheet 2, since names must differ by more than case. Square brackets
    // are refused below; in references they enclose a book's name.
    EXPECT_THROW(b.SetSheetName(1, "budget"), std::invalid_argument);
    EXPECT_THROW(b.SetSheetName(1, ""), std::invalid_argument);
    EXPECT_THROW(b.SetSheetName(1, "a[b]"), std::invalid_argument);
    EXPECT_NO_THROW(b.SetSheetName(2, "budget"));  // itself, new case
    EXPECT_THROW(b.SheetName(3), std::out_of_range);
}

TEST(BookSheets, DeletingSheetsRenumbersReferences) {
    Book b;
    b.SetSheetCount(4);
    b.SetCellNumber(3, 1, 1, 30);
    b.SetCellNumber(2, 1, 1, 20);
    b.SetCellFormula(1, 1, 1, "Sheet3!A1+1");
    b.SetCellFormula(1, 2, 1, "Sheet2!A1+1");
    b.SetCellFormula(4, 1, 1, "A2*2");  // own sheet
    b.SetCellNumber(4, 2, 1, 4);
    b.SetActiveSheet(4);
    // Removes one sheet starting at number 2, so the old sheets 3 and 4 become 2 and 3, and the
    // active sheet follows its content from 4 to 3.
    b.DeleteSheets(2, 1);
    EXPECT_EQ(b.SheetCount(), 3);
    EXPECT_EQ(b.ActiveSheet(), 3);
    // The reference follows the sheet, not its number: the sheet is now second but is still named
    // Sheet3, and the value stays 30 + 1 = 31.
    EXPECT_EQ(b.CellFormula(1, 1, 1), "Sheet3!A1+1");
    EXPECT_EQ(b.CellNumber(1, 1, 1), 31);
    EXPECT_EQ(b.CellText(1, 2, 1), "#REF!");
    EXPECT_EQ(b.CellFormula(3, 1, 1), "A2*2");
    b.SetCellNumber(2, 1, 1, 40);  // the old Sheet3
    EXPECT_EQ(b.CellNumber(1, 1, 1), 41);
    b.SetCellNumber(3, 2, 1, 5);
    EXPECT_EQ(b.CellNumber(3, 1, 1), 10);
    // Deleting all three would leave a book without sheets. The next call starts at a valid sheet
    // but runs past the last one.
    EXPECT_THROW(b.DeleteSheets(1, 3), std::invalid_argument);
    EXPECT_THROW(b.DeleteSheets(3, 2), std::out_of_range);
}

TEST(BookSheets, InsertingSheetsKeepsReferences) {
    Book b;
    b.SetSheetCount(2);
    b.SetCellNumber(2, 1, 1, 7);
    b.SetCellFormula(1, 1, 1, "Sheet2!A1");
    // Two sheets go in before number 2, pushing Sheet2 to number 4; the formula must still read it
    // there, as the write to sheet 4 shows.
    b.InsertSheets(2, 2);
    EXPECT_EQ(b.SheetCount(), 4);
    EXPECT_EQ(b.SheetName(4), "Sheet2");
    EXPECT_EQ(b.CellFormula(1, 1, 1), "Sheet2!A1");
    b.SetCellNumber(4, 1, 1, 8);
    EXPECT_EQ(b.CellNumber(1, 1, 1), 8);
}

TEST(BookSheets, NewBookEmptiesEverything) {
    Book b;
    b.SetSheetCount(3);
    b.SetCellNumber(2, 1, 1, 1);
    b.SetColWidth(1, 1, 1000);
    b.NewBook();
    EXPECT_EQ(b.SheetCount(), 1);
    EXPECT_EQ(b.SheetName(1), "Sheet1");
    EXPECT_EQ(b.LastRow(1), 0);
    EXPECT_EQ(b.ColWidth(1), b.Data().defaultColWidth);
}

TEST(BookSelection, RangeAndActiveCell) {
    Book b;
    // The corners may come in any order: (5,3) and (2,1) become A2:C5, and the active cell is the
    // top left one, not the first corner given.
    b.SetSelection(5, 3, 2, 1);
    EXPECT_EQ(b.SelectionRef(), "A2:C5");
    int row, col;
    b.GetActiveCell(row, col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);
    b.SetSelection("B7");
    EXPECT_EQ(b.SelectionRef(), "B7");
    // Moving the active cell also shrinks the selection to that cell.
    b.SetActiveCell(1, 1);
    EXPECT_EQ(b.Selection(), (CellRange{1, 1, 1, 1}));
    EXPECT_THROW(b.SetSelection(0, 1, 1, 1), std::out_of_range);
    EXPECT_THROW(b.SetSelection("nonsense"), std::invalid_argument);
    b.SetSheetCount(2);
    b.SetActiveSheet(2);
    EXPECT_EQ(b.SelectionRef(), "A1");  // each sheet its own
}

TEST(BookLayout, FormatsOnTheSelection) {
    Book b;
    b.SetSelection(2, 2, 4, 3);
    // The side is that of the whole selection, not of each cell: Bottom marks only row 4 and Left
    // only column 2, so the inner cells read 0.
    b.SetBorder(BorderSide::Bottom, 2);
    b.SetBorder(BorderSide::Left, 1);
    EXPECT_EQ(b.GetBorder(4, 2, BorderSide::Bottom), 2);
    EXPECT_EQ(b.GetBorder(3, 2, BorderSide::Bottom), 0);
    EXPECT_EQ(b.GetBorder(3, 2, BorderSide::Left), 1);
    EXPECT_EQ(b.GetBorder(3, 3, BorderSide::Left), 0);
    b.SetFontName("Arial Narrow");
    b.SetFontSize(8);
    b.SetAlignment(HAlign::Right, true);
    EXPECT_EQ(b.FontName(), "Arial Narrow");
    EXPECT_EQ(b.FontSize(), 8);
    EXPECT_EQ(b.Format(1, 4, 3).hAlign, HAlign::Right);
    EXPECT_EQ(b.Format(1, 4, 3).borders[int(BorderSide::Bottom)], 2);  // kept
    // The font getters answer for the current selection, and this cell outside the formatted block
    // still has the defaults.
    b.SetActiveCell(10, 10);
    EXPECT_EQ(b.FontName(), "Arial");
    EXPECT_EQ(b.FontSize(), 10);
}

TEST(BookLayout, FitColWidthsFromDisplayTexts) {
    Book b;
    b.SetCellText(1, 2, 2, "A rather long description");  // 25 characters
    b.SetCellNumber(1, 3, 2, 1);
    b.SetCellNumber(1, 1, 3, 1234567.5);
    b.SetSelection(1, 3, 1, 3);
    b.FormatNumbers("#,##0.00");  // "1,234,567.50": 12 characters
    b.FitColWidths(2, 4);
    // The width is one character more than the longest display text, in units of 1/256 character:
    // (25 + 1) * 256. Column 3 counts the formatted text, separators included, and column 4, with
    // no text, keeps the default.
    EXPECT_EQ(b.ColWidth(2), 26 * 256);
    EXPECT_EQ(b.ColWidth(3), 13 * 256);
    EXPECT_EQ(b.ColWidth(4), b.Data().defaultColWidth);
    // The long text in row 2 is left out, so only the "1" in row 3 counts: (1 + 1) * 256. Fitting
    // can therefore narrow a column too.
    b.FitColWidths(3, 2, 10, 2);  // only rows 3 to 10
    EXPECT_EQ(b.ColWidth(2), 2 * 256);
}

TEST(BookLayout, PrintSettings) {
    Book b;
    b.SetSelection(101, 1, 101, 1);
    b.AddPageBreak();
    b.AddRowPageBreak(50);
    b.AddRowPageBreak(101);
    // Row 101 comes from the selection through AddPageBreak and again by number, yet is listed
    // once, and 50 is sorted before it although added later. A selection in column 1 adds no
    // column break.
    EXPECT_EQ(b.Print().rowBreaks, (std::vector<int>{50, 101}));
    EXPECT_TRUE(b.Print().colBreaks.empty());
    b.SetSelection(1, 50, 20, 53);
    b.SetPrintAreaFromSelection();
    // Column 50 is AX (26 + 24) and column 53 is BA (2 * 26 + 1).
    EXPECT_EQ(b.PrintAreaRef(), "AX1:BA20");
    b.SetPrintScale(80, true, 1, 0);
    EXPECT_EQ(b.Print().scale, 80);
    EXPECT_EQ(b.Print().fitPagesWide, 1);
    EXPECT_THROW(b.SetPrintScale(5), std::out_of_range);
    b.SetSheetCount(2);
    // Breaks belong to the sheet they were added on, so a new sheet has none.
    EXPECT_TRUE(b.PrintOf(2).rowBreaks.empty());
}

TEST(BookLayout, LastRowAndColumnIgnoreFormatOnlyCells) {
    Book b;
    EXPECT_EQ(b.LastRow(1), 0);
    EXPECT_EQ(b.LastCol(1), 0);
    b.SetCellNumber(1, 7, 3, 1);
    b.SetCellText(1, 2, 9, "x");
    b.SetSelection(100, 20, 100, 20);
    b.SetFontBold(true);
    // The last row and last column come from different cells, C7 and I2; T100 is only bold and
    // extends neither.
    EXPECT_EQ(b.LastRow(1), 7);
    EXPECT_EQ(b.LastCol(1), 9);
}

}  // namespace
}  // namespace corvanel
