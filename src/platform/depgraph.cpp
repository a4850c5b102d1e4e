#include "platform/depgraph.h"

#include <algorithm>

namespace corvanel {

// ---- FlatMap64 ------------------------------------------------------------------------

const std::uint32_t* FlatMap64::Find(std::uint64_t key) const {
    if (keys_.empty()) return nullptr;
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (keys_[i] == key) return &values_[i];
        if (keys_[i] == kEmpty) return nullptr;
    }
}

std::uint32_t& FlatMap64::Get(std::uint64_t key, std::uint32_t fresh) {
    if ((size_ + 1) * 2 > keys_.size()) Grow();
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (keys_[i] == key) return values_[i];
        if (keys_[i] == kEmpty) {
            keys_[i] = key;
            values_[i] = fresh;
            ++size_;
            return values_[i];
        }
    }
}

void FlatMap64::Erase(std::uint64_t key) {
    if (keys_.empty()) return;
    const std::size_t mask = keys_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (keys_[i] != key) {
        if (keys_[i] == kEmpty) return;
        i = (i + 1) & mask;
    }
    // Shift later members of the probe run back over the hole.
    for (std::size_t j = (i + 1) & mask; keys_[j] != kEmpty; j = (j + 1) & mask) {
        const std::size_t home = Hash(keys_[j]) & mask;
        const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!between) {
            keys_[i] = keys_[j];
            values_[i] = values_[j];
            i = j;
        }
    }
    keys_[i] = kEmpty;
    --size_;
}

void FlatMap64::Clear() {
    std::fill(keys_.begin(), keys_.end(), kEmpty);
    size_ = 0;
}

void FlatMap64::Grow() {
    std::vector<std::uint64_t> oldKeys(keys_.empty() ? 64 : keys_.size() * 2, kEmpty);
    std::vector<std::uint32_t> oldValues(oldKeys.size());
    oldKeys.swap(keys_);
    oldValues.swap(values_);
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t k = 0; k < oldKeys.size(); ++k) {
        if (oldKeys[k] == kEmpty) continue;
        std::size_t i = Hash(oldKeys[k]) & mask;
        while (keys_[i] != kEmpty) i = (i + 1) & mask;
        keys_[i] = oldKeys[k];
        values_[i] = oldValues[k];
    }
}

// ---- DepGraph -------------------------------------------------------------------------

bool DepGraph::IsBig(const SheetRect& r) {
    long blocks = (r.row2 - 1) / kBlockRows - (r.row1 - 1) / kBlockRows + 1;
    return blocks * long(r.col2 - r.col1 + 1) > kMaxBuckets;
}

void DepGraph::Link(CellKey formulaCell, const SheetRect& r) {
    if (IsCell(r)) {
        std::uint32_t& head = cellHeads_.Get(MakeKey(r.sheet, r.row1, r.col1), kNil);
        std::uint32_t node;
        if (freeCell_ != kNil) {
            node = freeCell_;
            freeCell_ = cellNodes_[node].next;
            cellNodes_[node] = {formulaCell, head};
        } else {
            node = std::uint32_t(cellNodes_.size());
            cellNodes_.push_back({formulaCell, head});
        }
        head = node;
        return;
    }
    if (IsBig(r)) {
        bigRanges_.push_back({r, formulaCell});
        return;
    }
    for (int c = r.col1; c <= r.col2; ++c)
        for (int b = (r.row1 - 1) / kBlockRows; b <= (r.row2 - 1) / kBlockRows; ++b) {
            std::uint32_t& head = bucketHeads_.Get(BucketKey(r.sheet, c, b), kNil);
            std::uint32_t node;
            if (freeRange_ != kNil) {
                node = freeRange_;
                freeRange_ = rangeNodes_[node].next;
                rangeNodes_[node] = {r, formulaCell, head};
            } else {
                node = std::uint32_t(rangeNodes_.size());
                rangeNodes_.push_back({r, formulaCell, head});
            }
            head = node;
        }
}

void DepGraph::Unlink(CellKey formulaCell, const SheetRect& r) {
    if (IsCell(r)) {
        const CellKey cell = MakeKey(r.sheet, r.row1, r.col1);
        std::uint32_t* head = cellHeads_.Find(cell);
        if (!head) return;
        for (std::uint32_t* link = head; *link != kNil; link = &cellNodes_[*link].next) {
            const std::uint32_t node = *link;
            if (cellNodes_[node].formula != formulaCell) continue;
            *link = cellNodes_[node].next;
            cellNodes_[node].next = freeCell_;
            freeCell_ = node;
            break;
        }
        if (*head == kNil) cellHeads_.Erase(cell);
        return;
    }
    if (IsBig(r)) {
        auto it = std::find_if(bigRanges_.begin(), bigRanges_.end(), [&](const BigRange& b) {
            return b.formula == formulaCell && b.rect == r;
        });
        if (it != bigRanges_.end()) {
            *it = bigRanges_.back();
            bigRanges_.pop_back();
        }
        return;
    }
    for (int c = r.col1; c <= r.col2; ++c)
        for (int b = (r.row1 - 1) / kBlockRows; b <= (r.row2 - 1) / kBlockRows; ++b) {
            const std::uint64_t bucket = BucketKey(r.sheet, c, b);
            std::uint32_t* head = bucketHeads_.Find(bucket);
            if (!head) continue;
            for (std::uint32_t* link = head; *link != kNil; link = &rangeNodes_[*link].next) {
                const std::uint32_t node = *link;
                if (rangeNodes_[node].formula != formulaCell || !(rangeNodes_[node].rect == r)) continue;
                *link = rangeNodes_[node].next;
                rangeNodes_[node].next = freeRange_;
                freeRange_ = node;
                break;
            }
            if (*head == kNil) bucketHeads_.Erase(bucket);
        }
}

void DepGraph::Add(CellKey formulaCell, const std::vector<SheetRect>& precedents) {
    Remove(formulaCell);
    for (const SheetRect& r : precedents) Link(formulaCell, r);
    slotOf_.Get(formulaCell, std::uint32_t(slots_.size()));
    slots_.push_back({formulaCell, std::uint32_t(rects_.size()), std::uint32_t(precedents.size())});
    rects_.insert(rects_.end(), precedents.begin(), precedents.end());
    ++version_;
}

void DepGraph::Remove(CellKey formulaCell) {
    const std::uint32_t* found = slotOf_.Find(formulaCell);
    if (!found) return;
    const std::uint32_t slot = *found;
    const FormulaEntry entry = slots_[slot];
    for (std::uint32_t i = 0; i < entry.rectCount; ++i) Unlink(formulaCell, rects_[entry.rectBegin + i]);
    deadRects_ += entry.rectCount;
    slotOf_.Erase(formulaCell);
    if (slot + 1 != slots_.size()) {
        slots_[slot] = slots_.back();
        *slotOf_.Find(slots_[slot].key) = slot;
    }
    slots_.pop_back();
    ++version_;
    if (deadRects_ > 4096 && deadRects_ * 2 > rects_.size()) CompactRects();
}

void DepGraph::CompactRects() {
    std::vector<SheetRect> live;
    live.reserve(rects_.size() - deadRects_);
    for (FormulaEntry& e : slots_) {
        const std::uint32_t begin = std::uint32_t(live.size());
        live.insert(live.end(), rects_.begin() + e.rectBegin, rects_.begin() + e.rectBegin + e.rectCount);
        e.rectBegin = begin;
    }
    rects_.swap(live);
    deadRects_ = 0;
}

void DepGraph::Clear() {
    slots_.clear();
    slotOf_.Clear();
    rects_.clear();
    deadRects_ = 0;
    cellHeads_.Clear();
    cellNodes_.clear();
    freeCell_ = kNil;
    bucketHeads_.Clear();
    rangeNodes_.clear();
    freeRange_ = kNil;
    bigRanges_.clear();
    ++version_;
}

void DepGraph::Dependents(CellKey cell, std::vector<CellKey>& out) const {
    if (const std::uint32_t* head = cellHeads_.Find(cell))
        for (std::uint32_t n = *head; n != kNil; n = cellNodes_[n].next) out.push_back(cellNodes_[n].formula);
    const int sheet = KeySheet(cell), row = KeyRow(cell), col = KeyCol(cell);
    if (bucketHeads_.Size() != 0)
        if (const std::uint32_t* head = bucketHeads_.Find(BucketKey(sheet, col, (row - 1) / kBlockRows)))
            for (std::uint32_t n = *head; n != kNil; n = rangeNodes_[n].next)
                if (rangeNodes_[n].rect.Contains(sheet, row, col)) out.push_back(rangeNodes_[n].formula);
    for (const BigRange& b : bigRanges_)
        if (b.rect.Contains(sheet, row, col)) out.push_back(b.formula);
}

void DepGraph::DependentsOfRect(const SheetRect& rect, std::vector<CellKey>& out) const {
    // Structural edits are rare next to writes: a scan of every registration is cheap enough.
    for (const FormulaEntry& e : slots_)
        for (std::uint32_t i = 0; i < e.rectCount; ++i)
            if (rects_[e.rectBegin + i].Intersects(rect)) {
                out.push_back(e.key);
                break;
            }
}

void DepGraph::AllFormulas(std::vector<CellKey>& out) const {
    out.reserve(out.size() + slots_.size());
    for (const FormulaEntry& e : slots_) out.push_back(e.key);
}

}  // namespace corvanel
