// The function table against Excel / LibreOffice results, errors included.
#include <cmath>

#include "formula_fixture.h"

namespace corvanel::formula::testing {
namespace {

// Evaluates formulas on one small fixed sheet and compares each result with the value expected
// from a spreadsheet. SetUp builds the sheet again before every test, a test lists its formulas in
// a table of these pairs, and Check runs the table through the book. An expected error is a Value
// like any other, so failing formulas sit beside working ones. Formulas are written without the
// leading "=", and Check adds it only to the failure message. Many expected numbers are totals
// over the SetUp cells, so changing one cell there changes results in several tests.
struct Case {
    const char* formula;
    Value expected;
};

class FormulaFunctions : public ::testing::Test {
protected:
    // The framework makes a new fixture object for each test, so cells that one test adds, such as
    // columns K and L below, are not seen by another.
    void SetUp() override {
        // A1:A6 numbers and others; B1:B6 names; C1:C6 amounts; E1:G4 a lookup table.
        const Value a[] = {N(3), N(-1.5), S("x"), B(true), N(0), N(12)};
        // Rows 2 and 6 differ only in case, which proves case-insensitive matching: their amounts
        // give 250.5 + 5 = 255.5. "Apple" and "apple pie" share a start, so a whole-cell match
        // finds one and "apple*" finds two.
        const char* names[] = {"Apple", "banana", "Cherry", "apple pie", "Date", "Banana"};
        // The total is 325.75, and 365.75 without the one negative amount. The 10 and the 5 sit on
        // the limits used below, so ">=10" and ">5" show whether the limit itself is taken.
        const double amounts[] = {100, 250.5, -40, 10, 0.25, 5};
        // The index counts from 0 but sheet rows from 1, hence i + 1. A1 takes the row first and
        // the column second.
        for (int i = 0; i < 6; ++i) {
            book.Set(1, A1(i + 1, 1), a[i]);
            book.Set(1, A1(i + 1, 2), S(names[i]));
            book.Set(1, A1(i + 1, 3), N(amounts[i]));
        }
        // Sorted keys 10, 20, 30, 40 with a text and a number column.
        for (int i = 0; i < 4; ++i) {
            // The keys must rise down the column, because the approximate MATCH and VLOOKUP cases
            // rely on sorted keys.
            book.Set(1, A1(i + 1, 5), N(10.0 * (i + 1)));
            book.Set(1, A1(i + 1, 6), S(std::string("k") + char('a' + i)));
            book.Set(1, A1(i + 1, 7), N(i + 0.5));
        }
        // H1 holds an error, H2 an empty text, and H3 onwards stay unset. The three states must
        // differ: COUNTA(H1:H3) gives 2 because only H3 is unfilled, while COUNTBLANK(H1:H4) gives
        // 3 because H2 is counted as well.
        book.Set("H1", E(ErrorCode::NA));
        book.Set("H2", S(""));
    }
    // The array reaches this method as a plain pointer, so its length has to be passed beside it.
    void Check(const Case* cases, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            Value v = book.Eval(cases[i].formula);
            // Both sides are compared as the text Show gives, which also makes a mismatch
            // readable. EXPECT rather than ASSERT lets the remaining rows run after a failure, and
            // the formula in the message tells which row it was.
            EXPECT_EQ(Show(cases[i].expected), Show(v)) << "=" << cases[i].formula;
        }
    }
    TestBook book;
};

TEST_F(FormulaFunctions, Math) {
    // 2.675 is stored slightly below its decimal value, so rounding the raw double would give
    // 2.67. In the same way 0.1*3 is stored slightly above 0.3, and a plain round up would give
    // 0.4. INT goes down, so -1.5 becomes -2, while ROUNDDOWN goes towards zero. MOD takes the
    // sign of the divisor: MOD(-1,3) is -1 + 3 = 2 and MOD(1,-3) is 1 - 3 = -2.
    const Case cases[] = {
        {"ROUND(2.675,2)", N(2.68)},      // on the shown decimal value
        {"ROUND(-2.5,0)", N(-3)},         // half away from zero
        {"ROUND(1234.567,-2)", N(1200)},
        {"ROUND(0.5)", N(1)},
        {"ROUND(1.23456,3.9)", N(1.235)},  // digits truncated
        {"ROUNDUP(0.1*3,1)", N(0.3)},
        {"ROUNDUP(-1.21,1)", N(-1.3)},
        {"ROUNDDOWN(1.29,1)", N(1.2)},
        {"ROUNDDOWN(-1.29,1)", N(-1.2)},
        {"ROUND(\"x\",1)", E(ErrorCode::Value)},
        {"ABS(-3)", N(3)},
        {"INT(-1.5)", N(-2)},
        {"INT(1.9)", N(1)},
        {"MOD(7,3)", N(1)},
        {"MOD(-1,3)", N(2)},
        {"MOD(1,-3)", N(-2)},
        {"MOD(1,0)", E(ErrorCode::Div0)},
        {"SIGN(-4)", N(-1)},
        {"SIGN(0)", N(0)},
        {"SQRT(16)", N(4)},
        {"POWER(2,10)", N(1024)},
        {"POWER(0,-1)", E(ErrorCode::Div0)},
        {"ISEVEN(4)", B(true)},
        {"ISODD(-3)", B(true)},
    };
    // std::size counts the table itself, so a new row needs no other change.
    Check(cases, std::size(cases));
}

TEST_F(FormulaFunctions, SumsAndCounts) {
    // A1:A6 holds four numbers, 3, -1.5, 0 and 12, which gives the sum 13.5, the count 4 and the
    // average 13.5 / 4 = 3.375. An error in a range passes through SUM but is ignored by COUNT. An
    // argument left empty adds nothing to a sum. Over unset cells MAX gives 0, while AVERAGE would
    // divide by zero. SUMPRODUCT with --(C1:C6>5) turns the tests into 1 and 0 and adds 100 +
    // 250.5 + 10 = 360.5.
    const Case cases[] = {
        {"SUM(C1:C6)", N(325.75)},
        {"SUM(A1:A6)", N(13.5)},          // text and TRUE in a range are skipped
        {"SUM(1,TRUE,\"2\")", N(4)},      // but count when given directly
        {"SUM(1,\"x\")", E(ErrorCode::Value)},
        {"SUM(A1:A6,H1)", E(ErrorCode::NA)},
        {"SUM(C1:C6,,1)", N(326.75)},
        {"MIN(A1:A6)", N(-1.5)},
        {"MAX(A1:A6)", N(12)},
        {"MAX(Z1:Z9)", N(0)},
        {"AVERAGE(A1:A6)", N(3.375)},
        {"AVERAGE(Z1:Z9)", E(ErrorCode::Div0)},
        {"COUNT(A1:A6)", N(4)},
        {"COUNT(1,\"2\",\"x\",TRUE)", N(3)},
        {"COUNT(A1:A6,H1)", N(4)},
        {"COUNTA(A1:A6)", N(6)},
        {"COUNTA(H1:H3)", N(2)},          // errors and "" count as filled
        {"COUNTBLANK(H1:H4)", N(3)},      // "" counts as blank
        {"SUMPRODUCT(E1:E4,G1:G4)", N(0.5 * 10 + 1.5 * 20 + 2.5 * 30 + 3.5 * 40)},
        {"SUMPRODUCT((B1:B6=\"banana\")*C1:C6)", N(255.5)},
        {"SUMPRODUCT(--(C1:C6>5),C1:C6)", N(360.5)},
        {"SUMPRODUCT(E1:E4,G1:G3)", E(ErrorCode::Value)},
        {"SUMPRODUCT(A1:A6)", N(13.5)},
    };
    Check(cases, std::size(cases));
}

TEST_F(FormulaFunctions, ConditionalSumsAndCounts) {
    // "<c" finds the two apples and the two bananas. Over B1:B10 "<>banana" gives 8, the four
    // other names plus four unset cells. "*a*" misses only Cherry, whose amount is -40, so the sum
    // rises to 365.75; "<>x" drops the same row. With the single cell C1 as sum area, the area
    // grows to six rows, or the second banana in row 6 would be lost.
    const Case cases[] = {
        {"COUNTIF(C1:C6,\">0\")", N(5)},
        {"COUNTIF(C1:C6,\">=10\")", N(3)},
        {"COUNTIF(C1:C6,10)", N(1)},
        {"COUNTIF(C1:C6,\"10\")", N(1)},
        {"COUNTIF(B1:B6,\"banana\")", N(2)},     // case-insensitive
        {"COUNTIF(B1:B6,\"=apple\")", N(1)},
        {"COUNTIF(B1:B6,\"apple*\")", N(2)},
        {"COUNTIF(B1:B6,\"?ate\")", N(1)},
        {"COUNTIF(B1:B6,\"<>banana\")", N(4)},
        {"COUNTIF(B1:B10,\"<>banana\")", N(8)},  // blanks are not "banana" either
        {"COUNTIF(B1:B10,\"\")", N(4)},
        {"COUNTIF(B1:B10,\"<>\")", N(6)},
        {"COUNTIF(B1:B6,\"<c\")", N(4)},
        {"COUNTIF(H1:H3,\"#N/A\")", N(1)},
        {"COUNTIF(A1:A6,TRUE)", N(1)},
        {"SUMIF(C1:C6,\">0\")", N(365.75)},
        {"SUMIF(B1:B6,\"banana\",C1:C6)", N(255.5)},
        {"SUMIF(B1:B6,\"banana\",C1)", N(255.5)},  // sum area takes the criteria's shape
        {"SUMIF(B1:B6,\"*a*\",C1:C6)", N(365.75)},
        {"SUMIF(A1:A6,\"<>x\",C1:C6)", N(325.75 + 40)},
        {"SUMIF(Z1:Z6,\"\",C1:C6)", N(325.75)},    // blank criteria cells match ""
        {"SUMIF(1,\">0\")", E(ErrorCode::Value)},
    };
    Check(cases, std::size(cases));
}

// Equality treats a number and its text as the same, but an order comparison does not, so "5"
// finds three cells and ">4" only two.
TEST_F(FormulaFunctions, EqualityCriteriaMatchNumbersAndTheirText) {
    // K1:K4 the number 5, the text "5", 5.0 and the text "5x"; L1:L4 amounts.
    const Value keys[] = {N(5), S("5"), N(5.0), S("5x")};
    for (int i = 0; i < 4; ++i) {
        book.Set(1, A1(i + 1, 11), keys[i]);
        // Amounts of 1, 10, 100 and 1000 make the sum show which rows matched: 111 means rows 1 to
        // 3 and not the "5x" in row 4.
        book.Set(1, A1(i + 1, 12), N(std::pow(10.0, i)));
    }
    const Case cases[] = {
        {"COUNTIF(K1:K4,\"5\")", N(3)},
        {"COUNTIF(K1:K4,5)", N(3)},
        {"COUNTIF(K1:K4,\"=5\")", N(3)},
        {"COUNTIF(K1:K4,\"<>5\")", N(1)},
        {"COUNTIF(K1:K4,\">4\")", N(2)},       // order compares numbers only
        {"SUMIF(K1:K4,\"5\",L1:L4)", N(111)},
        {"SUMIF(K1:K4,5,L1:L4)", N(111)},
        {"COUNTIF(K1:K4,\"5x\")", N(1)},
    };
    Check(cases, std::size(cases));
}

TEST_F(FormulaFunctions, Text) {
    // A number is turned into text before it is cut, so LEFT of an 18-digit number takes its six
    // characters from the exponent form and gives 1.2345. In VALUE, each group after the first
    // comma must have exactly three digits. The fourth argument of SUBSTITUTE picks one
    // occurrence, and 0 is an error even when nothing would match. FIND with a start position
    // still counts from the beginning of the text: from 3, the "b" in "abcb" is at 4. SEARCH
    // differs from FIND in ignoring case and taking wildcards.
    const Case cases[] = {
        {"LEFT(\"Hello\",2)", S("He")},
        {"LEFT(\"Hello\")", S("H")},
        {"LEFT(\"Hi\",10)", S("Hi")},
        {"LEFT(\"Hi\",-1)", E(ErrorCode::Value)},
        {"RIGHT(\"Hello\",3)", S("llo")},
        {"RIGHT(12345,2)", S("45")},
        {"VALUE(\"1,000\")", N(1000)},          // thousands separators
        {"VALUE(\"-1,234,567.5\")", N(-1234567.5)},
        {"VALUE(\" 12,345 \")", N(12345)},
        {"VALUE(\"1,00\")", E(ErrorCode::Value)},  // not grouped by threes
        {"VALUE(\"1000,000\")", E(ErrorCode::Value)},
        {"VALUE(\",100\")", E(ErrorCode::Value)},
        {"VALUE(\"2024-01-15\")", N(45306)},    // ISO date as its serial
        {"VALUE(\"2024-13-01\")", E(ErrorCode::Value)},
        {"CONCATENATE(1E+20)", S("1E+20")},       // numbers become text in the General form
        {"CONCATENATE(-1.5E+16,\"|\",123456789012345)", S("-1.5E+16|123456789012345")},
        {"LEFT(123456789012345678,6)", S("1.2345")},
        {"MID(\"Hello\",2,3)", S("ell")},
        {"MID(\"Hello\",9,3)", S("")},
        {"MID(\"Hello\",0,3)", E(ErrorCode::Value)},
        {"LEN(\"Hello\")", N(5)},
        {"LEN(\"£10\")", N(3)},                  // characters, not bytes
        {"LEN(1895)", N(4)},
        {"LEN(Z1)", N(0)},
        {"REPLACE(\"abcdef\",2,3,\"X\")", S("aXef")},
        {"REPLACE(\"abc\",5,1,\"X\")", S("abcX")},
        {"SUBSTITUTE(\"a-b-c\",\"-\",\"+\")", S("a+b+c")},
        {"SUBSTITUTE(\"a-b-c\",\"-\",\"+\",2)", S("a-b+c")},
        {"SUBSTITUTE(\"abc\",\"\",\"x\")", S("abc")},
        {"SUBSTITUTE(\"aaa\",\"a\",\"b\",0)", E(ErrorCode::Value)},
        // Nothing to replace: the text comes back as it was, and numbers as text.
        {"SUBSTITUTE(\"1234.56\",\",\",\"\")", S("1234.56")},
        {"SUBSTITUTE(SUBSTITUTE(\"(1,234)\",\"£\",\"\"),\",\",\"\")", S("(1234)")},
        {"SUBSTITUTE(1895,\"x\",\"y\")", S("1895")},
        {"SUBSTITUTE(Z1,\"x\",\"y\")", S("")},
        {"SUBSTITUTE(\"abc\",\"x\",\"y\",0)", E(ErrorCode::Value)},
        {"SUBSTITUTE(1/0,\"x\",\"y\")", E(ErrorCode::Div0)},
        {"SUBSTITUTE(\"abc\",1/0,\"y\")", E(ErrorCode::Div0)},
        {"SUBSTITUTE(\"-1\",\"-\",\"\")&SUBSTITUTE(\"-1\",\"x\",\"\")", S("1-1")},
        {"FIND(\"b\",\"abcb\")", N(2)},
        {"FIND(\"b\",\"abcb\",3)", N(4)},
        {"FIND(\"B\",\"abc\")", E(ErrorCode::Value)},    // case-sensitive
        {"FIND(\"\",\"abc\",2)", N(2)},
        {"FIND(\"a\",\"abc\",5)", E(ErrorCode::Value)},
        {"SEARCH(\"B\",\"abc\")", N(2)},
        {"SEARCH(\"c?e\",\"abcde\")", N(3)},
        {"SEARCH(\"x\",\"abc\")", E(ErrorCode::Value)},
        {"UPPER(\"abc é\")", S("ABC É")},
        {"LOWER(\"ABC\")", S("abc")},
        {"PROPER(\"hello wORLD-x\")", S("Hello World-X")},
        {"TRIM(\"  a   b  \")", S("a b")},
        {"CHAR(65)", S("A")},
        {"CHAR(163)", S("£")},
        {"CHAR(128)", S("€")},
        {"CHAR(0)", E(ErrorCode::Value)},
        {"CODE(\"A\")", N(65)},
        {"CODE(\"€\")", N(128)},
        {"CODE(\"\")", E(ErrorCode::Value)},
        {"VALUE(\" 12.5 \")", N(12.5)},
        {"VALUE(\"10%\")", N(0.1)},
        {"VALUE(\"1,234\")", N(1234)},            // as the spreadsheet reads it
        {"VALUE(\"abc\")", E(ErrorCode::Value)},
        {"TEXT(1234.5,\"#,##0.00\")", S("1,234.50")},
        {"TEXT(0.125,\"0%\")", S("13%")},
        {"TEXT(\"abc\",\"0\")", S("abc")},
        {"TEXT(45000,\"dd/mm/yyyy\")", S("15/03/2023")},
        {"CONCATENATE(\"a\",1,TRUE)", S("a1TRUE")},
        {"CONCATENATE(\"a\",H1)", E(ErrorCode::NA)},
        {"REPT(\"ab\",3)", S("ababab")},
        {"REPT(\"ab\",-1)", E(ErrorCode::Value)},
        {"EXACT(\"a\",\"A\")", B(false)},
        {"EXACT(\"a\",\"a\")", B(true)},
        {"T(\"x\")", S("x")},
        {"T(1)", S("")},
        {"N(TRUE)", N(1)},
        {"N(\"5\")", N(0)},
    };
    Check(cases, std::size(cases));
}

TEST_F(FormulaFunctions, Logic) {
    // A missing third argument of IF gives FALSE, but one present and empty gives 0. Text given
    // directly to AND is an error, while text in a range is skipped; if nothing is left to judge,
    // the result is an error too. ISERR leaves out #N/A, which ISERROR and ISNA are there to
    // catch.
    const Case cases[] = {
        {"IF(1,\"y\",\"n\")", S("y")},
        {"IF(0,\"y\",\"n\")", S("n")},
        {"IF(0,\"y\")", B(false)},
        {"IF(1,,2)", N(0)},
        {"IF(\"x\",1,2)", E(ErrorCode::Value)},
        {"IF(H1,1,2)", E(ErrorCode::NA)},
        {"IF(1,2,1/0)", N(2)},                  // the other branch is not evaluated
        {"AND(1,TRUE)", B(true)},
        {"AND(1,0)", B(false)},
        {"AND(A1:A6)", B(false)},               // 0 in A5; text skipped
        {"OR(0,0)", B(false)},
        {"OR(A4,0)", B(true)},
        {"OR(Z1:Z3)", E(ErrorCode::Value)},     // nothing to judge
        {"AND(\"x\")", E(ErrorCode::Value)},
        {"AND(B1:B6,A4)", B(true)},             // text in a range is skipped
        {"OR(B1:B6,0)", B(false)},
        {"NOT(0)", B(true)},
        {"TRUE()", B(true)},
        {"FALSE()", B(false)},
        {"NA()", E(ErrorCode::NA)},
        {"ISERROR(1/0)", B(true)},
        {"ISERROR(1)", B(false)},
        {"ISERR(NA())", B(false)},
        {"ISERR(1/0)", B(true)},
        {"ISNA(H1)", B(true)},
        {"ISBLANK(Z1)", B(true)},
        {"ISBLANK(H2)", B(false)},               // "" is not blank
        {"ISBLANK(\"\")", B(false)},
        {"ISNUMBER(A1)", B(true)},
        {"ISNUMBER(\"1\")", B(false)},
        {"ISTEXT(B1)", B(true)},
        {"IFERROR(1/0,\"none\")", S("none")},
        {"IFERROR(5,\"none\")", N(5)},
        {"if(1,sum(1,2),0)", N(3)},              // names in any case
    };
    Check(cases, std::size(cases));
}

TEST_F(FormulaFunctions, Lookup) {
    // An approximate look-up takes the last key not above the value: 25 stops at 20, position 2,
    // 99 at the last key, and 5 finds nothing. A position past the area gives Ref, one below the
    // allowed range gives Value. With a one-row area the single INDEX number counts columns. ROW()
    // and COLUMN() expect 20 because the test book evaluates at that cell unless told otherwise.
    const Case cases[] = {
        {"MATCH(\"cherry\",B1:B6,0)", N(3)},
        {"MATCH(\"ban*\",B1:B6,0)", N(2)},
        {"MATCH(\"zzz\",B1:B6,0)", E(ErrorCode::NA)},
        {"MATCH(25,E1:E4,1)", N(2)},
        {"MATCH(25,E1:E4)", N(2)},
        {"MATCH(5,E1:E4,1)", E(ErrorCode::NA)},
        {"MATCH(40,E1:E4,1)", N(4)},
        {"MATCH(99,E1:E4,1)", N(4)},
        {"MATCH(30,E1:E4,0)", N(3)},
        {"MATCH(1,E1:G4,0)", E(ErrorCode::NA)},   // two-dimensional
        {"MATCH(Z1,E1:E4,0)", E(ErrorCode::NA)},
        {"INDEX(E1:G4,2,3)", N(1.5)},
        {"INDEX(E1:E4,3)", N(30)},
        {"INDEX(E1:G1,2)", S("ka")},
        {"INDEX(E1:G4,5,1)", E(ErrorCode::Ref)},
        {"INDEX(E1:G4,-1,1)", E(ErrorCode::Value)},
        {"VLOOKUP(30,E1:G4,2,FALSE)", S("kc")},
        {"VLOOKUP(35,E1:G4,3)", N(2.5)},
        {"VLOOKUP(35,E1:G4,3,TRUE)", N(2.5)},
        {"VLOOKUP(35,E1:G4,3,0)", E(ErrorCode::NA)},
        {"VLOOKUP(30,E1:G4,4,0)", E(ErrorCode::Ref)},
        {"VLOOKUP(30,E1:G4,0,0)", E(ErrorCode::Value)},
        {"VLOOKUP(\"BANANA\",B1:C6,2,0)", N(250.5)},
        {"HLOOKUP(\"kb\",F2:G3,2,0)", S("kc")},
        {"HLOOKUP(20,E2:G3,2,FALSE)", N(30)},
        {"HLOOKUP(20,E2:G3,3,FALSE)", E(ErrorCode::Ref)},
        {"HLOOKUP(\"zz\",F2:G3,2,0)", E(ErrorCode::NA)},
        {"CHOOSE(2,\"a\",\"b\",\"c\")", S("b")},
        {"CHOOSE(4,\"a\",\"b\",\"c\")", E(ErrorCode::Value)},
        {"CHOOSE(1,5,1/0)", N(5)},
        {"ROW()", N(20)},
        {"COLUMN()", N(20)},
        {"ROW(C7)", N(7)},
        {"COLUMN(Sheet2!D1)", N(4)},
        {"ROWS(A1:C5)", N(5)},
        {"COLUMNS(A1:C5)", N(3)},
        {"ROWS(A:A)", N(16384)},
    };
    Check(cases, std::size(cases));
}

TEST_F(FormulaFunctions, Dates) {
    // Serial 2 for 1900-01-01 puts day 0 at 1899-12-30. Months and days outside their range carry
    // over, so month 13 is next January and day 0 the last day of the month before. Years below
    // 1900 have 1900 added: 23 becomes 1923. Serial 45000 is 2023-03-15, and EDATE by 12 months
    // adds 366 days because 29 February 2024 lies between. TODAY and NOW can have fixed answers
    // only because the book's clock stands at 45000.
    const Case cases[] = {
        {"DATE(2023,3,15)", N(45000)},
        {"DATE(1900,1,1)", N(2)},
        {"DATE(2024,13,1)", N(45658)},       // 2025-01-01
        {"DATE(2024,3,0)", N(45351)},        // 2024-02-29
        {"DATE(23,1,1)", N(8402)},           // 1923-01-01
        {"DATE(-1,1,1)", E(ErrorCode::Num)},
        {"YEAR(45000)", N(2023)},
        {"MONTH(45000)", N(3)},
        {"DAY(45000.75)", N(15)},
        {"YEAR(-1)", E(ErrorCode::Num)},
        {"WEEKDAY(45000)", N(4)},            // a Wednesday
        {"WEEKDAY(45000,2)", N(3)},
        {"WEEKDAY(45000,3)", N(2)},
        {"WEEKDAY(45000,9)", E(ErrorCode::Num)},
        {"EOMONTH(45000,0)", N(45016)},      // 2023-03-31
        {"EOMONTH(45000,-1)", N(44985)},     // 2023-02-28
        {"EDATE(DATE(2024,1,31),1)", N(45351)},  // clamped to 2024-02-29
        {"EDATE(45000,12)", N(45366)},
        {"TODAY()", N(45000)},
        {"INT(NOW())", N(45000)},
        {"MONTH(\"2024-03-15\")", N(3)},    // ISO date text is the date
        {"YEAR(\"2024-3-5\")", N(2024)},
        {"MONTH(\"2024-02-30\")", E(ErrorCode::Value)},  // no such day
        {"DAY(\"15/03/2024\")", E(ErrorCode::Value)},
    };
    Check(cases, std::size(cases));
}

// A name entered twice in the table fails here as well, since a look-up returns one position and
// cannot equal both.
TEST_F(FormulaFunctions, EveryTableFunctionIsFoundByName) {
    for (std::size_t i = 0; i < Functions().size(); ++i)
        EXPECT_EQ(int(i), FindFunction(Functions()[i].name)) << Functions()[i].name;
    // Not found has to be -1, because 0 is the position of the first function.
    EXPECT_EQ(-1, FindFunction("NOSUCH"));
}

}  // namespace
}  // namespace corvanel::formula::testing
