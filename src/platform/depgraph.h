#pragma once
// Which formula cells depend on which cells. Single-cell references are listed per cell;
// range references are filed in buckets of one column by a block of rows, so that a SUM over
// a whole column costs a few hundred entries rather than one per cell. Ranges too wide for
// buckets go to a short list that every lookup scans.
//
// Everything lives in a few flat arrays (open-addressing hash tables and linked lists in
// pools), so that registering a whole book after a load or a structural edit does not
// allocate per cell.
#include <cstdint>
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
    bool operator==(const SheetRect&) const = default;
};

// A hash table from 64-bit keys to 32-bit values: linear probing, deletion by backward shift.
class FlatMap64 {
public:
    const std::uint32_t* Find(std::uint64_t key) const;
    std::uint32_t* Find(std::uint64_t key) {
        return const_cast<std::uint32_t*>(static_cast<const FlatMap64*>(this)->Find(key));
    }
    // The value of key, inserted as `fresh` when absent.
    std::uint32_t& Get(std::uint64_t key, std::uint32_t fresh);
    void Erase(std::uint64_t key);
    void Clear();
    std::size_t Size() const { return size_; }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);
    static std::size_t Hash(std::uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return std::size_t(k);
    }
    void Grow();
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t size_ = 0;
};

class DepGraph {
public:
    // Registers a formula cell with what it reads (replacing an earlier registration).
    void Add(CellKey formulaCell, const std::vector<SheetRect>& precedents);
    void Remove(CellKey formulaCell);
    void Clear();
    bool Has(CellKey formulaCell) const { return slotOf_.Find(formulaCell) != nullptr; }
    std::size_t FormulaCount() const { return slots_.size(); }
    // Changes whenever a formula is added or removed: what was derived from the graph
    // before is stale.
    std::uint64_t Version() const { return version_; }

    // Appends the formula cells that read `cell` (a formula reading it twice may appear twice).
    void Dependents(CellKey cell, std::vector<CellKey>& out) const;
    // Appends the formula cells that read anything inside `rect`, each once.
    void DependentsOfRect(const SheetRect& rect, std::vector<CellKey>& out) const;
    // Every registered formula cell; a cell's place in this list is its Slot.
    void AllFormulas(std::vector<CellKey>& out) const;
    int Slot(CellKey formulaCell) const {
        const std::uint32_t* s = slotOf_.Find(formulaCell);
        return s ? int(*s) : -1;
    }

private:
    static constexpr std::uint32_t kNil = ~std::uint32_t(0);
    static constexpr int kBlockRows = 32;
    static constexpr long kMaxBuckets = 4096;
    static std::uint64_t BucketKey(int sheet, int col, int block) {
        return (std::uint64_t(unsigned(sheet)) << 32) | (std::uint64_t(unsigned(col)) << 16) |
               std::uint64_t(unsigned(block));
    }
    static bool IsCell(const SheetRect& r) { return r.row1 == r.row2 && r.col1 == r.col2; }
    static bool IsBig(const SheetRect& r);
    void Link(CellKey formulaCell, const SheetRect& r);
    void Unlink(CellKey formulaCell, const SheetRect& r);
    void CompactRects();

    struct FormulaEntry {
        CellKey key;
        std::uint32_t rectBegin, rectCount;  // in rects_
    };
    struct CellNode {
        CellKey formula;
        std::uint32_t next;
    };
    struct RangeNode {
        SheetRect rect;
        CellKey formula;
        std::uint32_t next;
    };
    struct BigRange {
        SheetRect rect;
        CellKey formula;
    };

    std::vector<FormulaEntry> slots_;  // every formula cell, densely
    FlatMap64 slotOf_;
    std::vector<SheetRect> rects_;     // precedents of the formulas, by FormulaEntry
    std::size_t deadRects_ = 0;
    FlatMap64 cellHeads_;              // cell -> first CellNode reading it
    std::vector<CellNode> cellNodes_;
    std::uint32_t freeCell_ = kNil;
    FlatMap64 bucketHeads_;            // bucket -> first RangeNode
    std::vector<RangeNode> rangeNodes_;
    std::uint32_t freeRange_ = kNil;
    std::vector<BigRange> bigRanges_;
    std::uint64_t version_ = 0;
};

}  // namespace corvanel
