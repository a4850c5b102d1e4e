// Books read from files share the formula trees they have in common, whatever thread reads
// them: on the report workbook of a generated demo, each book computes what a book of its
// own would, and an edit of one leaves the formulas of the others as they were.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "support/generated_demo.h"
#include "support/test_root.h"

namespace corvanel {
namespace {

// Every formula cell of the book: where it stands, its formula and its value.
std::vector<std::string> Formulas(const Book& b) {
    std::vector<std::string> out;
    const BookData& d = b.Data();
    for (int s = 1; s <= int(d.sheets.size()); ++s)
        for (int c = 1; c <= formula::kMaxCols; ++c)
            for (const auto& [row, cell] : d.sheets[s - 1].columns[c - 1])
                if (cell.formula)
                    out.push_back(std::to_string(s) + "!" + std::to_string(row) + "," + std::to_string(c) + " " +
                                  b.CellFormula(s, row, c) + " = " + b.CellText(s, row, c));
    return out;
}

// The formula cells of b whose tree is not the one a holds in the same cell.
int TreesNotShared(const Book& a, const Book& b) {
    int apart = 0;
    const BookData& da = a.Data();
    const BookData& db = b.Data();
    for (int s = 1; s <= int(db.sheets.size()); ++s)
        for (int c = 1; c <= formula::kMaxCols; ++c)
            for (const auto& [row, cell] : db.sheets[s - 1].columns[c - 1]) {
                if (!cell.formula) continue;
                const Cell* other = da.sheets[s - 1].Find(row, c);
                apart += !other || other->formula.get() != cell.formula.get();
            }
    return apart;
}

// The site's report read and recalculated over the site's data, read into `data`.
void ReadReport(const std::string& site, Book& data, Book& report) {
    data.ReadFile(site + "madata.vts");
    report.ReadFile(site + "mareport.vts");
    report.BindExternal("madata.vts", &data);
    report.Recalc();
}

class SharedTrees : public test::RootTest {
protected:
    SharedTrees() { site = test::CopyGeneratedDemo(root) + "site1/"; }
    std::string site;
};

TEST_F(SharedTrees, ReportsReadOnSeveralThreadsShareTreesAndComputeAlike) {
    Book data, first;
    ReadReport(site, data, first);
    const std::vector<std::string> expected = Formulas(first);
    ASSERT_FALSE(expected.empty());

    constexpr int kThreads = 6;
    std::vector<std::vector<std::string>> computed(kThreads);
    std::vector<int> apart(kThreads, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Book ownData, report;
            ReadReport(site, ownData, report);
            computed[t] = Formulas(report);
            apart[t] = TreesNotShared(first, report);
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(expected, computed[t]) << "thread " << t;
        EXPECT_EQ(0, apart[t]) << "thread " << t;
    }
}

TEST_F(SharedTrees, AnEditOfOneBookLeavesTheFormulasOfAnotherAlone) {
    Book data;
    data.ReadFile(site + "madata.vts");
    Book edited, other;
    edited.ReadFile(site + "mareport.vts");
    other.ReadFile(site + "mareport.vts");
    const std::vector<std::string> before = Formulas(other);

    // Every reference of the edited book moves down, and a formula is replaced outright.
    edited.SetActiveSheet(1);
    edited.InsertRange(1, 1, 3, formula::kMaxCols, ShiftDirection::Rows);
    const BookData& d = edited.Data();
    int sheet = 0, row = 0, col = 0;
    for (int s = 1; s <= int(d.sheets.size()) && !sheet; ++s)
        for (int c = 1; c <= formula::kMaxCols && !sheet; ++c)
            for (const auto& [r, cell] : d.sheets[s - 1].columns[c - 1])
                if (cell.formula) {
                    sheet = s, row = r, col = c;
                    break;
                }
    ASSERT_NE(0, sheet);
    edited.SetCellFormula(sheet, row, col, "1+1");
    edited.BindExternal("madata.vts", &data);
    edited.Recalc();
    EXPECT_NE(before, Formulas(edited));

    EXPECT_EQ(before, Formulas(other));
    // The generated report holds what its formulas compute from the site's data.
    other.BindExternal("madata.vts", &data);
    other.Recalc();
    EXPECT_EQ(before, Formulas(other));
}

}  // namespace
}  // namespace corvanel
