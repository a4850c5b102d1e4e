#pragma once
// Amounts as text: what a user types in an entry window, and what a file's cell holds.
#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

// The significant digits a workbook cell keeps exactly; a typed amount with more, or of a
// magnitude from 10^15, would be stored as another figure than the one typed.
inline constexpr int kAmountDigits = 15;

// An amount typed by the user: blanks around, an optional "£", a leading "-" or enclosing
// brackets for a negative, digits with or without thousands separators in their proper
// places, a decimal point, an exponent. With nonUk (the company's "0.000,00" number
// format) the thousands separator is "." and the decimal sign ",": "1.234,56". The plain
// form ("-1234.56", "1e3") comes back, or nullopt for anything else, so that a slip is
// refused rather than stored as a wrong figure.
std::optional<std::string> AmountDigits(std::string_view text, bool nonUk);

// The amount as a number, under the same rules; nullopt also for an amount beyond what a
// cell keeps (TooPrecise).
std::optional<double> ParseAmount(std::string_view text, bool nonUk);
// Under the number format of the open company (Session().NonUkNumbers).
std::optional<double> ParseAmount(std::string_view text);

// True for an amount (AmountDigits) with more than kAmountDigits significant digits or of a
// magnitude from 10^15.
bool TooPrecise(const std::string& digits);

// A figure as the entry windows show it: plain decimal, no thousands separator ("12.5",
// "-300"), with the decimal sign of the open company's number format ("12,5"), so that what
// a box shows reads back as the same figure. ShownAmount takes the plain form.
std::string AmountText(double n);
std::string ShownAmount(std::string plain);

// Why a typed text is refused, for a message: no amount, or more digits than are kept.
std::string NotAnAmount(const std::string& text);

// An amount as exports write it: surrounding spaces, a currency sign (£ $ €), thousands
// separators, a leading or trailing minus or brackets for a negative. False when the text
// is no amount.
bool AmountFromText(std::string_view text, double& out);

}  // namespace corvanel
