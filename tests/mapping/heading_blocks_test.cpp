#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mapping/heading_blocks.h"
#include "mapping/headings_import.h"

namespace corvanel {
namespace {

TEST(HeadingBlocks, DepartmentBlocksByLayout) {
    struct Case {
        int department;
        const char* layout;
        HeadingBlock block;
    };
    const std::vector<Case> cases = {
        {1, "Standard", {5, 27}},       {2, "Standard", {42, 105}},
        {3, "Standard", {122, 202}},    {20, "Standard", {1652, 1732}},
        {21, "Standard", {1742, 1843}}, {3, "Dravel", {122, 202}},
        {1, "Tolverin", {5, 27}},       {2, "Tolverin", {42, 105}},
        {3, "Tolverin", {127, 215}},    {8, "Tolverin", {602, 690}},
        {9, "Tolverin", {697, 786}},    {10, "Tolverin", {792, 881}},
        {11, "Tolverin", {887, 975}},   {20, "Tolverin", {1742, 1822}},
        {21, "Tolverin", {1837, 1938}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DepartmentBlock(c.department, c.layout), c.block)
            << c.layout << " department " << c.department;
}

TEST(HeadingBlocks, ScheduleAndAnalysisBlocks) {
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
