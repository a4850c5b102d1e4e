// Parsing and printing: the printed form, round trips, and clear errors.
#include "formula_fixture.h"

namespace corvanel::formula::testing {
namespace {

// Checks formula text in both directions: what Parse accepts or refuses, and what ToText prints
// from the parsed tree. Print joins the two steps, so one table can hold input and printed form,
// and printed text can be fed back in to prove that it stays the same. The last test covers the
// cell address helpers on their own and needs no book.
class FormulaText : public ::testing::Test {
protected:
    void SetUp() override {
        // These three names need quotes in a reference for different reasons: a space and a
        // leading digit, an apostrophe that must be doubled, and a name that reads as a cell.
        book.sheets.push_back("2024 Q1");
        book.sheets.push_back("It's");
        book.sheets.push_back("A1");
    }
    std::string Print(std::string_view text) {
        FormulaPtr f = book.Compile(text);
        // A refused formula gives a marker text instead of a null dereference, so it shows up as
        // an ordinary mismatch.
        return f ? ToText(*f, {}, book) : "<error>";
    }
    TestBook book;
};

TEST_F(FormulaText, PrintsCanonicalText) {
    // Spaces and the leading "=" go, but parentheses stay. Range corners are put in order, and
    // each $ moves with its own row or column: A$5:A1 becomes A1:A$5. An unknown sheet or function
    // still parses and keeps its name.
    const struct { const char* in; const char* out; } cases[] = {
        {"sum(a1:b2)", "SUM(A1:B2)"},
        {"=1 + 2 * ( 3 - 1 )", "1+2*(3-1)"},
        {"$a$1+A$2+$B3", "$A$1+A$2+$B3"},
        {"B5:A1", "A1:B5"},
        {"A$5:A1", "A1:A$5"},
        {"Sheet2!A1", "Sheet2!A1"},
        {"'Sheet2'!A1", "Sheet2!A1"},
        {"'My Sheet'!A1:B2", "'My Sheet'!A1:B2"},
        {"'2024 Q1'!C3", "'2024 Q1'!C3"},
        {"'It''s'!C3", "'It''s'!C3"},
        {"'A1'!C3", "'A1'!C3"},
        {"Nowhere!A1", "Nowhere!A1"},
        {"[madata.vts]Sheet1!A1", "'[madata.vts]Sheet1'!A1"},
        {"'[madata.vts]My Sheet'!A1:B2", "'[madata.vts]My Sheet'!A1:B2"},
        {"SUM(C:C)", "SUM(C:C)"},
        {"SUM($g:$G)", "SUM($G:$G)"},
        {"SUM(3:5)", "SUM(3:5)"},
        {"SUM($3:$5)", "SUM($3:$5)"},
        {"SUM(C1:C16384)", "SUM(C1:C16384)"},
        {"SUM(A1:A5,C1:C5)", "SUM(A1:A5,C1:C5)"},
        {"\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"-2^2", "-2^2"},
        {"5%", "5%"},
        {"1e20", "100000000000000000000"},
        {"1e21", "1E+21"},
        {"1.5e-12", "1.5E-12"},
        {"0.000001", "0.000001"},
        {"12345678901234", "12345678901234"},
        {"0.1", "0.1"},
        {"1234567.125", "1234567.125"},
        {"IF(A1,,2)", "IF(A1,,2)"},
        {"foo(1)", "FOO(1)"},
        {"true", "TRUE"},
        {"#n/a", "#N/A"},
        {"A1<>B1", "A1<>B1"},
        {"A1>=1", "A1>=1"},
        {"TODAY()", "TODAY()"},
        {"a1&\"x\"", "A1&\"x\""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, Print(c.in)) << c.in;
}

TEST_F(FormulaText, PrintedTextParsesToTheSameText) {
    // These are already in printed form, so they must come back unchanged, redundant parentheses
    // as in ((1)) included.
    const char* formulas[] = {
        "SUM(A1:A5,C1:C5)/COUNT(A1:A5)", "IF(AND(A1>0,B1<>\"\"),ROUND(A1*1.175,2),\"-\")",
        "-(-A1)%", "'My Sheet'!$B$2&\"x\"", "VLOOKUP(A1,Sheet2!$A:$C,3,FALSE)",
        "SUBSTITUTE(LEFT(A1,FIND(\" \",A1)-1),\"a\",\"b\")", "((1))", "2^3^2", "1-(2-3)",
        "'[madata.vts]Sheet1'!A1+1",
    };
    for (const char* text : formulas) {
        std::string once = Print(text);
        EXPECT_EQ(once, Print(once)) << text;
        EXPECT_EQ(text, once);
    }
}

TEST_F(FormulaText, SyntaxErrorsAreReportedClearly) {
    // IW is column 257 and 16385 is one row too many, so both lie just past the sheet's edge.
    // ROUND() has too few arguments and LEFT(1,2,3) too many.
    const char* bad[] = {
        "", "=", "1+", "(1", "1)", "SUM(1", "\"abc", "1..2", "SUM(1,", "ROUND()", "IF()",
        "LEFT(1,2,3)", "foo", "A1 B1", "@", "{1,2}", "'Sheet", "[x.vts", "[x.vts]!A1", "#FOO!",
        "1e", "$", "A0", "IW1", "A16385", "Sheet2!", "Sheet2!foo", "1+*2", "A1:", "*",
    };
    for (const char* text : bad) {
        ParseOutcome p = Parse(text, {}, book);
        EXPECT_FALSE(p.formula) << text;
        EXPECT_FALSE(p.error.empty()) << text;
    }
    ParseOutcome p = Parse("1+(2*", {}, book);
    EXPECT_NE(std::string::npos, p.error.find("position")) << p.error;
}

TEST_F(FormulaText, NestingIsBounded) {
    // The limit is on depth, not length: 5000 open parentheses or minus signs are refused, while a
    // flat sum of 201 terms passes.
    std::string deep(5000, '(');
    deep += "1" + std::string(5000, ')');
    EXPECT_FALSE(Parse(deep, {}, book).formula);
    std::string minus(5000, '-');
    EXPECT_FALSE(Parse(minus + "1", {}, book).formula);
    std::string chain = "A1";
    for (int i = 0; i < 200; ++i) chain += "+A1";
    EXPECT_TRUE(Parse(chain, {}, book).formula);  // long sums are normal in accounts
}

TEST(FormulaA1, ColumnsAndRanges) {
    EXPECT_EQ("A", ColumnLetters(1));
    EXPECT_EQ("Z", ColumnLetters(26));
    EXPECT_EQ("AA", ColumnLetters(27));
    EXPECT_EQ("IV", ColumnLetters(256));
    // Letters count in base 26 with A as 1, so IV is 9 * 26 + 22 = 256. The result 0 means the
    // text is not a column.
    EXPECT_EQ(256, ColumnNumber("iv"));
    EXPECT_EQ(28, ColumnNumber("AB"));
    EXPECT_EQ(0, ColumnNumber("A1"));
    EXPECT_EQ(0, ColumnNumber(""));
    EXPECT_EQ("C7", A1(7, 3));
    const struct { const char* text; bool ok; int r1, c1, r2, c2; } cases[] = {
        {"A1", true, 1, 1, 1, 1},       {"$B$7", true, 7, 2, 7, 2},  {"A1:C9", true, 1, 1, 9, 3},
        {"C9:A1", true, 1, 1, 9, 3},    {" h60 ", true, 60, 8, 60, 8}, {"A0", false, 0, 0, 0, 0},
        {"IW1", false, 0, 0, 0, 0},     {"A16385", false, 0, 0, 0, 0}, {"A1:", false, 0, 0, 0, 0},
        {"1A", false, 0, 0, 0, 0},      {"", false, 0, 0, 0, 0},       {"A1:B2:C3", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        EXPECT_EQ(c.ok, ParseA1Range(c.text, r1, c1, r2, c2)) << c.text;
        // The corners are compared only after success, so nothing here relies on what a refused
        // text leaves in them.
        if (c.ok) {
            EXPECT_EQ(c.r1, r1) << c.text;
            EXPECT_EQ(c.c1, c1) << c.text;
            EXPECT_EQ(c.r2, r2) << c.text;
            EXPECT_EQ(c.c2, c2) << c.text;
        }
    }
}

}  // namespace
}  // namespace corvanel::formula::testing
