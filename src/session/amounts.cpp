/*
 * Converts amounts between text and double along two separate routes. Typed text is reduced to a
 * plain form by AmountDigits, and ParseAmount then refuses what carries too many digits;
 * NotAnAmount repeats the first step to tell the two refusals apart. Exported text goes through
 * AmountFromText, which takes more sign and currency forms but no exponent, and UK separators
 * only. The session's NonUkNumbers flag steers the typed route and the way figures are shown.
 */
#include "session/amounts.h"

#include <charconv>
#include <cctype>
#include <cmath>

#include "platform/value.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Line breaks are not blanks here: AmountFromText refuses "5\n", while AmountDigits, which uses
// Trim, accepts it.
void TrimBlanks(std::string_view& t) {
    while (!t.empty() && Blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && Blank(t.back())) t.remove_suffix(1);
}

// The cast is needed because the bytes of "£" may be negative as char, which std::isspace must not
// be given.
void Trim(std::string_view& t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
}

// Removes one prefix from t when it starts with it.
bool Drop(std::string_view& t, std::string_view prefix) {
    if (!t.starts_with(prefix)) return false;
    t.remove_prefix(prefix.size());
    return true;
}

// Takes off one sign at most, matched by its UTF-8 bytes.
bool DropCurrency(std::string_view& t) {
    return Drop(t, "\xC2\xA3") || Drop(t, "$") || Drop(t, "\xE2\x82\xAC");  // £ $ €
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// "12,345.67e3" in the UK form: digits, grouped in threes after the first group or not at
// all, an optional fraction and exponent; appended to out without the separators.
bool PlainNumber(std::string_view s, std::string& out) {
    std::size_t i = 0, lead = 0;
    while (i < s.size() && Digit(s[i])) out += s[i++], ++lead;
    bool grouped = false;
    while (i < s.size() && s[i] == ',') {
        // The first group needs one to three digits before a comma: "1,234" goes on, ",234" and
        // "1234,567" are refused.
        if (lead == 0 || (!grouped && lead > 3)) return false;
        grouped = true;
        ++i;
        for (int k = 0; k < 3; ++k, ++i) {
            if (i >= s.size() || !Digit(s[i])) return false;
            out += s[i];
        }
    }
    std::size_t fraction = 0;
    if (i < s.size() && s[i] == '.') {
        out += s[i++];
        while (i < s.size() && Digit(s[i])) out += s[i++], ++fraction;
    }
    // Refuses an empty text and a lone "."; a digit on either side of the point is enough.
    if (lead + fraction == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out += s[i++];
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
        std::size_t exponent = 0;
        while (i < s.size() && Digit(s[i])) out += s[i++], ++exponent;
        if (exponent == 0) return false;
    }
    // Whatever is left over refuses the text: "1,2345" stops at the 5.
    return i == s.size();
}

}  // namespace

std::optional<std::string> AmountDigits(std::string_view text, bool nonUk) {
    // "1.234,56" is read as "1,234.56".
    std::string swapped;
    if (nonUk) {
        swapped.assign(text);
        // Both signs change in one pass, so a UK "1,234.56" becomes "1.234,56" and is refused for
        // the comma after its fraction.
        for (char& c : swapped) c = c == '.' ? ',' : c == ',' ? '.' : c;
        // The view now points into swapped, which therefore has to live outside this block.
        text = swapped;
    }
    std::string_view s = text;
    Trim(s);
    bool negative = false;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = s.substr(1, s.size() - 2);
        Trim(s);
    }
    // Brackets have already set the sign, so the minus in "(-5)" stays and PlainNumber refuses it.
    if (!negative && Drop(s, "-")) negative = true, Trim(s);
    if (Drop(s, "\xC2\xA3")) Trim(s);  // £
    if (!negative && Drop(s, "+")) Trim(s);
    std::string out = negative ? "-" : "";
    if (!PlainNumber(s, out)) return std::nullopt;
    double n = 0;
    if (!TextToNumber(out, n) || !std::isfinite(n)) return std::nullopt;
    return out;
}

bool TooPrecise(const std::string& digits) {
    double n = 0;
    // Written as a negated "<" so that NaN counts as too precise as well.
    if (!TextToNumber(digits, n) || !(std::fabs(n) < 1e15)) return true;
    std::string significant;
    for (char c : digits) {
        if (c == 'e' || c == 'E') break;
        if (Digit(c)) significant += c;
    }
    // Zeros at either end do not count, those between do: "-0012.500" collects 0012500, and the
    // span from 1 to 5 is three digits.
    const std::size_t first = significant.find_first_not_of('0');
    if (first == std::string::npos) return false;
    const std::size_t last = significant.find_last_not_of('0');
    return static_cast<int>(last - first + 1) > kAmountDigits;
}

std::optional<double> ParseAmount(std::string_view text, bool nonUk) {
    const std::optional<std::string> digits = AmountDigits(text, nonUk);
    double n = 0;
    if (!digits || TooPrecise(*digits) || !TextToNumber(*digits, n)) return std::nullopt;
    return n;
}

std::optional<double> ParseAmount(std::string_view text) { return ParseAmount(text, Session().NonUkNumbers); }

std::string ShownAmount(std::string plain) {
    if (Session().NonUkNumbers)
        for (char& c : plain)
            if (c == '.') c = ',';
    return plain;
}

std::string AmountText(double n) { return ShownAmount(NumberToText(n)); }

std::string NotAnAmount(const std::string& text) {
    const bool nonUk = Session().NonUkNumbers;
    // Expects a text that ParseAmount has refused: if its form is right, the digits must have been
    // the reason.
    if (AmountDigits(text, nonUk))
        return "\"" + text + "\" has more digits than the accounts keep - please enter at most " +
               std::to_string(kAmountDigits) + " significant digits, below " +
               (nonUk ? "1.000.000.000.000.000" : "1,000,000,000,000,000");
    return "\"" + text + "\" is not an amount - please enter a number such as 1000, " +
           (nonUk ? "1.000,00" : "1,000.00") + " or -250";
}

bool AmountFromText(std::string_view t, double& out) {
    TrimBlanks(t);
    bool negative = false;
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        negative = true;
        t = t.substr(1, t.size() - 2);
        TrimBlanks(t);
    }
    // Only one of the two minus places is used: in "-5-" the last one remains and the digit loop
    // refuses it.
    if (Drop(t, "-")) negative = !negative;
    else if (!t.empty() && t.back() == '-') negative = !negative, t.remove_suffix(1);
    TrimBlanks(t);
    if (DropCurrency(t)) {
        TrimBlanks(t);
        if (Drop(t, "-")) negative = !negative;
    }
    // Digits with thousands separators in threes, then an optional decimal part.
    std::string digits;
    int sinceComma = -1;  // digits since the last comma, -1 before any comma
    std::size_t i = 0;
    for (; i < t.size() && t[i] != '.'; ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
            if (sinceComma >= 0) ++sinceComma;
        } else if (c == ',' && !digits.empty() && (sinceComma < 0 || sinceComma == 3)) {
            sinceComma = 0;
        } else {
            return false;
        }
    }
    // The last group must be complete too: "1,23" and "1,23.4" both arrive with 2.
    if (sinceComma >= 0 && sinceComma != 3) return false;
    if (i < t.size()) {
        digits.push_back('.');
        for (++i; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            digits.push_back(t[i]);
        }
    }
    if (digits.empty() || digits == ".") return false;
    double v = 0;
    // std::from_chars reads "." as the decimal sign whatever the locale; the end pointer shows
    // that all the text was used.
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || !std::isfinite(v))
        return false;
    // Keeps "-0" from becoming negative zero. Nothing is written to out before this, so a refused
    // text leaves it unchanged.
    out = negative && v != 0 ? -v : v;
    return true;
}

}  // namespace corvanel
