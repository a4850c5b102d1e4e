// Text exports split into fields the way their format defines them. Separators inside
// quoted fields, doubled quotes and line breaks in quotes are the exporter's business, not
// the parser sheets': by the time a line reaches them each field is in its own column.
#include "generate/trial_balance_read.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "generate/trial_balance_layouts.h"
#include "platform/book.h"
#include "platform/fileio.h"
#include "platform/value.h"
#include "workbooks/dealer_system.h"

namespace corvanel {

namespace {

constexpr int kMaxRows = 16384, kMaxCols = 256;
constexpr int kSampleLines = 20;  // lines looked at to tell a tab-saved file

using Fields = std::vector<std::string>;

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

std::string Trimmed(std::string_view t) {
    const auto b = t.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = t.find_last_not_of(" \t");
    return std::string(t.substr(b, e - b + 1));
}

// Steps pos past the line end at text[pos] (CRLF counts once).
void SkipLineEnd(std::string_view text, std::size_t& pos) {
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
    ++pos;
}

// One record of a delimited file from text[pos]; pos is left at the next record. Quoted
// fields follow RFC 4180; spaces around the quotes are tolerated, and text after a
// closing quote is kept as part of the field, as spreadsheets read it.
Fields NextRecord(std::string_view text, std::size_t& pos, char sep, bool quotes) {
    Fields fields;
    std::string field;
    auto endField = [&] {
        fields.push_back(Trimmed(field));
        field.clear();
    };
    bool atFieldStart = true;
    while (pos < text.size()) {
        const char c = text[pos];
        if (atFieldStart && quotes && c == '"') {
            // A quoted field: up to the closing quote, whatever it holds.
            field.clear();
            ++pos;
            while (pos < text.size()) {
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        field.push_back('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field.push_back(text[pos++]);
            }
            atFieldStart = false;
            // Spaces after the closing quote go; anything else stays with the field.
            std::size_t p = pos;
            while (p < text.size() && (text[p] == ' ' || (text[p] == '\t' && sep != '\t'))) ++p;
            if (p == text.size() || text[p] == sep || IsLineEnd(text[p])) pos = p;
            continue;
        }
        if (c == sep) {
            endField();
            atFieldStart = true;
            ++pos;
            continue;
        }
        if (IsLineEnd(c)) {
            SkipLineEnd(text, pos);
            endField();
            return fields;
        }
        // Spaces before an opening quote are no part of the field.
        if (atFieldStart && (c == ' ' || (c == '\t' && sep != '\t'))) {
            field.push_back(c);
            ++pos;
            continue;
        }
        atFieldStart = false;
        field.push_back(c);
        ++pos;
    }
    endField();
    return fields;
}

// The line of a fixed-width or pipe file from text[pos].
std::string_view NextLine(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && !IsLineEnd(text[pos])) ++pos;
    std::string_view line = text.substr(start, pos - start);
    if (pos < text.size()) SkipLineEnd(text, pos);
    return line;
}

Fields PipeFields(std::string_view line) {
    Fields fields;
    std::string_view rest = line;
    const auto first = rest.find_first_not_of(" \t");
    // The frame: a line that starts with | has no field before it, nor after its last |.
    const bool framed = first != std::string_view::npos && rest[first] == '|';
    if (framed) rest.remove_prefix(first + 1);
    while (true) {
        const auto bar = rest.find('|');
        if (bar == std::string_view::npos) {
            if (!framed || !Trimmed(rest).empty()) fields.push_back(Trimmed(rest));
            break;
        }
        fields.push_back(Trimmed(rest.substr(0, bar)));
        rest.remove_prefix(bar + 1);
    }
    return fields;
}

// Positions count characters, not bytes: a name with an accented letter keeps the
// columns after it in place.
Fields FixedFields(std::string_view line) {
    std::vector<std::size_t> starts;  // byte offset of each character
    for (std::size_t i = 0; i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) starts.push_back(i);
    auto slice = [&](std::size_t from, std::size_t count) -> std::string {
        if (from >= starts.size()) return {};
        const std::size_t to = from + count < starts.size() ? starts[from + count] : line.size();
        return Trimmed(line.substr(starts[from], to - starts[from]));
    };
    Fields fields;
    for (const FixedField& f : kDartsFields)
        fields.push_back(slice(static_cast<std::size_t>(f.start - 1), static_cast<std::size_t>(f.width)));
    // Anything beyond the last column is kept, so that a line too long is not read short.
    const std::size_t end = static_cast<std::size_t>(kDartsFields[3].start - 1 + kDartsFields[3].width);
    const std::string rest = slice(end, starts.size());
    if (!rest.empty()) fields.push_back(rest);
    return fields;
}

char SeparatorOf(FieldSplit split) {
    switch (split) {
        case FieldSplit::Comma: return ',';
        case FieldSplit::Semicolon: return ';';
        case FieldSplit::Pipe: return '|';
        case FieldSplit::Tab:
        case FieldSplit::FixedWidth: break;
    }
    return '\t';
}

// A file saved from a spreadsheet as tab-delimited text keeps the layout's fields but not
// its separator: its first lines hold tabs and never the layout's own separator.
bool SavedWithTabs(std::string_view text, char sep) {
    std::size_t tabs = 0, seps = 0;
    int lines = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size() && lines < kSampleLines; ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '\t') ++tabs;
        else if (c == sep) ++seps;
        else if (c == '\n' || c == '\r') ++lines;
    }
    return tabs > 0 && seps == 0;
}

// Exporters that do not quote a description holding their separator split it in two:
// surplus fields of a line go back into the layout's free-text field, joined by the
// separator they were split at. Trailing empty fields beyond the layout (a spreadsheet
// pads every line to its widest) are dropped first.
void FitToLayout(Fields& f, const TrialBalanceLayout& layout, char sep) {
    if (layout.fields <= 0) return;
    while (static_cast<int>(f.size()) > layout.fields && f.back().empty()) f.pop_back();
    const int surplus = static_cast<int>(f.size()) - layout.fields;
    if (surplus <= 0) return;
    if (layout.freeField == 0) {
        f.resize(static_cast<std::size_t>(layout.fields));
        return;
    }
    const std::size_t free = static_cast<std::size_t>(layout.freeField - 1);
    for (int k = 0; k < surplus; ++k) f[free] += std::string(1, sep) + f[free + 1], f.erase(f.begin() + free + 1);
}

// A plain number becomes a number; a code with a leading zero, and everything else, text.
void PutField(Book& book, int row, int col, std::string&& text) {
    if (text.empty()) return;
    const bool leadingZero = text.size() > 1 && text[0] == '0' && text[1] >= '0' && text[1] <= '9';
    const bool plain = text.find_first_not_of("+-0123456789.") == std::string::npos;
    double n = 0;
    if (plain && !leadingZero && TextToNumber(text, n)) book.SetCellNumber(1, row, col, n);
    else book.SetCellText(1, row, col, text);
}

// A line that gives a balance: a code (or site, or branch) in its first field and an amount
// in a later one. Titles, headings and totals lines without a code are none.
bool GivesBalance(const Fields& f) {
    if (f.size() < 2 || f.front().empty()) return false;
    double amount = 0;
    for (std::size_t k = 1; k < f.size(); ++k)
        if (AmountFromText(f[k], amount)) return true;
    return false;
}

std::string LayoutRefusal(const std::string& path, const TrialBalanceLayout& layout, int line, std::size_t fields) {
    return "The trial balance " + path + " is not in the layout of " + std::string(layout.name) + " (" +
           std::string(layout.code) + "): its line " + std::to_string(line) + " has a code and an amount in " +
           std::to_string(fields) + " fields, where the layout has " + std::to_string(layout.balanceFields) +
           ". Check the accounting system in the configuration and that the file is the trial balance "
           "exported in its layout.";
}

}  // namespace

void SplitTrialBalanceText(std::string_view text, const std::string& systemCode, Book& out,
                           const std::string& path) {
    const TrialBalanceLayout* layout = FindTrialBalanceLayout(systemCode);
    if (!layout) throw std::runtime_error("The accounting system \"" + systemCode + "\" has no trial-balance layout.");
    FieldSplit split = layout->split;
    char sep = SeparatorOf(split);
    if (split != FieldSplit::Tab && SavedWithTabs(text, sep)) {
        split = FieldSplit::Tab;
        sep = '\t';
    }

    Book book;
    book.NewBook();
    book.SetAutoRecalc(false);
    std::size_t pos = 0;
    int row = 0;
    while (pos < text.size()) {
        Fields fields;
        if (split == FieldSplit::FixedWidth) fields = FixedFields(NextLine(text, pos));
        else if (split == FieldSplit::Pipe) fields = PipeFields(NextLine(text, pos));
        else fields = NextRecord(text, pos, sep, true);
        if (++row > kMaxRows)
            throw std::runtime_error(path + " has more lines than a sheet holds (" + std::to_string(kMaxRows) + ").");
        if (split == FieldSplit::Comma || split == FieldSplit::Semicolon)
            FitToLayout(fields, *layout, sep);
        if (split != FieldSplit::FixedWidth && static_cast<int>(fields.size()) < layout->balanceFields &&
            GivesBalance(fields))
            throw std::runtime_error(LayoutRefusal(path, *layout, row, fields.size()));
        if (static_cast<int>(fields.size()) > kMaxCols)
            throw std::runtime_error(path + " has a line with more fields than a sheet holds (" + std::to_string(kMaxCols) + ").");
        for (std::size_t k = 0; k < fields.size(); ++k)
            PutField(book, row, static_cast<int>(k) + 1, std::move(fields[k]));
    }
    book.SetAutoRecalc(true);
    out = std::move(book);
}

void ReadTrialBalanceFile(const std::string& path, const std::string& systemCode, Book& book) {
    if (dealer::DirectTrialBalance(systemCode) || fileio::DetectKind(path) != FileType::Text) {
        book.ReadFile(path);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) throw std::runtime_error(path + ": cannot be read.");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error(path + ": cannot be read.");
    const std::string text = fileio::DecodeText(bytes, path);
    bytes.clear();
    SplitTrialBalanceText(text, systemCode, book, path);
}

}  // namespace corvanel
