// Builds a minimal legacy Excel (BIFF8) workbook in an OLE2 compound file.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace corvanel::test::xls {

// Turns lists of sheets and cells into the bytes of an .xls file, so tests need no stored sample.
// Workbook writes the record stream: the sheets first, which collects their shared texts, then the
// globals that go in front of them. Xls pads that stream to whole sectors and puts the compound
// file's header, FAT and directory before it. Rows and columns count from 0, and texts are written
// one byte per character.
struct XlsCell { int row, col; bool isText; double number; std::string text; };
struct XlsSheet { std::string name; std::vector<XlsCell> cells; };

// Writes the low byte first whatever the machine, so 0x1234 becomes 34 12.
inline void Put16(std::string& s, std::uint16_t v) { s.push_back(char(v & 0xFF)); s.push_back(char(v >> 8)); }
inline void Put32(std::string& s, std::uint32_t v) { Put16(s, v & 0xFFFF); Put16(s, v >> 16); }
// The size field has 16 bits and nothing is split into continuation records, so each body, the
// shared texts included, must stay small.
inline void Record(std::string& s, std::uint16_t id, const std::string& body) {
    Put16(s, id); Put16(s, static_cast<std::uint16_t>(body.size())); s += body;
}
inline std::string Bof(std::uint16_t type) {
    std::string b; Put16(b, 0x0600); Put16(b, type); Put16(b, 0x0DBB); Put16(b, 0x07CC); Put32(b, 0); Put32(b, 6);
    return b;
}

inline std::string Workbook(const std::vector<XlsSheet>& sheets) {
    std::vector<std::string> sst;
    // Equal texts share one entry: "a", "b", "a" give 0, 1, 0.
    auto sstIndex = [&](const std::string& t) {
        for (std::size_t i = 0; i < sst.size(); ++i) if (sst[i] == t) return std::uint32_t(i);
        sst.push_back(t); return std::uint32_t(sst.size() - 1);
    };
    std::vector<std::string> sheetStreams;
    for (const XlsSheet& sh : sheets) {
        std::string s;
        Record(s, 0x0809, Bof(0x0010));
        int maxRow = 0, maxCol = 0;
        // The dimensions name the row and column after the last used one, so a last cell in row 4
        // gives 5, and an empty sheet gives 0.
        for (const XlsCell& c : sh.cells) { maxRow = std::max(maxRow, c.row + 1); maxCol = std::max(maxCol, c.col + 1); }
        std::string dim; Put32(dim, 0); Put32(dim, maxRow); Put16(dim, 0); Put16(dim, maxCol); Put16(dim, 0);
        Record(s, 0x0200, dim);
        for (const XlsCell& c : sh.cells) {
            std::string b; Put16(b, c.row); Put16(b, c.col); Put16(b, 0);
            if (c.isText) { Put32(b, sstIndex(c.text)); Record(s, 0x00FD, b); }
            else { char d[8]; std::memcpy(d, &c.number, 8); b.append(d, 8); Record(s, 0x0203, b); }
        }
        Record(s, 0x000A, "");
        sheetStreams.push_back(s);
    }
    std::string sstBody; Put32(sstBody, static_cast<std::uint32_t>(sst.size())); Put32(sstBody, static_cast<std::uint32_t>(sst.size()));
    for (const std::string& t : sst) { Put16(sstBody, static_cast<std::uint16_t>(t.size())); sstBody.push_back(0); sstBody += t; }
    // Globals with placeholders for the sheet offsets, then the sheets after them.
    auto globals = [&](const std::vector<std::uint32_t>& offsets) {
        std::string g;
        Record(g, 0x0809, Bof(0x0005));
        std::string cp; Put16(cp, 1200); Record(g, 0x0042, cp);
        Record(g, 0x00E0, std::string(20, '\0'));
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            std::string b; Put32(b, offsets.empty() ? 0 : offsets[i]); b.push_back(0); b.push_back(0);
            b.push_back(char(sheets[i].name.size())); b.push_back(0); b += sheets[i].name;
            Record(g, 0x0085, b);
        }
        Record(g, 0x00FC, sstBody);
        // Filler so that the stream passes the compound file's 4096-byte mini-stream limit.
        for (int k = 0; k < 3; ++k) Record(g, 0x0FFF, std::string(2000, '\0'));
        Record(g, 0x000A, "");
        return g;
    };
    // A first pass with zero offsets measures the globals. Offsets take four bytes whatever their
    // value, so the second pass has the same length. With globals of 6500 bytes and a first sheet
    // of 120, the sheets start at 6500 and 6620.
    std::string g = globals({});
    std::vector<std::uint32_t> offsets;
    std::uint32_t at = static_cast<std::uint32_t>(g.size());
    for (const std::string& s : sheetStreams) { offsets.push_back(at); at += static_cast<std::uint32_t>(s.size()); }
    std::string stream = globals(offsets);
    for (const std::string& s : sheetStreams) stream += s;
    return stream;
}

// One stream "Workbook" in a version-3 compound file: header, FAT sector, directory sector,
// then the stream's sectors.
inline std::string Xls(const std::vector<XlsSheet>& sheets) {
    std::string stream = Workbook(sheets);
    // Rounds up to whole sectors: 6500 bytes take 13.
    const std::uint32_t n = static_cast<std::uint32_t>((stream.size() + 511) / 512);
    stream.resize(n * 512, '\0');
    const std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFat = 0xFFFFFFFD;
    std::string h;
    h.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.append(16, '\0');
    Put16(h, 0x003E); Put16(h, 0x0003); Put16(h, 0xFFFE); Put16(h, 9); Put16(h, 6);
    h.append(6, '\0');
    Put32(h, 0); Put32(h, 1); Put32(h, 1); Put32(h, 0); Put32(h, 0x1000);
    Put32(h, kEnd); Put32(h, 0); Put32(h, kEnd); Put32(h, 0);
    Put32(h, 0);
    // The header lists 109 places for FAT sectors; only the first is used, pointing to sector 0,
    // and the list brings the header to exactly 512 bytes.
    for (int i = 1; i < 109; ++i) Put32(h, kFree);
    std::string fat;
    Put32(fat, kFat); Put32(fat, kEnd);
    // Stream sector i is file sector 2 + i and names its successor; for n = 3, entries 2, 3 and 4
    // hold 3, 4 and the end mark. The single FAT sector has 128 entries, so n must not exceed 126.
    for (std::uint32_t i = 0; i < n; ++i) Put32(fat, i + 1 < n ? 2 + i + 1 : kEnd);
    while (fat.size() < 512) Put32(fat, kFree);
    // Builds a 128-byte directory entry. The name is stored as 16-bit characters and its length
    // counts the closing zero in bytes, so "Workbook" gives 18.
    auto entry = [](const std::string& name, std::uint8_t type, std::uint32_t child, std::uint32_t start, std::uint32_t size) {
        std::string e;
        for (char c : name) { e.push_back(c); e.push_back(0); }
        e.append(64 - e.size(), '\0');
        Put16(e, static_cast<std::uint16_t>((name.size() + 1) * 2));
        e.push_back(char(type)); e.push_back(1);
        Put32(e, 0xFFFFFFFF); Put32(e, 0xFFFFFFFF); Put32(e, child);
        e.append(16 + 4 + 16, '\0');
        Put32(e, start); Put32(e, size); Put32(e, 0);
        return e;
    };
    std::string dir = entry("Root Entry", 5, 1, kEnd, 0) +
                      entry("Workbook", 2, 0xFFFFFFFF, 2, static_cast<std::uint32_t>(Workbook(sheets).size()));
    dir.append(512 - dir.size(), '\0');
    return h + fat + dir + stream;
}

}  // namespace corvanel::test::xls
