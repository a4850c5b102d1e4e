// A workbook just read recalculates without its dependency graph, from what its formulas
// read: a whole recalculation, or the first bulk change (a pasted column, the writes made
// while automatic recalculation was off). On the site workbooks of a generated demo, the
// values must be exactly those the graph gives for the same edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "support/generated_demo.h"
#include "support/test_root.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"

namespace corvanel {
namespace {

// Every cell of the book with its sheet, row, column and value.
std::vector<std::string> Values(const Book& b) {
    std::vector<std::string> out;
    const BookData& d = b.Data();
    for (int s = 1; s <= int(d.sheets.size()); ++s)
        for (int c = 1; c <= formula::kMaxCols; ++c)
            for (const auto& [row, cell] : d.sheets[s - 1].columns[c - 1])
                out.push_back(std::to_string(s) + "!" + std::to_string(row) + "," + std::to_string(c) +
                              "=" + b.CellText(s, row, c));
    return out;
}

// Formula cells whose values differ between two snapshots of the same book.
int FormulaValuesChanged(const Book& b, const std::vector<std::string>& before) {
    const std::vector<std::string> after = Values(b);
    int changed = 0;
    std::size_t i = 0;
    const BookData& d = b.Data();
    for (int s = 1; s <= int(d.sheets.size()); ++s)
        for (int c = 1; c <= formula::kMaxCols; ++c)
            for (const auto& [row, cell] : d.sheets[s - 1].columns[c - 1]) {
                if (cell.formula && i < before.size() && before[i] != after[i]) ++changed;
                ++i;
            }
    return changed;
}

// Has the book build its graph without changing it: a write into a cell nothing reads, and back.
void BuildGraph(Book& b) {
    b.SetCellNumber(b.SheetCount(), 16000, 200, 1);
    b.ClearCell(b.SheetCount(), 16000, 200);
}

// A column of numbers written while automatic recalculation is off, then switched back on.
void WriteColumn(Book& b, int sheet, int col, int row1, int row2) {
    b.SetAutoRecalc(false);
    for (int r = row1; r <= row2; ++r) b.SetCellNumber(sheet, r, col, (r * 37) % 1000 + 0.25);
    b.SetAutoRecalc(true);
}

class LoadedBookRecalc : public test::RootTest {
protected:
    LoadedBookRecalc() { site = test::CopyGeneratedDemo(root) + "site1/"; }
    std::string site;
};

struct ColumnCase {
    const char* file;
    int sheet, col, row1, row2;
};

TEST_F(LoadedBookRecalc, PastedColumnGivesTheGraphsValues) {
    const ColumnCase cases[] = {
        // Generate's month total into the history's column of the period.
        {"mahist.vts", mahist::kCurrentYear, mahist::MonthCol(3), mahist::kFirstRow, mahist::kLastMaRow},
        {"mahist.vts", mahist::kBudget, mahist::MonthCol(1), mahist::kFirstRow, mahist::kLastMaRow},
        // The ledger values of the MA lines.
        {"madata.vts", madata::kData, madata::ma::Ledger, madata::kFirstMaRow, madata::kLastMaRow},
    };
    for (const ColumnCase& k : cases) {
        SCOPED_TRACE(std::string(k.file) + " column " + std::to_string(k.col));
        Book loaded, graphed;
        loaded.ReadFile(site + k.file);
        graphed.ReadFile(site + k.file);
        BuildGraph(graphed);
        const auto before = Values(loaded);
        WriteColumn(loaded, k.sheet, k.col, k.row1, k.row2);
        WriteColumn(graphed, k.sheet, k.col, k.row1, k.row2);
        EXPECT_GT(FormulaValuesChanged(loaded, before), 0);
        EXPECT_EQ(Values(loaded), Values(graphed));
        // A second change and a whole recalculation on top of the first.
        WriteColumn(loaded, k.sheet, k.col + 1, k.row1, k.row2);
        WriteColumn(graphed, k.sheet, k.col + 1, k.row1, k.row2);
        loaded.Recalc();
        graphed.Recalc();
        EXPECT_EQ(Values(loaded), Values(graphed));
    }
}

TEST_F(LoadedBookRecalc, WholeRecalculationOfTheReportGivesTheGraphsValues) {
    Book data;
    data.ReadFile(site + "madata.vts");
    WriteColumn(data, madata::kData, madata::ma::Ledger, madata::kFirstMaRow, madata::kLastMaRow);
    data.Recalc();
    Book loaded, graphed;
    loaded.ReadFile(site + "mareport.vts");
    graphed.ReadFile(site + "mareport.vts");
    BuildGraph(graphed);
    const auto before = Values(loaded);
    for (Book* b : {&loaded, &graphed}) {
        b->BindExternal("madata.vts", &data);
        b->Recalc();
    }
    EXPECT_GT(FormulaValuesChanged(loaded, before), 0);
    EXPECT_EQ(Values(loaded), Values(graphed));
}

}  // namespace
}  // namespace corvanel
