// OpenDocument formula syntax to the A1 syntax of our formula engine.
#include "platform/fileio/fileio_internal.h"

namespace corvanel::fileio::detail {
namespace {

// One end of an OpenDocument reference: [$]['Sheet name'|Sheet].[$]A[$]1
bool SplitPart(std::string_view part, std::string& sheet, std::string& cell) {
    sheet.clear();
    // The '$' before a sheet name is dropped, as A1 form has no place for it; those inside the
    // cell address are kept.
    if (!part.empty() && part[0] == '$') part.remove_prefix(1);
    if (!part.empty() && part[0] == '\'') {
        std::size_t i = 1;
        for (; i < part.size(); ++i) {
            if (part[i] != '\'') {
                sheet.push_back(part[i]);
                continue;
            }
            // A doubled apostrophe stands for one in the name: 'It''s' is read as It's.
            if (i + 1 < part.size() && part[i + 1] == '\'') {
                sheet.push_back('\'');
                ++i;
                continue;
            }
            break;
        }
        if (i >= part.size()) return false;
        part.remove_prefix(i + 1);
        if (part.empty() || part[0] != '.') return false;
        cell.assign(part.substr(1));
        return true;
    }
    // The last dot separates sheet and cell: "$Sheet2.$C$3" gives Sheet2 and $C$3, while ".A1"
    // gives an empty sheet name, meaning the formula's own sheet.
    std::size_t dot = part.rfind('.');
    if (dot == std::string_view::npos) return false;
    sheet.assign(part.substr(0, dot));
    cell.assign(part.substr(dot + 1));
    return !cell.empty();
}

// Quotes each name whether it needs it or not and doubles the apostrophes inside, the reverse of
// what SplitPart undoes.
std::string QuoteSheet(const std::string& name) {
    std::string q = "'";
    for (char c : name) {
        if (c == '\'') q += '\'';
        q += c;
    }
    return q + "'";
}

bool ConvertReference(std::string_view ref, std::string& out) {
    // A reference that was already broken stays an error in the formula instead of failing the
    // whole conversion.
    if (ref.starts_with("#")) {
        out += "#REF!";
        return true;
    }
    if (ref.find('#') != std::string_view::npos) return false;  // another document
    std::string_view first = ref, second;
    // The ':' that splits a range lies outside quoted sheet names.
    bool quoted = false;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        // A doubled apostrophe flips the state twice and so leaves it unchanged.
        if (ref[i] == '\'') quoted = !quoted;
        else if (ref[i] == ':' && !quoted) {
            first = ref.substr(0, i);
            second = ref.substr(i + 1);
            break;
        }
    }
    std::string sheet1, cell1, sheet2, cell2;
    if (!SplitPart(first, sheet1, cell1)) return false;
    if (!second.empty()) {
        if (!SplitPart(second, sheet2, cell2)) return false;
        // The second end may omit its sheet or repeat the first one: "$Sheet2.A1:.B2" becomes
        // 'Sheet2'!A1:B2.
        if (!sheet2.empty() && sheet2 != sheet1) return false;  // 3-D ranges
    }
    if (!sheet1.empty()) out += QuoteSheet(sheet1) + "!";
    out += cell1;
    if (!second.empty()) out += ":" + cell2;
    return true;
}

}  // namespace

// Copies the formula character by character, except for strings and bracketed references, which
// are handled whole. On false, out may hold a partial result, so callers must test the return
// value. The input must not be a view into out, which is cleared first.
bool OdsFormulaToA1(std::string_view f, std::string& out) {
    out.clear();
    if (f.size() >= 3 && (f[0] == 'o' || f[0] == 'O') && (f[1] == 'f' || f[1] == 'F') && f[2] == ':')
        f.remove_prefix(3);
    if (!f.empty() && f[0] == '=') f.remove_prefix(1);
    for (std::size_t i = 0; i < f.size();) {
        char c = f[i];
        // A string is copied with its quotes, so a ';' or '[' inside it is left alone.
        if (c == '"') {
            std::size_t j = i + 1;
            while (j < f.size()) {
                if (f[j] == '"' && j + 1 < f.size() && f[j + 1] == '"') j += 2;
                else if (f[j] == '"') break;
                else ++j;
            }
            if (j >= f.size()) return false;
            out.append(f.substr(i, j + 1 - i));
            i = j + 1;
        } else if (c == '[') {
            std::size_t j = i + 1;
            bool quoted = false;
            // A ']' inside a quoted sheet name does not end the reference.
            while (j < f.size() && (quoted || f[j] != ']')) {
                if (f[j] == '\'') quoted = !quoted;
                ++j;
            }
            if (j >= f.size()) return false;
            if (!ConvertReference(f.substr(i + 1, j - i - 1), out)) return false;
            i = j + 1;
        } else {
            // OpenDocument separates arguments with ';', our engine with ','.
            out.push_back(c == ';' ? ',' : c);
            ++i;
        }
    }
    return true;
}

}  // namespace corvanel::fileio::detail
