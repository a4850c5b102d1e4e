#pragma once
// Decimal: an exact decimal number, for sums of values as the user typed them, so that
// 10.10 + 20.20 - 30.30 is 0 and not a binary remainder.
#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

class Decimal {
public:
    Decimal() = default;

    // A number as typed: sign, digits, point, exponent, blanks around ("12", "-3.50",
    // " 1e3 "). nullopt for anything else, and for a number too long or too large to keep
    // exactly (more than 30 digits, magnitude from 1e36, or finer than 1e-30).
    static std::optional<Decimal> Parse(std::string_view text);
    // nullopt when the sum cannot be kept exactly.
    std::optional<Decimal> Plus(const Decimal& other) const;

    bool IsZero() const { return units_ == 0; }
    // Plain form: "0", "-12.5", "1000".
    std::string ToText() const;
    // The nearest double.
    double ToDouble() const;

private:
    Decimal(__int128 units, int scale);
    void Normalise();

    __int128 units_ = 0;  // the value is units_ / 10^scale_
    int scale_ = 0;
};

}  // namespace corvanel
