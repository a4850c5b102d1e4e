// Inline strings of .xlsx sheets (<c t="inlineStr"><is><t>text</t></is></c>), which some
// exporters write instead of shared strings and which orcus 0.17 passes over. A small
// scan of the sheet parts finds them so that no text of such a file is lost.
#include <zip.h>

#include <cstdlib>
#include <vector>

#include "platform/fileio/fileio_internal.h"

namespace corvanel::fileio::detail {
namespace {

std::string Entry(zip_t* za, const std::string& name) { return ReadZipPart(zip_fopen(za, name.c_str(), 0)); }

// The value of attribute `name` (matched with or without a namespace prefix) in a tag.
std::string Attr(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        char before = at > 0 ? tag[at - 1] : ' ';
        std::size_t eq = at + name.size();
        if ((before != ' ' && before != ':' && before != '\t' && before != '\n') || eq + 1 >= tag.size() ||
            tag[eq] != '=' || (tag[eq + 1] != '"' && tag[eq + 1] != '\''))
            continue;
        std::size_t end = tag.find(tag[eq + 1], eq + 2);
        if (end == std::string_view::npos) return {};
        return std::string(tag.substr(eq + 2, end - eq - 2));
    }
    return {};
}

void AppendUtf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string DecodeXml(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        std::size_t semi = s.find(';', i);
        if (semi == std::string_view::npos) {
            out += s[i];
            continue;
        }
        std::string_view e = s.substr(i + 1, semi - i - 1);
        if (e == "amp") out += '&';
        else if (e == "lt") out += '<';
        else if (e == "gt") out += '>';
        else if (e == "quot") out += '"';
        else if (e == "apos") out += '\'';
        else if (e.size() > 1 && e[0] == '#') {
            std::string digits(e.substr(e[1] == 'x' ? 2 : 1));
            AppendUtf8(out, std::strtoul(digits.c_str(), nullptr, e[1] == 'x' ? 16 : 10));
        } else {
            out.append(s.substr(i, semi - i + 1));
        }
        i = semi;
    }
    return out;
}

// The text of an <is> element: its <t> runs, leaving out phonetic runs (<rPh>).
std::string InlineText(std::string_view is) {
    std::string text;
    std::size_t pos = 0;
    while ((pos = is.find("<t", pos)) != std::string_view::npos) {
        char next = pos + 2 < is.size() ? is[pos + 2] : '\0';
        if (next != '>' && next != ' ') { pos += 2; continue; }
        std::size_t open = is.find('>', pos);
        if (open == std::string_view::npos) break;
        std::size_t close = is.find("</t>", open);
        if (close == std::string_view::npos) break;
        std::size_t rph = is.rfind("<rPh", pos);
        bool phonetic = rph != std::string_view::npos && is.find("</rPh>", rph) > pos;
        if (!phonetic && is[open - 1] != '/') text += DecodeXml(is.substr(open + 1, close - open - 1));
        pos = close + 4;
    }
    return text;
}

// "B7" -> row 7, column 2 (counted from 1); false when it is not an address.
bool CellAddress(std::string_view r, long& row, long& col) {
    std::size_t i = 0;
    col = 0;
    while (i < r.size() && r[i] >= 'A' && r[i] <= 'Z' && i < 4) col = col * 26 + (r[i++] - 'A' + 1);
    row = 0;
    std::size_t digits = 0;
    while (i < r.size() && r[i] >= '0' && r[i] <= '9' && digits < 8) row = row * 10 + (r[i++] - '0'), ++digits;
    return i == r.size() && col > 0 && row > 0;
}

void ScanSheet(std::string_view xml, int sheet, const InlineStringSink& put) {
    long row = 0, col = 0;
    std::size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string_view::npos) {
        std::size_t end = xml.find('>', pos);
        if (end == std::string_view::npos) return;
        std::string_view tag = xml.substr(pos, end - pos + 1);
        auto isTag = [&](std::string_view name) {
            return tag.size() > name.size() + 1 && tag.substr(1, name.size()) == name &&
                   (tag[name.size() + 1] == ' ' || tag[name.size() + 1] == '>' || tag[name.size() + 1] == '/');
        };
        if (isTag("row")) {
            std::string r = Attr(tag, "r");
            row = r.empty() ? row + 1 : std::atol(r.c_str());
            col = 0;
        } else if (isTag("c")) {
            long r = row, c = col + 1;
            std::string ref = Attr(tag, "r");
            if (!ref.empty() && !CellAddress(ref, r, c)) { pos = end; continue; }
            row = r;
            col = c;
            if (Attr(tag, "t") == "inlineStr" && tag[tag.size() - 2] != '/') {
                std::size_t close = xml.find("</c>", end);
                if (close == std::string_view::npos) return;
                std::string_view body = xml.substr(end + 1, close - end - 1);
                std::size_t is = body.find("<is");
                if (is != std::string_view::npos) put(sheet, r, c, InlineText(body.substr(is)));
                pos = close;
                continue;
            }
        }
        pos = end;
    }
}

// The tag that starts at `pos`, up to its '>' or the end of a damaged part.
std::string_view TagAt(std::string_view text, std::size_t pos) {
    std::size_t end = text.find('>', pos);
    return text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
}

}  // namespace

std::vector<XlsxSheetPart> ReadXlsxInlineStrings(const std::string& path, const InlineStringSink& put) {
    std::vector<XlsxSheetPart> parts;
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) return parts;
    const std::string workbook = Entry(za, "xl/workbook.xml");
    const std::string rels = Entry(za, "xl/_rels/workbook.xml.rels");
    int sheet = 0;
    for (std::size_t pos = workbook.find("<sheet "); pos != std::string::npos;
         pos = workbook.find("<sheet ", pos + 1)) {
        ++sheet;
        std::string_view tag = TagAt(workbook, pos);
        const std::string id = Attr(tag, "id");
        std::string target;
        for (std::size_t r = rels.find("<Relationship "); r != std::string::npos; r = rels.find("<Relationship ", r + 1)) {
            std::string_view rel = TagAt(rels, r);
            if (Attr(rel, "Id") == id) target = Attr(rel, "Target");
        }
        XlsxSheetPart& info = parts.emplace_back();
        info.name = DecodeXml(Attr(tag, "name"));
        if (target.empty()) continue;
        info.part = target[0] == '/' ? target.substr(1) : "xl/" + target;
        info.present = zip_name_locate(za, info.part.c_str(), 0) >= 0;
        const std::string xml = Entry(za, info.part);
        info.holdsCells = xml.find("<v>") != std::string::npos || xml.find("<v ") != std::string::npos ||
                          xml.find("inlineStr") != std::string::npos;
        if (xml.find("inlineStr") != std::string::npos) ScanSheet(xml, sheet, put);
    }
    zip_discard(za);
    return parts;
}

}  // namespace corvanel::fileio::detail
