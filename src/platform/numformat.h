#pragma once
// Number formats as a spreadsheet applies them: "0.00", "#,##0;(#,##0);-", "0%",
// "£#,##0.00", "dd/mm/yyyy" ... Rounding is half away from zero on the decimal value a
// spreadsheet shows (15 significant digits), so 2.675 with "0.00" shows "2.68".
#include <string>
#include <string_view>

#include "platform/value.h"

namespace corvanel {

// "" and "General" give the plain form of NumberToText.
std::string FormatNumber(double value, std::string_view format);
// Numbers through FormatNumber; text through a fourth "@" section when there is one;
// booleans, errors and empty as their display text.
std::string FormatValue(const Value& v, std::string_view format);

// "1234567" -> "1,234,567": the digits of a whole number with a comma before each group of
// three from the right.
std::string GroupThousands(const std::string& digits);

// |value| rounded to 15 significant digits, as the decimal digits a spreadsheet shows:
// |value| = 0.digits * 10^exponent, no trailing zeros in digits; count 0 for zero.
struct Decimal15 {
    char digits[16] = {};
    int count = 0;
    int exponent = 0;
    bool negative = false;
};
Decimal15 ToDecimal15(double value);
// The value rounded to 15 significant digits (what the spreadsheet shows, as a double).
double Snap15(double value);

}  // namespace corvanel
