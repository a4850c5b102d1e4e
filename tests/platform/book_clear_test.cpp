// Clearing runs of rows that start and end anywhere in the column's 64-row blocks: the
// cells go (or keep their formats), the formulas reading them follow, and the find index,
// look-up indexes and column copies built before the clear answer as a fresh book does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "book_test_util.h"
#include "platform/book_data.h"

namespace corvanel {
namespace {

constexpr int kLast = 300;  // rows of data, in A (codes), B (amounts), C (formulas)

struct ClearCase {
    const char* name;
    int row1, col1, row2, col2;
    ClearKind kind;
};

const ClearCase kClears[] = {
    {"inside one block", 10, 1, 20, 2, ClearKind::Contents},
    {"across block edges", 60, 1, 130, 2, ClearKind::All},
    {"exactly one block", 64, 1, 127, 3, ClearKind::All},
    {"formulas across blocks", 50, 3, 200, 3, ClearKind::Contents},
    {"every row of the data", 1, 1, kLast, 3, ClearKind::Contents},
    {"formats only", 30, 1, 140, 2, ClearKind::Formats},
    {"to the sheet's end", 250, 1, formula::kMaxRows, 3, ClearKind::All},
    {"a single row at a block's start", 192, 1, 192, 3, ClearKind::All},
};

std::string Code(int row) { return "c" + std::to_string(row % 7); }

Book MakeBook() {
    Book b;
    b.SetAutoRecalc(false);
    for (int r = 1; r <= kLast; ++r) {
        if (r % 11 == 0) continue;  // gaps, so that blocks are partly filled
        b.SetCellText(1, r, 1, Code(r));
        b.SetCellNumber(1, r, 2, r);
        b.SetCellFormula(1, r, 3, "B" + std::to_string(r) + "*2");
    }
    CellFormat bold;
    bold.bold = true;
    for (int r = 5; r <= kLast; r += 5) b.SetFormat(1, r, 1, r, 2, bold);
    test::Put(b, "H1", "=SUM(B1:B300)");
    test::Put(b, "H2", "=SUMIF(A1:A300,\"c3\",B1:B300)");
    test::Put(b, "H3", "=COUNTA(A1:A300)");
    test::Put(b, "H4", "=MATCH(\"c5\",A1:A300,0)");
    test::Put(b, "H5", "=SUM(C1:C300)");
    test::Put(b, "H6", "=COUNTIF(A1:A300,\"c0\")");
    test::Put(b, "H7", "=SUMIF(A1:A300,\"c0\",C1:C300)");
    b.SetAutoRecalc(true);
    b.Recalc();
    return b;
}

std::vector<std::string> Readers(const Book& b) {
    std::vector<std::string> out;
    for (int r = 1; r <= 7; ++r) out.push_back(b.CellText(1, r, 8));
    return out;
}

std::vector<std::string> Afresh(const Book& b) {
    Book fresh;
    BookData copy = std::as_const(b).Data();
    fresh.ReplaceData(std::move(copy));
    fresh.Recalc();
    return Readers(fresh);
}

// FindInRange's rows for each code, against a scan of the cells' texts.
void ExpectFindsMatchCells(Book& b, const std::string& when) {
    std::vector<int> hits;
    b.OnFindHit = [&](int row, int) { hits.push_back(row); };
    for (int k = 0; k < 7; ++k) {
        const std::string code = "c" + std::to_string(k);
        hits.clear();
        b.FindInRange(code, 1, 1, 1, formula::kMaxRows, 1);
        std::vector<int> expect;
        for (int r = 1; r <= 1000; ++r)
            if (b.CellText(1, r, 1) == code) expect.push_back(r);
        EXPECT_EQ(hits, expect) << code << " " << when;
    }
}

class BookClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(BookClear, CellsReadersAndIndexesFollow) {
    const ClearCase& k = GetParam();
    Book b = MakeBook();
    const BookData before = std::as_const(b).Data();
    ExpectFindsMatchCells(b, "before");  // builds the find index of A

    b.ClearRange(k.row1, k.col1, k.row2, k.col2, k.kind);

    const BookData& after = std::as_const(b).Data();
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= kLast + 2; ++r) {
            const Cell* was = before.sheets[0].Find(r, c);
            const Cell* is = after.sheets[0].Find(r, c);
            const std::string at = formula::A1(r, c);
            const bool inside = r >= k.row1 && r <= k.row2 && c >= k.col1 && c <= k.col2;
            if (!inside || !was) {
                ASSERT_EQ(is != nullptr, was != nullptr) << at;
                if (!is) continue;
                EXPECT_EQ(is->IsFormula(), was->IsFormula()) << at;
                if (!is->IsFormula()) {
                    EXPECT_EQ(is->value, was->value) << at;
                }
                EXPECT_EQ(is->format, was->format) << at;
                continue;
            }
            const bool keepsContent = k.kind == ClearKind::Formats && (!was->value.IsEmpty() || was->IsFormula());
            const bool keepsFormat = k.kind == ClearKind::Contents && was->format != 0;
            if (!keepsContent && !keepsFormat) {
                EXPECT_EQ(is, nullptr) << at;
                continue;
            }
            ASSERT_NE(is, nullptr) << at;
            EXPECT_EQ(is->value.IsEmpty(), !keepsContent) << at;
            EXPECT_EQ(is->IsFormula(), keepsContent && was->IsFormula()) << at;
            EXPECT_EQ(is->format != 0, keepsFormat) << at;
        }
    EXPECT_EQ(Readers(b), Afresh(b)) << "after the clear";
    ExpectFindsMatchCells(b, "after the clear");

    // Writes into and beside the cleared rows are indexed and read as usual.
    for (int r = k.row1; r <= std::min(k.row2, kLast) + 1; r += 3) {
        b.SetCellText(1, r, 1, Code(r + 1));
        b.SetCellNumber(1, r, 2, -r);
    }
    EXPECT_EQ(Readers(b), Afresh(b)) << "after writing again";
    ExpectFindsMatchCells(b, "after writing again");
}

INSTANTIATE_TEST_SUITE_P(Runs, BookClear, ::testing::ValuesIn(kClears), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// A cut takes a run of rows out across blocks and a paste puts it back elsewhere: the
// formulas reading the old place see it empty, those reading the new place see the cells.
TEST(BookClear, CutAcrossBlocksAndPasteValues) {
    Book b = MakeBook();
    test::Put(b, "I1", "=SUM(B400:B700)");
    b.SetSelection(40, 1, 170, 2);
    b.CutSelection();
    b.SetSelection(400, 1, 400, 1);
    b.PasteValues();
    EXPECT_EQ(Readers(b), Afresh(b));
    EXPECT_EQ(b.CellText(1, 40, 1), "");
    EXPECT_EQ(b.CellText(1, 400, 1), Code(40));
    EXPECT_EQ(b.CellText(1, 400 + 130, 2), "170");
    double moved = 0;
    for (int r = 40; r <= 170; ++r)
        if (r % 11 != 0) moved += r;
    EXPECT_EQ(b.CellNumber(1, 1, 9), moved);
    ExpectFindsMatchCells(b, "after the cut");
}

}  // namespace
}  // namespace corvanel
