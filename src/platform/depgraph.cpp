#include "platform/depgraph.h"

#include <algorithm>

namespace corvanel {

namespace {
bool IsCell(const SheetRect& r) { return r.row1 == r.row2 && r.col1 == r.col2; }

template <class V, class Pred>
void EraseFirst(V& v, Pred pred) {
    auto it = std::find_if(v.begin(), v.end(), pred);
    if (it != v.end()) {
        *it = std::move(v.back());
        v.pop_back();
    }
}
}  // namespace

bool DepGraph::IsBig(const SheetRect& r) {
    long blocks = (r.row2 - 1) / kBlockRows - (r.row1 - 1) / kBlockRows + 1;
    return blocks * long(r.col2 - r.col1 + 1) > kMaxBuckets;
}

void DepGraph::Add(CellKey formulaCell, std::vector<SheetRect> precedents) {
    Remove(formulaCell);
    for (const SheetRect& r : precedents) {
        if (IsCell(r)) {
            cellListeners_[MakeKey(r.sheet, r.row1, r.col1)].push_back(formulaCell);
        } else if (IsBig(r)) {
            bigRanges_.push_back({r, formulaCell});
        } else {
            for (int c = r.col1; c <= r.col2; ++c)
                for (int b = (r.row1 - 1) / kBlockRows; b <= (r.row2 - 1) / kBlockRows; ++b)
                    buckets_[BucketKey(r.sheet, c, b)].push_back({r, formulaCell});
        }
    }
    precedents_.emplace(formulaCell, Entry{std::move(precedents), slots_.size()});
    slots_.push_back(formulaCell);
    ++version_;
}

void DepGraph::Unlink(CellKey formulaCell, const SheetRect& r) {
    if (IsCell(r)) {
        auto it = cellListeners_.find(MakeKey(r.sheet, r.row1, r.col1));
        if (it == cellListeners_.end()) return;
        EraseFirst(it->second, [&](CellKey k) { return k == formulaCell; });
        if (it->second.empty()) cellListeners_.erase(it);
        return;
    }
    auto same = [&](const RangeListener& l) {
        return l.formula == formulaCell && l.rect.sheet == r.sheet && l.rect.row1 == r.row1 &&
               l.rect.row2 == r.row2 && l.rect.col1 == r.col1 && l.rect.col2 == r.col2;
    };
    if (IsBig(r)) {
        EraseFirst(bigRanges_, same);
        return;
    }
    for (int c = r.col1; c <= r.col2; ++c)
        for (int b = (r.row1 - 1) / kBlockRows; b <= (r.row2 - 1) / kBlockRows; ++b) {
            auto it = buckets_.find(BucketKey(r.sheet, c, b));
            if (it == buckets_.end()) continue;
            EraseFirst(it->second, same);
            if (it->second.empty()) buckets_.erase(it);
        }
}

void DepGraph::Remove(CellKey formulaCell) {
    auto it = precedents_.find(formulaCell);
    if (it == precedents_.end()) return;
    for (const SheetRect& r : it->second.rects) Unlink(formulaCell, r);
    const std::size_t slot = it->second.slot;
    precedents_.erase(it);
    if (slot + 1 != slots_.size()) {
        slots_[slot] = slots_.back();
        precedents_.find(slots_[slot])->second.slot = slot;
    }
    slots_.pop_back();
    ++version_;
}

void DepGraph::Clear() {
    precedents_.clear();
    cellListeners_.clear();
    buckets_.clear();
    bigRanges_.clear();
    slots_.clear();
    ++version_;
}

void DepGraph::Dependents(CellKey cell, std::vector<CellKey>& out) const {
    if (auto it = cellListeners_.find(cell); it != cellListeners_.end())
        out.insert(out.end(), it->second.begin(), it->second.end());
    const int sheet = KeySheet(cell), row = KeyRow(cell), col = KeyCol(cell);
    if (!buckets_.empty()) {
        auto it = buckets_.find(BucketKey(sheet, col, (row - 1) / kBlockRows));
        if (it != buckets_.end())
            for (const RangeListener& l : it->second)
                if (l.rect.Contains(sheet, row, col)) out.push_back(l.formula);
    }
    for (const RangeListener& l : bigRanges_)
        if (l.rect.Contains(sheet, row, col)) out.push_back(l.formula);
}

void DepGraph::DependentsOfRect(const SheetRect& rect, std::vector<CellKey>& out) const {
    // Structural edits are rare next to writes: a scan of every registration is cheap enough.
    for (const auto& [formula, entry] : precedents_)
        for (const SheetRect& r : entry.rects)
            if (r.Intersects(rect)) {
                out.push_back(formula);
                break;
            }
}

void DepGraph::AllFormulas(std::vector<CellKey>& out) const {
    out.insert(out.end(), slots_.begin(), slots_.end());
}

}  // namespace corvanel
