// A book whose formula cells are some of a kept whole's takes the whole's order less the
// cells it lacks. Each part must give, for a bulk change and a whole recalculation, the
// values of its own graph: where a cell the whole holds a formula in is empty or a plain
// value in the part, where that value changes, and where a book only looks like a part.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "book_test_util.h"
#include "support/test_root.h"

namespace corvanel {
namespace {

constexpr int kRows = 80;


// B reads A cell by cell; C1 adds B up and C2 reads C1; D1 adds B by the keys in H; E1
// adds A up; F1 reads G1, which reads A1. Then `part` takes some of it away or changes it.
void WriteBook(const std::string& path, const std::function<void(Book&)>& part) {
    Book b;
    b.SetAutoRecalc(false);
    for (int r = 1; r <= kRows; ++r) {
        b.SetCellNumber(1, r, 1, r);
        b.SetCellText(1, r, 8, r % 3 == 0 ? "x" : "y");
    }
    test::Put(b, "B1", "=A1*2");
    b.FillDown(1, 2, kRows, 2);
    test::Put(b, "C1", "=SUM(B1:B80)");
    test::Put(b, "C2", "=C1+1");
    test::Put(b, "D1", "=SUMIF(H1:H80,\"x\",B1:B80)");
    test::Put(b, "E1", "=SUM(A1:A80)");
    test::Put(b, "F1", "=G1+1");
    test::Put(b, "G1", "=A1*2");
    if (part) part(b);
    b.SetAutoRecalc(true);
    b.Recalc();
    b.WriteFile(path, FileType::Workbook);
}

// Builds the graph without changing anything: a write into a cell nothing reads, and back.
void BuildGraph(Book& b) {
    b.SetCellNumber(1, 16000, 200, 1);
    b.ClearCell(1, 16000, 200);
}

// A bulk change as a paste makes it: column A, and G1 where it is a plain value.
void Change(Book& b) {
    b.SetAutoRecalc(false);
    for (int r = 1; r <= kRows; ++r) b.SetCellNumber(1, r, 1, (r * 37) % 1000 + 0.25);
    if (!b.CellIsFormula(1, 1, 7)) b.SetCellNumber(1, 1, 7, 500);
    b.SetAutoRecalc(true);
}

class BookWholeOrder : public test::RootTest {};

TEST_F(BookWholeOrder, PartsGiveTheirOwnGraphsValues) {
    const std::string wholePath = root.File("whole.vts");
    WriteBook(wholePath, {});
    Book whole;
    whole.ReadFile(wholePath);
    ASSERT_TRUE(whole.KeepOrderAsWhole());

    const struct {
        const char* name;
        std::function<void(Book&)> part;
    } cases[] = {
        {"the whole itself", {}},
        {"lines emptied", [](Book& b) { b.ClearRange(21, 2, 40, 2, ClearKind::Contents); }},
        {"lines holding values",
         [](Book& b) {
             for (int r = 11; r <= 20; ++r) b.SetCellNumber(1, r, 2, 1000 + r);
         }},
        // F1 reads a plain G1 that the change writes: F1 must follow it.
        {"a read formula become a value", [](Book& b) { b.SetCellNumber(1, 1, 7, 5); }},
        {"only a total left",
         [](Book& b) {
             b.ClearRange(1, 2, kRows, 2, ClearKind::Contents);
             b.ClearCell(1, 1, 4);
         }},
        // The same cells with other formulas: G1 now reads F1, which must come first.
        {"formulas swapped",
         [](Book& b) {
             test::Put(b, "F1", "=A1*2");
             test::Put(b, "G1", "=F1+1");
         }},
        {"a formula the whole lacks", [](Book& b) { test::Put(b, "J1", "=C2*3+G1"); }},
    };
    // Twice through: a whole's second bulk change finds the changed cells another way.
    for (int round = 0; round < 2; ++round)
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.name) + ", round " + std::to_string(round));
            const std::string path = root.File("part.vts");
            WriteBook(path, k.part);
            Book loaded, graphed, recalculated;
            loaded.ReadFile(path);
            graphed.ReadFile(path);
            recalculated.ReadFile(path);
            BuildGraph(graphed);
            Change(loaded);
            Change(graphed);
            EXPECT_EQ(test::CellValues(loaded), test::CellValues(graphed));
            EXPECT_EQ(test::Number(loaded, "F1"), test::Number(graphed, "F1"));
            Change(recalculated);
            recalculated.Recalc();
            EXPECT_EQ(test::CellValues(recalculated), test::CellValues(graphed));
        }
}

TEST_F(BookWholeOrder, AWholeWithACycleOrNoFormulaIsNotKept) {
    Book cycle;
    test::Put(cycle, "A1", "=B1+1");
    test::Put(cycle, "B1", "=A1+1");
    test::Put(cycle, "C1", "=5");
    EXPECT_FALSE(cycle.KeepOrderAsWhole());
    Book plain;
    plain.SetCellNumber(1, 1, 1, 3);
    EXPECT_FALSE(plain.KeepOrderAsWhole());
}

}  // namespace
}  // namespace corvanel
