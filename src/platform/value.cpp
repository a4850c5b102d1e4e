/*
 * Compares cell values and converts them between their stored form and text. ValueToText picks the
 * conversion by kind; numbers go through NumberToText, which first tries the shortest exact
 * decimal form and falls back on the 15 rounded digits of ToDecimal15. One table of error names
 * serves both directions, ErrorText and ParseErrorText. TextToNumber checks the spelling of the
 * whole text itself before it lets from_chars work out the number.
 */
#include "platform/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/numformat.h"

namespace corvanel {

// One string for the whole run, so that str() can return a reference even when no characters are
// held.
const std::string& ValueText::Empty() {
    static const std::string empty;
    return empty;
}

std::ostream& operator<<(std::ostream& os, const ValueText& t) { return os << t.str(); }

bool Value::operator==(const Value& o) const {
    if (kind != o.kind) return false;
    // Only the field that belongs to the kind is compared; what the others hold does not count. A
    // NaN number is unequal even to itself.
    switch (kind) {
    case ValueKind::Empty: return true;
    case ValueKind::Number: return number == o.number;
    case ValueKind::Text: return text == o.text;
    case ValueKind::Bool: return boolean == o.boolean;
    case ValueKind::Error: return error == o.error;
    }
    return false;
}

namespace {
struct ErrorName {
    ErrorCode code;
    std::string_view text;
};
// ErrorCode::None has no row: ParseErrorText returns it when no row matches.
constexpr ErrorName kErrorNames[] = {
    {ErrorCode::Div0, "#DIV/0!"}, {ErrorCode::NA, "#N/A"},       {ErrorCode::Name, "#NAME?"},
    {ErrorCode::Null, "#NULL!"},  {ErrorCode::Num, "#NUM!"},     {ErrorCode::Ref, "#REF!"},
    {ErrorCode::Value, "#VALUE!"}, {ErrorCode::Circular, "Err:522"},
};

// Folds ASCII letters only, whatever the locale, so "#div/0!" matches "#DIV/0!".
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}
}  // namespace

std::string_view ErrorText(ErrorCode e) {
    for (const auto& n : kErrorNames)
        if (n.code == e) return n.text;
    return {};
}

ErrorCode ParseErrorText(std::string_view text) {
    for (const auto& n : kErrorNames)
        if (EqualsNoCase(n.text, text)) return n.code;
    return ErrorCode::None;
}

// The result reads as 0.DIGITS times ten to the exponent: 1895 prints as "1.89500000000000e+03"
// and gives digits "1895", count 4, exponent 4. Zero, NaN and infinity return before a digit is
// stored.
Decimal15 ToDecimal15(double value) {
    Decimal15 d;
    // Negative zero has its sign bit set but must not show a minus.
    d.negative = std::signbit(value) && value != 0.0;
    double a = std::fabs(value);
    if (a == 0.0 || !std::isfinite(a)) return d;
    char buf[40];
    // "d.ddddddddddddddde+XX": printf rounds the binary value to 15 significant digits.
    std::snprintf(buf, sizeof buf, "%.14e", a);
    int n = 0;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[n++] = *p;
    const char* e = buf;
    while (*e && *e != 'e') ++e;
    int exp10 = std::atoi(e + 1);
    while (n > 0 && d.digits[n - 1] == '0') --n;
    d.count = n;
    d.digits[n] = 0;
    d.exponent = exp10 + 1;
    return d;
}

// Rounds by printing 15 significant digits and reading them back: 0.1 + 0.2, held as
// 0.30000000000000004, becomes 0.3.
double Snap15(double value) {
    if (!std::isfinite(value) || value == 0.0) return value;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    return std::strtod(buf, nullptr);
}

std::string NumberToText(double n) {
    if (std::isnan(n) || std::isinf(n)) return std::string(ErrorText(ErrorCode::Num));
    if (n == 0) return "0";
    // Fast path: the shortest exact form already has at most 15 significant digits.
    if (std::fabs(n) < 1e15 && std::fabs(n) >= 1e-5) {
        char buf[48];
        auto r = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed);
        if (r.ec == std::errc()) {
            // Counting starts at the first nonzero digit: "0.05" has one, "1200" has four. 0.1 +
            // 0.2 has 17 and goes on to the rounding below.
            int significant = 0;
            bool leading = true;
            for (const char* p = buf; p < r.ptr; ++p) {
                if (*p < '0' || *p > '9') continue;
                if (leading && *p == '0') continue;
                leading = false;
                ++significant;
            }
            if (significant <= 15) return std::string(buf, r.ptr);
        }
    }
    Decimal15 d = ToDecimal15(n);
    if (d.count == 0) return "0";
    std::string s;
    if (d.negative) s += '-';
    // The number is below 1, so zeros may stand between the point and the digits: 0.000001 has
    // digits "1" and exponent -5, which gives "0.", five zeros and "1".
    if (d.exponent <= 0) {
        s += "0.";
        s.append(std::size_t(-d.exponent), '0');
        s.append(d.digits, std::size_t(d.count));
        return s;
    }
    // Zeros fill the places up to the point once the digits run out: 1e20 has digits "1" and
    // exponent 21, so twenty zeros follow.
    for (int i = 0; i < d.exponent; ++i) s += i < d.count ? d.digits[i] : '0';
    if (d.count > d.exponent) {
        s += '.';
        s.append(d.digits + d.exponent, std::size_t(d.count - d.exponent));
    }
    return s;
}

// Blanks around the number are allowed, and "5." and ".5" pass, while "." and "1e" do not. out is
// written only on success.
bool TextToNumber(std::string_view text, double& out) {
    std::size_t b = 0, e = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    if (t.empty()) return false;
    bool negative = false;
    std::size_t i = 0;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        ++i;
    }
    // from_chars accepts no leading '+', so the sign is kept aside and the number is read from
    // here.
    std::size_t start = i;
    int digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    // "inf" and "nan", which from_chars would accept, end here because they have no digits.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        std::size_t expDigits = j;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
        if (j == expDigits) return false;
        i = j;
    }
    if (i != t.size()) return false;
    double v = 0;
    auto r = std::from_chars(t.data() + start, t.data() + t.size(), v);
    // A well-spelled number can still be out of range: "1e999" fails here.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
    out = negative ? -v : v;
    // Turns the negative zero that "-0" gives into a plain zero; the two compare equal.
    if (out == 0.0) out = 0.0;
    return true;
}

std::string ValueToText(const Value& v) {
    switch (v.kind) {
    case ValueKind::Empty: return {};
    case ValueKind::Number: return NumberToText(v.number);
    case ValueKind::Text: return v.text;
    case ValueKind::Bool: return v.boolean ? "TRUE" : "FALSE";
    case ValueKind::Error: return std::string(ErrorText(v.error));
    }
    return {};
}

}  // namespace corvanel
