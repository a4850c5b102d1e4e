// The month close's copy of values: each target cell ends as the source's value alone
// (numbers as numbers, every other value as its text, an empty source empties it) while its
// format stays, whatever it held before; a copy within one book reads its source first; the
// formulas that read the targets are recalculated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "periodend/month_close.h"
#include "platform/book.h"
#include "platform/book_data.h"

namespace corvanel::test {
namespace {

// One column of sources (sheet 1, column 1) and what each target held before (sheet 2,
// column 3), with what the target must hold after.
struct Row {
    const char* source;  // a cell entry, "" for none
    const char* before;  // the target's entry, "" for none
    bool formatted;      // the target carries a format
    const char* after;   // the target's entry after the copy
};

const Row kRows[] = {
    {"12.5", "", false, "12.5"},
    {"12.5", "=1+1", false, "12.5"},          // a formula written over
    {"", "7", false, ""},                      // emptied
    {"", "7", true, ""},                       // emptied, its format kept
    {"", "", true, ""},                        // a formatted empty target stays so
    {"", "=2*3", false, ""},                   // a formula emptied
    {"abc", "7", true, "abc"},
    {"=1/0", "", false, "#DIV/0!"},            // an error as its text
    {"=1=1", "3", false, "1"},                 // a truth value as a number
    {"=\"x\"&\"y\"", "", false, "xy"},         // a formula as its value
    {"", "", false, ""},
    {"0", "5", false, "0"},
    {"", "abc", false, ""},
    {"-3", "", true, "-3"},
};

TEST(CopyValues, TargetsTakeTheSourceValueAndKeepTheirFormat) {
    Book src, dst;
    dst.SetSheetCount(2);
    dst.SetSheetName(2, "Sheet2");
    CellFormat bold;
    bold.bold = true;
    const int n = static_cast<int>(std::size(kRows));
    for (int i = 0; i < n; ++i) {
        const Row& k = kRows[i];
        if (*k.source) src.SetCellEntry(1, i + 1, 1, k.source);
        if (*k.before) dst.SetCellEntry(2, i + 3, 3, k.before);
        if (k.formatted) dst.SetFormat(2, i + 3, 3, i + 3, 3, bold);
    }
    // A reader of the targets, and the active sheet, which the copy leaves as it was.
    dst.SetCellEntry(1, 1, 1, "=SUM(Sheet2!C3:C" + std::to_string(n + 2) + ")");
    dst.SetActiveSheet(1);

    CopyValues(src, 1, 1, 1, n, 1, dst, 2, 3, 3);

    for (int i = 0; i < n; ++i) {
        const Row& k = kRows[i];
        SCOPED_TRACE("row " + std::to_string(i + 1) + ": source \"" + k.source + "\" over \"" + k.before + "\"");
        EXPECT_EQ(dst.CellEntry(2, i + 3, 3), k.after);
        const Cell* cell = dst.Data().sheets[1].Find(i + 3, 3);
        EXPECT_EQ(cell && cell->format != 0, k.formatted);
        EXPECT_EQ(cell != nullptr, *k.after || k.formatted) << "an empty unformatted target is not stored";
    }
    EXPECT_EQ(dst.CellNumber(1, 1, 1), 12.5 + 12.5 + 1 + 0 - 3);
    EXPECT_EQ(dst.ActiveSheet(), 1);
}

// Within one book, onto an area overlapping its source: the source as it was before the copy.
// Column A holds 1 in row 1 and 3 in row 3.
TEST(CopyValues, AnOverlappingCopyReadsTheSourceFirst) {
    const struct {
        int row1, row2, dstRow;
        std::vector<std::string> want;  // rows 1 to 5 after
    } cases[] = {
        {1, 3, 2, {"1", "1", "", "3", ""}},  // down by one
        {1, 3, 1, {"1", "", "3", "", ""}},   // onto itself
        {2, 4, 1, {"", "3", "", "", ""}},    // up by one
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("rows " + std::to_string(k.row1) + "-" + std::to_string(k.row2) + " to row " +
                     std::to_string(k.dstRow));
        Book b;
        for (int r : {1, 3}) b.SetCellNumber(1, r, 1, r);
        CopyValues(b, 1, k.row1, 1, k.row2, 1, b, 1, k.dstRow, 1);
        std::vector<std::string> got;
        for (int r = 1; r <= 5; ++r) got.push_back(b.CellEntry(1, r, 1));
        EXPECT_EQ(got, k.want);
    }
}

}  // namespace
}  // namespace corvanel::test
