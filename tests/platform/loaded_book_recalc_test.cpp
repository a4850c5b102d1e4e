// A workbook just read recalculates without its dependency graph, from what its formulas
// read: a whole recalculation, or the first bulk change (a pasted column, the writes made
// while automatic recalculation was off). On the site workbooks of a generated demo, the
// values must be exactly those the graph gives for the same edits.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "book_test_util.h"
#include "fileio_test_util.h"
#include "support/generated_demo.h"
#include "support/test_root.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"

namespace corvanel {
namespace {


// Formula cells whose values differ between two snapshots of the same book.
int FormulaValuesChanged(const Book& b, const std::vector<std::string>& before) {
    const std::vector<std::string> after = test::CellValues(b);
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

TEST(LoadedBookRanges, AChangeAnywhereInARangeReachesItsReaders) {
    // Ranges of one or several columns, on this sheet and another, read by a book just
    // loaded; each case changes cells at one edge of them, or just beside, with automatic
    // recalculation off, as a paste does. The values must be the graph's.
    const char* formulas[][2] = {
        {"F1", "=SUM(B1:D1)"},  {"F2", "=SUM(B2:D3)"},        {"F3", "=SUM(C5:C9)"},
        {"F4", "=SUM(Sheet2!B1:D1)"}, {"F5", "=SUM(A1:A3)"},  {"F6", "=F1+F2+F3+F4+F5"},
        {"G1", "=SUM(B1:B1)"},  {"G2", "=SUM($C$2:$E$2)"},
    };
    const struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> cells;  // address, sheet
    } cases[] = {
        {"last column of a range", {{"D1", 1}}},
        {"first column, last row", {{"B3", 1}}},
        {"one column, first and last rows", {{"C5", 1}, {"C9", 1}}},
        {"just below a range", {{"C10", 1}}},
        {"another sheet's range", {{"D1", 2}}},
        {"beside every range", {{"E1", 1}, {"A4", 1}, {"A1", 2}}},
        {"several columns at once", {{"A2", 1}, {"B2", 1}, {"C2", 1}, {"D2", 1}, {"E2", 1}}},
    };
    test::TempDir dir;
    const std::string path = dir.File("ranges.vts");
    {
        Book b;
        b.NewBook();
        b.InsertSheets(2, 1);
        for (int sheet = 1; sheet <= 2; ++sheet)
            for (int r = 1; r <= 10; ++r)
                for (int c = 1; c <= 5; ++c) b.SetCellNumber(sheet, r, c, r * 10 + c);
        for (const auto& [at, f] : formulas) test::Put(b, at, f);
        b.WriteFile(path, FileType::Workbook);
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Book loaded, graphed;
        loaded.ReadFile(path);
        graphed.ReadFile(path);
        BuildGraph(graphed);
        for (Book* b : {&loaded, &graphed}) {
            b->SetAutoRecalc(false);
            for (const auto& [at, sheet] : k.cells) test::Put(*b, at, "1000", sheet);
            // Cells nothing reads make it a change in bulk, the kind a paste makes.
            for (int r = 20; r < 20 + 64; ++r) b->SetCellNumber(1, r, 8, r);
            b->SetAutoRecalc(true);
        }
        EXPECT_EQ(test::CellValues(loaded), test::CellValues(graphed));
        EXPECT_EQ(test::Text(loaded, "F6"), test::Text(graphed, "F6"));
    }
}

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
        const auto before = test::CellValues(loaded);
        WriteColumn(loaded, k.sheet, k.col, k.row1, k.row2);
        WriteColumn(graphed, k.sheet, k.col, k.row1, k.row2);
        EXPECT_GT(FormulaValuesChanged(loaded, before), 0);
        EXPECT_EQ(test::CellValues(loaded), test::CellValues(graphed));
        // A second change and a whole recalculation on top of the first.
        WriteColumn(loaded, k.sheet, k.col + 1, k.row1, k.row2);
        WriteColumn(graphed, k.sheet, k.col + 1, k.row1, k.row2);
        loaded.Recalc();
        graphed.Recalc();
        EXPECT_EQ(test::CellValues(loaded), test::CellValues(graphed));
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
    const auto before = test::CellValues(loaded);
    for (Book* b : {&loaded, &graphed}) {
        b->BindExternal("madata.vts", &data);
        b->Recalc();
    }
    EXPECT_GT(FormulaValuesChanged(loaded, before), 0);
    EXPECT_EQ(test::CellValues(loaded), test::CellValues(graphed));
}

// A small book that reads in every way an order must honour: B reads A cell by cell, C1
// reads the formulas of B as a range and C2 reads C1 (a dependent through a range), D1 adds
// B by the keys in H, E1 and E2 read each other, and G1 then F1 read A1 in turn.
void WriteShapeBook(const std::string& path, bool swapFG) {
    Book b;
    b.SetAutoRecalc(false);
    for (int r = 1; r <= 80; ++r) {
        b.SetCellNumber(1, r, 1, r);
        b.SetCellText(1, r, 8, r % 3 == 0 ? "x" : "y");
    }
    test::Put(b, "B1", "=A1*2");
    b.FillDown(1, 2, 80, 2);
    test::Put(b, "C1", "=SUM(B1:B80)");
    test::Put(b, "C2", "=C1+1");
    test::Put(b, "D1", "=SUMIF(H1:H80,\"x\",B1:B80)");
    test::Put(b, "E1", "=E2+1");
    test::Put(b, "E2", "=E1+1");
    // The same cells either way round: only the formulas tell which comes first.
    test::Put(b, "F1", swapFG ? "=A1*2" : "=G1+1");
    test::Put(b, "G1", swapFG ? "=F1+1" : "=A1*2");
    b.SetAutoRecalc(true);
    b.Recalc();
    b.WriteFile(path, FileType::Workbook);
}

// Books of one shape read over and over (the first makes the order, the rest reuse it);
// then a book whose cells stand where the kept ones do but with other formulas. Each must
// give, for a bulk change and a whole recalculation, the values of its own graph.
TEST_F(LoadedBookRecalc, BooksOfOneShapeKeepTheirOwnOrder) {
    const std::string same = root.File("shape.vts"), swapped = root.File("swapped.vts");
    WriteShapeBook(same, false);
    WriteShapeBook(swapped, true);
    const struct {
        const std::string* path;
        int times;
    } steps[] = {{&same, 4}, {&swapped, 2}, {&same, 1}};
    int round = 0;
    for (const auto& step : steps)
        for (int t = 0; t < step.times; ++t, ++round) {
            SCOPED_TRACE(*step.path + " read " + std::to_string(round));
            Book loaded, graphed;
            loaded.ReadFile(*step.path);
            graphed.ReadFile(*step.path);
            BuildGraph(graphed);
            const auto before = test::CellValues(loaded);
            WriteColumn(loaded, 1, 1, 1, 80);
            WriteColumn(graphed, 1, 1, 1, 80);
            EXPECT_EQ(FormulaValuesChanged(loaded, before), 80 + 5);
            EXPECT_EQ(test::CellValues(loaded), test::CellValues(graphed));
            EXPECT_EQ(test::Text(loaded, "E1"), test::Text(graphed, "E1"));
            EXPECT_EQ(test::Number(loaded, "G1"), step.path == &same ? (1 * 37 % 1000 + 0.25) * 2
                                                                    : (1 * 37 % 1000 + 0.25) * 2 + 1);
            Book whole;
            whole.ReadFile(*step.path);
            WriteColumn(whole, 1, 1, 1, 80);
            whole.Recalc();
            EXPECT_EQ(test::CellValues(whole), test::CellValues(graphed));
        }
}

// What a formula gives standing alone in a fresh book bound to `bound` (name -> book): each
// area it reads is read once there, cell by cell, never through an index.
std::string AloneValue(const std::string& formula, int row, int col,
                       const std::vector<std::pair<std::string, const Book*>>& bound) {
    Book alone;
    alone.SetCellFormula(1, row, col, formula);
    for (const auto& [name, book] : bound) alone.BindExternal(name, book);
    alone.Recalc();
    return alone.CellText(1, row, col);
}

// Whether every reference of a formula is to the named external book: then it gives the
// same alone as where it stands.
bool ReadsOnly(const std::string& formula, const std::string& book) {
    static const std::regex external("'\\[" + book + "\\][^']*'![$A-Z0-9:]+");
    static const std::regex quoted("\"[^\"]*\"");
    static const std::regex cell("\\$?[A-Z]{1,3}\\$?[0-9]+");
    std::string rest = std::regex_replace(formula, external, "");
    rest = std::regex_replace(rest, quoted, "");
    return formula != rest && !std::regex_search(rest, cell);
}

// The report adds up the site's data by key (SUMIF over madata's code columns): in one
// recalculation the areas read again and again are indexed, and every such cell must give
// what the same formula gives reading its area cell by cell.
TEST_F(LoadedBookRecalc, ReportKeyedReadsOfTheDataGiveWhatAScanGives) {
    Book data;
    data.ReadFile(site + "madata.vts");
    WriteColumn(data, madata::kData, madata::ma::Ledger, madata::kFirstMaRow, madata::kLastMaRow);
    data.Recalc();
    Book report;
    report.ReadFile(site + "mareport.vts");
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    int compared = 0, nonZero = 0;
    const BookData& d = report.Data();
    for (int s = 1; s <= int(d.sheets.size()); ++s)
        for (int c = 1; c <= formula::kMaxCols; ++c)
            for (const auto& [row, cell] : d.sheets[s - 1].columns[c - 1]) {
                if (!cell.formula) continue;
                const std::string f = report.CellFormula(s, row, c);
                if (f.find("SUMIF(") == std::string::npos || !ReadsOnly(f, "madata.vts")) continue;
                const std::string got = report.CellText(s, row, c);
                EXPECT_EQ(got, AloneValue(f, row, c, {{"madata.vts", &data}}))
                    << "sheet " << s << " row " << row << " col " << c << ": " << f;
                ++compared;
                nonZero += got != "0" && !got.empty();
            }
    // The demo's report does read the data so, and not only to zeros.
    EXPECT_GT(compared, 100);
    EXPECT_GT(nonZero, 10);
}

// The same in a small book: keys of every kind, an error among the amounts, two bound books
// with the same area, and the bound book changed between two recalculations.
TEST_F(LoadedBookRecalc, KeyedReadsOfAnotherBookFollowItsKeysAndItsChanges) {
    auto fill = [](Book& b, int salt) {
        const char* keys[] = {"S1", "s1", "1", "", "S2", "x"};
        b.SetAutoRecalc(false);
        for (int r = 1; r <= 48; ++r) {
            const char* key = keys[(r + salt) % 6];
            if (r % 7 == 0) b.SetCellNumber(1, r, 1, 1);
            else if (*key) b.SetCellText(1, r, 1, key);
            b.SetCellNumber(1, r, 2, r * 1.5 + salt);
        }
        test::Put(b, "B40", "=1/0");
        b.SetAutoRecalc(true);
        b.Recalc();
    };
    Book d1, d2;
    fill(d1, 0);
    fill(d2, 1);
    const std::vector<std::string> formulas = {
        "SUMIF('[d1.vts]Sheet1'!A1:A48,\"S1\",'[d1.vts]Sheet1'!B1:B48)",
        "SUMIF('[d1.vts]Sheet1'!A1:A48,\"s2\",'[d1.vts]Sheet1'!B1:B48)",
        "SUMIF('[d1.vts]Sheet1'!A1:A48,1,'[d1.vts]Sheet1'!B1:B48)",
        "SUMIF('[d1.vts]Sheet1'!A1:A48,\"x\",'[d1.vts]Sheet1'!B1:B48)",
        "SUMIF('[d1.vts]Sheet1'!A1:A48,\"S1\",'[d1.vts]Sheet1'!B5:B5)",
        "SUMIF('[d1.vts]Sheet1'!A1:B48,\"S1\",'[d1.vts]Sheet1'!B1:C48)",
        "SUMIF('[d1.vts]Sheet1'!A1:B48,\"s1\",'[d1.vts]Sheet1'!B1:C48)",
        "COUNTIF('[d1.vts]Sheet1'!A1:B48,6)",
        "SUMIF('[d2.vts]Sheet1'!A1:A48,\"S1\",'[d2.vts]Sheet1'!B1:B48)",
        "SUMIF('[d2.vts]Sheet1'!A1:A48,\"x\",'[d2.vts]Sheet1'!B1:B48)",
        "COUNTIF('[d1.vts]Sheet1'!A1:A48,\"s1\")",
        "COUNTIF('[d2.vts]Sheet1'!A1:A48,\"s1\")",
    };
    Book reader;
    for (std::size_t i = 0; i < formulas.size(); ++i) reader.SetCellFormula(1, int(i) + 1, 3, formulas[i]);
    const std::vector<std::pair<std::string, const Book*>> bound = {{"d1.vts", &d1}, {"d2.vts", &d2}};
    for (const auto& [name, book] : bound) reader.BindExternal(name, book);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as filled" : "after d1 changed");
        reader.Recalc();
        std::vector<std::string> got, alone;
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            got.push_back(reader.CellText(1, int(i) + 1, 3));
            alone.push_back(AloneValue(formulas[i], int(i) + 1, 3, bound));
        }
        EXPECT_EQ(got, alone);
        // Different books, different sums; the error counts only where its key matches.
        EXPECT_NE(got[0], got[8]);
        d1.SetCellText(1, 2, 1, "x");
        d1.SetCellText(1, 3, 1, "S1");
        d1.SetCellNumber(1, 3, 2, 1000);
    }
}

// Books of one shape ordered on several threads at once: one makes the order while the
// others wait for it or make their own; every one gets its graph's values.
TEST_F(LoadedBookRecalc, BooksOfOneShapeOrderedAtOnce) {
    const std::string path = root.File("together.vts");
    WriteShapeBook(path, false);
    Book graphed;
    graphed.ReadFile(path);
    BuildGraph(graphed);
    WriteColumn(graphed, 1, 1, 1, 80);
    graphed.Recalc();
    const auto expected = test::CellValues(graphed);
    constexpr int kThreads = 6;
    std::vector<std::vector<std::string>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Book b;
            b.ReadFile(path);
            WriteColumn(b, 1, 1, 1, 80);
            b.Recalc();
            got[t] = test::CellValues(b);
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(got[t], expected) << "thread " << t;
}

}  // namespace
}  // namespace corvanel
