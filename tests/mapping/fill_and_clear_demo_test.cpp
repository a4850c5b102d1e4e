// FillAndClearLines on the data workbook of a generated demo leaves every line as filling
// and emptying every line would: the lines it leaves alone (out of use and empty already)
// must come out the same as lines it goes through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mapping/fill_and_clear.h"
#include "platform/book.h"
#include "platform/book_test_util.h"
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

// Every site's data takes the order of its template with every line filled, kept as the
// program starts. A bulk change of the ledger values, and Generate's refill with its whole
// recalculation, must give the values of the book's own graph.
TEST_F(FillAndClearDemoTest, SiteDataInTheFilledTemplatesOrderGivesItsGraphsValues) {
    const std::string company = test::CopyGeneratedDemo(root);
    ASSERT_TRUE(KeepDataOrder(root.File("madata.vts")));
    // Values on every third line: the refill keeps some lines out of use and fills others.
    auto writeLedger = [](Book& b) {
        b.SetAutoRecalc(false);
        for (int r = madata::kFirstMaRow; r <= madata::kLastMaRow; ++r)
            b.SetCellNumber(madata::kData, r, ma::Ledger, r % 3 == 0 ? (r * 37) % 1000 + 0.25 : 0);
    };
    for (const char* site : {"site1/", "site2/"}) {
        SCOPED_TRACE(site);
        const std::string path = company + site + "madata.vts";
        Book loaded, graphed;
        loaded.ReadFile(path);
        graphed.ReadFile(path);
        // The graph is built by a write into a cell nothing reads, and back.
        graphed.SetCellNumber(madata::kData, 16000, 200, 1);
        graphed.ClearCell(madata::kData, 16000, 200);
        const auto before = test::CellValues(loaded);
        for (Book* b : {&loaded, &graphed}) {
            writeLedger(*b);
            b->SetAutoRecalc(true);
        }
        EXPECT_NE(test::CellValues(loaded), before);
        EXPECT_EQ(test::CellValues(loaded), test::CellValues(graphed));

        Book refilled;
        refilled.ReadFile(path);
        for (Book* b : {&refilled, &graphed}) {
            writeLedger(*b);
            FillAndClearLines(*b, kFillAllStages, {40, 60, 70}, {}, AfterFill::WholeRecalc);
            b->Recalc();
        }
        EXPECT_EQ(test::CellValues(refilled), test::CellValues(graphed));
    }
}

}  // namespace
}  // namespace corvanel
