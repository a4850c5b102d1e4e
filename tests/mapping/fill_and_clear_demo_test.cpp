// FillAndClearLines on the data workbook of a generated demo leaves every line as filling
// and emptying every line would: the lines it leaves alone (out of use and empty already)
// must come out the same as lines it goes through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapping/fill_and_clear.h"
#include "platform/book.h"
#include "support/generated_demo.h"
#include "support/test_root.h"
#include "workbooks/madata.h"

namespace corvanel {
namespace {

namespace ma = madata::ma;
namespace sh = madata::sh;

class FillAndClearDemoTest : public test::RootTest {};

// Contents and formats of the columns the fill writes, cell by cell.
std::vector<std::string> Lines(const Book& b) {
    std::vector<std::string> out;
    auto cell = [&](int row, int col) {
        const CellFormat f = b.Format(madata::kData, row, col);
        out.push_back(std::to_string(row) + "," + std::to_string(col) + ":" +
                      b.CellFormula(madata::kData, row, col) + "|" + b.CellText(madata::kData, row, col) +
                      "|" + f.numberFormat + (f.bold ? "b" : "") + std::to_string(f.fillColour));
    };
    for (int r = madata::kFirstMaRow; r <= madata::kLastStatisticsRow; ++r)
        for (int c = ma::MonthVariance; c <= ma::YtdVariance; ++c) cell(r, c);
    for (int r = madata::kFirstShRow; r <= madata::kLastShRow; ++r)
        for (int c = sh::Ledger; c <= sh::Total; ++c) cell(r, c);
    return out;
}

TEST_F(FillAndClearDemoTest, LinesLeftAloneMatchLinesFilledAndEmptied) {
    const std::string data = test::CopyGeneratedDemo(root) + "site1/madata.vts";
    Book left, forced;
    left.ReadFile(data);
    forced.ReadFile(data);
    // A stray text in a formula column of every line: nothing is empty already, so every
    // line is filled, and emptied where it is out of use.
    forced.SetAutoRecalc(false);
    for (int r = madata::kFirstMaRow; r <= madata::kLastStatisticsRow; ++r)
        if (r <= madata::kMaTotalsRow || r >= madata::kFirstStatisticsRow)
            forced.SetCellText(madata::kData, r, ma::Month, "x");
    for (int r = madata::kFirstShRow; r <= madata::kLastShRow; ++r)
        forced.SetCellText(madata::kData, r, sh::Total, "x");
    left.SetAutoRecalc(false);
    const auto before = Lines(left);
    for (Book* b : {&left, &forced}) {
        FillAndClearLines(*b, kFillAllStages, {30, 50, 60}, {});
        b->Recalc();
    }
    const auto after = Lines(left), full = Lines(forced);
    ASSERT_EQ(after.size(), full.size());
    int differences = 0;
    for (std::size_t i = 0; i < after.size() && differences < 5; ++i)
        if (after[i] != full[i]) {
            ++differences;
            ADD_FAILURE() << "left alone " << after[i] << ", filled " << full[i];
        }
    // The demo's month was filled by Generate already: a second fill changes nothing.
    differences = 0;
    for (std::size_t i = 0; i < after.size() && differences < 5; ++i)
        if (after[i] != before[i]) {
            ++differences;
            ADD_FAILURE() << "before " << before[i] << ", after " << after[i];
        }
}

}  // namespace
}  // namespace corvanel
