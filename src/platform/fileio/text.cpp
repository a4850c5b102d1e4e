// Type 3: text files, one line per row, tab- (or comma-) separated columns.
#include <stdexcept>

#include "platform/book_data.h"
#include "platform/fileio.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::fileio {
namespace {

// Windows-1252 for 0x80..0x9F; the five unassigned bytes keep their Latin-1 (C1) meaning.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Handles code points up to U+FFFF in one to three bytes; Utf16ToUtf8 builds the four-byte form
// itself. For example U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Length of a well-formed UTF-8 sequence at s[i], 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    // The bounds test must come first, since b() reads without one; a sequence cut off by the end
    // of the text therefore yields 0.
    auto cont = [&](std::size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
    unsigned char c = b(0);
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        // The second byte is limited at both ends of the range: below F0 90 the form is overlong,
        // and from F4 90 on it lies beyond U+10FFFF.
        if (c == 0xF0 && b(1) < 0x90) return 0;
        if (c == 0xF4 && b(1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

// The text as UTF-8: well-formed UTF-8 stays, any other byte is read as Windows-1252.
std::string ToUtf8(std::string_view s) {
    std::size_t i = 0;
    // Finds the well-formed prefix first, so text that is valid throughout is copied in one go and
    // only the rest needs rebuilding.
    while (i < s.size()) {
        std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) break;
        i += n;
    }
    if (i == s.size()) return std::string(s);
    std::string out(s.substr(0, i));
    out.reserve(s.size() + s.size() / 8);
    while (i < s.size()) {
        std::size_t n = Utf8SequenceLength(s, i);
        if (n > 0) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(s[i++]);
        // Only bytes from 0x80 up get here, as ASCII has length 1. 0x80 maps through the table to
        // U+20AC, while 0xA0 and above equal their code point, so E9 becomes C3 A9.
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
    }
    return out;
}

// UTF-16 text (as "Unicode text" exports are) to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size());
    auto unit = [&](std::size_t i) {
        unsigned char a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    // Steps by whole two-byte units; a single byte left at the end forms no unit and is not read.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        char32_t c = unit(i);
        // i + 3 must be in range because the second unit takes the bytes at i + 2 and i + 3.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            // Each surrogate supplies ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra step below skips the low surrogate, which would otherwise be read
            // again as a lone one.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x10000) {
            AppendUtf8(out, c);
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Samples up to 20 line feeds outside quotes. A single tab there outweighs any number of commas,
// so a comma is chosen only when no tab was seen; text with neither gets a tab.
char ChooseSeparator(std::string_view text, TextSeparator mode) {
    if (mode == TextSeparator::Tab) return '\t';
    std::size_t tabs = 0, commas = 0, lines = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size() && lines < 20; ++i) {
        char c = text[i];
        // A doubled quote toggles twice and leaves the state unchanged, so separators inside
        // quoted text are not counted.
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '\t') ++tabs;
        else if (c == ',') ++commas;
        else if (c == '\n') ++lines;
    }
    return tabs == 0 && commas > 0 ? ',' : '\t';
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

struct Field {
    std::string text;
    bool lineEnds = false;  // the field was the last of its line
};

// A field that opens with a quote counts as quoted only when its closing quote is followed
// by the separator or the end of a line; otherwise the quotes are part of its text.
bool QuotedField(std::string_view text, std::size_t& pos, char sep, std::string& content) {
    // pos moves only on success, so the caller can parse the same field again as plain text after
    // a false return.
    std::size_t i = pos + 1;
    while (i < text.size()) {
        if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                content.push_back('"');
                i += 2;
                continue;
            }
            // With "ab"c the closing quote is followed by c, so this fails and the field keeps its
            // quotes as typed.
            std::size_t after = i + 1;
            if (after == text.size() || text[after] == sep || IsLineEnd(text[after])) {
                pos = after;
                return true;
            }
            return false;
        }
        content.push_back(text[i++]);
    }
    return false;
}

// Parses the field at text[pos], leaving pos after its separator or line end.
Field NextField(std::string_view text, std::size_t& pos, char sep) {
    Field f;
    if (pos >= text.size() || text[pos] != '"' || !QuotedField(text, pos, sep, f.text)) {
        // A failed quoted attempt may have left part of the field in the text.
        f.text.clear();
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != sep && !IsLineEnd(text[pos])) ++pos;
        f.text.assign(text.substr(start, pos - start));
    }
    if (pos >= text.size()) {
        // The end of the text closes the last line even without a line break.
        f.lineEnds = true;
    } else if (text[pos] == sep) {
        ++pos;
    } else {
        f.lineEnds = true;
        // CR LF is one line end; taking only the CR would turn the LF into an extra empty row.
        if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
        ++pos;
    }
    return f;
}

// Digits after a leading zero mark a code rather than a number: 007 stays text and keeps its
// zeros, while 0 and 0.5 still go to TextToNumber. Leading spaces are skipped for this test only
// and stay in any text kept.
Value FieldValue(std::string&& text) {
    std::size_t b = text.find_first_not_of(' ');
    bool leadingZeroCode = b != std::string::npos && text[b] == '0' && b + 1 < text.size() &&
                           text[b + 1] >= '0' && text[b + 1] <= '9';
    double n = 0;
    if (!leadingZeroCode && TextToNumber(text, n)) return Value::Number(n);
    return Value::Text(std::move(text));
}

// A field is quoted, its quotes doubled, when it holds a tab or a line break or begins with
// a quote: every reader of tab- or comma-separated text (LibreOffice, Excel, the receiving
// systems) takes a leading quote as the start of a quoted field and would drop it.
bool NeedsQuotes(std::string_view s) {
    return s.find_first_of("\t\r\n") != std::string_view::npos || (!s.empty() && s[0] == '"');
}

// The inverse of QuotedField: a field holding "a is written as """a" and reads back unchanged.
void AppendField(std::string& out, const std::string& s) {
    if (!NeedsQuotes(s)) {
        out += s;
        return;
    }
    out.push_back('"');
    for (char c : s) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

}  // namespace

// Builds the book in a local and moves it into out as the last step, so an exception on the way
// leaves the caller's book as it was.
void ReadText(const std::string& path, BookData& out, TextSeparator separator) {
    std::string raw = detail::ReadWholeFile(path);
    std::string_view body(raw);
    std::string text;
    if (body.starts_with("\xFF\xFE") || body.starts_with("\xFE\xFF")) {
        text = Utf16ToUtf8(body.substr(2), body[0] == '\xFE');
    } else {
        // Without this the byte order mark would become part of the first cell's text.
        if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
        // Tested only outside the UTF-16 branch, where zero bytes are normal: plain ASCII letters
        // have one each.
        if (body.find('\0') != std::string_view::npos)
            detail::Fail(path, "is not a text file (it holds binary data)");
        text = ToUtf8(body);
    }
    // Frees the file's bytes before the cells are built. body still points into raw, so it must
    // not be used from here on.
    raw.clear();
    raw.shrink_to_fit();

    const char sep = ChooseSeparator(text, separator);
    BookData data;
    data.sheets.resize(1);
    Sheet& sheet = data.sheets[0];
    sheet.name = "Sheet1";
    std::size_t pos = 0;
    int row = 1, col = 1;
    while (pos < text.size()) {
        Field f = NextField(text, pos, sep);
        // Empty fields create no cell but still advance the position. The limits are checked only
        // for fields with content, so blank lines or trailing separators past the grid do not fail
        // the read.
        if (!f.text.empty()) {
            if (row > formula::kMaxRows)
                detail::Fail(path, "has more lines than a sheet holds (" +
                                       std::to_string(formula::kMaxRows) + ")");
            if (col > formula::kMaxCols)
                detail::Fail(path, "has a line with more columns than a sheet holds (" +
                                       std::to_string(formula::kMaxCols) + ")");
            Cell cell;
            cell.value = FieldValue(std::move(f.text));
            Column& column = sheet.columns.Edit(col - 1);
            // Rows only increase during the parse, so each new cell belongs at the end of its
            // column.
            column.emplace_hint(column.end(), row, std::move(cell));
        }
        if (f.lineEnds) {
            ++row;
            col = 1;
        } else {
            ++col;
        }
    }
    out = std::move(data);
}

// Applies the same decoding rules as ReadText to bytes already in memory, and returns the text
// without splitting it into cells. A change to one should be matched in the other.
std::string DecodeText(std::string_view body, const std::string& path) {
    if (body.starts_with("\xFF\xFE") || body.starts_with("\xFE\xFF"))
        return Utf16ToUtf8(body.substr(2), body[0] == '\xFE');
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    if (body.find('\0') != std::string_view::npos)
        detail::Fail(path, "is not a text file (it holds binary data)");
    return ToUtf8(body);
}

// sheetIndex counts from 1. The output is always tab-separated, and a sheet with nothing used
// gives an empty string.
std::string TextFileBytes(const BookData& data, int sheetIndex, const std::string& path) {
    if (sheetIndex < 1 || sheetIndex > static_cast<int>(data.sheets.size()))
        detail::Fail(path, "cannot be written: the book has no sheet " + std::to_string(sheetIndex));
    const Sheet& sheet = data.sheets[sheetIndex - 1];
    // A cell that carries only a format does not count, so formatting below or beside the data
    // adds no blank rows or columns.
    auto used = [](const Cell& c) { return c.IsFormula() || !c.value.IsEmpty(); };
    int lastRow = 0, lastCol = 0;
    for (int c = 1; c <= static_cast<int>(sheet.columns.size()); ++c) {
        const Column& col = sheet.columns[c - 1];
        // Searching from the bottom, the first used cell settles this column's last row. Columns
        // are visited in ascending order, so lastCol ends as the rightmost used one.
        for (auto it = col.rbegin(); it != col.rend(); ++it) {
            if (!used(it->second)) continue;
            lastRow = std::max(lastRow, it->first);
            lastCol = c;
            break;
        }
    }
    // Row-major output from column-major storage: walk every column's iterator in step.
    std::vector<Column::const_iterator> next(lastCol);
    for (int c = 0; c < lastCol; ++c) next[c] = sheet.columns[c].begin();
    std::string out;
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 0; c < lastCol; ++c) {
            // Every row gets lastCol - 1 tabs, even where cells are missing: with three columns
            // and only x in the second, the line is tab, x, tab.
            if (c > 0) out.push_back('\t');
            // Held by reference so the position carries over to the next row; as r only grows,
            // each column is walked once in total.
            auto& it = next[c];
            while (it != sheet.columns[c].end() && it->first < r) ++it;
            if (it != sheet.columns[c].end() && it->first == r && used(it->second))
                AppendField(out, ValueToText(it->second.value));
        }
        out.push_back('\n');
    }
    return out;
}

// The full content is built before AtomicWriteFile is called, so a bad sheet index is reported
// before any writing starts.
void WriteText(const BookData& data, int sheetIndex, const std::string& path) {
    AtomicWriteFile(path, TextFileBytes(data, sheetIndex, path));
}

}  // namespace corvanel::fileio
