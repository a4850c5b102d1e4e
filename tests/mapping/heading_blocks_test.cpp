/*
 * Pins the row ranges that departments, schedules and analyses occupy in the headings sheet, and
 * the ranges an import copies. The range functions are called with plain numbers and flags, so
 * their tests need no workbook. Telling the 90-row layout from the 95-row one does need a file, so
 * that test reads real templates from the test root. The expected numbers are written out, not
 * computed, so a shift in the row arithmetic shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mapping/heading_blocks.h"
#include "mapping/headings_import.h"
#include "platform/book.h"
#include "support/harness.h"
#include "workbooks/mahead_layout.h"

namespace corvanel {
namespace {

TEST(HeadingBlocks, DepartmentBlocksByLayout) {
    struct Case {
        int department;
        bool wide;
        HeadingBlock block;
    };
    // Departments 1 and 2 sit on the same rows in both layouts; from 3 on, the first row advances
    // by 90 or 95. Department 20 thus starts at 122 + 17 * 90 = 1652 or at 127 + 17 * 95 = 1742,
    // and 1742 is where department 21 starts in the narrower layout.
    const std::vector<Case> cases = {
        {1, false, {5, 27}},       {2, false, {42, 105}},   {3, false, {122, 202}},
        {20, false, {1652, 1732}}, {21, false, {1742, 1843}}, {1, true, {5, 27}},
        {2, true, {42, 105}},      {3, true, {127, 215}},   {8, true, {602, 690}},
        {9, true, {697, 786}},     {10, true, {792, 881}},  {11, true, {887, 975}},
        {20, true, {1742, 1822}},  {21, true, {1837, 1938}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DepartmentBlock(c.department, c.wide), c.block)
            << (c.wide ? "95" : "90") << "-row blocks, department " << c.department;
}

// The layout is read from the workbook: the installed templates of both layouts, the same
// with their line definitions frozen to values (judged by the codes), and a book that is
// no headings workbook.
class BlockLayoutTest : public test::RootTest {};

TEST_F(BlockLayoutTest, FoundFromTheWorkbook) {
    using mahead::BlockLayout;
    struct Case {
        const char* what;
        const char* file;
        bool frozen;
        BlockLayout layout;
    } cases[] = {
        {"90-row template", "mahead.vts", false, BlockLayout::Ordinary},
        {"95-row template", "mahead95.vts", false, BlockLayout::Wide},
        {"90-row, line definitions as values", "mahead.vts", true, BlockLayout::Ordinary},
        {"95-row, line definitions as values", "mahead95.vts", true, BlockLayout::Wide},
        {"the data workbook", "madata.vts", false, BlockLayout::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Book b;
        b.ReadFile(root.File(c.file));
        if (c.frozen) {
            b.SetActiveSheet(mahead::kLines);
            b.SetSelection(1, 1, mahead::kLastMaRow, mahead::ma_col::Last);
            b.CopySelection();
            b.PasteValues();
            // An empty formula proves the paste took effect; otherwise the frozen cases would only
            // repeat the first two.
            ASSERT_EQ(b.CellFormula(mahead::kLines, 122, mahead::ma_col::Text), "");
        }
        EXPECT_EQ(static_cast<int>(mahead::FindBlockLayout(b)), static_cast<int>(c.layout));
        // An unknown layout counts as not wide.
        EXPECT_EQ(mahead::HasWideBlocks(b), c.layout == BlockLayout::Wide);
    }
}

TEST(HeadingBlocks, ScheduleAndAnalysisBlocks) {
    // Schedules repeat every 30 rows: 2005 + 29 * 30 = 2875. Analyses repeat every 70: 3005 + 29 *
    // 70 = 5035.
    EXPECT_EQ(ScheduleBlock(1), (HeadingBlock{2005, 2029}));
    EXPECT_EQ(ScheduleBlock(30), (HeadingBlock{2875, 2899}));
    EXPECT_EQ(AnalysisBlock(1), (HeadingBlock{3005, 3064}));
    EXPECT_EQ(AnalysisBlock(30), (HeadingBlock{5035, 5094}));
}

TEST(HeadingBlocks, ImportedRowsByOption) {
    using Rows = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ImportedHeadingRows(HeadingsImportScope::All, false), (Rows{{2, 5100}}));
    EXPECT_EQ(ImportedHeadingRows(HeadingsImportScope::All, true), (Rows{{2, 5100}}));

    const Rows ordinary = ImportedHeadingRows(HeadingsImportScope::ExpensesOnly, false);
    // Eighteen ranges come first, each starting 36 rows into its department: 122 + 36 = 158 for
    // department 3. The last two follow out of row order, so position matters here.
    ASSERT_EQ(ordinary.size(), 20u);
    EXPECT_EQ(ordinary.front(), std::make_pair(158, 205));
    EXPECT_EQ(ordinary[1], std::make_pair(248, 295));
    EXPECT_EQ(ordinary[17], std::make_pair(1688, 1735));
    EXPECT_EQ(ordinary[18], std::make_pair(42, 110));
    EXPECT_EQ(ordinary[19], std::make_pair(1742, 1845));

    const Rows tolverin = ImportedHeadingRows(HeadingsImportScope::ExpensesOnly, true);
    ASSERT_EQ(tolverin.size(), 20u);
    EXPECT_EQ(tolverin.front(), std::make_pair(163, 220));
    EXPECT_EQ(tolverin[17], std::make_pair(1778, 1835));
    EXPECT_EQ(tolverin[18], std::make_pair(42, 110));
    EXPECT_EQ(tolverin[19], std::make_pair(1742, 1845));
}

}  // namespace
}  // namespace corvanel
