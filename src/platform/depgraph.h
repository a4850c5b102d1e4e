#pragma once
// Which formula cells depend on which cells. Single-cell references are listed per cell.
// Range references are interned: each distinct rectangle is one entry holding the list of
// the formulas that read it, filed once in buckets of one column by a block of rows (a
// rectangle too wide for buckets goes to a short list that every lookup scans). Thousands
// of formulas over the same columns so cost one filing plus one list node each.
//
// A keyed read is a SUMIF with a constant criterion: it adds the cells of a sum area whose
// partner cell in the criteria area equals its key. Such reads of one (sum, criteria) pair
// are one entry too, whose readers are also listed by key, so that a write into the sum
// area reaches only the formulas of its row's key. The formula reads its criteria area
// whole as well (the caller passes it among the precedents). Cycles are still judged on
// the whole area: an entry is taken by key only while none of its readers leads back into
// its sum area, and not the first time after that was last found otherwise (or never
// looked at), so that readers left with a cycle's error are recalculated once.
//
// Everything lives in flat arrays (open-addressing hash tables and linked lists in pools),
// so that registering a whole book after a load or a structural edit does not allocate per
// cell.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/flat_map.h"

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
    bool Contains(CellKey k) const { return Contains(KeySheet(k), KeyRow(k), KeyCol(k)); }
    bool Intersects(const SheetRect& o) const {
        return sheet == o.sheet && row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 &&
               o.col1 <= col2;
    }
    bool operator==(const SheetRect&) const = default;
};

// A SUMIF's read of `sum` by the key of the partner cells in `crit` (same shape, from its
// own top-left). The key is formula::FileKey of the criterion.
struct KeyedRead {
    SheetRect sum, crit;
    std::uint64_t key = 0;
};

// The keys of a criteria cell's value (formula::ProbeKeys), for keyed reads.
class KeyProbe {
public:
    virtual ~KeyProbe() = default;
    // Fills keys (at most 3) and returns how many; -1 when the value is not settled (the
    // cell is about to be recalculated): the keyed read then counts whole.
    virtual int Keys(int sheet, int row, int col, std::uint64_t keys[3]) const = 0;
};

class DepGraph {
public:
    // Registers a formula cell with what it reads (replacing an earlier registration).
    void Add(CellKey formulaCell, const std::vector<SheetRect>& precedents,
             const std::vector<KeyedRead>& keyed = {});
    void Remove(CellKey formulaCell);
    void Clear();
    // Room for this many formulas, so that filing a whole book does not copy its arrays
    // over and over as they grow.
    void Reserve(std::size_t formulas);
    bool Has(CellKey formulaCell) const { return slotOf_.Find(formulaCell) != nullptr; }
    std::size_t FormulaCount() const { return slots_.size(); }
    // Changes whenever a formula is added or removed: what was derived from the graph
    // before is stale.
    std::uint64_t Version() const { return version_; }

    // What reads `cell`: onReader(formula) for each formula reading the cell itself, or a
    // keyed read covering it by the key of its partner cell (only given a probe);
    // onRange(id) for each range, read whole, that covers it. A formula may come twice.
    template <class OnReader, class OnRange>
    void Listeners(CellKey cell, const KeyProbe* probe, OnReader&& onReader, OnRange&& onRange) const;
    // Every formula that reads range `id`, whatever its key.
    template <class F>
    void ForEachReader(std::uint32_t id, F&& f) const {
        for (std::uint32_t n = ranges_[id].head; n != kNil; n = nodes_[n].next) f(nodes_[n].formula);
    }

    // Appends the formula cells that read anything inside `rect`, each once.
    void DependentsOfRect(const SheetRect& rect, std::vector<CellKey>& out) const;
    // Readers may hold a cycle's error from a full recalculation: the next use of every
    // keyed read is whole.
    void ForgetKeyChecks();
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

    // A node of a list of readers (of a cell, a range, or one key of a keyed range).
    struct Node {
        CellKey formula;
        std::uint32_t prev, next;
    };
    struct RangeKey {
        SheetRect rect, crit;
        bool keyed;
        bool operator==(const RangeKey&) const = default;
    };
    struct RangeKeyHash {
        std::size_t operator()(const RangeKey& k) const;
    };
    struct Range {
        RangeKey key;                       // rect: what is read (a keyed read: the sum area)
        bool big = false;
        std::uint32_t head = kNil;          // every reader
        std::uint32_t count = 0;            // 0: the entry is free
        std::unique_ptr<FlatMap64> byKey;   // keyed: key -> first Node of its readers
        mutable std::uint64_t checkedAt = ~std::uint64_t(0);  // version of `acyclic`
        mutable bool acyclic = false;       // when last looked at
    };
    enum class Kind : std::uint8_t { Cell, Range, Keyed };
    // One registration of a formula, to undo it.
    struct Reg {
        SheetRect rect;                     // read (a keyed read: its sum area)
        std::uint64_t key = 0;              // Keyed: the key
        std::uint32_t node = kNil;          // in the cell's or the range's list
        std::uint32_t keyNode = kNil;       // Keyed: in the key's list
        std::uint32_t range = kNil;
        Kind kind = Kind::Cell;
    };
    struct FormulaEntry {
        CellKey key;
        std::uint32_t regBegin, regCount;  // in regs_
    };
    struct BucketNode {
        std::uint32_t range, next;
    };

    std::uint32_t NewNode(CellKey formula, std::uint32_t& head);
    void FreeNode(std::uint32_t node, std::uint32_t& head);
    std::uint32_t Intern(const RangeKey& key);
    void Release(std::uint32_t range);
    void FileRange(std::uint32_t range);
    void UnfileRange(std::uint32_t range);
    Reg Link(CellKey formulaCell, const SheetRect& r);
    Reg LinkKeyed(CellKey formulaCell, const KeyedRead& k);
    void Unlink(const Reg& reg);
    void CompactRegs();
    // Whether a keyed range may be taken by key: none of its readers leads back into it,
    // nor did when last looked at.
    bool ByKey(std::uint32_t range) const;

    std::vector<FormulaEntry> slots_;  // every formula cell, densely
    FlatMap64 slotOf_;
    std::vector<Reg> regs_;            // registrations of the formulas, by FormulaEntry
    std::size_t deadRegs_ = 0;
    std::vector<Node> nodes_;
    std::uint32_t freeNode_ = kNil;
    FlatMap64 cellHeads_;              // cell -> first Node reading it
    std::vector<Range> ranges_;
    std::vector<std::uint32_t> freeRanges_;
    std::unordered_map<RangeKey, std::uint32_t, RangeKeyHash> rangeOf_;
    FlatMap64 bucketHeads_;            // bucket -> first BucketNode
    std::vector<BucketNode> bucketNodes_;
    std::uint32_t freeBucketNode_ = kNil;
    std::vector<std::uint32_t> bigRanges_;
    std::uint64_t version_ = 0;
};

template <class OnReader, class OnRange>
void DepGraph::Listeners(CellKey cell, const KeyProbe* probe, OnReader&& onReader, OnRange&& onRange) const {
    if (const std::uint32_t* head = cellHeads_.Find(cell))
        for (std::uint32_t n = *head; n != kNil; n = nodes_[n].next) onReader(nodes_[n].formula);
    if (ranges_.size() == freeRanges_.size()) return;
    const int sheet = KeySheet(cell), row = KeyRow(cell), col = KeyCol(cell);
    auto visit = [&](std::uint32_t id) {
        const Range& r = ranges_[id];
        if (!r.key.rect.Contains(sheet, row, col)) return;
        if (r.key.keyed && probe && ByKey(id)) {
            std::uint64_t keys[3];
            const int n = probe->Keys(r.key.crit.sheet, row + r.key.crit.row1 - r.key.rect.row1,
                                      col + r.key.crit.col1 - r.key.rect.col1, keys);
            if (n >= 0) {
                for (int i = 0; i < n; ++i)
                    if (const std::uint32_t* head = r.byKey->Find(keys[i]))
                        for (std::uint32_t k = *head; k != kNil; k = nodes_[k].next) onReader(nodes_[k].formula);
                return;
            }
        }
        onRange(id);
    };
    if (bucketHeads_.Size() != 0)
        if (const std::uint32_t* head = bucketHeads_.Find(BucketKey(sheet, col, (row - 1) / kBlockRows)))
            for (std::uint32_t b = *head; b != kNil; b = bucketNodes_[b].next) visit(bucketNodes_[b].range);
    for (std::uint32_t id : bigRanges_) visit(id);
}

}  // namespace corvanel
