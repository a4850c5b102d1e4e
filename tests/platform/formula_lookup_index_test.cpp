// SUMIF, COUNTIF, MATCH, VLOOKUP and HLOOKUP give the same results through an exact-match
// index as by reading every cell, whatever the mix of values they meet.
#include <bit>
#include <cstdint>

#include "formula_fixture.h"
#include "platform/formula/lookup_index.h"

namespace corvanel::formula::testing {
namespace {

// Serves an index of any area asked for (or none), built from the cells as they stand.
class IndexedBook : public TestBook {
public:
    bool indexed = true;
    int served = 0;
    const ExactIndex* LookupIndex(int book, int sheet, int row1, int col1, int row2, int col2) override {
        if (!indexed) return nullptr;
        index_ = ExactIndex();
        const std::uint32_t cols = std::uint32_t(col2 - col1 + 1);
        ForEachCell(book, sheet, row1, col1, row2, col2, [&](int r, int c, const Value& v) {
            index_.Add(v, std::uint32_t(r - row1) * cols + std::uint32_t(c - col1));
            return true;
        });
        index_.Finish();
        ++served;
        return &index_;
    }

private:
    ExactIndex index_;
};

// Two numbers one step apart across the boundary of the index's number granules.
double EdgeBelow() { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(1234.5) | 0x3F); }
double EdgeAbove() { return std::bit_cast<double>((std::bit_cast<std::uint64_t>(1234.5) | 0x3F) + 1); }

constexpr int kKeys = 30;  // the list below, written twice: rows 1..60

Value KeyAt(int i) {
    const Value keys[kKeys] = {
        N(10), S("10"), S("abc"), S("ABC"), S("Abc "), E(ErrorCode::NA), B(true), B(false), Value(),
        N(0.1 + 0.2), N(0.3), N(-0.0), N(0), S(""), S("École"), S("éCOLE"), S("a*c"), S("abbc"),
        S("x?y"), S("TRUE"), E(ErrorCode::Div0), N(1e15), N(1e15 + 1), N(EdgeBelow()), N(-7.25),
        S("-7.25"), N(2.5), S("Straße"), S("STRASSE"), N(1e-300)};
    return keys[i];
}

class LookupIndexTest : public ::testing::Test {
protected:
    // A1:A60 the keys twice, B1:B60 amounts (one error); rows 100 and 101 the same across.
    void SetUp() override {
        for (int row = 1; row <= 2 * kKeys; ++row) {
            const Value key = KeyAt((row - 1) % kKeys);
            const Value amount = row == 55 ? E(ErrorCode::Div0) : N(row * 1.25);
            if (!key.IsEmpty()) {
                book.Set(1, A1(row, 1), key);
                book.Set(1, A1(100, row), key);
            }
            book.Set(1, A1(row, 2), amount);
            book.Set(1, A1(101, row), amount);
        }
    }
    // The formula with the criterion in Sheet2!A1, by index and by scan.
    std::pair<Value, Value> Both(const char* formula, const Value& criterion) {
        if (criterion.IsEmpty()) book.cells.erase({0, 2, 1, 1});
        else book.Set(2, "A1", criterion);
        book.indexed = true;
        const Value byIndex = book.Eval(formula);
        book.indexed = false;
        const Value byScan = book.Eval(formula);
        return {byIndex, byScan};
    }
    IndexedBook book;
};

const char* const kFormulas[] = {
    "SUMIF(A1:A60,Sheet2!A1,B1:B60)",
    "COUNTIF(A1:A60,Sheet2!A1)",
    "SUMIF(A1:B60,Sheet2!A1)",  // two columns, read row by row
    "COUNTIF(A100:BH101,Sheet2!A1)",
    "MATCH(Sheet2!A1,A1:A60,0)",
    "MATCH(Sheet2!A1,A100:BH100,0)",
    "VLOOKUP(Sheet2!A1,A1:B60,2,FALSE)",
    "HLOOKUP(Sheet2!A1,A100:BH101,2,FALSE)",
};

TEST_F(LookupIndexTest, IndexGivesWhatAScanGives) {
    std::vector<Value> criteria;
    for (int i = 0; i < kKeys; ++i) criteria.push_back(KeyAt(i));
    for (const char* text : {"=10", "=abc", "école", "ÉCOLE", "0.3", "#N/A", "a~*c", "a?c", "a*",
                             ">5", "<>abc", "strasse", "STRAßE", "nothing", " abc"})
        criteria.push_back(S(text));
    for (double x : {EdgeAbove(), 1e15 + 2, 1e14 + 1, 0.30000000000000004, 1.0, -7.25, 1e-300 * (1 + 1e-15)})
        criteria.push_back(N(x));
    for (const char* f : kFormulas)
        for (const Value& c : criteria) {
            const auto [byIndex, byScan] = Both(f, c);
            EXPECT_EQ(Show(byScan), Show(byIndex)) << f << " with " << Show(c);
        }
}

TEST_F(LookupIndexTest, EqualValuesAreFoundWhereverTheyAreFiled) {
    struct Case {
        const char* formula;
        Value criterion;
        Value expected;
    };
    const Case cases[] = {
        {"COUNTIF(A1:A60,Sheet2!A1)", S("abc"), N(4)},            // case-insensitive, not "Abc "
        {"COUNTIF(A1:A60,Sheet2!A1)", S("ÉCOLE"), N(4)},          // beyond ASCII
        {"COUNTIF(A1:A60,Sheet2!A1)", N(0.3), N(4)},              // 0.1+0.2 equals 0.3
        {"COUNTIF(A1:A60,Sheet2!A1)", N(EdgeAbove()), N(2)},      // in the next granule
        {"COUNTIF(A1:A60,Sheet2!A1)", N(1e15 + 1), N(4)},         // equal to 15 digits
        {"COUNTIF(A1:A60,Sheet2!A1)", N(1e14 + 1), N(0)},
        {"SUMIF(A1:A60,Sheet2!A1,B1:B60)", N(10), N((1 + 2 + 31 + 32) * 1.25)},  // "10" too
        {"COUNTIF(A1:A60,Sheet2!A1)", S("-7.25"), N(4)},          // the number and its text
        {"MATCH(Sheet2!A1,A1:A60,0)", S("10"), N(2)},            // MATCH keeps kinds apart
        {"SUMIF(A1:A60,Sheet2!A1,B1:B60)", N(-7.25), E(ErrorCode::Div0)},  // row 55
        {"SUMIF(A1:A60,Sheet2!A1,B1:B60)", S(""), N((9 + 14 + 39 + 44) * 1.25)},  // blank and ""
        {"MATCH(Sheet2!A1,A1:A60,0)", S("ÉCOLE"), N(15)},        // the first of several
        {"MATCH(Sheet2!A1,A1:A60,0)", N(EdgeAbove()), N(24)},
        {"VLOOKUP(Sheet2!A1,A1:B60,2,FALSE)", S("straße"), N(28 * 1.25)},
        {"HLOOKUP(Sheet2!A1,A100:BH101,2,FALSE)", B(false), N(8 * 1.25)},
    };
    for (const Case& c : cases) {
        const auto [byIndex, byScan] = Both(c.formula, c.criterion);
        EXPECT_EQ(Show(c.expected), Show(byIndex)) << c.formula << " with " << Show(c.criterion);
        EXPECT_EQ(Show(c.expected), Show(byScan)) << c.formula << " with " << Show(c.criterion);
    }
}

TEST_F(LookupIndexTest, IndexServesPlainEqualityOnly) {
    struct Case {
        const char* formula;
        Value criterion;
        bool indexed;
    };
    const Case cases[] = {
        {"SUMIF(A1:A60,Sheet2!A1,B1:B60)", N(10), true},
        {"COUNTIF(A1:A60,Sheet2!A1)", S("=abc"), true},
        {"COUNTIF(A1:A60,Sheet2!A1)", S("a*c"), false},  // wildcards
        {"COUNTIF(A1:A60,Sheet2!A1)", S(">5"), false},
        {"COUNTIF(A1:A60,Sheet2!A1)", S(""), false},     // blank cells match
        {"MATCH(Sheet2!A1,A1:A60,0)", S(">5"), true},    // MATCH takes it as text
        {"MATCH(Sheet2!A1,A1:A60,0)", S("x?y"), false},
        {"MATCH(Sheet2!A1,A1:A60,1)", N(10), false},     // sorted look-up
        {"VLOOKUP(Sheet2!A1,A1:B60,2,TRUE)", N(10), false},
        {"COUNTIF(A1:A20,Sheet2!A1)", N(10), false},     // too few cells to pay
    };
    for (const Case& c : cases) {
        book.Set(2, "A1", c.criterion);
        book.indexed = true;
        book.served = 0;
        book.Eval(c.formula);
        EXPECT_EQ(c.indexed, book.served > 0) << c.formula << " with " << Show(c.criterion);
    }
}

}  // namespace
}  // namespace corvanel::formula::testing
