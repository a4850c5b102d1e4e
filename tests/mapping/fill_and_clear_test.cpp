#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "mapping/fill_and_clear.h"
#include "platform/book.h"
#include "workbooks/madata.h"

namespace corvanel {
namespace {

namespace ma = madata::ma;
namespace sh = madata::sh;
using madata::MaCell;
using madata::ShCell;

// A data sheet with the template formula rows and one line per case.
class FillAndClearTest : public ::testing::Test {
protected:
    FillAndClearTest() {
        b.NewBook();
        b.SetAutoRecalc(false);
        for (int row : {madata::kMaTemplateRow, madata::kStatisticsTemplateRow}) {
            const std::string r = std::to_string(row);
            SetCellFormula(b, MaCell(row, ma::MonthVariance), "P" + r + "-S" + r);
            SetCellFormula(b, MaCell(row, ma::Total), "J" + r + "+K" + r + "+L" + r);
            SetCellFormula(b, MaCell(row, ma::Month), "N" + r + "-O" + r);
            SetCellFormula(b, MaCell(row, ma::BudgetToDate), "R" + r + "+S" + r);
            SetCellFormula(b, MaCell(row, ma::YtdVariance), "N" + r + "-Q" + r);
        }
        SetCellFormula(b, ShCell(madata::kShTemplateRow, sh::Total), "AD4+AE4");
    }
    // An MA line: code in C (number, text or empty), marker in E, a value in column valueCol.
    void MaLine(int row, const std::string& code, const std::string& marker, int valueCol = 0,
                double value = 0) {
        if (!code.empty()) SetCellEntry(b, MaCell(row, ma::Code), code);
        if (!marker.empty()) SetCellText(b, MaCell(row, ma::Use), marker);
        if (valueCol) SetCellNumber(b, MaCell(row, valueCol), value);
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
        {madata::kFirstMaRow, "", "", 0, false},  // the first line, cleared with those after it
        {madata::kFirstMaRow + 1, "", "", 0, false},
        {10, "10", "", 0, true},                // a line in use
        {11, "11", "Not Used", 0, false},       // out of use, all zero
        {12, "12", "Not Used", ma::LastYearWhole, true},  // out of use with last year's month 12
        {13, "MA CODE", "", 0, false},          // a header row
        {14, "", "", 0, false},                 // a line without a code
        {15, "", "", ma::Manual, true},         // ... with a manual value
        {16, "16", "Not Used", ma::LastMonth, true},  // previous month's value
        {17, "17", "not used", 0, true},        // the marker compares exactly
        {2405, "2405", "", 0, true},            // statistics line
        {2406, "2406", "Not Used", 0, false},
        {2407, "MA CODE", "", ma::Budget, true},  // header with a budget
    };
    for (const Case& c : cases) MaLine(c.row, c.code, c.marker, c.valueCol, 5);
    // Formulas left from an earlier run on lines out of use, at both ends of the range too.
    SetCellFormula(b, MaCell(11, ma::MonthVariance), "1+1");
    SetCellFormula(b, MaCell(madata::kFirstMaRow, ma::MonthVariance), "2+2");
    SetCellFormula(b, MaCell(madata::kFirstMaRow + 1, ma::YtdVariance), "3+3");
    SetCellFormula(b, MaCell(madata::kMaTotalsRow, ma::MonthVariance), "4+4");
    FillAndClearLines(b, kFillAllStages, {30, 50, 60}, {});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string r = std::to_string(c.row);
        EXPECT_EQ(CellFormula(b, MaCell(c.row, ma::Total)),
                  c.keeps ? "J" + r + "+K" + r + "+L" + r : "");
        EXPECT_EQ(CellFormula(b, MaCell(c.row, ma::YtdVariance)), c.keeps ? "N" + r + "-Q" + r : "");
        EXPECT_EQ(CellIsEmpty(b, MaCell(c.row, ma::MonthVariance)), !c.keeps);
        // The figure that kept the line stays, whatever column it is in.
        if (c.valueCol) {
            EXPECT_EQ(CellNumber(b, MaCell(c.row, c.valueCol)), 5);
        }
    }
    // Unlisted rows of the ranges carry no code, so they are cleared too.
    EXPECT_TRUE(CellIsEmpty(b, MaCell(madata::kMaTotalsRow, ma::Total)));
    EXPECT_TRUE(CellIsEmpty(b, MaCell(madata::kMaTotalsRow, ma::MonthVariance)));
    EXPECT_TRUE(CellIsEmpty(b, MaCell(madata::kLastStatisticsRow, ma::Total)));
}

TEST_F(FillAndClearTest, RowsOutsideTheRangesAreNeverTouched) {
    for (int row : {2401, 2403, 3004, 3100})
        SetCellFormula(b, MaCell(row, ma::Total), "1+" + std::to_string(row));
    FillAndClearLines(b, kFillAllStages, {30, 50, 60}, {});
    for (int row : {2401, 2403, 3004, 3100})
        EXPECT_EQ(CellFormula(b, MaCell(row, ma::Total)), "1+" + std::to_string(row)) << row;
    EXPECT_EQ(CellFormula(b, MaCell(madata::kMaTemplateRow, ma::Total)), "J4+K4+L4");
    EXPECT_EQ(CellFormula(b, MaCell(madata::kStatisticsTemplateRow, ma::Total)), "J2404+K2404+L2404");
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
        if (!c.marker.empty()) SetCellText(b, ShCell(c.row, sh::Use), c.marker);
        SetCellEntry(b, ShCell(c.row, sh::Code), c.code);
        SetCellNumber(b, ShCell(c.row, sh::Ledger), 7);
        SetCellNumber(b, ShCell(c.row, sh::Entry), 3);  // a manual entry
    }
    FillAndClearLines(b, kFillShLines, {30, 50, 60}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string r = std::to_string(c.row);
        EXPECT_EQ(CellFormula(b, ShCell(c.row, sh::Total)), c.keeps ? "AD" + r + "+AE" + r : "");
        EXPECT_EQ(CellNumber(b, ShCell(c.row, sh::Entry)), c.keeps ? 3 : 0);
        EXPECT_EQ(CellIsEmpty(b, ShCell(c.row, sh::Ledger)), !c.keeps);
    }
    // Stage 3 alone leaves the MA lines as they were.
    EXPECT_TRUE(CellIsEmpty(b, MaCell(10, ma::Total)));
}

TEST_F(FillAndClearTest, WhatTheCodeAndMarkerShowDecidesNotHowTheyAreHeld) {
    // Codes and markers worked out by formulas, and codes that are no text: each line is
    // judged by the text its cells show.
    struct Case {
        int row, col;  // an MA line (col ma::Total) or an SH line (col sh::Total)
        std::string code, marker;
        bool keeps;
    };
    const std::vector<Case> cases = {
        {20, ma::Total, "=\"MA \"&\"CODE\"", "", false},  // shows the header's code
        {21, ma::Total, "=1/0", "", true},                   // an error shows a text
        {22, ma::Total, "0", "", true},                      // zero shows "0"
        {23, ma::Total, "=\"\"", "", false},                 // shows nothing
        {24, ma::Total, "24", "=\"Not \"&\"Used\"", false},
        {25, ma::Total, "MA CODE ", "", true},               // not the header's code
        {9, sh::Total, "9", "=\"Not Used\"", false},
        {10, sh::Total, "=\"SH \"&\"CODE\"", "Used", false},
        {11, sh::Total, "=\"\"", "Used", false},
        {12, sh::Total, "=2*6", "Used", true},
    };
    for (const Case& c : cases) {
        const bool maLine = c.col == ma::Total;
        const int codeCol = maLine ? ma::Code : sh::Code, markerCol = maLine ? ma::Use : sh::Use;
        b.SetCellEntry(madata::kData, c.row, codeCol, c.code);
        if (!c.marker.empty()) b.SetCellEntry(madata::kData, c.row, markerCol, c.marker);
    }
    b.Recalc();
    FillAndClearLines(b, kFillAllStages, {30, 50, 60}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string r = std::to_string(c.row);
        const std::string kept = c.col == ma::Total ? "J" + r + "+K" + r + "+L" + r : "AD" + r + "+AE" + r;
        EXPECT_EQ(b.CellFormula(madata::kData, c.row, c.col), c.keeps ? kept : "");
    }
}

// Month after month most lines are out of use and already empty: a second run leaves them
// alone, but must still fill a line that has come into use and give back the template's
// formats to a line whose formats were changed.
TEST_F(FillAndClearTest, SecondRunFillsWhatChangedSinceTheFirst) {
    MaLine(10, "10", "");
    MaLine(11, "11", "Not Used");
    MaLine(12, "12", "Not Used");
    SetCellText(b, ShCell(6, sh::Use), "Not Used");
    SetCellEntry(b, ShCell(6, sh::Code), "6");
    FillAndClearLines(b, kFillAllStages, {30, 50, 60}, {});
    ASSERT_EQ(CellFormula(b, MaCell(11, ma::Total)), "");

    SetCellText(b, MaCell(11, ma::Use), "");                    // back in use
    CellFormat bold = b.Format(madata::kData, 12, ma::Month);
    bold.bold = true;
    b.SetFormat(madata::kData, 12, ma::Month, 12, ma::Month, bold);  // out of use, reformatted
    SetCellText(b, ShCell(6, sh::Use), "Used");
    FillAndClearLines(b, kFillAllStages, {30, 50, 60}, {});

    EXPECT_EQ(CellFormula(b, MaCell(11, ma::Total)), "J11+K11+L11");
    EXPECT_EQ(CellFormula(b, MaCell(11, ma::YtdVariance)), "N11-Q11");
    EXPECT_EQ(CellFormula(b, MaCell(12, ma::Total)), "");
    EXPECT_EQ(b.Format(madata::kData, 12, ma::Month), b.Format(madata::kData, madata::kMaTemplateRow, ma::Month));
    EXPECT_EQ(CellFormula(b, ShCell(6, sh::Total)), "AD6+AE6");
    EXPECT_EQ(CellFormula(b, MaCell(10, ma::Total)), "J10+K10+L10");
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
