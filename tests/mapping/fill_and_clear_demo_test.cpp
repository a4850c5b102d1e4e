// FillAndClearLines on the data workbook of a generated demo leaves every line as filling
// and emptying every line would: the lines it leaves alone (out of use and empty already)
// must come out the same as lines it goes through.
#include <gtest/gtest.h>

#include <functional>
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

// A stray text in a formula column of every line: nothing is empty already and no line
// holds its template, so every line is filled, and emptied where it is out of use.
void Force(Book& b) {
    for (int r = madata::kFirstMaRow; r <= madata::kLastStatisticsRow; ++r)
        if (r <= madata::kMaTotalsRow || r >= madata::kFirstStatisticsRow)
            b.SetCellText(madata::kData, r, ma::Month, "x");
    for (int r = madata::kFirstShRow; r <= madata::kLastShRow; ++r) b.SetCellText(madata::kData, r, sh::Total, "x");
}

void Bold(Book& b, int row, int col) {
    CellFormat f = b.Format(madata::kData, row, col);
    f.bold = !f.bold;
    b.SetFormat(madata::kData, row, col, row, col, f);
}

// Lines left alone, by either kind of recalculation after the fill, must come out as the
// same lines filled and emptied one by one; also after the template rows changed, when
// lines that held the old template must take the new one.
TEST_F(FillAndClearDemoTest, LinesLeftAloneMatchLinesFilledAndEmptied) {
    const std::string data = test::CopyGeneratedDemo(root) + "site1/madata.vts";
    const struct {
        const char* name;
        AfterFill after;
        std::function<void(Book&)> edit;
    } cases[] = {
        {"as generated, partial", AfterFill::PartialRecalc, [](Book&) {}},
        {"as generated, whole", AfterFill::WholeRecalc, [](Book&) {}},
        {"new template formulas, whole", AfterFill::WholeRecalc,
         [](Book& b) {
             b.SetCellEntry(madata::kData, madata::kMaTemplateRow, ma::Month, "=N4-O4+1");
             b.SetCellEntry(madata::kData, madata::kStatisticsTemplateRow, ma::YtdVariance, "=N2404*2");
             b.SetCellEntry(madata::kData, madata::kShTemplateRow, sh::Total, "=AD4+AE4+1");
         }},
        {"new template formats, whole", AfterFill::WholeRecalc,
         [](Book& b) {
             Bold(b, madata::kMaTemplateRow, ma::Total);
             Bold(b, madata::kStatisticsTemplateRow, ma::BudgetToDate);
             Bold(b, madata::kShTemplateRow, sh::Total);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Book left, forced;
        left.ReadFile(data);
        forced.ReadFile(data);
        for (Book* b : {&left, &forced}) {
            b->SetAutoRecalc(false);
            k.edit(*b);
        }
        Force(forced);
        const auto before = Lines(left);
        FillAndClearLines(left, kFillAllStages, {30, 50, 60}, {}, k.after);
        FillAndClearLines(forced, kFillAllStages, {30, 50, 60}, {}, AfterFill::PartialRecalc);
        for (Book* b : {&left, &forced}) b->Recalc();
        const auto after = Lines(left), full = Lines(forced);
        ASSERT_EQ(after.size(), full.size());
        int differences = 0;
        for (std::size_t i = 0; i < after.size() && differences < 5; ++i)
            if (after[i] != full[i]) {
                ++differences;
                ADD_FAILURE() << "left alone " << after[i] << ", filled " << full[i];
            }
        // The demo's month was filled by Generate already: a second fill changes nothing,
        // and a new template changes the lines in use.
        int changed = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) ++changed;
        if (std::string(k.name).rfind("as generated", 0) == 0)
            EXPECT_EQ(changed, 0);
        else
            EXPECT_GT(changed, 0);
    }
}

}  // namespace
}  // namespace corvanel
