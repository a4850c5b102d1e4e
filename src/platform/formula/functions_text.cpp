// Text functions. Positions and lengths count characters (UTF-8 aware), as users see them.
#include <cmath>

#include "platform/formula/eval.h"
#include "platform/formula/functions.h"
#include "platform/formula/textutil.h"
#include "platform/numformat.h"

namespace corvanel::formula {

namespace {

using Args = std::span<const Node>;
constexpr std::size_t kMaxText = 32767;

// CHAR and CODE use the Windows Western code page, as spreadsheets there do: 128..159.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

Value TextResult(std::string s) {
    if (s.size() > kMaxText) return Value::Error(ErrorCode::Value);
    return Value::Text(std::move(s));
}

// A count argument: truncated, negative is #VALUE!.
ErrorCode Count(Evaluator& ev, const Node& n, std::size_t& out) {
    double x;
    if (ErrorCode e = ev.Num(n, x); e != ErrorCode::None) return e;
    x = std::trunc(x);
    if (x < 0) return ErrorCode::Value;
    // Capped before the cast, since converting a double that does not fit the integer type is
    // undefined. The cap is far above kMaxText. Truncation comes before the sign test, so -0.5
    // counts as 0 and is accepted.
    out = x > 1e9 ? std::size_t(1e9) : std::size_t(x);
    return ErrorCode::None;
}

// A 1-based position argument: below 1 is #VALUE!.
ErrorCode Position(Evaluator& ev, const Node& n, std::size_t& out) {
    if (ErrorCode e = Count(ev, n, out); e != ErrorCode::None) return e;
    // Count has already truncated, so 0.9 arrives as 0 and is refused, while 1.9 becomes 1.
    return out < 1 ? ErrorCode::Value : ErrorCode::None;
}

// Cuts count characters from the 0-based character from. Both are turned into byte offsets, the
// second measured from the start of rest, so a multi-byte character is not split.
std::string_view Chars(std::string_view s, std::size_t from, std::size_t count) {
    std::size_t b = ByteOffset(s, from);
    std::string_view rest = s.substr(b);
    return rest.substr(0, ByteOffset(rest, count));
}

Value Left(Evaluator& ev, Args a) {
    std::string s;
    FORMULA_TRY(ev.Str(a[0], s));
    std::size_t n = 1;
    if (a.size() > 1) FORMULA_TRY(Count(ev, a[1], n));
    return Value::Text(std::string(Chars(s, 0, n)));
}

Value Right(Evaluator& ev, Args a) {
    std::string s;
    FORMULA_TRY(ev.Str(a[0], s));
    std::size_t n = 1;
    if (a.size() > 1) FORMULA_TRY(Count(ev, a[1], n));
    std::size_t len = CharCount(s);
    // With 5 characters and n = 2 the cut starts at character 3. When n reaches the length it
    // starts at 0, which keeps the unsigned subtraction from wrapping.
    return Value::Text(std::string(Chars(s, n >= len ? 0 : len - n, n)));
}

Value Mid(Evaluator& ev, Args a) {
    std::string s;
    std::size_t start, n;
    FORMULA_TRY(ev.Str(a[0], s));
    FORMULA_TRY(Position(ev, a[1], start));
    FORMULA_TRY(Count(ev, a[2], n));
    // Position guarantees start >= 1, so start - 1 cannot wrap.
    return Value::Text(std::string(Chars(s, start - 1, n)));
}

Value Len(Evaluator& ev, Args a) {
    std::string s;
    FORMULA_TRY(ev.Str(a[0], s));
    return Value::Number(double(CharCount(s)));
}

Value Replace(Evaluator& ev, Args a) {
    std::string s, with;
    std::size_t start, n;
    FORMULA_TRY(ev.Str(a[0], s));
    FORMULA_TRY(Position(ev, a[1], start));
    FORMULA_TRY(Count(ev, a[2], n));
    FORMULA_TRY(ev.Str(a[3], with));
    std::size_t b = ByteOffset(s, start - 1);
    // The end is measured from b, so n characters go whatever their widths in bytes. With n = 0, e
    // equals b and the new text is purely inserted.
    std::size_t e = b + ByteOffset(std::string_view(s).substr(b), n);
    return TextResult(s.substr(0, b) + with + s.substr(e));
}

Value Substitute(Evaluator& ev, Args a) {
    // The value is kept beside its string form because the early return below needs to know
    // whether it was text already; a number must still come back as text.
    const Value text = ev.Eval(a[0]);
    std::string s, from, to;
    FORMULA_TRY(ToString(text, s));
    FORMULA_TRY(ev.Str(a[1], from));
    FORMULA_TRY(ev.Str(a[2], to));
    // 0 means every occurrence. Position refuses 0, so an argument given by the user cannot be
    // mistaken for it.
    std::size_t which = 0;
    if (a.size() > 3) FORMULA_TRY(Position(ev, a[3], which));
    // Must come before the loop: an empty from is found at every position and pos would never
    // advance.
    if (from.empty()) return Value::Text(s);
    std::size_t hit = s.find(from);
    // A text that holds nothing to replace is given back as it is: the chains of
    // substitutions that clean a trial balance's amounts mostly find nothing.
    if (hit == std::string::npos && text.IsText() && s.size() <= kMaxText) {
        Value same;
        same.kind = ValueKind::Text;
        same.text = text.text;  // shared, not copied
        return same;
    }
    std::string out;
    std::size_t pos = 0, seen = 0;
    // The search resumes behind each hit, so matches do not overlap: replacing "aa" by "b" in
    // "aaa" gives "ba". When a single occurrence is asked for, the others are counted and copied
    // back unchanged.
    for (; hit != std::string::npos; hit = s.find(from, pos)) {
        ++seen;
        out.append(s, pos, hit - pos);
        out += (which == 0 || seen == which) ? to : from;
        pos = hit + from.size();
    }
    out.append(s, pos);
    return TextResult(std::move(out));
}

// FIND (case-sensitive, literal) and SEARCH (case-insensitive, wildcards).
Value FindText(Evaluator& ev, Args a, bool search) {
    std::string what, in;
    FORMULA_TRY(ev.Str(a[0], what));
    FORMULA_TRY(ev.Str(a[1], in));
    std::size_t start = 1;
    if (a.size() > 2) FORMULA_TRY(Position(ev, a[2], start));
    std::size_t len = CharCount(in);
    // A start just behind the last character is allowed: an empty what is then found there, and
    // anything else ends in #VALUE! below.
    if (start > len + 1) return Value::Error(ErrorCode::Value);
    if (what.empty()) return Value::Number(double(start));
    std::string_view hay(in);
    if (!search) {
        std::size_t b = ByteOffset(hay, start - 1);
        std::size_t hit = in.find(what, b);
        if (hit == std::string::npos) return Value::Error(ErrorCode::Value);
        // hit is a byte offset and has to become a character position: in "éa" the "a" lies at
        // byte 2, one character precedes it, and the result is 2.
        return Value::Number(double(CharCount(hay.substr(0, hit)) + 1));
    }
    // SEARCH: the first position where the pattern matches a prefix of the rest.
    std::string pattern = what + "*";
    // i counts characters, so each attempt begins on a character boundary. Searching "b?" in "abc"
    // tries "b?*" against "abc", then against "bc", which matches at i = 1 and returns 2.
    for (std::size_t i = start - 1; i < len; ++i) {
        if (WildcardMatch(pattern, hay.substr(ByteOffset(hay, i)))) return Value::Number(double(i + 1));
    }
    return Value::Error(ErrorCode::Value);
}
Value Find(Evaluator& ev, Args a) { return FindText(ev, a, false); }
Value Search(Evaluator& ev, Args a) { return FindText(ev, a, true); }

Value Upper(Evaluator& ev, Args a) {
    std::string s;
    FORMULA_TRY(ev.Str(a[0], s));
    return Value::Text(UpperText(s));
}

Value Lower(Evaluator& ev, Args a) {
    std::string s;
    FORMULA_TRY(ev.Str(a[0], s));
    return Value::Text(LowerText(s));
}

Value Proper(Evaluator& ev, Args a) {
    std::string s;
    FORMULA_TRY(ev.Str(a[0], s));
    std::string out;
    bool inWord = false;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t b = i;
        char32_t c = NextChar(s, i);
        std::string one;
        AppendChar(one, c);
        std::string up = UpperText(one), low = LowerText(one);
        // Whatever has no separate upper and lower form is no letter and ends the word, digits and
        // apostrophes included: "it's 2nd" becomes "It'S 2Nd". Such characters are copied from
        // their original bytes.
        bool letter = up != low;
        if (letter) out += inWord ? low : up;
        else out.append(s, b, i - b);
        inWord = letter;
    }
    return Value::Text(std::move(out));
}

Value Trim(Evaluator& ev, Args a) {
    std::string s;
    FORMULA_TRY(ev.Str(a[0], s));
    std::string out;
    // A space is only remembered here and written once another character follows. This drops
    // leading and trailing spaces and shrinks inner runs to one: "  a  b " gives "a b". Tabs and
    // other white space are kept.
    bool space = false;
    for (char c : s) {
        if (c == ' ') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return Value::Text(std::move(out));
}

Value Char(Evaluator& ev, Args a) {
    double x;
    FORMULA_TRY(ev.Num(a[0], x));
    x = std::trunc(x);
    if (x < 1 || x > 255) return Value::Error(ErrorCode::Value);
    char32_t c = char32_t(x);
    // Outside 128..159 the code is used as the Unicode code point itself; 128 takes entry 0 and
    // becomes 0x20AC.
    if (c >= 0x80 && c < 0xA0) c = kCp1252High[c - 0x80];
    std::string s;
    AppendChar(s, c);
    return Value::Text(std::move(s));
}

Value Code(Evaluator& ev, Args a) {
    std::string s;
    FORMULA_TRY(ev.Str(a[0], s));
    if (s.empty()) return Value::Error(ErrorCode::Value);
    std::size_t i = 0;
    char32_t c = NextChar(s, i);
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return Value::Number(double(c));
    // Searches the table that Char reads, so the two undo each other for 128..159: 0x20AC is found
    // at k = 0 and gives 128.
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == c) return Value::Number(double(0x80 + k));
    return Value::Number(63);  // '?': no such character in the code page
}

Value ValueFn(Evaluator& ev, Args a) {
    Value v = ev.Eval(a[0]);
    if (v.IsError() || v.IsNumber()) return v;
    if (v.IsEmpty()) return Value::Number(0);
    if (v.IsBool()) return Value::Error(ErrorCode::Value);
    double x;
    if (TextNumber(v.text, x)) return Value::Number(x);
    // Reached when TextNumber refuses the whole text: a percentage is tried with trailing spaces
    // removed, so "5% " is cut to "5" and gives 0.05.
    std::string_view t = v.text;
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty() && t.back() == '%' && TextNumber(t.substr(0, t.size() - 1), x))
        return NumberResult(x / 100);
    return Value::Error(ErrorCode::Value);
}

Value Text(Evaluator& ev, Args a) {
    Value v = ev.Eval(a[0]);
    std::string fmt;
    FORMULA_TRY(ev.Str(a[1], fmt));
    if (v.IsError()) return v;
    double x;
    // Text that reads as a number is converted first so that the number format applies to it; an
    // empty value is formatted as 0.
    if (v.IsText() && TextNumber(v.text, x)) v = Value::Number(x);
    if (v.IsEmpty()) v = Value::Number(0);
    return TextResult(FormatValue(v, fmt));
}

Value Concatenate(Evaluator& ev, Args a) {
    std::string out;
    for (const Node& n : a) {
        std::string s;
        FORMULA_TRY(ev.Str(n, s));
        out += s;
        // Checked after each part, so an overlong result stops the work before the remaining
        // arguments are evaluated.
        if (out.size() > kMaxText) return Value::Error(ErrorCode::Value);
    }
    return Value::Text(std::move(out));
}

Value Rept(Evaluator& ev, Args a) {
    std::string s;
    std::size_t n;
    FORMULA_TRY(ev.Str(a[0], s));
    FORMULA_TRY(Count(ev, a[1], n));
    // Dividing avoids computing s.size() * n before it is known to be small. For 2 bytes the limit
    // is 32767 / 2 = 16383 repeats. The test for an empty text prevents a division by zero.
    if (!s.empty() && n > kMaxText / s.size()) return Value::Error(ErrorCode::Value);
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return Value::Text(std::move(out));
}

Value Exact(Evaluator& ev, Args a) {
    std::string x, y;
    FORMULA_TRY(ev.Str(a[0], x));
    FORMULA_TRY(ev.Str(a[1], y));
    // Compares the string forms byte for byte, so case matters.
    return Value::Bool(x == y);
}

// Each row holds the name, the least and greatest number of arguments and the volatile flag. The
// functions index their required arguments without looking at a.size(), so the minimum must cover
// those: Substitute reads a[2] unchecked and tests the size only for a[3].
const FunctionDef kText[] = {
    {"LEFT", 1, 2, false, Left},
    {"RIGHT", 1, 2, false, Right},
    {"MID", 3, 3, false, Mid},
    {"LEN", 1, 1, false, Len},
    {"REPLACE", 4, 4, false, Replace},
    {"SUBSTITUTE", 3, 4, false, Substitute},
    {"FIND", 2, 3, false, Find},
    {"SEARCH", 2, 3, false, Search},
    {"UPPER", 1, 1, false, Upper},
    {"LOWER", 1, 1, false, Lower},
    {"PROPER", 1, 1, false, Proper},
    {"TRIM", 1, 1, false, Trim},
    {"CHAR", 1, 1, false, Char},
    {"CODE", 1, 1, false, Code},
    {"VALUE", 1, 1, false, ValueFn},
    {"TEXT", 2, 2, false, Text},
    {"CONCATENATE", 1, -1, false, Concatenate},
    {"REPT", 2, 2, false, Rept},
    {"EXACT", 2, 2, false, Exact},
};

}  // namespace

std::span<const FunctionDef> TextFunctions() { return kText; }

}  // namespace corvanel::formula
