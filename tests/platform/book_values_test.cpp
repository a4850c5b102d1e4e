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
        if (k.dstCol == 1) EXPECT_TRUE(b.CellIsFormula(1, 2, 1));
        EXPECT_EQ(b.CellNumber(1, 1, 9), readerBefore);  // not recalculated
    }
}

}  // namespace
}  // namespace corvanel
