// Exact decimal sums of typed values.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mapping/decimal.h"

namespace corvanel {
namespace {

// Each row goes through Parse and back through ToText, so it fixes both what is accepted and the
// one plain spelling that comes out: " 1e3 " gives "1000", "-3.50" loses its trailing zero and
// "-0" its sign.
TEST(DecimalTest, ParsesNumbersAsTypedAndNothingElse) {
    struct Case {
        const char* typed;
        const char* text;  // nullptr: refused
    };
    const Case cases[] = {
        {"12", "12"},        {"-3.50", "-3.5"},     {" 1e3 ", "1000"},  {"+.5", "0.5"},
        {"0.05", "0.05"},    {"-0", "0"},           {"1E-2", "0.01"},   {"007", "7"},
        {"", nullptr},       {"-", nullptr},        {".", nullptr},     {"abc", nullptr},
        {"1,000", nullptr},  {"=1+1", nullptr},     {"1e", nullptr},    {"12abc", nullptr},
        {"1.2.3", nullptr},  {"1e400", nullptr},    {"1e-31", nullptr},
        {"1234567890123456789012345678901", nullptr},  // 31 digits
    };
    for (const Case& c : cases) {
        const std::optional<Decimal> d = Decimal::Parse(c.typed);
        if (!c.text) {
            EXPECT_FALSE(d.has_value()) << '"' << c.typed << '"';
            continue;
        }
        // Must be an ASSERT: the next line dereferences d, which is undefined when Parse refused
        // the text.
        ASSERT_TRUE(d.has_value()) << '"' << c.typed << '"';
        EXPECT_EQ(d->ToText(), c.text) << '"' << c.typed << '"';
    }
}

TEST(DecimalTest, SumsAreExact) {
    struct Case {
        std::vector<const char*> values;
        const char* sum;
        double asDouble;
    };
    const Case cases[] = {
        {{"10.10", "20.20", "-30.30"}, "0", 0},
        {{"0.1", "0.2"}, "0.3", 0.3},
        {{"100", "-100.00"}, "0", 0},
        {{"-0.005", "0.001"}, "-0.004", -0.004},
        {{"99999999999999.99", "0.01"}, "100000000000000", 1e14},
    };
    for (const Case& c : cases) {
        Decimal total;
        // Both dereferences are unchecked, so a row may hold only values that parse and running
        // sums that fit.
        for (const char* v : c.values) total = *total.Plus(*Decimal::Parse(v));
        EXPECT_EQ(total.ToText(), c.sum);
        EXPECT_EQ(total.IsZero(), std::string(c.sum) == "0") << c.sum;
        // Compared with no tolerance: adding 0.1 and 0.2 as doubles gives 0.30000000000000004,
        // which would fail against 0.3.
        EXPECT_EQ(total.ToDouble(), c.asDouble) << c.sum;
    }
}

TEST(DecimalTest, ASumTooLargeToKeepIsRefused) {
    // 9e35 itself must parse, so that the refusal below comes from Plus, whose result would be
    // 1.8e36.
    const Decimal big = *Decimal::Parse("9e35");
    EXPECT_FALSE(big.Plus(big).has_value());
    // Aligning a fine fraction with a large whole number would not fit either.
    EXPECT_FALSE(big.Plus(*Decimal::Parse("0.000000000000000000000000000001")).has_value());
}

}  // namespace
}  // namespace corvanel
