/*
 * Matches the whole trimmed text against a pattern before any conversion, so "12abc" is refused
 * rather than read as 12.
 */
#include "config/entry_checks.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "workbooks/madbase.h"

namespace corvanel {

namespace {
// Strips spaces only; a tab stays and makes the patterns below fail.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

// " 12. " gives 12 and ".5" gives 0.5, while "1e3" and "1,000" give nullopt.
std::optional<double> ParseNumber(const std::string& text) {
    const std::string t = Trimmed(text);
    if (t.empty()) return std::nullopt;
    // Plain decimal form only: no hex, no infinities, no exponents a user would not type.
    static const std::regex plain(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+))");
    if (!std::regex_match(t, plain)) return std::nullopt;
    return std::strtod(t.c_str(), nullptr);
}

// "12.0" counts as whole. The limit of 1e9 keeps the cast within a 32-bit long.
std::optional<long> ParseWhole(const std::string& text) {
    const auto n = ParseNumber(text);
    if (!n || *n != std::floor(*n) || std::fabs(*n) > 1e9) return std::nullopt;
    return static_cast<long>(*n);
}

std::string MaLineWords(const std::string& what) {
    return "the MA code for " + what + " must be an MA line, a whole number from " +
           std::to_string(madbase::kFirstListRow) + " to " + std::to_string(madbase::kLastMaRow);
}

// A single cell such as "A1" is refused, as are blanks around a comma.
bool IsPrintArea(const std::string& text) {
    static const std::regex area(
        R"(\$?[A-Za-z]{1,2}\$?[0-9]{1,5}:\$?[A-Za-z]{1,2}\$?[0-9]{1,5}(,\$?[A-Za-z]{1,2}\$?[0-9]{1,5}:\$?[A-Za-z]{1,2}\$?[0-9]{1,5})*)");
    return std::regex_match(Trimmed(text), area);
}

}  // namespace corvanel
