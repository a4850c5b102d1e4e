#include "mapping/decimal.h"

#include <cstdlib>

namespace corvanel {

namespace {

constexpr int kMaxDigits = 30;
constexpr int kMaxScale = 30;

__int128 Pow10(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Every kept value stays below 10^36, so that aligning and adding cannot overflow.
const __int128 kLimit = Pow10(36);

__int128 Abs(__int128 v) { return v < 0 ? -v : v; }

bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Decimal::Decimal(__int128 units, int scale) : units_(units), scale_(scale) { Normalise(); }

// Strips trailing zeros so that equal values have one form: 12.50 arrives as 1250 with scale 2 and
// is kept as 125 with scale 1.
void Decimal::Normalise() {
    while (scale_ > 0 && units_ % 10 == 0) {
        units_ /= 10;
        --scale_;
    }
    if (units_ == 0) scale_ = 0;
}

// Collects all digits into units and derives the scale from the fraction digits less the exponent:
// "12.50e1" gives 1250 with scale 2 - 1 = 1, then 125 with scale 0.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && Blank(text[b])) ++b;
    while (e > b && Blank(text[e - 1])) --e;
    const std::string_view t = text.substr(b, e - b);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    __int128 units = 0;
    int digits = 0, significant = 0, fraction = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        ++digits;
        if (point) ++fraction;
        if (units == 0 && c == '0') continue;  // leading zeros carry nothing
        // Thirty digits stay below 10^30, so the multiplication below cannot overflow.
        if (++significant > kMaxDigits) return std::nullopt;
        units = units * 10 + (c - '0');
    }
    if (digits == 0) return std::nullopt;
    long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
        const std::size_t first = i;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            exponent = exponent * 10 + (t[i] - '0');
            // Stops a long exponent before it can overflow.
            if (exponent > 1000) return std::nullopt;
        }
        if (i == first) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != t.size()) return std::nullopt;
    long scale = fraction - exponent;
    if (units == 0) return Decimal();
    // Done before the scale check, so that 10e-31 passes as 1 with scale 30.
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    if (scale > kMaxScale) return std::nullopt;
    for (; scale < 0; ++scale) {
        units *= 10;
        // units was below 10^36 before this step, so the product still fits in 128 bits.
        if (units >= kLimit) return std::nullopt;
    }
    if (units >= kLimit) return std::nullopt;
    return Decimal(negative ? -units : units, static_cast<int>(scale));
}

// Raises the operand with the smaller scale to the other's: 10.5 + 0.25 becomes 1050 + 25 with
// scale 2, which is 10.75.
std::optional<Decimal> Decimal::Plus(const Decimal& other) const {
    const int scale = scale_ > other.scale_ ? scale_ : other.scale_;
    __int128 a = units_, b = other.units_;
    for (int s = scale_; s < scale; ++s) {
        a *= 10;
        if (Abs(a) >= kLimit) return std::nullopt;
    }
    for (int s = other.scale_; s < scale; ++s) {
        b *= 10;
        if (Abs(b) >= kLimit) return std::nullopt;
    }
    const __int128 sum = a + b;
    if (Abs(sum) >= kLimit) return std::nullopt;
    return Decimal(sum, scale);
}

std::string Decimal::ToText() const {
    __int128 v = Abs(units_);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(v % 10)));
        v /= 10;
    } while (v > 0);
    if (scale_ > 0) {
        // Pads so that a digit stands before the point: 5 with scale 3 becomes "0005", then
        // "0.005".
        if (int(digits.size()) <= scale_) digits.insert(0, scale_ - digits.size() + 1, '0');
        digits.insert(digits.size() - scale_, 1, '.');
    }
    return units_ < 0 ? "-" + digits : digits;
}

double Decimal::ToDouble() const { return std::strtod(ToText().c_str(), nullptr); }

}  // namespace corvanel
