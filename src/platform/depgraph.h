#pragma once
// Which formula cells depend on which cells. Single-cell references are kept in a hash map;
// range references are filed in buckets of one column by a block of rows, so that a SUM over
// a whole column costs a few hundred entries rather than one per cell. Ranges too wide for
// buckets go to a short list that every lookup scans.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace corvanel {

// A cell of a book packed into one integer: sheet, row, column.
using CellKey = std::uint64_t;
inline CellKey MakeKey(int sheet, int row, int col) {
    return (CellKey(unsigned(sheet)) << 32) | (CellKey(unsigned(row)) << 8) | CellKey(unsigned(col - 1));
}
inline int KeySheet(CellKey k) { return int(k >> 32); }
inline int KeyRow(CellKey k) { return int((k >> 8) & 0xFFFFFF); }
inline int KeyCol(CellKey k) { return int(k & 0xFF) + 1; }

// A rectangle of cells on one sheet of the book.
struct SheetRect {
    int sheet = 1, row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    bool Contains(int s, int r, int c) const {
        return s == sheet && r >= row1 && r <= row2 && c >= col1 && c <= col2;
    }
    bool Intersects(const SheetRect& o) const {
        return sheet == o.sheet && row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 &&
               o.col1 <= col2;
    }
};

class DepGraph {
public:
    // Registers a formula cell with what it reads (replacing an earlier registration).
    void Add(CellKey formulaCell, std::vector<SheetRect> precedents);
    void Remove(CellKey formulaCell);
    void Clear();
    bool Has(CellKey formulaCell) const { return precedents_.count(formulaCell) != 0; }
    std::size_t FormulaCount() const { return slots_.size(); }
    // Changes whenever a formula is added or removed: what was derived from the graph
    // before is stale.
    std::uint64_t Version() const { return version_; }

    // Appends the formula cells that read `cell` (a formula reading it twice may appear twice).
    void Dependents(CellKey cell, std::vector<CellKey>& out) const;
    // Appends the formula cells that read anything inside `rect`, each once.
    void DependentsOfRect(const SheetRect& rect, std::vector<CellKey>& out) const;
    // Every registered formula cell.
    void AllFormulas(std::vector<CellKey>& out) const;

private:
    struct RangeListener {
        SheetRect rect;
        CellKey formula;
    };
    static constexpr int kBlockRows = 32;
    static constexpr long kMaxBuckets = 4096;
    static std::uint64_t BucketKey(int sheet, int col, int block) {
        return (std::uint64_t(unsigned(sheet)) << 32) | (std::uint64_t(unsigned(col)) << 16) |
               std::uint64_t(unsigned(block));
    }
    static bool IsBig(const SheetRect& r);
    void Unlink(CellKey formulaCell, const SheetRect& r);

    struct Entry {
        std::vector<SheetRect> rects;
        std::size_t slot;  // in slots_
    };
    std::unordered_map<CellKey, Entry> precedents_;
    std::vector<CellKey> slots_;  // every formula cell, densely, for whole-book passes
    std::uint64_t version_ = 0;
    std::unordered_map<CellKey, std::vector<CellKey>> cellListeners_;
    std::unordered_map<std::uint64_t, std::vector<RangeListener>> buckets_;
    std::vector<RangeListener> bigRanges_;
};

}  // namespace corvanel
