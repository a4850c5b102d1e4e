// Stored values copied without re-evaluating: a report whose formulas read a workbook that
// is not bound keeps the values it was saved with, frozen in place or copied elsewhere.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "platform/book.h"

namespace corvanel {
namespace {

// A report as loaded from disk: A1 reads madata.vts, B1 and sheet 2's A1 read A1; the
// values were computed while madata.vts was bound, which it no longer is.
void SavedReport(Book& report) {
    Book data;
    data.SetCellNumber(1, 1, 1, 21);
    report.SetSheetCount(2);
    report.SetCellFormula(1, 1, 1, "'[madata.vts]Sheet1'!A1*2");
    report.SetCellFormula(1, 1, 2, "A1+1");
    report.SetCellText(1, 1, 3, "H");
    report.SetCellFormula(2, 1, 1, "Sheet1!A1");
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);
    ASSERT_EQ(report.CellNumber(1, 1, 1), 42);
}

TEST(BookValues, FreezingKeepsTheStoredValuesAndReEvaluatesNothing) {
    Book report;
    SavedReport(report);
    report.FreezeValues(1, 1, 1, 1, 3);
    EXPECT_FALSE(report.CellIsFormula(1, 1, 1));
    EXPECT_FALSE(report.CellIsFormula(1, 1, 2));
    EXPECT_EQ(report.CellValue(1, 1, 1), Value::Number(42));
    EXPECT_EQ(report.CellValue(1, 1, 2), Value::Number(43));
    EXPECT_EQ(report.CellValue(1, 1, 3), Value::Text("H"));
    // Sheet 2 still reads A1, and a later edit of the book finds the value there.
    EXPECT_TRUE(report.CellIsFormula(2, 1, 1));
    EXPECT_EQ(report.CellValue(2, 1, 1), Value::Number(42));
    report.SetActiveSheet(1);
    report.InsertRange(1, 5, 1, 5, ShiftDirection::Columns);
    report.Recalc();
    EXPECT_EQ(report.CellValue(2, 1, 1), Value::Number(42));
    EXPECT_EQ(report.CellValue(1, 1, 1), Value::Number(42));
}

TEST(BookValues, FreezingASheetFreezesEveryCellOfItAlone) {
    Book report;
    SavedReport(report);
    report.SetCellFormula(1, 9000, 200, "A1*0+7");
    report.FreezeSheet(1);
    for (const auto& [row, col] : {std::pair{1, 1}, {1, 2}, {9000, 200}})
        EXPECT_FALSE(report.CellIsFormula(1, row, col)) << row << "," << col;
    EXPECT_EQ(report.CellNumber(1, 9000, 200), 7);
    EXPECT_TRUE(report.CellIsFormula(2, 1, 1));
}

TEST(BookValues, CopiesToAnotherBookAsStoredValues) {
    Book report, out;
    SavedReport(report);
    out.SetCellNumber(1, 5, 5, 99);
    out.SetCellFormula(1, 1, 9, "F3*10");
    out.SetCellNumber(1, 4, 6, 1);  // below the block: kept
    // The block's empty cells empty their targets; readers in out are left as they were.
    out.CopyValuesFrom(1, 3, 5, report, 1, 1, 1, 2, 3);
    EXPECT_EQ(out.CellValue(1, 3, 5), Value::Number(42));
    EXPECT_EQ(out.CellValue(1, 3, 6), Value::Number(43));
    EXPECT_EQ(out.CellValue(1, 3, 7), Value::Text("H"));
    EXPECT_FALSE(out.CellIsFormula(1, 3, 5));
    EXPECT_TRUE(out.CellIsEmpty(1, 4, 5));
    EXPECT_EQ(out.CellNumber(1, 4, 6), 0);   // emptied: the block's row 2 covers it
    EXPECT_EQ(out.CellNumber(1, 5, 5), 99);
    EXPECT_EQ(out.CellNumber(1, 1, 9), 0);    // not recalculated
    // The source keeps its formulas and values.
    EXPECT_TRUE(report.CellIsFormula(1, 1, 1));
    EXPECT_EQ(report.CellNumber(1, 1, 1), 42);
    // With its readers recalculated.
    out.CopyValuesFrom(1, 3, 5, report, 1, 1, 1, 2, 3, true);
    EXPECT_EQ(out.CellNumber(1, 1, 9), 430);
}

TEST(BookValues, AnOverlappingCopyTakesTheBlockAsItWas) {
    Book b;
    for (int r = 1; r <= 4; ++r) b.SetCellNumber(1, r, 1, r);
    b.CopyValuesFrom(1, 2, 1, b, 1, 1, 1, 3, 1);
    EXPECT_EQ(b.CellNumber(1, 1, 1), 1);
    EXPECT_EQ(b.CellNumber(1, 2, 1), 1);
    EXPECT_EQ(b.CellNumber(1, 3, 1), 2);
    EXPECT_EQ(b.CellNumber(1, 4, 1), 3);
    EXPECT_THROW(b.CopyValuesFrom(1, 16384, 1, b, 1, 1, 1, 2, 1), std::out_of_range);
}

TEST(BookValues, ACopyWithinTheBookAsTheBlockWas) {
    // Apart from the source, in its own column further down and in the column beside: the
    // target cells are made as the copy goes, while the source stands in the same columns.
    struct Case {
        int dstRow, dstCol;
    };
    for (const Case k : {Case{501, 1}, Case{1, 2}, Case{301, 2}}) {
        SCOPED_TRACE(std::to_string(k.dstRow) + "," + std::to_string(k.dstCol));
        Book b;
        for (int r = 1; r <= 300; ++r) {
            if (r % 3 == 0) continue;  // empty: empties its target
            if (r % 3 == 1) b.SetCellNumber(1, r, 1, r);
            else b.SetCellFormula(1, r, 1, "A" + std::to_string(r - 1) + "*2");
        }
        b.SetCellText(1, 20, 3, "T");
        CellFormat money;
        money.numberFormat = "0.00";
        b.SetFormat(1, k.dstRow, k.dstCol, k.dstRow + 299, k.dstCol, money);
        for (int r = k.dstRow; r < k.dstRow + 300; ++r) b.SetCellNumber(1, r, k.dstCol, -1);
        b.SetCellFormula(1, 1, 9, "SUM(A501:B600)");
        const double readerBefore = b.CellNumber(1, 1, 9);
        b.CopyValuesFrom(1, k.dstRow, k.dstCol, b, 1, 1, 1, 300, 3);
        for (int i = 0; i < 300; ++i) {
            const int r = k.dstRow + i, src = i + 1;
            const Value want = src % 3 == 0 ? Value{} : Value::Number(src % 3 == 1 ? src : 2 * (src - 1));
            ASSERT_EQ(b.CellValue(1, r, k.dstCol), want) << r;
            ASSERT_FALSE(b.CellIsFormula(1, r, k.dstCol)) << r;
            ASSERT_EQ(b.Format(1, r, k.dstCol).numberFormat, "0.00") << r;
        }
        EXPECT_EQ(b.CellValue(1, k.dstRow + 19, k.dstCol + 2), Value::Text("T"));
        // The source stands as it was where the target left it.
        if (k.dstCol == 1) {
            EXPECT_TRUE(b.CellIsFormula(1, 2, 1));
        }
        EXPECT_EQ(b.CellNumber(1, 1, 9), readerBefore);  // not recalculated
    }
}

// Every pairing of what a source cell holds with what its target holds, in rows 1-36 of
// column A (source) and of column C (target), with readers of the target column: a sum, a
// count of what is not empty, a lookup by value and a formula that reads one target cell.
void PairedCells(Book& src, Book& dst) {
    CellFormat money;
    money.numberFormat = "0.00";
    // What a cell may hold; the format-only cell is an empty cell with a format of its own.
    enum Kind { Absent, FormatOnly, Number, Text, Formula, kKinds };
    auto put = [&](Book& b, int row, int col, int kind) {
        switch (kind) {
        case FormatOnly: b.SetFormat(1, row, col, row, col, money); break;
        case Number: b.SetCellNumber(1, row, col, row * 10); break;
        case Text: b.SetCellText(1, row, col, "t" + std::to_string(row % 4)); break;
        case Formula: b.SetCellFormula(1, row, col, "ROW()+100"); break;
        default: break;
        }
    };
    int row = 1;
    for (int from = 0; from < kKinds; ++from)
        for (int to = 0; to < kKinds; ++to, ++row) {
            put(src, row, 1, from);
            put(dst, row, 3, to);
        }
    dst.SetCellFormula(1, 1, 6, "SUM(C1:C40)");
    dst.SetCellFormula(1, 2, 6, "COUNTA(C1:C40)");
    dst.SetCellFormula(1, 3, 6, "MATCH(\"t1\",C1:C40,0)");
    dst.SetCellFormula(1, 4, 6, "C7&\"|\"&C25");
}

TEST(BookValues, ACopyOfValuesLeavesTheBookAsACopyAndPasteOfValues) {
    // Onto rows 1-40 (the last four neither side holds) at once, and onto a block of nothing
    // but empty and absent cells.
    struct Case {
        int srcRow1, srcRow2, dstRow1;
    };
    for (const Case k : {Case{1, 40, 1}, Case{41, 60, 2}}) {
        SCOPED_TRACE(std::to_string(k.srcRow1) + "-" + std::to_string(k.srcRow2));
        Book src, pasted, copied;
        PairedCells(src, pasted);
        PairedCells(src, copied);
        src.SetCellNumber(1, 50, 2, 5);  // beside the empty block: not copied
        // The find index is built first, so that a write it misses would show.
        for (Book* b : {&pasted, &copied}) {
            b->Recalc();
            EXPECT_EQ(b->FindInRange("t1", 1, 1, 3, 40, 3), 1);
        }
        const int dstRow2 = k.dstRow1 + (k.srcRow2 - k.srcRow1);
        src.SetActiveSheet(1);
        src.SetSelection(k.srcRow1, 1, k.srcRow2, 1);
        src.CopySelection();
        pasted.SetSelection(k.dstRow1, 3, dstRow2, 3);
        pasted.PasteValues();
        copied.CopyValuesFrom(1, k.dstRow1, 3, src, 1, k.srcRow1, 1, k.srcRow2, 1, true);
        for (int r = 1; r <= 61; ++r)
            for (int c = 1; c <= 6; ++c) {
                SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
                ASSERT_EQ(copied.CellEntry(1, r, c), pasted.CellEntry(1, r, c));
                ASSERT_EQ(copied.CellValue(1, r, c), pasted.CellValue(1, r, c));
                ASSERT_EQ(copied.CellIsFormula(1, r, c), pasted.CellIsFormula(1, r, c));
                ASSERT_EQ(copied.Format(1, r, c), pasted.Format(1, r, c));
            }
        for (const char* text : {"t0", "t1", "t2", "t3"})
            EXPECT_EQ(copied.FindInRange(text, 1, 1, 3, 40, 3), pasted.FindInRange(text, 1, 1, 3, 40, 3)) << text;
        // The same readers settle the same way on a later write.
        for (Book* b : {&pasted, &copied}) b->SetCellText(1, 40, 3, "t1");
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(copied.CellValue(1, r, 6), pasted.CellValue(1, r, 6)) << r;
    }
}

}  // namespace
}  // namespace corvanel
