// Recalculation of a book whose dependency graph is not built yet (it was just loaded):
// the formulas are put in order from what each reads, in one pass, rather than filing
// every formula in the graph first. A book that is loaded, recalculated or pasted into
// once and written again so never pays for a graph it would not use.
//
// The vertices are the formula cells, then the ranges they read (each distinct rectangle
// once); each vertex points at what it reads, a range at the formula cells inside it.
// Tarjan's algorithm completes a component only after everything it reads, so the
// components come out in the order of evaluation. A component of more than one vertex,
// or a cell reading itself, is a cycle, as in the graph's own order. Keyed reads count
// whole here, as they do in a whole recalculation through the graph.
#include <algorithm>

#include "platform/book_impl.h"
#include "platform/components.h"

namespace corvanel {

namespace {

// A rectangle of a sheet packed into one integer (rows and columns counted from 0).
std::uint64_t PackRect(const SheetRect& r) {
    return (std::uint64_t(unsigned(r.sheet)) << 44) | (std::uint64_t(unsigned(r.row1 - 1)) << 30) |
           (std::uint64_t(unsigned(r.row2 - 1)) << 16) | (std::uint64_t(unsigned(r.col1 - 1)) << 8) |
           std::uint64_t(unsigned(r.col2 - 1));
}

// A cell ordered by sheet, column, row: the cells of one column of a sheet are adjacent.
std::uint64_t ColumnMajor(int sheet, int row, int col) {
    return (std::uint64_t(unsigned(sheet)) << 40) | (std::uint64_t(unsigned(col)) << 24) |
           std::uint64_t(unsigned(row));
}

}  // namespace

BookImpl::Plan BookImpl::ForwardPlan(const std::vector<CellKey>* changed) {
    Plan plan;
    const int sheetCount = int(data.sheets.size());
    // The formula cells, column by column; where each column's run starts.
    std::vector<CellKey> keys;
    std::vector<Cell*> cells;
    std::vector<std::uint32_t> columnStart(std::size_t(sheetCount) * formula::kMaxCols + 1, 0);
    for (int s = 1; s <= sheetCount; ++s)
        for (int c = 1; c <= formula::kMaxCols; ++c) {
            columnStart[std::size_t(s - 1) * formula::kMaxCols + (c - 1)] = std::uint32_t(keys.size());
            for (auto& [row, cell] : data.sheets[s - 1].columns[c - 1])
                if (cell.formula) {
                    keys.push_back(MakeKey(s, row, c));
                    cells.push_back(&cell);
                }
        }
    columnStart.back() = std::uint32_t(keys.size());
    const int n = int(keys.size());
    if (n == 0) return plan;
    // Sized once: fresh memory is dear, and a table grown step by step touches twice its size.
    FlatMap64 vertexOf;
    vertexOf.Reserve(keys.size());
    for (int v = 0; v < n; ++v) vertexOf.Get(keys[v], std::uint32_t(v));

    // The changed cells, to tell what reads them: one sorted array serves both the single
    // cells and the ranges (a bulk paste names hundreds of thousands of cells).
    std::vector<std::uint64_t> changedByColumn;
    if (changed) {
        changedByColumn.reserve(changed->size());
        for (CellKey k : *changed) changedByColumn.push_back(ColumnMajor(KeySheet(k), KeyRow(k), KeyCol(k)));
        std::sort(changedByColumn.begin(), changedByColumn.end());
        changedByColumn.erase(std::unique(changedByColumn.begin(), changedByColumn.end()), changedByColumn.end());
    }
    auto changedCell = [&](CellKey k) {
        return std::binary_search(changedByColumn.begin(), changedByColumn.end(),
                                  ColumnMajor(KeySheet(k), KeyRow(k), KeyCol(k)));
    };
    auto anyChangedIn = [&](const SheetRect& r) {
        for (int c = r.col1; c <= r.col2; ++c) {
            auto it = std::lower_bound(changedByColumn.begin(), changedByColumn.end(),
                                       ColumnMajor(r.sheet, r.row1, c));
            if (it != changedByColumn.end() && *it <= ColumnMajor(r.sheet, r.row2, c)) return true;
        }
        return false;
    };

    // Edges, vertex by vertex; touched: the vertex reads a changed cell itself.
    std::vector<int> first, edges;
    std::vector<char> touched(n, 0), selfLoop(n, 0);
    std::vector<SheetRect> rangeRects;
    FlatMap64 rangeOf;
    std::vector<SheetRect> precedents;
    std::vector<KeyedRead> keyed;
    first.reserve(std::size_t(n) + 1);
    edges.reserve(std::size_t(n) * 2);
    auto read = [&](int v, const SheetRect& r) {
        if (r.row1 == r.row2 && r.col1 == r.col2) {
            const CellKey k = MakeKey(r.sheet, r.row1, r.col1);
            if (const std::uint32_t* w = vertexOf.Find(k)) {
                if (int(*w) == v) selfLoop[v] = 1;
                edges.push_back(int(*w));
            }
            if (changed && changedCell(k)) touched[v] = 1;
            return;
        }
        const std::uint32_t fresh = std::uint32_t(n + rangeRects.size());
        const std::uint32_t w = rangeOf.Get(PackRect(r), fresh);
        if (w == fresh) rangeRects.push_back(r);
        edges.push_back(int(w));
    };
    for (int v = 0; v < n; ++v) {
        first.push_back(int(edges.size()));
        const CellKey k = keys[v];
        if (changed && changedCell(k)) touched[v] = 1;
        precedents.clear();
        keyed.clear();
        ReadsOf(KeySheet(k), KeyRow(k), KeyCol(k), *cells[v]->formula, precedents, keyed);
        for (const SheetRect& r : precedents) read(v, r);
        for (const KeyedRead& r : keyed) {
            read(v, r.sum);
            read(v, r.crit);
        }
    }
    // A range points at the formula cells inside it.
    for (std::size_t i = 0; i < rangeRects.size(); ++i) {
        first.push_back(int(edges.size()));
        const SheetRect& r = rangeRects[i];
        for (int c = r.col1; c <= r.col2; ++c) {
            const std::size_t at = std::size_t(r.sheet - 1) * formula::kMaxCols + (c - 1);
            auto begin = keys.begin() + columnStart[at], end = keys.begin() + columnStart[at + 1];
            auto it = std::lower_bound(begin, end, r.row1,
                                       [](CellKey k, int row) { return KeyRow(k) < row; });
            for (; it != end && KeyRow(*it) <= r.row2; ++it) edges.push_back(int(it - keys.begin()));
        }
    }
    const int total = int(first.size());
    first.push_back(int(edges.size()));

    // Components complete after everything they read.
    std::vector<int> members, ends;
    StrongComponents(n, first, edges, members, ends);

    // In order; with changed cells, a component is kept when one of its vertices reads a
    // changed cell or anything kept before it.
    std::vector<char> dirty;
    if (changed) dirty.assign(total, 0);
    plan.order.reserve(changed ? 0 : n);
    for (int g = 0; g < int(ends.size()); ++g) {
        const int begin = g == 0 ? 0 : ends[g - 1];
        const int end = ends[g];
        if (changed) {
            bool hit = false;
            for (int m = begin; m < end && !hit; ++m) {
                const int v = members[m];
                hit = v < n ? touched[v] != 0 : anyChangedIn(rangeRects[v - n]);
                for (int e = first[v]; e < first[v + 1] && !hit; ++e) hit = dirty[edges[e]] != 0;
            }
            if (!hit) continue;
            for (int m = begin; m < end; ++m) dirty[members[m]] = 1;
        }
        const bool cycle = end - begin > 1 || (members[begin] < n && selfLoop[members[begin]]);
        for (int m = begin; m < end; ++m) {
            const int v = members[m];
            if (v >= n) continue;
            plan.order.push_back(keys[v]);
            plan.cyclic.push_back(cycle);
            plan.cells.push_back(cells[v]);
        }
    }
    return plan;
}

}  // namespace corvanel
