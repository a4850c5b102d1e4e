/*
 * Turns a cell value into the text its number format shows. FormatNumber and FormatValue cut the
 * format at its semicolons, choose one section by the value's sign or kind, and have ParseSection
 * turn it into a list of items. A section with any date or time code is written by
 * FormatDateSection, any other number by FormatNumberSection. Both read the item list more than
 * once, because what an item prints can depend on items further along. Nothing is kept between
 * calls.
 */
#include "platform/numformat.h"

#include <cmath>
#include <vector>

#include "platform/formula/dates.h"

namespace corvanel {

namespace {

enum class ItemKind { Literal, Digit, Point, Comma, Percent, Text, General, Date };

struct Item {
    ItemKind kind;
    std::string text;  // literal text, or the date code ("dd", "mmmm", "AM/PM", ...)
    char digit = 0;    // '0', '#' or '?'
};

struct Section {
    std::vector<Item> items;
    // One date or time item is enough to send the whole section to FormatDateSection.
    bool isDate = false;
};

bool IsDateLetter(char c) {
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 's';
}

// Needs i no greater than s.size(): the subtraction is unsigned and would wrap round.
bool StartsNoCase(std::string_view s, std::size_t i, std::string_view what) {
    if (s.size() - i < what.size()) return false;
    for (std::size_t k = 0; k < what.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[i + k])) != std::tolower(static_cast<unsigned char>(what[k])))
            return false;
    return true;
}

// Joins neighbouring literals into one item.
void AddLiteral(Section& s, std::string_view text) {
    if (!s.items.empty() && s.items.back().kind == ItemKind::Literal) s.items.back().text += text;
    else s.items.push_back({ItemKind::Literal, std::string(text)});
}

// Reads one section from left to right, and whatever no branch knows becomes literal text. A skip
// may carry i past the end, as after an unclosed quote or a final backslash; the loop test then
// ends the parse before f is read again.
Section ParseSection(std::string_view f) {
    Section s;
    for (std::size_t i = 0; i < f.size();) {
        char c = f[i];
        if (c == '"') {
            std::size_t e = f.find('"', i + 1);
            if (e == std::string_view::npos) e = f.size();
            AddLiteral(s, f.substr(i + 1, e - i - 1));
            i = e + 1;
        } else if (c == '\\') {
            if (i + 1 < f.size()) AddLiteral(s, f.substr(i + 1, 1));
            i += 2;
        } else if (c == '_') {
            AddLiteral(s, " ");  // room for the next character: a space here
            i += 2;
        } else if (c == '*') {
            i += 2;  // fill character: no fill in plain text
        } else if (c == '[') {
            std::size_t e = f.find(']', i);
            if (e == std::string_view::npos) e = f.size();
            std::string_view inner = f.substr(i + 1, e - i - 1);
            if (!inner.empty() && inner[0] == '$') {  // [$£-809]: a currency symbol
                std::string_view sym = inner.substr(1);
                // Only the symbol before the dash is kept, or all of it when there is no dash.
                // Brackets without the dollar sign, such as [Red], print nothing.
                AddLiteral(s, sym.substr(0, sym.find('-')));
            }
            i = e + 1;
        } else if (c == '0' || c == '#' || c == '?') {
            s.items.push_back({ItemKind::Digit, {}, c});
            ++i;
        } else if (c == '.') {
            s.items.push_back({ItemKind::Point, "."});
            ++i;
        } else if (c == ',') {
            s.items.push_back({ItemKind::Comma, ","});
            ++i;
        } else if (c == '%') {
            s.items.push_back({ItemKind::Percent, "%"});
            ++i;
        } else if (c == '@') {
            s.items.push_back({ItemKind::Text, {}});
            ++i;
        } else if (StartsNoCase(f, i, "General")) {
            s.items.push_back({ItemKind::General, {}});
            i += 7;
        } else if (StartsNoCase(f, i, "AM/PM") || StartsNoCase(f, i, "A/P")) {
            std::size_t n = StartsNoCase(f, i, "AM/PM") ? 5 : 3;
            s.items.push_back({ItemKind::Date, std::string(n == 5 ? "AM/PM" : "A/P")});
            s.isDate = true;
            i += n;
        } else if (IsDateLetter(c)) {
            char lc = char(std::tolower(static_cast<unsigned char>(c)));
            std::size_t j = i;
            while (j < f.size() && std::tolower(static_cast<unsigned char>(f[j])) == lc) ++j;
            // A run of one letter in either case becomes a single lower-case item, "DDdd" giving
            // "dddd". FormatDateSection relies on this: it chooses by the first letter and the
            // length.
            s.items.push_back({ItemKind::Date, std::string(j - i, lc)});
            s.isDate = true;
            i = j;
        } else {
            // Takes the UTF-8 continuation bytes (10xxxxxx) along with their first byte, so a
            // character is not split.
            std::size_t n = 1;
            while (i + n < f.size() && (static_cast<unsigned char>(f[i + n]) & 0xC0) == 0x80) ++n;
            AddLiteral(s, f.substr(i, n));
            i += n;
        }
    }
    return s;
}

// Semicolons inside quotes or after a backslash do not split. The parts are views into f, so f
// must outlive them.
std::vector<std::string_view> SplitSections(std::string_view f) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '"') quoted = !quoted;
        else if (f[i] == '\\') ++i;
        else if (f[i] == ';' && !quoted) {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last part is added even when empty, so there is at least one part and parts[0] exists
    // for every format.
    out.push_back(f.substr(start));
    return out;
}

// |v| rounded half away from zero to `decimals` places: integer and fraction digits.
void RoundedDigits(double v, int decimals, std::string& intPart, std::string& fracPart) {
    // The first `exponent` digits are the integer part. With digits 12345, exponent 2 and two
    // decimals, keep is 4; the fifth digit, 5, rounds 1234 up to 1235, giving "12" and "35".
    Decimal15 d = ToDecimal15(v);
    std::string digits(d.digits, std::size_t(d.count));
    int e = d.exponent;
    int keep = e + decimals;
    // A negative keep means the value is less than a tenth of the last place shown, so it rounds
    // to zero. At keep 0 the first digit still decides: 0.006 to two places becomes 0.01.
    if (d.count == 0 || keep < 0) {
        digits.clear();
        e = 0;
    } else if (keep < int(digits.size())) {
        bool up = digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
        // The carry runs left through nines. If it runs off the front, a 1 goes in and the
        // exponent grows: 9.99 to one place becomes digits 100 with exponent 2, which is "10" and
        // "0".
        if (up) {
            int k = keep - 1;
            while (k >= 0 && digits[std::size_t(k)] == '9') digits[std::size_t(k--)] = '0';
            if (k >= 0) ++digits[std::size_t(k)];
            else digits.insert(digits.begin(), '1'), ++e;
        }
    }
    intPart.clear();
    fracPart.clear();
    for (int i = 0; i < e; ++i) intPart += i < int(digits.size()) ? digits[std::size_t(i)] : '0';
    for (int i = e; i < e + decimals; ++i)
        fracPart += (i >= 0 && i < int(digits.size())) ? digits[std::size_t(i)] : '0';
    // A zero integer part comes back empty. The caller adds the zeros its format asks for, so 0.5
    // under "#.##" shows ".5".
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "" : intPart.substr(nz);
}

// Writes v by the section's digit places. showMinus is false when the section was chosen for
// negative numbers and shows the sign in its own way.
std::string FormatNumberSection(const Section& s, double v, bool showMinus) {
    // Shape of the number: placeholders before and after the point, grouping, scaling.
    int intZeros = 0, intSpaces = 0, percents = 0, scale = 0;
    std::vector<char> frac;
    bool point = false, grouping = false, anyDigit = false;
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const Item& it = s.items[i];
        if (it.kind == ItemKind::Digit) {
            anyDigit = true;
            // One entry for each place after the point, so the size of frac is the number of
            // decimals to round to. A '#' before the point is not counted, as it never widens the
            // number.
            if (point) frac.push_back(it.digit);
            else if (it.digit == '0') ++intZeros;
            else if (it.digit == '?') ++intSpaces;
        } else if (it.kind == ItemKind::Point) {
            point = true;
        } else if (it.kind == ItemKind::Percent) {
            ++percents;
        }
    }
    // A comma between digit places groups thousands; one after the last digit place
    // scales by a thousand.
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        if (s.items[i].kind != ItemKind::Comma) continue;
        bool digitBefore = false, digitAfter = false;
        for (std::size_t j = 0; j < i; ++j) digitBefore |= s.items[j].kind == ItemKind::Digit;
        // The search stops at the point, so the comma in "0,.0" scales while the one in "#,##0.00"
        // groups. Each scaling comma counts: 1234567 under "0.0,," shows 1.2.
        for (std::size_t j = i + 1; j < s.items.size() && s.items[j].kind != ItemKind::Point; ++j)
            digitAfter |= s.items[j].kind == ItemKind::Digit;
        if (digitBefore && digitAfter) grouping = true;
        else if (digitBefore) ++scale;
    }
    bool negative = v < 0;
    double a = std::fabs(v);
    // Scaling comes before rounding, so that the digits rounded are the ones shown: 0.25 under
    // "0%" becomes 25.
    for (int i = 0; i < percents; ++i) a *= 100;
    for (int i = 0; i < scale; ++i) a /= 1000;

    std::string intPart, fracPart;
    RoundedDigits(a, int(frac.size()), intPart, fracPart);
    // Tested on the rounded digits, so -0.004 under "0.00" shows "0.00" without a minus.
    bool isZero = intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos;
    while (int(intPart.size()) < intZeros) intPart.insert(intPart.begin(), '0');
    // Grouping follows the padding with zeros, so 5 under "0,000" shows "0,005".
    if (grouping) intPart = GroupThousands(intPart);
    while (int(intPart.size()) < intZeros + intSpaces) intPart.insert(intPart.begin(), ' ');
    // Optional fraction places (#, ?) drop trailing zeros.
    for (int i = int(frac.size()) - 1; i >= 0 && frac[std::size_t(i)] != '0'; --i) {
        if (fracPart[std::size_t(i)] != '0') break;
        if (frac[std::size_t(i)] == '#') fracPart.erase(std::size_t(i), 1);
        else fracPart[std::size_t(i)] = ' ';
    }
    std::string number = intPart;
    // The point stays even when all its places were dropped: 5 under "0.##" shows "5.".
    if (point) number += "." + fracPart;

    std::string out;
    // The minus goes ahead of the literals too: -5 under "$0" shows "-$5".
    if (negative && showMinus && !isZero) out += '-';
    bool numberDone = false;
    for (const Item& it : s.items) {
        switch (it.kind) {
        case ItemKind::Literal: out += it.text; break;
        case ItemKind::Percent: out += '%'; break;
        case ItemKind::General: out += NumberToText(a); break;
        case ItemKind::Text: if (!anyDigit) out += NumberToText(a); break;  // "@" shows numbers plainly
        case ItemKind::Digit: case ItemKind::Point:
            // The whole number is written at the first digit place or point; the later ones add
            // nothing.
            if (!numberDone && anyDigit) out += number;
            numberDone = true;
            break;
        default: break;
        }
    }
    return out;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string Pad2(long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string FormatDateSection(const Section& s, double v) {
    // The upper limit stops short of the day's last second: .99999 of a day rounds to second
    // 86399, so the carry below cannot go past day 2958465.
    if (v < 0 || v > 2958465.99999) return "###";
    long day = long(std::floor(v));
    long secs = std::lround((v - double(day)) * 86400.0);
    // Rounding can reach a full day: .999999 of one gives 86400 seconds, which must become
    // midnight of the next day and not hour 24.
    if (secs >= 86400) ++day, secs -= 86400;
    long y;
    unsigned m, d;
    formula::CivilFromDays(day, y, m, d);
    long hour = secs / 3600, minute = secs / 60 % 60, second = secs % 60;
    // An AM/PM or A/P mark puts every hour of the section on the twelve-hour clock, even an hour
    // written before it, so it is looked for first. Only these marks start with a capital, as the
    // letter codes are stored in lower case.
    bool twelve = false;
    for (const Item& it : s.items) twelve |= it.kind == ItemKind::Date && it.text[0] == 'A';
    std::string out;
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const Item& it = s.items[i];
        if (it.kind != ItemKind::Date) {
            // Seconds are whole by now, so the digit places in "ss.00" print as zeros.
            if (it.kind == ItemKind::Literal || it.kind == ItemKind::Comma || it.kind == ItemKind::Point) out += it.text;
            else if (it.kind == ItemKind::Digit) out += '0';
            continue;
        }
        const std::string& c = it.text;
        std::size_t n = c.size();
        switch (c[0]) {
        case 'y': out += n <= 2 ? Pad2(y % 100) : std::to_string(y); break;
        case 'd':
            if (n == 1) out += std::to_string(d);
            else if (n == 2) out += Pad2(d);
            else {
                // Day 1 gives index 0, a Sunday, and day 0 gives 6, a Saturday.
                std::string name = kDays[(day + 6) % 7];
                out += n == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'm': {
            // Minutes when it follows an hour or precedes seconds.
            bool minutes = false;
            // Only the nearest date item on each side counts, with literals passed over: "h:mm"
            // and "mm:ss" give minutes, "dd/mm" a month.
            for (std::size_t j = i; j-- > 0;)
                if (s.items[j].kind == ItemKind::Date) { minutes = s.items[j].text[0] == 'h'; break; }
            for (std::size_t j = i + 1; !minutes && j < s.items.size(); ++j)
                if (s.items[j].kind == ItemKind::Date) { minutes = s.items[j].text[0] == 's'; break; }
            // Three letters or more name the month even beside an hour. Five or more give its
            // first letter alone.
            if (minutes && n <= 2) out += n == 1 ? std::to_string(minute) : Pad2(minute);
            else if (n == 1) out += std::to_string(m);
            else if (n == 2) out += Pad2(m);
            else if (n == 3) out += std::string(kMonths[m - 1]).substr(0, 3);
            else if (n == 4) out += kMonths[m - 1];
            else out += kMonths[m - 1][0];
            break;
        }
        case 'h': {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            long h = twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += n == 1 ? std::to_string(h) : Pad2(h);
            break;
        }
        case 's': out += n == 1 ? std::to_string(second) : Pad2(second); break;
        case 'A':
            if (c == "AM/PM") out += hour < 12 ? "AM" : "PM";
            else out += hour < 12 ? "A" : "P";
            break;
        default: break;
        }
    }
    return out;
}

bool IsGeneral(std::string_view f) { return f.empty() || (f.size() == 7 && StartsNoCase(f, 0, "General")); }

}  // namespace

// A comma goes in wherever the digits left are a multiple of three: "1234567" gets one with six
// left and one with three, giving "1,234,567". Expects bare digits, since a sign or point would be
// counted as one.
std::string GroupThousands(const std::string& digits) {
    std::string out;
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[std::size_t(i)];
    }
    return out;
}

std::string FormatNumber(double value, std::string_view format) {
    if (!std::isfinite(value)) return std::string(ErrorText(ErrorCode::Num));
    if (IsGeneral(format)) return NumberToText(value);
    auto parts = SplitSections(format);
    std::size_t index = 0;
    bool showMinus = true;
    // A second section takes over the sign: -5 under "0;(0)" shows "(5)". With one section,
    // negative numbers use it and get a minus. Zero uses the third section if there is one, else
    // the first.
    if (value < 0 && parts.size() >= 2) index = 1, showMinus = false;
    else if (value == 0 && parts.size() >= 3) index = 2;
    Section s = ParseSection(parts[index]);
    // A negative date keeps its sign unless it has a section of its own, and then shows as "###".
    if (s.isDate) return FormatDateSection(s, showMinus ? value : std::fabs(value));
    return FormatNumberSection(s, value, showMinus);
}

std::string FormatValue(const Value& v, std::string_view format) {
    switch (v.kind) {
    case ValueKind::Number: return FormatNumber(v.number, format);
    case ValueKind::Text: {
        auto parts = SplitSections(format);
        std::string_view textSection;
        // Text uses the fourth section, or a lone section that holds an '@'; under other formats
        // it comes back unchanged. An empty fourth section, as in ";;;", hides it.
        if (parts.size() >= 4) textSection = parts[3];
        else if (parts.size() == 1 && format.find('@') != std::string_view::npos) textSection = parts[0];
        else return v.text;
        std::string out;
        for (const Item& it : ParseSection(textSection).items) {
            if (it.kind == ItemKind::Text) out += v.text;
            else if (it.kind == ItemKind::Literal) out += it.text;
        }
        return out;
    }
    default: return ValueToText(v);
    }
}

}  // namespace corvanel
