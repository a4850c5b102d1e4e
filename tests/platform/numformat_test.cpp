// Number formats as a management-accounts program uses them.
#include <gtest/gtest.h>

#include "platform/numformat.h"

namespace corvanel {
namespace {

TEST(NumFormat, NumberFormats) {
    // Sections are positive;negative;zero. With "#,##0;(#,##0);-", -1234.5 takes the second and
    // prints its size without a sign, "(1,235)". A "#" prints no padding zero, so 0.5 in "#.##" is
    // ".5", but the point itself stays, so 2 in "0.##" is "2.". A percent sign multiplies by 100
    // before rounding: 0.256 becomes 25.6, then "26%".
    const struct { double v; const char* format; const char* text; } cases[] = {
        {1234.5, "", "1234.5"},
        {1234.5, "General", "1234.5"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {2.675, "0.00", "2.68"},        // rounds the shown value, half away from zero
        {1.005, "0.00", "1.01"},
        {0.05, "0.0", "0.1"},
        {-0.04, "0.0", "0.0"},          // no minus on a value shown as zero
        {1234567.891, "#,##0", "1,234,568"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999.999, "#,##0.00", "1,000.00"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0, "#,##0.00", "0.00"},
        {0.5, "#,##0", "1"},
        {12, "000", "012"},
        {0.5, "#.##", ".5"},
        {2, "0.##", "2."},
        {0.256, "0%", "26%"},
        {0.12345, "0.00%", "12.35%"},
        {-0.5, "0%", "-50%"},
        {1234.5, "#,##0;(#,##0);-", "1,235"},
        {-1234.5, "#,##0;(#,##0);-", "(1,235)"},
        {0, "#,##0;(#,##0);-", "-"},
        {0.001, "#,##0;(#,##0);-", "0"},   // the zero section is for exact zero only
        {-5, "0.00;[Red]-0.00", "-5.00"},
        {-5, "0;0", "5"},                  // a negative section shows no minus of its own
        {1234.5, "£#,##0.00", "£1,234.50"},
        {-1234.5, "£#,##0.00", "-£1,234.50"},
        {1234.5, "[$£-809]#,##0.00", "£1,234.50"},
        {12, "0 \"units\"", "12 units"},
        {12, "\"Total: \"0", "Total: 12"},
        {12, "0\\x", "12x"},
        {5, "#,##0_);(#,##0)", "5 "},
        {1234567, "#,##0,", "1,235"},      // a trailing comma scales by a thousand
        {1e20, "0", "100000000000000000000"},
        {-12.5, "@", "-12.5"},
        {3, "0;-0;\"nil\"", "3"},
        {0, "0;-0;\"nil\"", "nil"},
        {0, "0.00;-0.00;", ""},
    };
    // EXPECT lets the remaining rows run after a failure; value and format are streamed because
    // nothing else would identify the row.
    for (const auto& c : cases) EXPECT_EQ(c.text, FormatNumber(c.v, c.format)) << c.v << " " << c.format;
}

TEST(NumFormat, DateFormats) {
    // The whole part counts days and the fraction is the time of day: 45000.75 is 15 March 2023
    // plus 0.75 * 24 hours, 18:00. "mm" is the month in a date but minutes after "hh", even within
    // one format. A negative value has no date and prints "###".
    const struct { double v; const char* format; const char* text; } cases[] = {
        {45000, "dd/mm/yyyy", "15/03/2023"},
        {45000, "d mmmm yyyy", "15 March 2023"},
        {45000, "mmm-yy", "Mar-23"},
        {45000, "dddd, d mmmm yyyy", "Wednesday, 15 March 2023"},
        {45000, "ddd d/m/yy", "Wed 15/3/23"},
        {2, "dd/mm/yyyy", "01/01/1900"},
        {45000.75, "dd/mm/yyyy hh:mm", "15/03/2023 18:00"},
        {45000.5, "h:mm AM/PM", "12:00 PM"},
        {45000.25, "hh:mm:ss", "06:00:00"},
        {-1, "dd/mm/yyyy", "###"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, FormatNumber(c.v, c.format)) << c.v << " " << c.format;
}

TEST(NumFormat, ValuesOfEveryKind) {
    EXPECT_EQ("1,234.00", FormatValue(Value::Number(1234), "#,##0.00"));
    EXPECT_EQ("abc", FormatValue(Value::Text("abc"), "#,##0.00"));
    // Text ignores number sections; only a fourth section applies to it, with the text in place of
    // "@".
    EXPECT_EQ("[abc]", FormatValue(Value::Text("abc"), "0;-0;0;\"[\"@\"]\""));
    EXPECT_EQ("TRUE", FormatValue(Value::Bool(true), "0.00"));
    EXPECT_EQ("#DIV/0!", FormatValue(Value::Error(ErrorCode::Div0), "0.00"));
    // An empty value prints nothing, unlike the number 0, which "0.00" would show as "0.00".
    EXPECT_EQ("", FormatValue(Value(), "0.00"));
}

TEST(NumFormat, DecimalDigits) {
    Decimal15 d = ToDecimal15(-0.0123);
    EXPECT_TRUE(d.negative);
    EXPECT_EQ(std::string("123"), std::string(d.digits, std::size_t(d.count)));
    // The digits stand after the decimal point: 0.123 * 10^-1 = 0.0123.
    EXPECT_EQ(-1, d.exponent);
    EXPECT_EQ(0, ToDecimal15(0).count);
    // The double nearest 2.675 lies slightly below it. The scaled value must be exactly 267.5, so
    // that half away from zero gives 268, in line with the "2.68" expected above.
    EXPECT_EQ(267.5, Snap15(2.675 * 100));
}

}  // namespace
}  // namespace corvanel
