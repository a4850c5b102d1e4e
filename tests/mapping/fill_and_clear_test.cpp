#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "mapping/fill_and_clear.h"
#include "platform/book.h"

namespace corvanel {
namespace {

// A data sheet with the template formula rows and one line per case.
class FillAndClearTest : public ::testing::Test {
protected:
    FillAndClearTest() {
        b.NewBook();
        b.SetAutoRecalc(false);
        for (int row : {4, 2404}) {
            const std::string r = std::to_string(row);
            b.SetCellFormula(1, row, 13, "P" + r + "-S" + r);
            b.SetCellFormula(1, row, 14, "J" + r + "+K" + r + "+L" + r);
            b.SetCellFormula(1, row, 16, "N" + r + "-O" + r);
            b.SetCellFormula(1, row, 17, "R" + r + "+S" + r);
            b.SetCellFormula(1, row, 22, "N" + r + "-Q" + r);
        }
        b.SetCellFormula(1, 4, 32, "AD4+AE4");
    }
    // An MA line: code in C (number, text or empty), marker in E, a value in column valueCol.
    void MaLine(int row, const std::string& code, const std::string& marker, int valueCol = 0,
                double value = 0) {
        if (!code.empty()) b.SetCellEntry(1, row, 3, code);
        if (!marker.empty()) b.SetCellText(1, row, 5, marker);
        if (valueCol) b.SetCellNumber(1, row, valueCol, value);
    }
    Book b;
};

TEST_F(FillAndClearTest, MaLinesKeepFormulasWhileUsedOrCarryingFigures) {
    struct Case {
        int row;
        std::string code, marker;
        int valueCol;
        bool keeps;
    };
    const std::vector<Case> cases = {
        {10, "10", "", 0, true},                // a line in use
        {11, "11", "Not Used", 0, false},       // out of use, all zero
        {12, "12", "Not Used", 23, true},       // out of use with last year's month 12
        {13, "MA CODE", "", 0, false},          // a header row
        {14, "", "", 0, false},                 // a line without a code
        {15, "", "", 10, true},                 // ... with a manual value
        {16, "16", "Not Used", 15, true},       // previous month's value
        {17, "17", "not used", 0, true},        // the marker compares exactly
        {2405, "2405", "", 0, true},            // statistics line
        {2406, "2406", "Not Used", 0, false},
        {2407, "MA CODE", "", 19, true},        // header with a budget
    };
    for (const Case& c : cases) MaLine(c.row, c.code, c.marker, c.valueCol, 5);
    // Formulas left from an earlier run on a line out of use.
    b.SetCellFormula(1, 11, 13, "1+1");
    FillAndClearLines(b, kFillAllStages, {30, 50, 60}, {});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string r = std::to_string(c.row);
        EXPECT_EQ(b.CellFormula(1, c.row, 14), c.keeps ? "J" + r + "+K" + r + "+L" + r : "");
        EXPECT_EQ(b.CellFormula(1, c.row, 22), c.keeps ? "N" + r + "-Q" + r : "");
        EXPECT_EQ(b.CellIsEmpty(1, c.row, 13), !c.keeps);
        // The figure that kept the line stays, whatever column it is in.
        if (c.valueCol) EXPECT_EQ(b.CellNumber(1, c.row, c.valueCol), 5);
    }
    // Unlisted rows of the ranges carry no code, so they are cleared too.
    EXPECT_TRUE(b.CellIsEmpty(1, 2400, 14));
    EXPECT_TRUE(b.CellIsEmpty(1, 3003, 14));
}

TEST_F(FillAndClearTest, RowsOutsideTheRangesAreNeverTouched) {
    for (int row : {2401, 2403, 3004, 3100})
        b.SetCellFormula(1, row, 14, "1+" + std::to_string(row));
    FillAndClearLines(b, kFillAllStages, {30, 50, 60}, {});
    for (int row : {2401, 2403, 3004, 3100})
        EXPECT_EQ(b.CellFormula(1, row, 14), "1+" + std::to_string(row)) << row;
    EXPECT_EQ(b.CellFormula(1, 4, 14), "J4+K4+L4");
    EXPECT_EQ(b.CellFormula(1, 2404, 14), "J2404+K2404+L2404");
}

TEST_F(FillAndClearTest, ShLinesOutOfUseLoseTheirEntries) {
    struct Case {
        int row;
        std::string marker, code;
        bool keeps;
    };
    const std::vector<Case> cases = {
        {5, "Used", "5", true},
        {6, "Not Used", "6", false},
        {7, "", "SH CODE", false},
        {8, "Used", "", false},
        {6100, "", "6100", true},
    };
    for (const Case& c : cases) {
        if (!c.marker.empty()) b.SetCellText(1, c.row, 28, c.marker);
        b.SetCellEntry(1, c.row, 29, c.code);
        b.SetCellNumber(1, c.row, 30, 7);
        b.SetCellNumber(1, c.row, 31, 3);  // a manual entry
    }
    FillAndClearLines(b, kFillShLines, {30, 50, 60}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string r = std::to_string(c.row);
        EXPECT_EQ(b.CellFormula(1, c.row, 32), c.keeps ? "AD" + r + "+AE" + r : "");
        EXPECT_EQ(b.CellNumber(1, c.row, 31), c.keeps ? 3 : 0);
        EXPECT_EQ(b.CellIsEmpty(1, c.row, 30), !c.keeps);
    }
    // Stage 3 alone leaves the MA lines as they were.
    EXPECT_TRUE(b.CellIsEmpty(1, 10, 14));
}

TEST_F(FillAndClearTest, ProgressRunsThroughEachStageFromItsStart) {
    std::vector<int> seen;
    FillAndClearLines(b, kFillAllStages, {30, 50, 60}, [&](int v) { seen.push_back(v); });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 30);
    EXPECT_EQ(seen.back(), 80);
    for (int v : {40, 50, 55, 60, 70}) EXPECT_NE(std::find(seen.begin(), seen.end(), v), seen.end()) << v;
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
}

}  // namespace
}  // namespace corvanel
