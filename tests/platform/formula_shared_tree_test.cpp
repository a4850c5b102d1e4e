// A shared formula keeps its argument lists in one block of its own. Copies, moves and
// edits of copies must never reach into that block once the shared tree is gone.
#include "formula_fixture.h"

namespace corvanel::formula::testing {
namespace {

// Trees of every shape: no lists, one list, lists nested deep, long lists, empty calls.
const struct {
    const char* text;
    double value;  // with A1 = 2, B1 = 3
} kTrees[] = {
    {"1", 1},
    {"A1", 2},
    {"A1+B1", 5},
    {"-A1", -2},
    {"SUM(A1,B1,4,5,6,7,8,9,10,11,12)", 77},
    {"IF(A1>1,IF(B1>2,IF(A1+B1=5,ROUND(A1*B1/2,0),-1),-2),-3)", 3},
    {"((((A1))))*(B1+(1+(2+(3+4))))", 26},
    {"TODAY()*0+LEN(\"abc\")+MAX(A1,MIN(B1,SUM(A1:B1),ABS(-1)))", 5},
};

class FormulaSharedTree : public ::testing::Test {
protected:
    void SetUp() override {
        book.Set("A1", N(2));
        book.Set("B1", N(3));
    }
    double NumberOf(const Formula& f) { return Evaluate(f, kAt, book).number; }
    TestBook book;
    static constexpr CellPos kAt{1, 10, 10};
};

TEST_F(FormulaSharedTree, CopiesOutliveTheSharedTree) {
    for (const auto& t : kTrees) {
        SCOPED_TRACE(t.text);
        FormulaPtr shared = book.Compile(t.text, kAt);
        ASSERT_TRUE(shared);
        Formula copy = *shared;
        Formula assigned;
        assigned = *shared;
        FormulaPtr again = FormulaPtr::Make(*shared);  // a second block from a copy
        FormulaPtr moved = Offset(shared, kAt, {1, 11, 10});
        EXPECT_TRUE(copy == *shared);
        shared.reset();
        // Lists of the copies grow and move where the shared tree's could not.
        Formula taken = std::move(copy);
        taken.root.args.emplace_back(Node{});
        taken.root.args.resize(taken.root.args.size() - 1);
        EXPECT_EQ(ToText(taken, kAt, book), t.text);
        EXPECT_EQ(ToText(assigned, kAt, book), t.text);
        EXPECT_EQ(ToText(*again, kAt, book), t.text);
        EXPECT_EQ(NumberOf(taken), t.value);
        EXPECT_EQ(NumberOf(*again), t.value);
        again.reset();
        Formula reassigned = *moved;
        reassigned = std::move(taken);  // drops a copy of a shared tree for another
        EXPECT_EQ(NumberOf(reassigned), t.value);
    }
}

// A book full of one shared tree, edited cell by cell: each edit copies, the shared tree
// stays, and the last holder frees it.
TEST_F(FormulaSharedTree, EditsOfCopiesLeaveTheSharedTreeWhole) {
    for (const auto& t : kTrees) {
        SCOPED_TRACE(t.text);
        std::vector<FormulaPtr> cells(20, book.Compile(t.text, kAt));
        for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = Offset(cells[i], kAt, {1, 10, 11});
        for (std::size_t i = 1; i < cells.size(); i += 2) {
            EXPECT_EQ(ToText(*cells[i], kAt, book), t.text);
            EXPECT_EQ(NumberOf(*cells[i]), t.value);
        }
        cells.clear();
    }
}

}  // namespace
}  // namespace corvanel::formula::testing
