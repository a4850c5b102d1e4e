// Values: display text of numbers, numbers read from text, error texts, equality.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/value.h"

namespace corvanel {
namespace {

// The cases pin a display text of at most 15 significant digits, with no trailing zeros, no
// exponent even at 1e20 or 1e-10, and no sign on a negative zero. 0.1 + 0.2 is 0.30000000000000004
// as a double and shows as 0.3, because the excess lies beyond the 15th digit.
TEST(Value, NumberToTextIsPlainAndShortest) {
    const struct { double n; const char* text; } cases[] = {
        {1895, "1895"},
        {12345678901234, "12345678901234"},
        {123456789012345, "123456789012345"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {0, "0"},
        {1e20, "100000000000000000000"},
        {-1234.5, "-1234.5"},
        {0.000125, "0.000125"},
        {1e-10, "0.0000000001"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1234567.891, "1234567.891"},
        {99999999999999.99, "100000000000000"},  // 16 significant digits round to 15
        {1.5e15 + 1, "1500000000000000"},  // the 16th digit is not shown
        {-1e-20, "-0.00000000000000000001"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, NumberToText(c.n)) << c.n;
    // NaN has no digits to show, so it takes the text of ErrorCode::Num.
    EXPECT_EQ("#NUM!", NumberToText(std::nan("")));
}

// Blanks and tabs around the number, a sign, an exponent and a point with digits on one side only
// are accepted; grouping commas, currency signs and inner blanks are not. C's strtod would take
// 0x10, inf and nan, so a reader built on it has to refuse them itself. 1e999 is refused because
// it overflows a double.
TEST(Value, TextToNumberFollowsSpreadsheetRules) {
    const struct { const char* text; bool ok; double n; } cases[] = {
        {"12", true, 12},        {" -3.5 ", true, -3.5}, {"+4", true, 4},     {"1e3", true, 1000},
        {"1E-2", true, 0.01},    {".5", true, 0.5},      {"5.", true, 5},     {"007", true, 7},
        {"\t8\t", true, 8},      {"1,234", false, 0},    {"1,234.5", false, 0}, {"", false, 0},
        {"  ", false, 0},        {"abc", false, 0},      {"1e", false, 0},    {"--1", false, 0},
        {"1 2", false, 0},       {"$5", false, 0},       {".", false, 0},     {"-", false, 0},
        {"1e999", false, 0},     {"0x10", false, 0},     {"inf", false, 0},   {"nan", false, 0},
    };
    for (const auto& c : cases) {
        // No case expects -99, so a read that reports success without setting n fails the
        // comparison below.
        double n = -99;
        EXPECT_EQ(c.ok, TextToNumber(c.text, n)) << "'" << c.text << "'";
        // After a refusal n is not looked at: what TextToNumber leaves in it then is not fixed
        // here.
        if (c.ok) {
            EXPECT_EQ(c.n, n) << c.text;
        }
    }
}

TEST(Value, ErrorTexts) {
    const struct { ErrorCode e; const char* text; } cases[] = {
        {ErrorCode::Div0, "#DIV/0!"}, {ErrorCode::NA, "#N/A"},   {ErrorCode::Name, "#NAME?"},
        {ErrorCode::Null, "#NULL!"},  {ErrorCode::Num, "#NUM!"}, {ErrorCode::Ref, "#REF!"},
        {ErrorCode::Value, "#VALUE!"}, {ErrorCode::Circular, "Err:522"},
    };
    // Both directions are checked, so a code added to one mapping but not to the other shows up
    // once it is listed above.
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, ErrorText(c.e));
        EXPECT_EQ(c.e, ParseErrorText(c.text));
    }
    // Parsing ignores case but needs the whole text: a trailing blank or a missing # gives None.
    EXPECT_EQ(ErrorCode::NA, ParseErrorText("#n/a"));
    EXPECT_EQ(ErrorCode::None, ParseErrorText("#N/A "));
    EXPECT_EQ(ErrorCode::None, ParseErrorText("N/A"));
}

TEST(Value, EqualityAndDisplay) {
    EXPECT_EQ(Value::Number(1), Value::Number(1));
    // The kind counts before the content: the number 1 is not the text "1", and an empty Value is
    // not an empty text, although both display as nothing.
    EXPECT_FALSE(Value::Number(1) == Value::Text("1"));
    EXPECT_FALSE(Value::Text("a") == Value::Text("A"));
    EXPECT_EQ(Value(), Value());
    EXPECT_FALSE(Value() == Value::Text(""));
    EXPECT_EQ(Value::Error(ErrorCode::NA), Value::Error(ErrorCode::NA));
    EXPECT_FALSE(Value::Error(ErrorCode::NA) == Value::Error(ErrorCode::Ref));
    EXPECT_FALSE(Value::Bool(true) == Value::Bool(false));
    EXPECT_EQ("TRUE", ValueToText(Value::Bool(true)));
    EXPECT_EQ("#REF!", ValueToText(Value::Error(ErrorCode::Ref)));
    // Text is displayed as it stands; passing through a number would lose the leading zero and
    // give 123.
    EXPECT_EQ("0123", ValueToText(Value::Text("0123")));
    EXPECT_EQ("", ValueToText(Value()));
    EXPECT_EQ("2.5", ValueToText(Value::Number(2.5)));
}

// A text value's characters live apart from the Value and are shared by its copies: every copy,
// move and assignment keeps the text it was given, whatever its neighbours do afterwards.
TEST(Value, TextSurvivesCopiesMovesAndReassignment) {
    const std::string longText(40, 'x');
    const std::string texts[] = {"", "A", "Sales & Parts \xC2\xA3", longText};
    // The pairs include each text with itself, so assignments between equal texts are tried as
    // well as those between different ones.
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            SCOPED_TRACE("'" + a + "' / '" + b + "'");
            Value va = Value::Text(a), vb = Value::Text(b);
            EXPECT_EQ(a == b, va == vb);
            EXPECT_EQ(a == b, va.text == vb.text);
            EXPECT_EQ(a == b, va.text == b);

            Value copy = va;          // shares a's text
            copy.text = b;            // ... until given its own
            EXPECT_EQ(a, va.text.str());
            EXPECT_EQ(b, copy.text.str());
            EXPECT_EQ(b.empty(), copy.text.empty());
            EXPECT_EQ(b.size(), copy.text.size());

            // The moved-from copy is not read until it has been assigned again, as its content in
            // between is not fixed.
            Value moved = std::move(copy);
            EXPECT_EQ(b, moved.text.str());
            copy = va;                // a moved-from value takes a new one
            EXPECT_EQ(a, copy.text.str());

            vb = va;                  // b's old text goes, a's stays with both
            // Turning va into a number must drop va's hold on the text alone: vb still reads a,
            // while va.text reads as empty.
            va = Value::Number(1);
            EXPECT_EQ(a, vb.text.str());
            EXPECT_EQ(a, ValueToText(vb));
            EXPECT_EQ("", va.text.str());

            vb = vb;                  // self-assignment keeps the text
            EXPECT_EQ(a, vb.text.str());
        }
    }
}

}  // namespace
}  // namespace corvanel
