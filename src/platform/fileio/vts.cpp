// Type 5: the .vts workbook file, our own format.
//
// Layout, version 2. All integers little-endian; f64 is an IEEE double; str is a u32 byte
// count followed by that many UTF-8 bytes.
//
//   Header, 28 bytes
//     0   8  signature 89 56 54 53 0D 0A 1A 0A ("\x89VTS\r\n\x1a\n")
//     8   4  u32 format version
//    12   8  u64 payload length; the file is exactly 28 + this many bytes
//    20   4  u32 CRC-32 of the payload (zip polynomial)
//    24   4  u32 reserved, 0
//   Payload
//     book     i32 activeSheet, u8 showTabs, u8 lockView, i32 defaultColWidth,
//              i32 defaultRowHeight; u32 n, n x str external book names;
//              u32 n (>= 1), n x format; u32 n, n x sheet
//     format   str numberFormat, str fontName, f64 fontSize,
//              u8 flags (1 bold, 2 italic, 4 underline, 8 wrap, 16 locked),
//              u32 fontColour, u32 fillColour, u8 hAlign, u8 vAlign,
//              4 x u8 border (left, right, top, bottom)
//     sheet    str name, print, view, layout, cells
//     print    str header, str footer, 6 x f64 margins (left, right, top, bottom, header,
//              footer), u8 flags (1 hCentre, 2 vCentre, 4 landscape, 8 gridLines,
//              16 rowColHeadings), str printArea, str printTitles, i32 scale,
//              i32 fitPagesWide, i32 fitPagesTall, u32 n, n x i32 row breaks,
//              u32 n, n x i32 column breaks
//     view     i32 viewScale, u8 flags (1 showZeroCells, 2 showGridLines), i32 maxRow,
//              i32 maxCol, i32 topRow, i32 leftCol, i32 x 4 selection (row1 col1 row2 col2),
//              i32 activeRow, i32 activeCol
//     layout   u32 n, n x (i32 col, i32 width); u32 n, n x (i32 row, i32 height);
//              u32 n, n x i32 hidden row; u32 n, n x i32 hidden column
//     cells    u32 number of columns that hold cells; for each, ascending:
//              u16 col, u32 n, n x cell with strictly ascending rows
//     cell     i32 row, u8 tag, [u32 format index if tag & 0x10],
//              [formula if tag & 0x08], value
//              tag & 0x07 is the value kind (ValueKind); the value is nothing for Empty,
//              f64 for Number, str for Text, u8 for Bool, u8 ErrorCode for Error. A formula
//              cell's value is its last computed value.
//     formula  u32 k: the file's formulas are numbered from 0 in the order of first use;
//              when k is the count so far, u32 n and n bytes of formula::Encode follow,
//              defining formula k, else formula k was defined before. Its references are
//              relative to the cell, so a filled column stores its formula once.
//
// Version 1 differs only in the formula: u32 n, n bytes of formula::Encode's older form,
// one for every cell, with absolute positions. It is still read; older builds refuse
// version 2 files by the version in the header.
//
// Reading checks the signature, the version, the length and the checksum before it parses,
// and every count and index while it parses, so a damaged or foreign file is refused whole.
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "platform/book_data.h"
#include "platform/fileio.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::fileio {
namespace {

static_assert(std::endian::native == std::endian::little, "the .vts codec assumes a little-endian host");

constexpr std::uint32_t kVtsVersion = 2;
constexpr std::size_t kHeaderSize = 28;

constexpr std::uint8_t kTagFormula = 0x08;
constexpr std::uint8_t kTagFormat = 0x10;
constexpr std::uint8_t kTagKnown = 0x1F;

// ---- Writing ------------------------------------------------------------------------------

// The payload, written to the file in chunks as it is built: a large book never needs
// its whole file in memory, and the checksum is taken chunk by chunk.
class Out {
public:
    Out(int fd, const std::string& path) : fd_(fd), path_(path) { buf_.reserve(kChunk + 4096); }
    template <typename T> void Raw(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        buf_.append(b, sizeof(T));
    }
    void U8(std::uint8_t v) { buf_.push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v) { Raw(v); }
    void U32(std::uint32_t v) { Raw(v); }
    void I32(int v) { Raw(static_cast<std::int32_t>(v)); }
    void F64(double v) { Raw(v); }
    void Str(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        buf_.append(s);
    }
    void Bool(bool b) { U8(b ? 1 : 0); }
    template <typename C> void IntList(const C& c) {
        U32(static_cast<std::uint32_t>(c.size()));
        for (int v : c) I32(v);
    }
    void MaybeFlush() {
        if (buf_.size() >= kChunk) Flush();
    }
    void Flush() {
        crc_ = detail::Crc32(buf_.data(), buf_.size(), crc_);
        detail::WriteAll(fd_, buf_.data(), buf_.size(), path_);
        total_ += buf_.size();
        buf_.clear();
    }
    std::uint32_t Crc() const { return crc_; }
    std::uint64_t Total() const { return total_; }
private:
    static constexpr std::size_t kChunk = 1 << 20;
    int fd_;
    const std::string& path_;
    std::string buf_;
    std::uint32_t crc_ = 0;
    std::uint64_t total_ = 0;
};

void WriteFormat(Out& o, const CellFormat& f) {
    o.Str(f.numberFormat);
    o.Str(f.fontName);
    o.F64(f.fontSize);
    o.U8((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0) | (f.wrap ? 8 : 0) |
         (f.locked ? 16 : 0));
    o.U32(f.fontColour);
    o.U32(f.fillColour);
    o.U8(static_cast<std::uint8_t>(f.hAlign));
    o.U8(static_cast<std::uint8_t>(f.vAlign));
    for (BorderStyle b : f.borders) o.U8(b);
}

void WritePrint(Out& o, const PrintSettings& p) {
    o.Str(p.header);
    o.Str(p.footer);
    for (double m : {p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin, p.headerMargin,
                     p.footerMargin})
        o.F64(m);
    o.U8((p.hCentre ? 1 : 0) | (p.vCentre ? 2 : 0) | (p.landscape ? 4 : 0) |
         (p.gridLines ? 8 : 0) | (p.rowColHeadings ? 16 : 0));
    o.Str(p.printArea);
    o.Str(p.printTitles);
    o.I32(p.scale);
    o.I32(p.fitPagesWide);
    o.I32(p.fitPagesTall);
    o.IntList(p.rowBreaks);
    o.IntList(p.colBreaks);
}

void WriteView(Out& o, const SheetView& v) {
    o.I32(v.viewScale);
    o.U8((v.showZeroCells ? 1 : 0) | (v.showGridLines ? 2 : 0));
    for (int x : {v.maxRow, v.maxCol, v.topRow, v.leftCol, v.selection.row1, v.selection.col1,
                  v.selection.row2, v.selection.col2, v.activeRow, v.activeCol})
        o.I32(x);
}

void WriteIntMap(Out& o, const IntMap& m) {
    o.U32(static_cast<std::uint32_t>(m.size()));
    for (const auto& [k, v] : m) {
        o.I32(k);
        o.I32(v);
    }
}

void WriteValue(Out& o, const Value& v) {
    switch (v.kind) {
        case ValueKind::Empty: break;
        case ValueKind::Number: o.F64(v.number); break;
        case ValueKind::Text: o.Str(v.text); break;
        case ValueKind::Bool: o.Bool(v.boolean); break;
        case ValueKind::Error: o.U8(static_cast<std::uint8_t>(v.error)); break;
    }
}

// The formulas written so far: each tree, and each distinct encoding, goes in once.
struct FormulaTable {
    std::unordered_map<const formula::Formula*, std::uint32_t> byTree;
    std::unordered_map<std::string, std::uint32_t> byBytes;
    std::uint32_t count = 0;
    std::string encoded;

    void Write(Out& o, const formula::Formula& f) {
        if (auto it = byTree.find(&f); it != byTree.end()) return o.U32(it->second);
        encoded.clear();
        formula::Encode(f, encoded);
        auto [it, fresh] = byBytes.try_emplace(encoded, count);
        byTree.emplace(&f, it->second);
        o.U32(it->second);
        if (!fresh) return;
        ++count;
        o.Str(encoded);
    }
};

void WriteCells(Out& o, const Sheet& s, FormulaTable& formulas) {
    std::uint32_t used = 0;
    for (const Column& c : s.columns) used += c.empty() ? 0 : 1;
    o.U32(used);
    for (std::size_t ci = 0; ci < s.columns.size(); ++ci) {
        const Column& col = s.columns[ci];
        if (col.empty()) continue;
        o.U16(static_cast<std::uint16_t>(ci + 1));
        o.U32(static_cast<std::uint32_t>(col.size()));
        for (const auto& [row, cell] : col) {
            o.I32(row);
            std::uint8_t tag = static_cast<std::uint8_t>(cell.value.kind);
            if (cell.format != 0) tag |= kTagFormat;
            if (cell.formula) tag |= kTagFormula;
            o.U8(tag);
            if (cell.format != 0) o.U32(cell.format);
            if (cell.formula) formulas.Write(o, *cell.formula);
            WriteValue(o, cell.value);
            o.MaybeFlush();
        }
    }
}

// ---- Reading ------------------------------------------------------------------------------

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class In {
public:
    In(const char* p, std::size_t n) : p_(p), end_(p + n) {}
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    void Need(std::size_t n) const {
        if (Left() < n) throw Damaged("it ends too early");
    }
    template <typename T> T Raw() {
        Need(sizeof(T));
        T v;
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return v;
    }
    std::uint8_t U8() { return Raw<std::uint8_t>(); }
    std::uint16_t U16() { return Raw<std::uint16_t>(); }
    std::uint32_t U32() { return Raw<std::uint32_t>(); }
    int I32() { return Raw<std::int32_t>(); }
    double F64() { return Raw<double>(); }
    bool Bool() {
        std::uint8_t b = U8();
        if (b > 1) throw Damaged("a flag is neither 0 nor 1");
        return b == 1;
    }
    // A count of items that take at least `minBytes` each: never more than what is left.
    std::uint32_t Count(std::size_t minBytes) {
        std::uint32_t n = U32();
        if (n > Left() / minBytes) throw Damaged("a count exceeds the data that follows it");
        return n;
    }
    std::string_view Bytes(std::size_t n) {
        Need(n);
        std::string_view s(p_, n);
        p_ += n;
        return s;
    }
    std::string Str() { return std::string(Bytes(U32())); }
    int IntIn(int lo, int hi, const char* what) {
        int v = I32();
        if (v < lo || v > hi) throw Damaged(std::string(what) + " is out of range");
        return v;
    }
    double Finite() {
        double v = F64();
        if (!std::isfinite(v)) throw Damaged("a measure is not a number");
        return v;
    }
private:
    const char* p_;
    const char* end_;
};

constexpr int kMaxRows = formula::kMaxRows;
constexpr int kMaxCols = formula::kMaxCols;

CellFormat ReadFormat(In& in) {
    CellFormat f;
    f.numberFormat = in.Str();
    f.fontName = in.Str();
    f.fontSize = in.Finite();
    std::uint8_t flags = in.U8();
    if (flags & ~0x1F) throw Damaged("a format has unknown flags");
    f.bold = flags & 1;
    f.italic = flags & 2;
    f.underline = flags & 4;
    f.wrap = flags & 8;
    f.locked = flags & 16;
    f.fontColour = in.U32();
    f.fillColour = in.U32();
    std::uint8_t h = in.U8(), v = in.U8();
    if (h > static_cast<std::uint8_t>(HAlign::CentreAcross) ||
        v > static_cast<std::uint8_t>(VAlign::Top))
        throw Damaged("a format has an unknown alignment");
    f.hAlign = static_cast<HAlign>(h);
    f.vAlign = static_cast<VAlign>(v);
    for (BorderStyle& b : f.borders) {
        b = in.U8();
        if (b > 7) throw Damaged("a format has an unknown border style");
    }
    return f;
}

std::vector<int> ReadIntList(In& in, int lo, int hi) {
    std::vector<int> v(in.Count(4));
    for (int& x : v) x = in.IntIn(lo, hi, "a page break");
    return v;
}

PrintSettings ReadPrint(In& in) {
    PrintSettings p;
    p.header = in.Str();
    p.footer = in.Str();
    for (double* m : {&p.leftMargin, &p.rightMargin, &p.topMargin, &p.bottomMargin,
                      &p.headerMargin, &p.footerMargin})
        *m = in.Finite();
    std::uint8_t flags = in.U8();
    if (flags & ~0x1F) throw Damaged("print settings have unknown flags");
    p.hCentre = flags & 1;
    p.vCentre = flags & 2;
    p.landscape = flags & 4;
    p.gridLines = flags & 8;
    p.rowColHeadings = flags & 16;
    p.printArea = in.Str();
    p.printTitles = in.Str();
    p.scale = in.I32();
    p.fitPagesWide = in.I32();
    p.fitPagesTall = in.I32();
    p.rowBreaks = ReadIntList(in, 1, kMaxRows);
    p.colBreaks = ReadIntList(in, 1, kMaxCols);
    return p;
}

SheetView ReadView(In& in) {
    SheetView v;
    v.viewScale = in.I32();
    std::uint8_t flags = in.U8();
    if (flags & ~0x03) throw Damaged("view settings have unknown flags");
    v.showZeroCells = flags & 1;
    v.showGridLines = flags & 2;
    v.maxRow = in.IntIn(0, kMaxRows, "a view bound");
    v.maxCol = in.IntIn(0, kMaxCols, "a view bound");
    v.topRow = in.IntIn(1, kMaxRows, "a view position");
    v.leftCol = in.IntIn(1, kMaxCols, "a view position");
    v.selection.row1 = in.IntIn(1, kMaxRows, "the selection");
    v.selection.col1 = in.IntIn(1, kMaxCols, "the selection");
    v.selection.row2 = in.IntIn(1, kMaxRows, "the selection");
    v.selection.col2 = in.IntIn(1, kMaxCols, "the selection");
    v.activeRow = in.IntIn(1, kMaxRows, "the active cell");
    v.activeCol = in.IntIn(1, kMaxCols, "the active cell");
    return v;
}

IntMap ReadIntMap(In& in, int maxKey, const char* what) {
    IntMap m;
    std::uint32_t n = in.Count(8);
    int last = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        int k = in.IntIn(last + 1, maxKey, what);
        int v = in.IntIn(0, 0x7FFFFFFF, what);
        m.emplace(k, v);
        last = k;
    }
    m.shrink_to_fit();
    return m;
}

std::set<int> ReadIntSet(In& in, int maxKey, const char* what) {
    std::set<int> s;
    std::uint32_t n = in.Count(4);
    int last = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        last = in.IntIn(last + 1, maxKey, what);
        s.emplace_hint(s.end(), last);
    }
    return s;
}

struct Limits {
    std::size_t sheets;
    std::size_t externals;
    std::size_t formats;
};

// The books and sheets a formula names, checked once for every cell that shares it. A #REF!
// names nothing any more (it may keep the number of a sheet since deleted).
void CheckNames(const formula::Formula& f, const Limits& lim) {
    formula::VisitReferences(f, {}, [&](const formula::Reference& r) {
        if (r.invalid) return;
        if (r.book < 0 || static_cast<std::size_t>(r.book) > lim.externals)
            throw Damaged("a formula names an unknown book");
        if (r.sheet < 0 || (r.book == 0 && static_cast<std::size_t>(r.sheet) > lim.sheets))
            throw Damaged("a formula names an unknown sheet");
    });
}

// The file's formulas: version 2 numbers them, version 1 repeats each in every cell (one
// tree is kept for equal ones, found by their encoding).
struct FormulaReader {
    std::uint32_t version = kVtsVersion;
    std::vector<formula::FormulaPtr> table;
    // Cells' holds on table[k] counted ahead and not handed out yet (see FormulaPtr::Hold).
    std::vector<std::uint32_t> held;
    static constexpr std::uint32_t kHoldAhead = 256;

    FormulaReader() = default;
    FormulaReader(const FormulaReader&) = delete;
    FormulaReader& operator=(const FormulaReader&) = delete;
    ~FormulaReader() {
        for (std::size_t k = 0; k < held.size(); ++k)
            if (held[k]) table[k].Unhold(held[k]);
    }

    formula::FormulaPtr HandOut(std::uint32_t k) {
        if (held.size() <= k) held.resize(table.size(), 0);
        if (held[k] == 0) {
            table[k].Hold(kHoldAhead);
            held[k] = kHoldAhead;
        }
        --held[k];
        return table[k].Handed();
    }
    // Formulas first met in a column left unread: decoded only if a kept cell shares one,
    // where the first cell would have decoded it.
    struct Undecoded {
        std::string_view bytes;
        formula::CellPos at;
    };
    std::vector<Undecoded> undecoded;
    std::unordered_map<std::string, formula::FormulaPtr> byBytes;
    std::string encoded;
    formula::RefPool refs;  // the book's formulas read the same areas over and over

    formula::FormulaPtr Decode(std::string_view bytes, const formula::CellPos& at, const Limits& lim) {
        formula::FormulaPtr f;
        try {
            f = formula::DecodeShared(bytes, at, &refs);
        } catch (const std::exception&) {
            throw Damaged("a formula cannot be decoded");
        }
        if (!f) throw Damaged("a formula cannot be decoded");
        CheckNames(*f, lim);
        return f;
    }

    // Null for a cell that is not kept.
    formula::FormulaPtr Read(In& in, const formula::CellPos& at, const Limits& lim, bool keep = true) {
        formula::FormulaPtr f;
        if (version >= 2) {
            const std::uint32_t k = in.U32();
            if (k > table.size()) throw Damaged("a cell names an unknown formula");
            if (k == table.size()) {
                const std::string_view bytes = in.Bytes(in.U32());
                table.push_back(keep ? Decode(bytes, at, lim) : nullptr);
                if (!keep) {
                    undecoded.resize(table.size());
                    undecoded.back() = {bytes, at};
                }
            }
            if (!keep) return nullptr;
            if (!table[k]) table[k] = Decode(undecoded[k].bytes, undecoded[k].at, lim);
            if (!formula::FitsAt(*table[k], at)) throw Damaged("a formula refers outside the sheet");
            return HandOut(k);
        } else {
            const std::string_view bytes = in.Bytes(in.U32());
            if (!keep) return nullptr;
            f = Decode(bytes, at, lim);
            encoded.clear();
            formula::Encode(*f, encoded);
            f = byBytes.try_emplace(encoded, f).first->second;
        }
        if (!formula::FitsAt(*f, at)) throw Damaged("a formula refers outside the sheet");
        return f;
    }
};

Value ReadValue(In& in, ValueKind kind) {
    switch (kind) {
        case ValueKind::Empty: return Value{};
        case ValueKind::Number: return Value::Number(in.F64());
        case ValueKind::Text: return Value::Text(in.Str());
        case ValueKind::Bool: return Value::Bool(in.Bool());
        case ValueKind::Error: {
            std::uint8_t e = in.U8();
            if (e == 0 || e > static_cast<std::uint8_t>(ErrorCode::Circular))
                throw Damaged("a cell holds an unknown error value");
            return Value::Error(static_cast<ErrorCode>(e));
        }
    }
    throw Damaged("a cell holds an unknown kind of value");
}

using KeepColumn = std::function<bool(int sheet, int col)>;

// keep (may be null) names the columns whose cells are read; the others are left empty.
void ReadCells(In& in, Sheet& s, int sheet, const Limits& lim, FormulaReader& formulas,
               const KeepColumn* keepColumn) {
    std::uint32_t used = in.Count(6);
    int lastCol = 0;
    Column::Appender append;
    for (std::uint32_t c = 0; c < used; ++c) {
        int col = in.U16();
        if (col <= lastCol || col > kMaxCols) throw Damaged("a column is out of order or range");
        lastCol = col;
        Column& column = s.columns.Edit(col - 1);
        const bool keep = !keepColumn || (*keepColumn)(sheet, col);
        if (keep) append.Start(column);
        std::uint32_t n = in.Count(5);
        int lastRow = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            int row = in.IntIn(lastRow + 1, kMaxRows, "a cell's row");
            lastRow = row;
            std::uint8_t tag = in.U8();
            if ((tag & ~kTagKnown) || (tag & 0x07) > static_cast<std::uint8_t>(ValueKind::Error))
                throw Damaged("a cell has an unknown tag");
            Cell cell;
            if (tag & kTagFormat) {
                cell.format = in.U32();
                if (cell.format == 0 || cell.format >= lim.formats)
                    throw Damaged("a cell names an unknown format");
            }
            if (tag & kTagFormula) cell.formula = formulas.Read(in, {sheet, row, col}, lim, keep);
            const ValueKind kind = static_cast<ValueKind>(tag & 0x07);
            if (!keep) {
                // Checked, but no text is copied only to be dropped.
                if (kind == ValueKind::Text) in.Bytes(in.U32());
                else ReadValue(in, kind);
                continue;
            }
            cell.value = ReadValue(in, kind);
            append.Add(row, std::move(cell));
        }
        if (!keep) continue;
        append.Finish();
        column.shrink_to_fit();
    }
}

void ReadPayload(In& in, BookData& d, std::uint32_t version, const KeepColumn* keepColumn) {
    int activeSheet = in.I32();
    d.showTabs = in.Bool();
    d.lockView = in.Bool();
    d.defaultColWidth = in.IntIn(0, 0xFFFF, "the default column width");
    d.defaultRowHeight = in.IntIn(0, 0x7FFF, "the default row height");
    d.externalNames.resize(in.Count(4));
    for (std::string& name : d.externalNames) name = in.Str();
    std::uint32_t nFormats = in.Count(34);
    if (nFormats == 0) throw Damaged("the format table is empty");
    d.formats.clear();
    d.formats.reserve(nFormats);
    for (std::uint32_t i = 0; i < nFormats; ++i) d.formats.push_back(ReadFormat(in));
    std::uint32_t nSheets = in.Count(150);
    if (activeSheet < 1 || activeSheet > static_cast<int>(std::max<std::uint32_t>(nSheets, 1)))
        throw Damaged("the active sheet is out of range");
    d.activeSheet = activeSheet;
    Limits lim{nSheets, d.externalNames.size(), d.formats.size()};
    d.sheets.resize(nSheets);
    FormulaReader formulas;
    formulas.version = version;
    int sheet = 0;
    for (Sheet& s : d.sheets) {
        ++sheet;
        s.name = in.Str();
        s.print = ReadPrint(in);
        s.view = ReadView(in);
        s.colWidths = ReadIntMap(in, kMaxCols, "a column width");
        s.rowHeights = ReadIntMap(in, kMaxRows, "a row height");
        s.hiddenRows = ReadIntSet(in, kMaxRows, "a hidden row");
        s.hiddenCols = ReadIntSet(in, kMaxCols, "a hidden column");
        ReadCells(in, s, sheet, lim, formulas, keepColumn);
    }
    if (in.Left() != 0) throw Damaged("data follows the last sheet");
}

[[noreturn]] void Refuse(const std::string& path, std::string_view why) {
    throw std::runtime_error(path + " is damaged or is not a Corvanel workbook (" +
                             std::string(why) + ")");
}


void WritePayload(Out& o, const BookData& data) {
    o.I32(data.activeSheet);
    o.Bool(data.showTabs);
    o.Bool(data.lockView);
    o.I32(data.defaultColWidth);
    o.I32(data.defaultRowHeight);
    o.U32(static_cast<std::uint32_t>(data.externalNames.size()));
    for (const std::string& name : data.externalNames) o.Str(name);
    o.U32(static_cast<std::uint32_t>(data.formats.size()));
    for (const CellFormat& f : data.formats) WriteFormat(o, f);
    o.U32(static_cast<std::uint32_t>(data.sheets.size()));
    FormulaTable formulas;
    for (const Sheet& s : data.sheets) {
        o.Str(s.name);
        WritePrint(o, s.print);
        WriteView(o, s.view);
        WriteIntMap(o, s.colWidths);
        WriteIntMap(o, s.rowHeights);
        o.IntList(s.hiddenRows);
        o.IntList(s.hiddenCols);
        WriteCells(o, s, formulas);
    }
    o.Flush();
}

}  // namespace

namespace {

// The whole file into `file` (made or emptied); `path` names it in messages.
void WriteVtsTo(const BookData& data, const std::string& file, const std::string& path, bool create) {
    int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | (create ? O_CREAT | O_NOFOLLOW : 0), 0666);
    if (fd < 0) detail::Fail(path, std::string("cannot be written (") + std::strerror(errno) + ")");
    try {
        // The header goes last, once the payload's length and checksum are known.
        char header[kHeaderSize] = {};
        detail::WriteAll(fd, header, kHeaderSize, path);
        Out o(fd, path);
        WritePayload(o, data);
        std::memcpy(header, detail::kVtsMagic, sizeof detail::kVtsMagic);
        const std::uint32_t version = kVtsVersion, crc = o.Crc();
        const std::uint64_t payloadSize = o.Total();
        std::memcpy(header + 8, &version, 4);
        std::memcpy(header + 12, &payloadSize, 8);
        std::memcpy(header + 20, &crc, 4);
        if (::lseek(fd, 0, SEEK_SET) != 0) detail::Fail(path, "cannot be written (seek failed)");
        detail::WriteAll(fd, header, kHeaderSize, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) detail::Fail(path, std::string("cannot be written (") + std::strerror(errno) + ")");
}

}  // namespace

void WriteVts(const BookData& data, const std::string& path) {
    detail::AtomicReplace(path, [&](const std::string& tmp) { WriteVtsTo(data, tmp, path, false); });
}

void WriteVtsInPlace(const BookData& data, const std::string& path) {
    WriteVtsTo(data, path, path, true);
}

namespace {
void Parse(std::string_view bytes, const std::string& path, BookData& out, const KeepColumn* keepColumn);
}  // namespace

void ReadVts(const std::string& path, BookData& out) {
    detail::ParseVts(detail::ReadWholeFile(path), path, out);
}

void ReadVtsColumns(const std::string& path, BookData& out, const std::function<bool(int sheet, int col)>& keep) {
    Parse(detail::ReadWholeFile(path), path, out, &keep);
}

void detail::ParseVts(std::string_view bytes, const std::string& path, BookData& out) {
    Parse(bytes, path, out, nullptr);
}

namespace {
void Parse(std::string_view bytes, const std::string& path, BookData& out, const KeepColumn* keepColumn) {
    if (bytes.size() < kHeaderSize ||
        std::memcmp(bytes.data(), detail::kVtsMagic, sizeof detail::kVtsMagic) != 0) {
        if (bytes.size() >= 4 && std::memcmp(bytes.data(), detail::kVtsMagic, 4) == 0)
            Refuse(path, "its header is cut short or altered");
        Refuse(path, "it does not start as a workbook does");
    }
    std::uint32_t version, crc, reserved;
    std::uint64_t payloadSize;
    std::memcpy(&version, bytes.data() + 8, 4);
    std::memcpy(&payloadSize, bytes.data() + 12, 8);
    std::memcpy(&crc, bytes.data() + 20, 4);
    std::memcpy(&reserved, bytes.data() + 24, 4);
    // Integrity first: a damaged header must not pass for a file from a newer version.
    if (payloadSize != bytes.size() - kHeaderSize)
        Refuse(path, payloadSize > bytes.size() - kHeaderSize ? "it is cut short"
                                                              : "data follows its end");
    if (detail::Crc32(bytes.data() + kHeaderSize, payloadSize) != crc)
        Refuse(path, "its checksum does not match");
    // Formats are numbered one by one: a version beyond the low byte is damage, not news.
    if (version == 0 || version > 0xFF || reserved != 0) Refuse(path, "its header is altered");
    if (version > kVtsVersion)
        throw std::runtime_error(path + " was saved by a newer version of Corvanel (workbook format " +
                                 std::to_string(version) + "; this version reads formats up to " +
                                 std::to_string(kVtsVersion) + ")");
    BookData data;
    try {
        In in(bytes.data() + kHeaderSize, payloadSize);
        ReadPayload(in, data, version, keepColumn);
    } catch (const Damaged& e) {
        Refuse(path, e.what());
    } catch (const std::bad_alloc&) {
        Refuse(path, "it asks for more memory than there is");
    }
    out = std::move(data);
}
}  // namespace

}  // namespace corvanel::fileio
