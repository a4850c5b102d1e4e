// Reference adjustment: copy/fill, insert/delete, move, sheet renumbering.
#include "formula_fixture.h"

namespace corvanel::formula::testing {
namespace {

class FormulaAdjust : public ::testing::Test {
protected:
    std::string Print(const FormulaPtr& f, CellPos at = {}) { return ToText(*f, at, book); }
    TestBook book;
    // Where the copied formulas stand: far enough from the edges for every copy below.
    static constexpr CellPos kAt{1, 500, 100};
    static CellPos At(int dRow, int dCol) { return {kAt.sheet, kAt.row + dRow, kAt.col + dCol}; }
};

TEST_F(FormulaAdjust, OffsetMovesRelativeParts) {
    const struct { const char* in; int dRow, dCol; const char* out; } cases[] = {
        {"A1+$A$1+A$1+$A1", 2, 1, "B3+$A$1+B$1+$A3"},
        {"SUM(A1:B2)", 1, 1, "SUM(B2:C3)"},
        {"SUM($A$1:B2)", 3, 0, "SUM($A$1:B5)"},
        {"A2", -1, 0, "A1"},
        {"A1", -1, 0, "#REF!"},
        {"A1*2", 0, -1, "#REF!*2"},
        {"IV1", 0, 1, "#REF!"},
        {"A16384", 1, 0, "#REF!"},
        {"SUM(C:C)", 5, 1, "SUM(D:D)"},
        {"SUM($C:$C)", 5, 1, "SUM($C:$C)"},
        {"SUM(3:5)", 2, 3, "SUM(5:7)"},
        {"SUM(A1:A$5)", 10, 0, "SUM(A$5:A11)"},  // corners swap, each keeping its $
        {"Sheet2!A1", 1, 0, "Sheet2!A2"},
        {"'[madata.vts]Sheet1'!B2", 1, 1, "'[madata.vts]Sheet1'!C3"},
    };
    for (const auto& c : cases) {
        FormulaPtr f = book.Compile(c.in, kAt);
        const CellPos to = At(c.dRow, c.dCol);
        EXPECT_EQ(c.out, Print(Offset(f, kAt, to), to)) << c.in;
        EXPECT_EQ(c.in, Print(f, kAt)) << "the original is untouched";
    }
    FormulaPtr fixed = book.Compile("$A$1+SUM($B:$B)+1", kAt);
    EXPECT_EQ(fixed, Offset(fixed, kAt, At(3, 3)));
    EXPECT_EQ(fixed, Offset(fixed, kAt, kAt));
    // Relative references are stored relative: a copy keeps the tree (a fill copies thousands).
    FormulaPtr relative = book.Compile("A1+SUM(B2:C3)+Sheet2!D4+SUM(C:C)+'[madata.vts]Sheet1'!B2", kAt);
    EXPECT_EQ(relative, Offset(relative, kAt, At(7, 2)));
    FormulaPtr swapping = book.Compile("SUM(A1:A$5)", kAt);
    EXPECT_NE(swapping, Offset(swapping, kAt, At(10, 0)));
}

TEST_F(FormulaAdjust, ShiftFollowsInsertedAndDeletedCells) {
    Shift insertRows{0, 1, true, 3, 2, 1, kMaxCols};    // 2 rows inserted at row 3
    Shift deleteRows{0, 1, true, 3, -2, 1, kMaxCols};   // rows 3:4 deleted
    Shift insertCol{0, 1, false, 2, 1, 1, kMaxRows};    // a column inserted at B
    Shift deleteCols{0, 1, false, 2, -2, 1, kMaxRows};  // columns B:C deleted
    Shift bandDown{0, 1, true, 2, 1, 2, 3};             // cells B2:C2 inserted, shifting down
    Shift bandUp{0, 1, true, 2, -1, 2, 3};              // cells B2:C2 deleted, shifting up
    Shift sheet2{0, 2, true, 1, 1, 1, kMaxCols};        // a row inserted at the top of Sheet2
    Shift bottom{0, 1, true, 16384, 1, 1, kMaxCols};
    const struct { const char* in; const Shift* s; const char* out; } cases[] = {
        {"A1+A2", &insertRows, "A1+A2"},
        {"A3", &insertRows, "A5"},
        {"$A$3", &insertRows, "$A$5"},          // absolute references follow their cells too
        {"SUM(A1:A5)", &insertRows, "SUM(A1:A7)"},  // inserted inside: grows
        {"SUM(A3:A5)", &insertRows, "SUM(A5:A7)"},  // inserted at the first row: moves
        {"SUM(A1:A2)", &insertRows, "SUM(A1:A2)"},  // just below: unchanged
        {"SUM(C:C)", &insertRows, "SUM(C:C)"},
        {"SUM(3:5)", &insertRows, "SUM(5:7)"},
        {"Sheet2!A3", &insertRows, "Sheet2!A3"},
        {"A3", &deleteRows, "#REF!"},
        {"A5+A2", &deleteRows, "A3+A2"},
        {"SUM(A1:A5)", &deleteRows, "SUM(A1:A3)"},
        {"SUM(A3:A4)", &deleteRows, "SUM(#REF!)"},
        {"SUM(A4:A6)", &deleteRows, "SUM(A3:A4)"},
        {"SUM(A1:A3)", &deleteRows, "SUM(A1:A2)"},  // last row deleted: shrinks
        {"SUM(4:9)", &deleteRows, "SUM(3:7)"},
        {"A1+B1+C1", &insertCol, "A1+C1+D1"},
        {"SUM(A1:C1)", &insertCol, "SUM(A1:D1)"},
        {"SUM($B:$B)", &insertCol, "SUM($C:$C)"},
        {"SUM(1:1)", &insertCol, "SUM(1:1)"},
        {"A1+B1+D1", &deleteCols, "A1+#REF!+B1"},
        {"SUM(A1:E1)", &deleteCols, "SUM(A1:C1)"},
        {"SUM(B:C)", &deleteCols, "SUM(#REF!)"},
        {"B5+D5", &bandDown, "B6+D5"},             // outside the band: stays
        {"SUM(B1:C9)", &bandDown, "SUM(B1:C10)"},
        {"SUM(A1:C9)", &bandDown, "SUM(A1:C9)"},   // partly outside the band: stays
        {"B2+B3", &bandUp, "#REF!+B2"},
        {"Sheet2!A5+A5", &sheet2, "Sheet2!A6+A5"},
        {"A16384", &bottom, "#REF!"},
        {"SUM(A16000:A16384)", &bottom, "SUM(A16000:A16384)"},
    };
    for (const auto& c : cases) {
        FormulaPtr f = book.Compile(c.in);
        EXPECT_EQ(c.out, Print(ApplyShift(f, {}, {}, *c.s))) << c.in;
    }
    // A formula on Sheet2 refers to its own sheet without naming it; its cell moves too.
    FormulaPtr own = book.Compile("A5", {2, 1, 1});
    EXPECT_EQ("A6", Print(ApplyShift(own, {2, 1, 1}, {2, 2, 1}, sheet2), {2, 2, 1}));
    EXPECT_EQ(own, ApplyShift(own, {1, 1, 1}, {1, 1, 1}, sheet2));
    FormulaPtr untouched = book.Compile("SUM(A1:A2)+Sheet2!A1");
    EXPECT_EQ(untouched, ApplyShift(untouched, {}, {}, insertRows));
}

TEST_F(FormulaAdjust, MoveCarriesReferencesInsideTheBlock) {
    Move m{0, 1, 1, 1, 2, 2, 5, 2};  // A1:B2 moved to C6:D7
    const struct { const char* in; const char* out; } cases[] = {
        {"A1", "C6"},
        {"$A$1+B2", "$C$6+D7"},
        {"SUM(A1:B2)", "SUM(C6:D7)"},
        {"SUM(A1:B3)", "SUM(A1:B3)"},  // not wholly inside
        {"C1", "C1"},
        {"Sheet2!A1", "Sheet2!A1"},
    };
    // The formulas stand outside the block, at kAt.
    for (const auto& c : cases)
        EXPECT_EQ(c.out, Print(ApplyMove(book.Compile(c.in, kAt), kAt, kAt, m), kAt)) << c.in;
    Move off{0, 1, 1, 1, 2, 2, 16383, 0};
    EXPECT_EQ("#REF!", Print(ApplyMove(book.Compile("A2", kAt), kAt, kAt, off), kAt));
    FormulaPtr f = book.Compile("E5", kAt);
    EXPECT_EQ(f, ApplyMove(f, kAt, kAt, m));
}

TEST_F(FormulaAdjust, RenumberSheets) {
    // Sheet2 deleted: Sheet1 stays 1, My Sheet becomes 2.
    std::vector<int> newIndex{0, 1, 0, 2};
    FormulaPtr f = book.Compile("Sheet2!A1+'My Sheet'!A1+Sheet1!A1+A1");
    FormulaPtr g = RenumberSheets(f, 1, newIndex);
    book.sheets = {"Sheet1", "My Sheet"};
    EXPECT_EQ("#REF!+'My Sheet'!A1+Sheet1!A1+A1", Print(g));
    FormulaPtr same = book.Compile("Sheet1!A1+A1");
    EXPECT_EQ(same, RenumberSheets(same, 1, newIndex));
}

TEST_F(FormulaAdjust, VisitReferencesSeesEveryArea) {
    FormulaPtr f = book.Compile("SUM(A1:A5,Sheet2!C1:C5)+IF(B1,$D$4,0)");
    std::vector<std::string> seen;
    VisitReferences(*f, {}, [&](const Reference& r) {
        seen.push_back(std::to_string(r.sheet) + ":" + A1(r.row1, r.col1) + ":" + A1(r.row2, r.col2));
    });
    EXPECT_EQ((std::vector<std::string>{"0:A1:A5", "2:C1:C5", "0:B1:B1", "0:D4:D4"}), seen);
}

TEST_F(FormulaAdjust, CornersInPlaceAreThoseOfTheAbsoluteReference) {
    // Evaluation reads a reference's corners in place; they must be AbsoluteAt's, #REF!
    // wherever that is invalid, at the top-left and bottom-right edges of the sheet too.
    const char* refs[] = {"A1",          "$A$1",       "B2:D4",           "D4:B2",      "A$5:A1",
                          "$C:$C",       "C:E",        "3:5",             "$3:$5",      "Sheet2!B2",
                          "'[madata.vts]Sheet1'!B2:C3", "IV16384",        "A1:IV16384"};
    const CellPos at[] = {kAt, At(-499, -99), At(-498, 0), At(15884, 156), At(0, -99), At(100, 50)};
    int invalid = 0;
    for (const char* text : refs)
        for (const CellPos& to : at) {
            SCOPED_TRACE(std::string(text) + " at row " + std::to_string(to.row) + ", column " +
                         std::to_string(to.col));
            FormulaPtr f = book.Compile(text, kAt);
            ASSERT_EQ(f->root.kind, NodeKind::Ref);
            const Reference& stored = f->root.Ref();
            const Reference whole = AbsoluteAt(stored, to);
            int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
            const bool valid = AbsoluteCorners(stored, to, r1, c1, r2, c2);
            EXPECT_EQ(valid, !whole.invalid);
            if (!valid) {
                ++invalid;
                continue;
            }
            EXPECT_EQ(A1(r1, c1) + ":" + A1(r2, c2), A1(whole.row1, whole.col1) + ":" + A1(whole.row2, whole.col2));
        }
    EXPECT_GT(invalid, 0) << "no reference fell off the sheet";
}

}  // namespace
}  // namespace corvanel::formula::testing
