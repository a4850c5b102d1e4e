// Cells whose formulas read alike share one formula: in memory, through a save and a
// load, and from files written before formulas were shared. Every edit still reads as it
// did when each cell held its own formula.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "fileio_test_util.h"
#include "platform/book.h"
#include "platform/book_data.h"
#include "shared_formula_steps.h"

namespace corvanel {
namespace {

using test::TempDir;

std::string Fixture(const std::string& name) {
    std::ifstream in(CORVANEL_FIXTURES_DIR "/platform/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Dump(const Book& b) {
    std::ostringstream out;
    corvanel::testing::DumpBook(b, out);
    return out.str();
}

// The distinct formula trees of a column's rows [row1, row2].
std::set<const formula::Formula*> Trees(const Book& b, int sheet, int col, int row1, int row2) {
    std::set<const formula::Formula*> trees;
    const Column& column = b.Data().sheets[std::size_t(sheet - 1)].columns[std::size_t(col - 1)];
    for (int r = row1; r <= row2; ++r) {
        auto it = column.find(r);
        trees.insert(it == column.end() ? nullptr : it->second.formula.get());
    }
    return trees;
}

TEST(SharedFormulas, AFilledColumnHoldsOneFormulaAndReadsRightOnEveryRow) {
    Book b;
    for (int r = 1; r <= 1000; ++r) b.SetCellNumber(1, r, 1, r);
    b.SetCellNumber(1, 1, 3, 10);
    b.SetCellEntry(1, 1, 2, "=A1*2+$C$1");
    b.FillDown(1, 2, 1000, 2);
    EXPECT_EQ(1u, Trees(b, 1, 2, 1, 1000).size());
    EXPECT_EQ(0u, Trees(b, 1, 2, 1, 1000).count(nullptr));
    for (int r = 1; r <= 1000; ++r) {
        ASSERT_EQ("A" + std::to_string(r) + "*2+$C$1", b.CellFormula(1, r, 2)) << r;
        ASSERT_EQ(r * 2 + 10, b.CellNumber(1, r, 2)) << r;
    }
    // A write below recalculates through the shared formula at its own row.
    b.SetCellNumber(1, 700, 1, 0.5);
    EXPECT_EQ(11, b.CellNumber(1, 700, 2));
    EXPECT_EQ(699 * 2 + 10, b.CellNumber(1, 699, 2));
}

TEST(SharedFormulas, CopiesPushedOffTheSheetBecomeRefErrorsAsBefore) {
    Book b;
    b.SetCellNumber(1, 1, 5, 5);
    b.SetCellNumber(1, 4, 2, 3);
    b.SetCellNumber(1, 4, 3, 1);
    b.SetCellNumber(1, 4, 4, 2);
    b.SetCellEntry(1, 5, 3, "=B4*2+$E$1");
    b.SetCellEntry(1, 5, 4, "=SUM(C4:D4)+1");
    b.CopyRange(3, 1, 3, 2, 5, 3, 5, 4);  // two rows and two columns up and left
    const struct { int row, col; const char* formula; const char* value; } cases[] = {
        {3, 1, "#REF!*2+$E$1", "#REF!"},
        {3, 2, "SUM(A2:B2)+1", "1"},
        {5, 3, "B4*2+$E$1", "11"},
        {5, 4, "SUM(C4:D4)+1", "4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.formula, b.CellFormula(1, c.row, c.col)) << c.row << "," << c.col;
        EXPECT_EQ(c.value, b.CellText(1, c.row, c.col)) << c.row << "," << c.col;
    }
    // Filled to the last row: a reference one row below leaves the sheet there only.
    b.SetCellEntry(1, formula::kMaxRows - 2, 5, "=E16383+1");
    b.FillDown(formula::kMaxRows - 2, 5, formula::kMaxRows, 5);
    EXPECT_EQ("E16383+1", b.CellFormula(1, formula::kMaxRows - 2, 5));
    EXPECT_EQ("E16384+1", b.CellFormula(1, formula::kMaxRows - 1, 5));
    EXPECT_EQ("#REF!+1", b.CellFormula(1, formula::kMaxRows, 5));
}

TEST(SharedFormulas, EditsAcrossSharedCellsReadAsWhenEachCellHadItsOwn) {
    const std::string expected = Fixture("shared_formula_steps.txt");
    ASSERT_FALSE(expected.empty());
    Book b;
    std::string all;
    for (int step = 0; step < corvanel::testing::kSteps; ++step) {
        corvanel::testing::RunStep(b, step);
        const std::string head = "# step " + std::to_string(step) + "\n";
        const std::string dump = Dump(b);
        const std::size_t at = expected.find(head);
        ASSERT_NE(std::string::npos, at) << head;
        const std::size_t end = expected.find("# step", at + head.size());
        EXPECT_EQ(expected.substr(at + head.size(), end == std::string::npos ? end : end - at - head.size()), dump)
            << "after step " << step;
        all += head + dump;
        if (step == 1) {
            // Rows inserted at 10 on Data: the readers on Sums above and below that line
            // each still share one formula.
            EXPECT_EQ(1u, Trees(b, 2, 2, 1, 9).size());
            EXPECT_EQ(1u, Trees(b, 2, 2, 10, 40).size());
            EXPECT_EQ(1u, Trees(b, 1, 3, 13, 43).size());
        }
    }
    EXPECT_EQ(expected, all);
}

TEST(SharedFormulas, SaveAndLoadKeepSharingAndEveryCell) {
    TempDir dir;
    Book b;
    corvanel::testing::RunStep(b, 0);
    const std::string path = dir.File("shared.vts");
    b.WriteFile(path, FileType::Workbook);
    Book back;
    back.ReadFile(path);
    EXPECT_EQ(Dump(b), Dump(back));
    EXPECT_EQ(1u, Trees(back, 1, 3, 1, 40).size());
    EXPECT_EQ(1u, Trees(back, 2, 1, 1, 40).size());
    // Cells whose formulas were parsed one by one share once read back.
    Book typed;
    for (int r = 1; r <= 50; ++r) typed.SetCellEntry(1, r, 2, "=A" + std::to_string(r) + "*3");
    EXPECT_EQ(50u, Trees(typed, 1, 2, 1, 50).size());
    typed.WriteFile(path, FileType::Workbook);
    Book typedBack;
    typedBack.ReadFile(path);
    EXPECT_EQ(1u, Trees(typedBack, 1, 2, 1, 50).size());
    EXPECT_EQ(Dump(typed), Dump(typedBack));
}

TEST(SharedFormulas, AFileOfTheFirstFormatReadsIntoTheSameCells) {
    // Written by the engine before formulas were shared (format 1), with the dump it gave.
    TempDir dir;
    Book b;
    b.ReadFile(CORVANEL_FIXTURES_DIR "/platform/version1.vts");
    EXPECT_EQ(Fixture("version1.txt"), Dump(b));
    EXPECT_EQ(1u, Trees(b, 1, 3, 1, 20).size());  // one tree for the filled column
    // Saved in the current format and read again: the same cells.
    const std::string path = dir.File("again.vts");
    b.WriteFile(path, FileType::Workbook);
    EXPECT_EQ(1, Fixture("version1.vts").at(8));
    EXPECT_EQ(2, test::ReadBytes(path).at(8));
    Book back;
    back.ReadFile(path);
    EXPECT_EQ(Fixture("version1.txt"), Dump(back));
    b.Recalc();
    EXPECT_EQ(Fixture("version1.txt"), Dump(b)) << "recalculated";
}

}  // namespace
}  // namespace corvanel
