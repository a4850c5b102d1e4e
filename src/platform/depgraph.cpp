/*
 * Keeps, for each cell or range that formulas refer to, the list of the formulas reading it. Add
 * turns each reference into a Reg that remembers its list nodes, and Unlink uses the Reg to take
 * those nodes out again. Ranges are shared through Intern and counted, so Release drops one with
 * its last reader. Lists link by index into pooled vectors, because the vectors move as they grow.
 * Add, Remove and Clear raise version_, which makes the answers cached by ByKey stale.
 */
#include "platform/depgraph.h"

#include <algorithm>

namespace corvanel {

// Rows above 16383 spill into the neighbouring field of the packed value. That costs at most a
// collision, since the map compares whole keys. Hashing the first rectangle before mixing in the
// second keeps a swapped sum and criteria pair apart.
std::size_t DepGraph::RangeKeyHash::operator()(const RangeKey& k) const {
    auto pack = [](const SheetRect& r) {
        return (std::uint64_t(unsigned(r.sheet)) << 44) ^ (std::uint64_t(unsigned(r.row1)) << 30) ^
               (std::uint64_t(unsigned(r.row2)) << 16) ^ (std::uint64_t(unsigned(r.col1)) << 8) ^
               std::uint64_t(unsigned(r.col2));
    };
    std::uint64_t h = FlatMap64::Hash(pack(k.rect));
    if (k.keyed) h = FlatMap64::Hash(h ^ pack(k.crit) ^ 0x9E3779B97F4A7C15ULL);
    return std::size_t(h);
}

bool DepGraph::IsBig(const SheetRect& r) {
    long blocks = (r.row2 - 1) / kBlockRows - (r.row1 - 1) / kBlockRows + 1;
    // Rows 1 to 65536 make 2048 blocks per column: two such columns give 4096 and are still filed
    // in buckets, three give 6144 and are big.
    return blocks * long(r.col2 - r.col1 + 1) > kMaxBuckets;
}

// ---- reader lists ---------------------------------------------------------------------

std::uint32_t DepGraph::NewNode(CellKey formula, std::uint32_t& head) {
    std::uint32_t node;
    if (freeNode_ != kNil) {
        node = freeNode_;
        freeNode_ = nodes_[node].next;
    } else {
        node = std::uint32_t(nodes_.size());
        nodes_.push_back({});
    }
    // The node goes in front, so `head` must be the stored head of the list itself, not a copy.
    nodes_[node] = {formula, kNil, head};
    if (head != kNil) nodes_[head].prev = node;
    head = node;
    return node;
}

// Needs the head of the very list the node is in: a node without `prev` is taken for the first,
// and `head` is then overwritten. The back link lets a node go without walking the list.
void DepGraph::FreeNode(std::uint32_t node, std::uint32_t& head) {
    const Node n = nodes_[node];
    if (n.prev != kNil) nodes_[n.prev].next = n.next;
    else head = n.next;
    if (n.next != kNil) nodes_[n.next].prev = n.prev;
    nodes_[node].next = freeNode_;
    freeNode_ = node;
}

// ---- ranges ---------------------------------------------------------------------------

std::uint32_t DepGraph::Intern(const RangeKey& key) {
    // One call both looks up and inserts; the 0 is a placeholder until the id is known. The reader
    // is not counted here: Link and LinkKeyed do that.
    auto [it, fresh] = rangeOf_.try_emplace(key, 0);
    if (!fresh) return it->second;
    std::uint32_t id;
    if (!freeRanges_.empty()) {
        id = freeRanges_.back();
        freeRanges_.pop_back();
    } else {
        id = std::uint32_t(ranges_.size());
        ranges_.emplace_back();
    }
    it->second = id;
    Range& r = ranges_[id];
    r.key = key;
    r.big = IsBig(key.rect);
    r.head = kNil;
    r.count = 0;
    // A reused entry must not inherit the answer of the range it held before. With these two
    // values ByKey walks the graph on first use and still answers false that once.
    r.checkedAt = ~std::uint64_t(0);
    r.acyclic = false;
    if (key.keyed) r.byKey = std::make_unique<FlatMap64>();
    FileRange(id);
    return id;
}

// Frees a range once its last reader is gone.
void DepGraph::Release(std::uint32_t id) {
    Range& r = ranges_[id];
    if (--r.count != 0) return;
    // Comes first because it finds the buckets through the entry's key and size class, which the
    // next owner of the id overwrites.
    UnfileRange(id);
    rangeOf_.erase(r.key);
    r.byKey.reset();
    freeRanges_.push_back(id);
}

void DepGraph::FileRange(std::uint32_t id) {
    const Range& r = ranges_[id];
    if (r.big) {
        bigRanges_.push_back(id);
        return;
    }
    const SheetRect& s = r.key.rect;
    // Rows 30 to 70 touch blocks 0, 1 and 2, so the range gets three nodes per column. UnfileRange
    // must walk the same blocks to find them again.
    for (int c = s.col1; c <= s.col2; ++c)
        for (int b = (s.row1 - 1) / kBlockRows; b <= (s.row2 - 1) / kBlockRows; ++b) {
            std::uint32_t& head = bucketHeads_.Get(BucketKey(s.sheet, c, b), kNil);
            std::uint32_t node;
            if (freeBucketNode_ != kNil) {
                node = freeBucketNode_;
                freeBucketNode_ = bucketNodes_[node].next;
                bucketNodes_[node] = {id, head};
            } else {
                node = std::uint32_t(bucketNodes_.size());
                bucketNodes_.push_back({id, head});
            }
            head = node;
        }
}

void DepGraph::UnfileRange(std::uint32_t id) {
    const Range& r = ranges_[id];
    if (r.big) {
        auto it = std::find(bigRanges_.begin(), bigRanges_.end(), id);
        if (it != bigRanges_.end()) {
            *it = bigRanges_.back();
            bigRanges_.pop_back();
        }
        return;
    }
    const SheetRect& s = r.key.rect;
    for (int c = s.col1; c <= s.col2; ++c)
        for (int b = (s.row1 - 1) / kBlockRows; b <= (s.row2 - 1) / kBlockRows; ++b) {
            const std::uint64_t bucket = BucketKey(s.sheet, c, b);
            std::uint32_t* head = bucketHeads_.Find(bucket);
            if (!head) continue;
            // `link` points at whichever index leads to the node, so taking out the first node
            // updates the bucket's head without a special case. The link is rewritten before the
            // node's `next` is reused for the free chain. A range has one node per bucket, hence
            // the break.
            for (std::uint32_t* link = head; *link != kNil; link = &bucketNodes_[*link].next) {
                const std::uint32_t node = *link;
                if (bucketNodes_[node].range != id) continue;
                *link = bucketNodes_[node].next;
                bucketNodes_[node].next = freeBucketNode_;
                freeBucketNode_ = node;
                break;
            }
            if (*head == kNil) bucketHeads_.Erase(bucket);
        }
}

// ---- registrations --------------------------------------------------------------------

DepGraph::Reg DepGraph::Link(CellKey formulaCell, const SheetRect& r) {
    Reg reg;
    reg.rect = r;
    if (IsCell(r)) {
        std::uint32_t& head = cellHeads_.Get(MakeKey(r.sheet, r.row1, r.col1), kNil);
        reg.node = NewNode(formulaCell, head);
        return reg;
    }
    reg.kind = Kind::Range;
    reg.range = Intern({r, SheetRect{}, false});
    // Fetched only after Intern, which may grow ranges_ and move its entries.
    Range& range = ranges_[reg.range];
    ++range.count;
    reg.node = NewNode(formulaCell, range.head);
    return reg;
}

// The reader goes into two lists: the range's own, which serves whole reads and the cycle walk,
// and the one of its key, which Listeners uses when ByKey allows it.
DepGraph::Reg DepGraph::LinkKeyed(CellKey formulaCell, const KeyedRead& k) {
    Reg reg;
    reg.kind = Kind::Keyed;
    reg.rect = k.sum;
    reg.key = k.key;
    reg.range = Intern({k.sum, k.crit, true});
    Range& range = ranges_[reg.range];
    ++range.count;
    reg.node = NewNode(formulaCell, range.head);
    reg.keyNode = NewNode(formulaCell, range.byKey->Get(k.key, kNil));
    return reg;
}

// Expects a registration that is still linked: the heads it finds are used without a null test.
// Emptied heads are erased, so the tables hold only cells and keys that have readers.
void DepGraph::Unlink(const Reg& reg) {
    if (reg.kind == Kind::Cell) {
        const CellKey cell = MakeKey(reg.rect.sheet, reg.rect.row1, reg.rect.col1);
        std::uint32_t* head = cellHeads_.Find(cell);
        FreeNode(reg.node, *head);
        if (*head == kNil) cellHeads_.Erase(cell);
        return;
    }
    Range& range = ranges_[reg.range];
    FreeNode(reg.node, range.head);
    if (reg.kind == Kind::Keyed) {
        std::uint32_t* head = range.byKey->Find(reg.key);
        FreeNode(reg.keyNode, *head);
        if (*head == kNil) range.byKey->Erase(reg.key);
    }
    // Has to be last, as it may drop byKey and give the entry away.
    Release(reg.range);
}

void DepGraph::Add(CellKey formulaCell, const std::vector<SheetRect>& precedents,
                   const std::vector<KeyedRead>& keyed) {
    // The new registrations go in before the old ones go out, so that ranges the formula
    // keeps reading stay filed.
    const std::uint32_t* old = slotOf_.Find(formulaCell);
    const std::uint32_t oldSlot = old ? *old : kNil;
    const std::uint32_t begin = std::uint32_t(regs_.size());
    for (const SheetRect& r : precedents) regs_.push_back(Link(formulaCell, r));
    for (const KeyedRead& k : keyed) regs_.push_back(LinkKeyed(formulaCell, k));
    const std::uint32_t count = std::uint32_t(regs_.size()) - begin;
    if (oldSlot != kNil) {
        FormulaEntry& e = slots_[oldSlot];
        for (std::uint32_t i = 0; i < e.regCount; ++i) Unlink(regs_[e.regBegin + i]);
        // A formula's registrations must lie side by side, so the new ones were appended and the
        // old ones stay behind as dead entries until CompactRegs.
        deadRegs_ += e.regCount;
        e.regBegin = begin;
        e.regCount = count;
    } else {
        slotOf_.Get(formulaCell, std::uint32_t(slots_.size()));
        slots_.push_back({formulaCell, begin, count});
    }
    ++version_;
    // With 5000 dead entries, 9000 in all are compacted and 12000 are not, so the copying is
    // spread over many changes.
    if (deadRegs_ > 4096 && deadRegs_ * 2 > regs_.size()) CompactRegs();
}

void DepGraph::Remove(CellKey formulaCell) {
    const std::uint32_t* found = slotOf_.Find(formulaCell);
    if (!found) return;
    const std::uint32_t slot = *found;
    // A copy, because the slot is overwritten or popped below.
    const FormulaEntry entry = slots_[slot];
    for (std::uint32_t i = 0; i < entry.regCount; ++i) Unlink(regs_[entry.regBegin + i]);
    deadRegs_ += entry.regCount;
    slotOf_.Erase(formulaCell);
    // The last formula moves into the gap to keep slots_ dense. Its Slot changes with that, so
    // slot numbers obtained before a Remove no longer hold.
    if (slot + 1 != slots_.size()) {
        slots_[slot] = slots_.back();
        *slotOf_.Find(slots_[slot].key) = slot;
    }
    slots_.pop_back();
    ++version_;
    if (deadRegs_ > 4096 && deadRegs_ * 2 > regs_.size()) CompactRegs();
}

// Copies what slots_ still refers to. Nodes do not point back into regs_, so only regBegin needs
// adjusting.
void DepGraph::CompactRegs() {
    std::vector<Reg> live;
    live.reserve(regs_.size() - deadRegs_);
    for (FormulaEntry& e : slots_) {
        const std::uint32_t begin = std::uint32_t(live.size());
        live.insert(live.end(), regs_.begin() + e.regBegin, regs_.begin() + e.regBegin + e.regCount);
        e.regBegin = begin;
    }
    regs_.swap(live);
    deadRegs_ = 0;
}

void DepGraph::Reserve(std::size_t formulas) {
    slots_.reserve(formulas);
    regs_.reserve(formulas * 2);
    nodes_.reserve(formulas * 2);
}

void DepGraph::Clear() {
    slots_.clear();
    slotOf_.Clear();
    regs_.clear();
    deadRegs_ = 0;
    nodes_.clear();
    freeNode_ = kNil;
    cellHeads_.Clear();
    ranges_.clear();
    freeRanges_.clear();
    rangeOf_.clear();
    bucketHeads_.Clear();
    bucketNodes_.clear();
    freeBucketNode_ = kNil;
    bigRanges_.clear();
    // Raised rather than reset to 0, so that a version noted before the clearing does not match
    // again.
    ++version_;
}

// ---- queries --------------------------------------------------------------------------

bool DepGraph::ByKey(std::uint32_t id) const {
    const Range& range = ranges_[id];
    if (range.checkedAt == version_) return range.acyclic;
    // Walk everything the readers lead to, taking every range whole.
    const SheetRect& area = range.key.rect;
    FlatMap64 seen, rangeSeen;
    std::vector<CellKey> work;
    bool acyclic = true;
    auto push = [&](CellKey k) {
        std::uint32_t& s = seen.Get(k, 0);
        if (s) return;
        s = 1;
        // A reader inside the sum area closes a cycle. This includes the direct readers of the
        // range, which pushRange(id) feeds in first.
        if (area.Contains(k)) acyclic = false;
        work.push_back(k);
    };
    auto pushRange = [&](std::uint32_t r) {
        std::uint32_t& s = rangeSeen.Get(r, 0);
        if (s) return;
        s = 1;
        ForEachReader(r, push);
    };
    pushRange(id);
    while (acyclic && !work.empty()) {
        const CellKey k = work.back();
        work.pop_back();
        // Without a probe Listeners does not call ByKey, so the walk cannot recurse into itself,
        // and keyed ranges arrive through pushRange with all their readers.
        Listeners(k, nullptr, push, pushRange);
    }
    // Out of a cycle just now: its readers still show the cycle's error, so whole once.
    const bool wasAcyclic = range.acyclic;
    range.checkedAt = version_;
    range.acyclic = acyclic;
    // If version 7 had a cycle and version 8 has none, the first call at 8 returns false but
    // stores true, and the next call at 8 returns true from the cache.
    return acyclic && wasAcyclic;
}

// Both fields have to go. With only checkedAt reset, an earlier true in `acyclic` would let the
// next use go by key; with only `acyclic` reset, the cached false would last until the version
// changes.
void DepGraph::ForgetKeyChecks() {
    for (Range& r : ranges_) {
        r.checkedAt = ~std::uint64_t(0);
        r.acyclic = false;
    }
}

// A keyed registration is tested by its sum area alone; its criteria area counts through the
// precedents passed to Add with it.
void DepGraph::DependentsOfRect(const SheetRect& rect, std::vector<CellKey>& out) const {
    // Structural edits are rare next to writes: a scan of every registration is cheap enough.
    for (const FormulaEntry& e : slots_)
        for (std::uint32_t i = 0; i < e.regCount; ++i)
            if (regs_[e.regBegin + i].rect.Intersects(rect)) {
                out.push_back(e.key);
                break;
            }
}

// Appends, so places match Slot only if `out` comes in empty.
void DepGraph::AllFormulas(std::vector<CellKey>& out) const {
    out.reserve(out.size() + slots_.size());
    for (const FormulaEntry& e : slots_) out.push_back(e.key);
}

}  // namespace corvanel
