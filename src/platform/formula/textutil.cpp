/*
 * Walks UTF-8 text one character at a time and builds counting, case mapping, comparison, hashing
 * and wildcard matching on that walk. NextChar turns bytes into a code point and moves the
 * caller's index on; AppendChar writes a code point back as bytes. Comparison, hash and wildcards
 * share ToLowerChar as their one notion of case, so a change to its ranges changes all three
 * together. No state is kept between calls.
 */
#include "platform/formula/textutil.h"

#include <vector>

namespace corvanel::formula {

char32_t NextChar(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: 0xC3 gives 1, 0xE2 gives 2, 0xF0 gives 3. A
    // sequence cut short by the end of the text is read as a single byte, so i still moves on and
    // the callers' loops end. The caller must keep i below s.size().
    int extra = c >= 0xF8 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + std::size_t(extra) >= s.size()) {
        ++i;
        return c;
    }
    // Keeps the lead byte's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives
    // 0xE9.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

void AppendChar(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

namespace {

char32_t ToLowerChar(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // Here the capital has the even code, so 0x100 becomes 0x101; in the next test it has the odd
    // one, so 0x139 becomes 0x13A. 0x130 and 0x131 lie in neither and stay unchanged.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 0) ? c + 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

char32_t ToUpperChar(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

template <class F>
std::string MapChars(std::string_view s, F f) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) AppendChar(out, f(NextChar(s, i)));
    return out;
}

std::u32string Folded(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out += ToLowerChar(NextChar(s, i));
    return out;
}

}  // namespace

std::size_t CharCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) NextChar(s, i);
    return n;
}

std::size_t ByteOffset(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < index && i < s.size(); ++n) NextChar(s, i);
    return i;
}

std::string UpperText(std::string_view s) { return MapChars(s, ToUpperChar); }
std::string LowerText(std::string_view s) { return MapChars(s, ToLowerChar); }

int CompareNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned char p = static_cast<unsigned char>(a[i]), q = static_cast<unsigned char>(b[j]);
        char32_t x, y;
        if ((p | q) < 0x80) {  // two ASCII characters: nothing to decode
            x = ToLowerChar(p), y = ToLowerChar(q);
            ++i, ++j;
        } else {
            x = ToLowerChar(NextChar(a, i));
            y = ToLowerChar(NextChar(b, j));
        }
        if (x != y) return x < y ? -1 : 1;
    }
    // One folded text is a prefix of the other here, and the shorter sorts first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

std::uint64_t FoldedHash(std::string_view s) {
    std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a over the folded characters
    for (std::size_t i = 0; i < s.size();) {
        // Mixes in whole folded code points, so "A" and "a" both contribute 0x61.
        h ^= std::uint64_t(ToLowerChar(NextChar(s, i)));
        h *= 0x100000001b3ULL;
    }
    return h;
}

bool HasWildcards(std::string_view pattern) {
    return pattern.find_first_of("*?~") != std::string_view::npos;
}

bool WildcardMatch(std::string_view pattern, std::string_view text) {
    // Pattern items: a literal character, ? or *.
    struct Item { char32_t c; char kind; };
    std::vector<Item> p;
    std::u32string pf = Folded(pattern);
    for (std::size_t k = 0; k < pf.size(); ++k) {
        // The escaped character becomes a literal even if it is * or ?. A ~ at the very end has
        // nothing to escape and stands for itself.
        if (pf[k] == U'~' && k + 1 < pf.size()) p.push_back({pf[++k], 'c'});
        else if (pf[k] == U'*') p.push_back({0, '*'});
        else if (pf[k] == U'?') p.push_back({0, '?'});
        else p.push_back({pf[k], 'c'});
    }
    std::u32string t = Folded(text);
    std::size_t pi = 0, ti = 0, starP = std::string::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi].kind == '?' || (p[pi].kind == 'c' && p[pi].c == t[ti]))) {
            ++pi, ++ti;
        } else if (pi < p.size() && p[pi].kind == '*') {
            starP = pi++;
            starT = ti;
        } else if (starP != std::string::npos) {
            // Let the last * take one more character and retry what follows it. With *ab against
            // aab, the first try fails at the second a; restarting there matches ab. Earlier stars
            // need no retry, since the last one can absorb whatever they could.
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == '*') ++pi;
    return pi == p.size();
}

}  // namespace corvanel::formula
