// Formulas evaluated against a small book: operators, precedence, coercion, errors,
// references and the core functions.
#include <random>

#include "formula_fixture.h"

namespace corvanel::formula::testing {
namespace {

struct Case {
    const char* formula;
    Value expected;
};

class FormulaEval : public ::testing::Test {
protected:
    void SetUp() override {
        book.Set("A1", N(10));
        book.Set("A2", N(20));
        book.Set("A3", N(30));
        book.Set("A4", S("abc"));
        book.Set("A5", B(true));
        book.Set("B1", S("5"));
        book.Set("B2", E(ErrorCode::Div0));
        book.Set("B3", S(" 2.5 "));
        book.Set("B4", S("1,234"));
        book.Set("C1", N(1.5));
        book.Set("C3", N(-2));
        book.Set("C16384", N(100));
        book.Set(2, "A1", N(7));
        book.Set(2, "B2", N(8));
        book.Set(3, "A1", N(1));
        book.Set(3, "B2", N(2));
    }
    void Check(const Case* cases, std::size_t n, CellPos at = {1, 20, 20}) {
        for (std::size_t i = 0; i < n; ++i) {
            Value v = book.Eval(cases[i].formula, at);
            EXPECT_EQ(Show(cases[i].expected), Show(v)) << "=" << cases[i].formula;
        }
    }
    TestBook book;
};

TEST_F(FormulaEval, OperatorsAndPrecedence) {
    const Case cases[] = {
        {"1+2*3", N(7)},
        {"(1+2)*3", N(9)},
        {"-2^2", N(4)},           // unary minus binds tighter than ^
        {"2^3^2", N(64)},         // ^ is left-associative
        {"-5%", N(-0.05)},
        {"50%*2", N(1)},
        {"2*10%", N(0.2)},
        {"1+2&3", S("33")},       // & below +
        {"1+2=3", B(true)},       // comparison lowest
        {"\"a\"&1+1=\"a2\"", B(true)},
        {"10/4", N(2.5)},
        {"7-2-1", N(4)},
        {"8/2/2", N(2)},
        {"+3", N(3)},
        {"--3", N(3)},
        {"2^-1", N(0.5)},
        {"1<2", B(true)},
        {"2<=2", B(true)},
        {"3>=4", B(false)},
        {"1<>1", B(false)},
        {"=1+1", N(2)},           // a leading "=" is skipped
        {"  1 + 1  ", N(2)},
        {"1E3+1", N(1001)},
        {".5*2", N(1)},
    };
    Check(cases, std::size(cases));
}

TEST_F(FormulaEval, CoercionAndComparison) {
    const Case cases[] = {
        {"B1+1", N(6)},              // text spelling a number is a number in arithmetic
        {"B3*2", N(5)},
        {"B4+1", N(1235)},           // "1,234" is, as the spreadsheet reads it
        {"\"1,000\"+0", N(1000)},
        {"\"2024-01-15\"+0", N(45306)},  // ISO date text is the date's serial
        {"\"1,0000\"+0", E(ErrorCode::Value)},
        {"\"12-5\"+0", E(ErrorCode::Value)},
        {"1E+20&\"\"", S("1E+20")},     // numbers become text in the General form
        {"123456789012345678&\"\"", S("1.23456789012346E+17")},
        {"999999999999999&\"\"", S("999999999999999")},
        {"-1E+100&\"\"", S("-1E+100")},
        {"A4+1", E(ErrorCode::Value)},
        {"\"\"+1", E(ErrorCode::Value)},
        {"A5+1", N(2)},
        {"Z99+1", N(1)},             // empty is 0
        {"Z99&\"x\"", S("x")},       // and "" as text
        {"Z99", N(0)},               // an empty cell's value shows 0
        {"Z99=0", B(true)},
        {"Z99=\"\"", B(true)},
        {"1<\"a\"", B(true)},        // numbers < text < booleans
        {"\"z\"<TRUE", B(true)},
        {"\"abc\"=\"ABC\"", B(true)},  // case-insensitive
        {"\"a\"<\"B\"", B(true)},
        {"1=\"1\"", B(false)},
        {"0.1+0.2=0.3", B(true)},
        {"1&TRUE", S("1TRUE")},
        {"1.5&\"\"", S("1.5")},
        {"-A4", E(ErrorCode::Value)},
        {"-B1", N(-5)},
    };
    Check(cases, std::size(cases));
}

TEST_F(FormulaEval, ErrorsPropagate) {
    const Case cases[] = {
        {"1/0", E(ErrorCode::Div0)},
        {"B2+1", E(ErrorCode::Div0)},
        {"1+B2", E(ErrorCode::Div0)},
        {"#N/A+1/0", E(ErrorCode::NA)},  // the left error wins
        {"B2&\"x\"", E(ErrorCode::Div0)},
        {"B2=1", E(ErrorCode::Div0)},
        {"FOO(1)", E(ErrorCode::Name)},
        {"Nowhere!A1", E(ErrorCode::Ref)},
        {"'[madata.vts]Sheet1'!A1", E(ErrorCode::Ref)},  // not bound
        {"#REF!", E(ErrorCode::Ref)},
        {"0^0", E(ErrorCode::Num)},
        {"(-8)^0.5", E(ErrorCode::Num)},
        {"10^400", E(ErrorCode::Num)},
        {"SQRT(-1)", E(ErrorCode::Num)},
        {"-#VALUE!", E(ErrorCode::Value)},
        {"REPT(\"ab\",16000)&REPT(\"c\",800)", E(ErrorCode::Value)},  // longer than a cell holds
    };
    Check(cases, std::size(cases));
}

TEST_F(FormulaEval, References) {
    const Case cases[] = {
        {"A1+$A$2+A$3+$A3", N(90)},
        {"Sheet2!A1", N(7)},
        {"sheet2!b2", N(8)},
        {"'My Sheet'!A1+'My Sheet'!B2", N(3)},
        {"SUM('My Sheet'!A1:B2)", N(3)},
        {"SUM(A1:A5)", N(60)},            // text and booleans in ranges are skipped
        {"SUM(A1:A3,C1:C3)", N(59.5)},    // multi-area
        {"SUM(A:A)", N(60)},
        {"SUM($C:$C)", N(99.5)},
        {"SUM(C1:C16384)", N(99.5)},
        {"SUM(1:1)", N(11.5)},            // row 1: A1, C1; "5" is text
        {"SUM(1:2)", E(ErrorCode::Div0)}, // row 2 holds an error
        {"SUM((A1:A3))", N(60)},
    };
    Check(cases, std::size(cases));
}

TEST_F(FormulaEval, UnqualifiedReferencesReadTheFormulasOwnSheet) {
    EXPECT_EQ(Show(N(7)), Show(book.Eval("A1", {2, 5, 5})));
    EXPECT_EQ(Show(N(17)), Show(book.Eval("A1+Sheet1!A1", {2, 5, 5})));
    EXPECT_EQ(Show(N(15)), Show(book.Eval("SUM(A1:B2)", {2, 5, 5})));
}

TEST_F(FormulaEval, ImplicitIntersection) {
    // A range where one value is expected gives the cell in the formula's row or column.
    EXPECT_EQ(Show(N(20)), Show(book.Eval("A1:A3*1", {1, 2, 5})));
    EXPECT_EQ(Show(E(ErrorCode::Value)), Show(book.Eval("A1:A3*1", {1, 9, 5})));
    book.Set("D7", N(4));
    EXPECT_EQ(Show(N(4)), Show(book.Eval("A7:F7+0", {1, 30, 4})));
    EXPECT_EQ(Show(E(ErrorCode::Value)), Show(book.Eval("A1:B3+0", {1, 2, 5})));
}

TEST_F(FormulaEval, ExternalBooks) {
    int k = book.ExternalIndex("madata.vts");
    book.externalSheets[k] = {"Sheet1", "Totals"};
    book.Set(2, "C4", N(42), k);
    const Case unbound[] = {{"'[madata.vts]Totals'!C4", E(ErrorCode::Ref)}};
    Check(unbound, 1);
    book.bound.insert(k);
    const Case cases[] = {
        {"'[madata.vts]Totals'!C4", N(42)},
        {"[madata.vts]Totals!C4+1", N(43)},
        {"SUM('[madata.vts]Totals'!C1:C9)", N(42)},
        {"'[madata.vts]Missing'!C4", E(ErrorCode::Ref)},
    };
    Check(cases, std::size(cases));
}

TEST_F(FormulaEval, BalancingTotalsComeOutZero) {
    EXPECT_EQ(0.0, book.Eval("0.1+0.2-0.3").number);
    EXPECT_EQ(0.0, book.Eval("SUM(0.1,0.2,-0.3)").number);
    // Ten thousand two-decimal amounts and their negatives, shuffled.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cents(-5000000, 5000000);
    std::vector<double> amounts;
    for (int i = 0; i < 10000; ++i) {
        double a = cents(rng) / 100.0;
        amounts.push_back(a);
        amounts.push_back(-a);
    }
    std::shuffle(amounts.begin(), amounts.end(), rng);
    for (std::size_t i = 0; i < amounts.size(); ++i)
        book.Set(1, A1(int(i % 10000) + 1, 8 + int(i / 10000)), N(amounts[i]));
    Value v = book.Eval("SUM(H:I)", {1, 1, 1});
    ASSERT_TRUE(v.IsNumber()) << Show(v);
    EXPECT_EQ(0.0, v.number);
    // Amounts that balance in decimal though not as doubles.
    book.cells.clear();
    const double ledger[] = {1234.56, -234.56, -999.99, 0.01, 10.10, -10.05, -0.05, 0.07, -0.09, 0.02, -0.01, -0.01};
    for (std::size_t i = 0; i < std::size(ledger); ++i) book.Set(1, A1(int(i) + 1, 1), N(ledger[i]));
    EXPECT_EQ(0.0, book.Eval("SUM(A1:A12)").number);
}

TEST_F(FormulaEval, RangeSumVisitsOnlyFilledCells) {
    book.reads = 0;
    book.Eval("SUM(C1:C16384)");
    EXPECT_LE(book.reads, 5);
}

TEST_F(FormulaEval, VolatileFormulas) {
    EXPECT_TRUE(book.Compile("TODAY()+1")->isVolatile);
    EXPECT_TRUE(book.Compile("IF(A1,NOW(),0)")->isVolatile);
    EXPECT_FALSE(book.Compile("SUM(A1:A3)")->isVolatile);
}

// A literal's value holds its characters on its own: it stays whole after its formula is gone.
TEST_F(FormulaEval, TextLiteralsOutliveTheirFormula) {
    const struct {
        const char* formula;
        const char* text;
    } cases[] = {
        {"\"\"", ""},
        {"\"x\"", "x"},
        {"\"a\"\"b\"", "a\"b"},
        {"\"longer than any string kept in place, by a margin\"", "longer than any string kept in place, by a margin"},
        {"\"\u00e9t\u00e9 \u00a3 5\"", "\u00e9t\u00e9 \u00a3 5"},
        {"IF(A1>5,\"over five, and long enough to be held apart\",\"no\")", "over five, and long enough to be held apart"},
    };
    for (const auto& c : cases) {
        FormulaPtr f = book.Compile(c.formula, {1, 20, 20});
        ASSERT_TRUE(f) << c.formula;
        const Value v = Evaluate(*f, {1, 20, 20}, book);
        f.reset();
        const std::vector<std::string> after(8, std::string(60, '#'));  // takes freed memory
        EXPECT_TRUE(v.IsText()) << c.formula;
        EXPECT_EQ(c.text, v.text.str()) << c.formula;
    }
}

// A call written out more than once in a formula (the trial-balance parsers spell one clean-up
// chain of a field five times) is computed once per evaluation, with the value and the
// laziness of IF and IFERROR as if each were computed where it stands.
TEST_F(FormulaEval, RepeatedCallsAreComputedOnceWithTheirOwnValues) {
    // B4 "1,234", A4 "abc": a clean-up chain of a field, as the parsers write it.
    auto chain = [](const std::string& cell) {
        return "SUBSTITUTE(SUBSTITUTE(SUBSTITUTE(TRIM(" + cell + "&\"\"),\",\",\"\"),\"$\",\"\"),\" \",\"\")";
    };
    auto parser = [&](const std::string& cell) {
        const std::string c = chain(cell);
        return "IF(ISNUMBER(" + cell + ")," + cell + ",IF(RIGHT(" + c + ",1)=\"-\",-VALUE(LEFT(" + c + ",LEN(" + c +
               ")-1)),VALUE(" + c + ")))";
    };
    const struct {
        std::string formula;
        Value expected;
        long readsOnce, readsEach;  // cells read with the calls computed once, and each time
    } cases[] = {
        {parser("B4"), N(1234), 2, 3},
        {parser("A1"), N(10), 2, 2},  // a number: the chain is never reached
        {"IFERROR(" + parser("A4") + ",0)", N(0), 2, 3},
        // The repeat stands only in the branch not taken: never computed.
        {"IF(A1>5,1,VALUE(" + chain("B4") + ")+VALUE(" + chain("B4") + "))", N(1), 1, 1},
        {"IF(A1<5,1,VALUE(" + chain("B4") + ")+VALUE(" + chain("B4") + "))", N(2468), 2, 3},
        // One repeated call inside another, and an error repeated.
        {"LEN(" + chain("B4") + ")+LEN(" + chain("B4") + ")+LEN(" + chain("A2") + ")*VALUE(" + chain("A2") + ")", N(48), 2, 4},
        {"IFERROR(VALUE(" + chain("A4") + "),7)+IFERROR(VALUE(" + chain("A4") + "),8)", N(15), 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const CellPos at{1, 20, 20};
        FormulaPtr f = book.Compile(c.formula, at);
        ASSERT_TRUE(f);
        ASSERT_NE(f->RepeatedCalls(), nullptr);
        book.reads = 0;
        EXPECT_EQ(Show(c.expected), Show(Evaluate(*f, at, book)));
        EXPECT_EQ(book.reads, c.readsOnce);
        const Formula each = *f;  // a copy of the tree finds no repeats of its own
        ASSERT_EQ(each.RepeatedCalls(), nullptr);
        book.reads = 0;
        EXPECT_EQ(Show(c.expected), Show(Evaluate(each, at, book)));
        EXPECT_EQ(book.reads, c.readsEach);
    }
}

// What a repeated call computes belongs to one evaluation: the same tree at another cell
// reads its own row, and a formula that must be computed afresh keeps every call.
TEST_F(FormulaEval, RepeatedCallsBelongToOneEvaluation) {
    const std::string c = "SUBSTITUTE(SUBSTITUTE(TRIM(A1&\"\"),\"0\",\"\"),\"x\",\"\")";
    const std::string text = "VALUE(" + c + ")+VALUE(" + c + ")+LEN(" + c + ")*ROW()+LEN(" + c + ")";
    FormulaPtr f = book.Compile(text, {1, 1, 2});
    ASSERT_TRUE(f);
    ASSERT_NE(f->RepeatedCalls(), nullptr);
    // A1 10, A2 20, A3 30: "1", "2", "3" once their zeros go.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(Show(N(row * 2 + row + 1)), Show(Evaluate(*f, {1, row, 2}, book))) << "row " << row;

    FormulaPtr fresh = book.Compile("LEN(" + c + "&NOW())+LEN(" + c + "&NOW())+LEN(" + c + ")", {1, 1, 2});
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->isVolatile);
    EXPECT_EQ(fresh->RepeatedCalls(), nullptr);
    EXPECT_EQ(book.Compile("VALUE(" + c + ")+SUM(A1:A3)", {1, 1, 2})->RepeatedCalls(), nullptr);
}

}  // namespace
}  // namespace corvanel::formula::testing
