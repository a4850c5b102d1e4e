// The block store of a column against std::map, the ordered map it replaces: the same
// inserts and erases must leave the same rows in the same order, and every search must land
// on the same row, at the edges of blocks and of the sheet above all.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/book_data.h"

namespace corvanel::test {
namespace {

using Store = BlockColumn<std::string, formula::kMaxRows>;
using Model = std::map<int, std::string>;

struct Script {
    const char* name;
    std::vector<int> inserts;  // in this order
    std::vector<int> erases;   // then these, one by one
};

const Script kScripts[] = {
    {"block edges", {63, 64, 65, 127, 128, 1, 0, 192}, {}},
    {"sheet's first and last rows", {16384, 1, 16383, 16320, 16319}, {}},
    {"inserts at both ends", {500, 501, 499, 502, 498, 503, 497, 10, 16000}, {}},
    {"descending fill", {200, 199, 198, 130, 129, 128, 127, 126, 70, 64, 63, 2, 1}, {}},
    {"erase in the middle of a block", {60, 61, 62, 63, 64}, {62}},
    {"erase a block's first and last rows", {64, 65, 100, 127, 128, 191}, {64, 127}},
    {"erase empties a block between two", {5, 70, 71, 200}, {70, 71}},
    {"erase the sheet's last row", {16384, 16383, 3}, {16384}},
    {"erase absent rows", {10, 20}, {11, 16384, 0, 5000}},
    {"insert again after erase", {40, 41, 42}, {41, 40, 42}},
};

// Rows worth probing: the block edges near every row used, and the sheet's ends.
std::vector<int> Probes(const Script& s) {
    std::vector<int> rows{0, 1, 2, 63, 64, 65, 16320, 16383, 16384};
    for (int r : s.inserts)
        for (int d = -2; d <= 2; ++d) rows.push_back(r + d);
    return rows;
}

std::vector<std::pair<int, std::string>> Contents(const Store& c) {
    return {c.begin(), c.end()};
}

std::vector<std::pair<int, std::string>> Contents(const Model& m) {
    return {m.begin(), m.end()};
}

class BlockColumnScript : public ::testing::TestWithParam<Script> {};

TEST_P(BlockColumnScript, MatchesAnOrderedMap) {
    const Script& s = GetParam();
    Store store;
    Model model;
    for (int r : s.inserts) {
        const auto [it, fresh] = store.try_emplace(r, "r" + std::to_string(r));
        const auto expect = model.try_emplace(r, "r" + std::to_string(r));
        EXPECT_EQ(fresh, expect.second) << "row " << r;
        EXPECT_EQ(it->first, r);
        EXPECT_EQ(it->second, "r" + std::to_string(r));
    }
    for (int r : s.erases) EXPECT_EQ(store.erase(r), model.erase(r)) << "erase " << r;
    EXPECT_EQ(Contents(store), Contents(model));
    EXPECT_EQ(store.size(), model.size());
    EXPECT_EQ(store.empty(), model.empty());

    std::vector<std::pair<int, std::string>> backwards(store.rbegin(), store.rend());
    std::vector<std::pair<int, std::string>> expectBackwards(model.rbegin(), model.rend());
    EXPECT_EQ(backwards, expectBackwards);

    auto rowOf = [](const auto& container, auto it) { return it == container.end() ? -1 : it->first; };
    for (int r : Probes(s)) {
        EXPECT_EQ(rowOf(store, store.find(r)), rowOf(model, model.find(r))) << "find " << r;
        EXPECT_EQ(rowOf(store, store.lower_bound(r)), rowOf(model, model.lower_bound(r))) << "lower_bound " << r;
        EXPECT_EQ(rowOf(store, store.upper_bound(r)), rowOf(model, model.upper_bound(r))) << "upper_bound " << r;
        // Rows are not stored but read from the blocks' masks: stepping back from a search's
        // result, within a block and across empty ones, must land on the row before.
        const auto s = store.lower_bound(r);
        const auto m = model.lower_bound(r);
        if (m != model.begin()) {
            EXPECT_EQ(std::prev(s)->first, std::prev(m)->first) << "before " << r;
            EXPECT_EQ(std::prev(s)->second, std::prev(m)->second) << "before " << r;
            EXPECT_EQ(std::next(std::prev(s)) == s, true) << "there and back at " << r;
        }
    }

    // A copy is whole and apart from its original; a moved-from column is empty and usable;
    // giving back spare room keeps every cell.
    Store copy = store;
    EXPECT_EQ(Contents(copy), Contents(model));
    copy[9000] = "copy only";
    EXPECT_EQ(store.count(9000), model.count(9000));
    Store moved = std::move(copy);
    EXPECT_TRUE(copy.empty());
    copy[5] = "after move";
    EXPECT_EQ(Contents(copy), (std::vector<std::pair<int, std::string>>{{5, "after move"}}));
    moved.erase(9000);
    moved.shrink_to_fit();
    EXPECT_EQ(Contents(moved), Contents(model));
    EXPECT_EQ(moved.size(), model.size());
    moved = store;
    moved.shrink_to_fit();
    moved[16384] = "last";
    model[16384] = "last";
    EXPECT_EQ(Contents(moved), Contents(model));
}

INSTANTIATE_TEST_SUITE_P(Scripts, BlockColumnScript, ::testing::ValuesIn(kScripts),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Columns filled in ascending order through an appender (as a file is read), one after
// another with the same appender, must be the columns cell-by-cell inserts make, and stay
// as writable.
TEST(BlockColumn, AppendedColumnsMatchInsertedOnes) {
    const std::vector<std::vector<int>> columns = {
        {},
        {1},
        {0, 63},
        {63, 64},
        {1, 2, 3, 200, 201, 16384},
        {16383, 16384},
    };
    std::vector<int> fullBlocks;  // rows 64 to 255: three whole blocks
    for (int r = 64; r < 256; ++r) fullBlocks.push_back(r);
    std::vector<std::vector<int>> all = columns;
    all.push_back(fullBlocks);
    std::vector<Store> appended(all.size());
    Store::Appender append;
    for (std::size_t i = 0; i < all.size(); ++i) {
        append.Start(appended[i]);
        for (int r : all[i]) append.Add(r, "r" + std::to_string(r));
    }
    append.Finish();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("column " + std::to_string(i));
        Model model;
        for (int r : all[i]) model[r] = "r" + std::to_string(r);
        Store& store = appended[i];
        EXPECT_EQ(Contents(store), Contents(model));
        EXPECT_EQ(store.size(), model.size());
        for (int r : {0, 1, 63, 64, 65, 200, 255, 256, 16384})
            EXPECT_EQ(store.count(r), model.count(r)) << "row " << r;
        store[100] = "later";
        model[100] = "later";
        store.erase(64);
        model.erase(64);
        store.shrink_to_fit();
        EXPECT_EQ(Contents(store), Contents(model));
    }
    Store held;
    held[5] = "x";
    EXPECT_THROW(append.Start(held), std::logic_error);
}

// Erasing while walking (as clearing a range does) returns each next row in turn, across
// block boundaries, and a range erase stops exactly at its end.
TEST(BlockColumn, EraseWhileWalkingAndRangeErase) {
    const std::vector<int> rows{1, 63, 64, 65, 128, 300, 16384};
    Store store;
    for (int r : rows) store[r] = std::to_string(r);
    std::vector<int> seen;
    for (auto it = store.lower_bound(2); it != store.end() && it->first <= 300;) {
        seen.push_back(it->first);
        it = it->first % 2 == 0 ? store.erase(it) : std::next(it);
    }
    EXPECT_EQ(seen, (std::vector<int>{63, 64, 65, 128, 300}));
    std::vector<int> left;
    for (const auto& [row, text] : store) left.push_back(row);
    EXPECT_EQ(left, (std::vector<int>{1, 63, 65, 16384}));

    const auto next = store.erase(store.lower_bound(60), store.lower_bound(16384));
    ASSERT_NE(next, store.end());
    EXPECT_EQ(next->first, 16384);
    EXPECT_EQ(Contents(store), (std::vector<std::pair<int, std::string>>{{1, "1"}, {16384, "16384"}}));
}

// Erasing a run of rows at once keeps the same rows an ordered map keeps, whatever the run's
// edges: inside one block, across several, with empty blocks between, at the sheet's ends.
// Cells the walk keeps may be changed in passing, and the walk sees each row once, in order.
struct RunErase {
    const char* name;
    std::vector<int> rows;
    int row1, row2;
    int keepEvery;  // 0: erase every row of the run; n: keep the rows divisible by n
};

const RunErase kRunErases[] = {
    {"inside one block", {1, 2, 3, 10, 11, 12, 63}, 2, 11, 0},
    {"a whole block and parts of its neighbours", {60, 62, 63, 64, 65, 100, 127, 128, 129, 190}, 62, 128, 0},
    {"empty blocks between", {5, 70, 1000, 1001, 5000, 9000}, 6, 8999, 0},
    {"run past every row", {3, 64, 65}, 1, 16384, 0},
    {"run over no row", {3, 200}, 4, 199, 0},
    {"run beyond the last block", {3, 200}, 300, 16384, 0},
    {"sheet's last rows", {16318, 16319, 16320, 16383, 16384}, 16319, 16384, 0},
    {"a run's ends held and not", {64, 66, 67, 70, 130}, 65, 67, 0},
    {"keeping some rows in each block", {1, 2, 3, 4, 62, 63, 64, 65, 66, 67, 68, 130, 132, 200}, 2, 132, 2},
    {"keeping the block's first and last", {63, 64, 65, 126, 127, 128}, 63, 128, 63},
    {"keeping every row", {10, 70, 80}, 1, 100, 1},
};

class BlockColumnRunErase : public ::testing::TestWithParam<RunErase> {};

TEST_P(BlockColumnRunErase, MatchesAnOrderedMap) {
    const RunErase& e = GetParam();
    Store store;
    Model model;
    for (int r : e.rows) {
        store[r] = "r" + std::to_string(r);
        model[r] = "r" + std::to_string(r);
    }
    std::vector<int> seen;
    const std::size_t erased = store.erase_if(e.row1, e.row2, [&](int row, std::string& text) {
        seen.push_back(row);
        if (e.keepEvery && row % e.keepEvery == 0) {
            text += " kept";
            return false;
        }
        return true;
    });
    std::vector<int> expectSeen;
    std::size_t expectErased = 0;
    for (auto it = model.lower_bound(e.row1); it != model.end() && it->first <= e.row2;) {
        expectSeen.push_back(it->first);
        if (e.keepEvery && it->first % e.keepEvery == 0) {
            it->second += " kept";
            ++it;
        } else {
            it = model.erase(it);
            ++expectErased;
        }
    }
    EXPECT_EQ(seen, expectSeen);
    EXPECT_EQ(erased, expectErased);
    EXPECT_EQ(Contents(store), Contents(model));
    EXPECT_EQ(store.size(), model.size());
    std::vector<std::pair<int, std::string>> backwards(store.rbegin(), store.rend());
    EXPECT_EQ(backwards, (std::vector<std::pair<int, std::string>>(model.rbegin(), model.rend())));

    auto rowOf = [](const auto& container, auto it) { return it == container.end() ? -1 : it->first; };
    std::vector<int> probes{0, 1, 63, 64, 65, 127, 128, 16383, 16384, e.row1, e.row2};
    for (int r : e.rows)
        for (int d = -1; d <= 1; ++d) probes.push_back(r + d);
    for (int r : probes) {
        EXPECT_EQ(rowOf(store, store.find(r)), rowOf(model, model.find(r))) << "find " << r;
        EXPECT_EQ(rowOf(store, store.lower_bound(r)), rowOf(model, model.lower_bound(r))) << "lower_bound " << r;
    }
    // The blocks stay usable: rows written again land in order.
    for (int r : e.rows) {
        store[r] = "again";
        model[r] = "again";
    }
    EXPECT_EQ(Contents(store), Contents(model));
}

INSTANTIATE_TEST_SUITE_P(Runs, BlockColumnRunErase, ::testing::ValuesIn(kRunErases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Rows off the sheet are refused, and a search for them finds nothing.
TEST(BlockColumn, RowsOffTheSheet) {
    Store store;
    store[16384] = "last";
    EXPECT_THROW(store[16385], std::out_of_range);
    EXPECT_THROW(store[-1], std::out_of_range);
    EXPECT_EQ(store.find(16385), store.end());
    EXPECT_EQ(store.lower_bound(16385), store.end());
    EXPECT_EQ(store.upper_bound(16384), store.end());
    EXPECT_EQ(store.lower_bound(-5)->first, 16384);
    EXPECT_EQ(store.size(), 1u);
}

}  // namespace
}  // namespace corvanel::test
