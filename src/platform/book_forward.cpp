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
//
// What the order is made of depends only on where the formulas stand and what they are
// (and on the number of sheets), never on values. The books of every site are made from
// the same templates, so one shape comes back over and over in a run: the shapes made lately
// are kept, and a book of one of them takes its order from it after checking, cell by
// cell, that its formulas are equal to the kept ones.
//
// A site's data differs from site to site only in the lines it empties: its formula cells
// are some of those of its template with every line filled. The order of such a whole is
// kept too, and a book whose formula cells are all the whole's, holding its formulas, takes
// the whole's order less the cells it lacks. What a formula reads does not depend on which
// other cells hold formulas, so what one reads in the book it reads in the whole, and comes
// after it there. A whole with a cycle is not kept: a part of it might have none.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>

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
constexpr std::uint64_t kRowBits = (std::uint64_t(1) << 24) - 1;  // the row of a ColumnMajor

// The order of a book's formulas, apart from the book.
struct Shape {
    int sheetCount = 0;
    std::uint64_t hash = 0;
    std::vector<CellKey> keys;  // the formula cells, column by column: vertices 0 .. n-1
    // The formulas, to tell a book of this shape: each vertex's among the distinct ones.
    std::vector<std::uint32_t> formulaOf;
    std::vector<formula::FormulaPtr> formulas;
    // Edges of every vertex (formulas, then ranges) to what it reads.
    std::vector<int> first, edges;
    std::vector<SheetRect> rangeRects;  // [vertex - n]
    // The single cells each formula reads, formula cells or not: cellFirst[v] ..
    std::vector<int> cellFirst;
    std::vector<CellKey> cellReads;
    std::vector<char> selfLoop;
    std::vector<int> members, ends;  // components, in the order of evaluation
    // A whole recalculation's order, made when first asked for: the formula vertices in the
    // order of evaluation, and whether each is in a cycle.
    mutable std::once_flag wholeMade;
    mutable std::vector<int> wholeOrder;
    mutable std::vector<char> wholeCyclic;
    // Every formula cell and every single cell a formula reads, column-major, with the
    // formula: what a set of changed cells touches, in one merge. Made when the shape meets
    // changed cells a second time: a shape met once (a site's refilled data) looks its
    // reads up in the changed cells instead, with no sort of every read.
    mutable std::atomic<int> changedUses{0};
    mutable std::once_flag readersMade;
    mutable std::vector<std::pair<std::uint64_t, int>> readers;
};

using ShapePtr = std::shared_ptr<const Shape>;
using ShapeReady = std::shared_future<ShapePtr>;

// The shapes made lately, most recently used last. A shape is kept from the moment it is
// being made, so that a book of it ordered meanwhile on another thread waits for it rather
// than make it again; a shape never used again is the first to go. The wholes are kept apart,
// for the process.
class ShapeCache {
public:
    // The shape of this hash, made or being made; or, when there is none, an invalid
    // future, and `make` is kept in its place for the caller to fulfil. `replace`: the kept
    // one is another shape of the same hash, to be replaced.
    ShapeReady Claim(std::uint64_t hash, int n, std::promise<ShapePtr>& make, bool replace) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(kept_.begin(), kept_.end(),
                               [&](const Entry& e) { return e.hash == hash && e.n == n; });
        if (it != kept_.end()) {
            // One whose making failed is made again.
            const bool failed = it->ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
                                !it->ready.get();
            if (!replace && !failed) {
                Entry e = std::move(*it);
                kept_.erase(it);
                ++e.uses;
                kept_.push_back(e);
                return e.ready;
            }
            kept_.erase(it);
        }
        if (kept_.size() == kKept) {
            auto unused = std::find_if(kept_.begin(), kept_.end(), [](const Entry& e) { return e.uses == 0; });
            kept_.erase(unused != kept_.end() ? unused : kept_.begin());
        }
        kept_.push_back({hash, n, 0, make.get_future().share()});
        return {};
    }
    // The orders of wholes, newest last: a few templates at most.
    void KeepWhole(ShapePtr whole) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (wholes_.size() == kWholes) wholes_.erase(wholes_.begin());
        wholes_.push_back(std::move(whole));
    }
    std::vector<ShapePtr> Wholes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return wholes_;
    }

private:
    struct Entry {
        std::uint64_t hash;
        int n;
        int uses;
        ShapeReady ready;
    };
    static constexpr std::size_t kKept = 8, kWholes = 4;
    std::mutex mutex_;
    std::vector<Entry> kept_;
    std::vector<ShapePtr> wholes_;
};

ShapeCache& Shapes() {
    static ShapeCache cache;
    return cache;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return FlatMap64::Hash(h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)));
}

// Whether the component of members[begin, end) is a cycle: more than one vertex, or a
// formula reading itself.
bool IsCycle(const Shape& sh, int begin, int end, int n) {
    const int lead = sh.members[begin];
    return end - begin > 1 || (lead < n && sh.selfLoop[lead]);
}

// Whether the formula cells of a book, which stand where the shape's do, are the shape's
// formulas: equal trees, compared once per distinct formula of the shape.
bool SameFormulas(const Shape& shape, const std::vector<const formula::Formula*>& formulas) {
    std::vector<const formula::Formula*> matched(shape.formulas.size(), nullptr);
    for (std::size_t v = 0; v < formulas.size(); ++v) {
        const formula::Formula* f = formulas[v];
        const std::uint32_t id = shape.formulaOf[v];
        if (matched[id] == f) continue;
        const formula::Formula* kept = shape.formulas[id].get();
        if (f != kept && !(*f == *kept)) return false;
        // A book that shares its formulas otherwise still compares right, only slower.
        if (!matched[id]) matched[id] = f;
    }
    return true;
}

// Whether the formula cells of a book (keys, column by column, with their formulas) are all
// formula cells of the whole, holding its formulas; bookOf[w] is then the book's index of
// the whole's vertex w, or -1 where the book has no formula.
bool PartOf(const Shape& whole, int sheetCount, const std::vector<CellKey>& keys,
            const std::vector<const formula::Formula*>& formulas, std::vector<int>& bookOf) {
    const std::size_t total = whole.keys.size();
    if (whole.sheetCount != sheetCount || keys.size() > total) return false;
    bookOf.assign(total, -1);
    std::vector<const formula::Formula*> matched(whole.formulas.size(), nullptr);
    std::size_t w = 0;
    for (std::size_t v = 0; v < keys.size(); ++v) {
        const CellKey k = keys[v];
        const std::uint64_t at = ColumnMajor(KeySheet(k), KeyRow(k), KeyCol(k));
        while (w < total && ColumnMajor(KeySheet(whole.keys[w]), KeyRow(whole.keys[w]), KeyCol(whole.keys[w])) < at)
            ++w;
        if (w == total || whole.keys[w] != k) return false;
        const std::uint32_t id = whole.formulaOf[w];
        const formula::Formula* f = formulas[v];
        if (matched[id] != f) {
            const formula::Formula* kept = whole.formulas[id].get();
            if (f != kept && !(*f == *kept)) return false;
            if (!matched[id]) matched[id] = f;
        }
        bookOf[w] = int(v);
        ++w;
    }
    return true;
}

// The order of a book's formulas (keys, with their cells, column by column; columnStart:
// where each column's run starts in keys).
ShapePtr MakeShape(const BookImpl& book, int sheetCount, std::uint64_t hash, const std::vector<CellKey>& keys,
                   const std::vector<Cell*>& cells, const std::vector<std::uint32_t>& columnStart) {
    const int n = int(keys.size());
    auto made = std::make_shared<Shape>();
    Shape& sh = *made;
    sh.sheetCount = sheetCount;
    sh.hash = hash;
    // A cell's vertex is found in its column's run of keys, which is in row order: no
    // table of every formula cell, which would be memory taken afresh for each shape.
    auto vertexOf = [&](const SheetRect& r) {
        const std::size_t at = std::size_t(r.sheet - 1) * formula::kMaxCols + (r.col1 - 1);
        const auto begin = keys.begin() + columnStart[at], end = keys.begin() + columnStart[at + 1];
        const auto it = std::lower_bound(begin, end, r.row1, [](CellKey k, int row) { return KeyRow(k) < row; });
        return it != end && KeyRow(*it) == r.row1 ? int(it - keys.begin()) : -1;
    };

    std::vector<int>& first = sh.first;
    std::vector<int>& edges = sh.edges;
    sh.selfLoop.assign(n, 0);
    FlatMap64 rangeOf;
    rangeOf.Reserve(std::size_t(n) / 4);
    std::vector<SheetRect> precedents;
    std::vector<KeyedRead> keyed;
    first.reserve(std::size_t(n) + 1);
    edges.reserve(std::size_t(n) * 2);
    sh.cellFirst.reserve(std::size_t(n) + 1);
    sh.cellReads.reserve(std::size_t(n) * 2);
    auto read = [&](int v, const SheetRect& r) {
        if (r.row1 == r.row2 && r.col1 == r.col2) {
            const int w = vertexOf(r);
            if (w >= 0) {
                if (w == v) sh.selfLoop[v] = 1;
                edges.push_back(w);
            }
            sh.cellReads.push_back(MakeKey(r.sheet, r.row1, r.col1));
            return;
        }
        const std::uint32_t fresh = std::uint32_t(n + sh.rangeRects.size());
        const std::uint32_t w = rangeOf.Get(PackRect(r), fresh);
        if (w == fresh) sh.rangeRects.push_back(r);
        edges.push_back(int(w));
    };
    for (int v = 0; v < n; ++v) {
        first.push_back(int(edges.size()));
        sh.cellFirst.push_back(int(sh.cellReads.size()));
        const CellKey k = keys[v];
        precedents.clear();
        keyed.clear();
        book.ReadsOf(KeySheet(k), KeyRow(k), KeyCol(k), *cells[v]->formula, precedents, keyed);
        for (const SheetRect& r : precedents) read(v, r);
        for (const KeyedRead& r : keyed) {
            read(v, r.sum);
            read(v, r.crit);
        }
    }
    sh.cellFirst.push_back(int(sh.cellReads.size()));
    // A range points at the formula cells inside it.
    for (std::size_t i = 0; i < sh.rangeRects.size(); ++i) {
        first.push_back(int(edges.size()));
        const SheetRect& r = sh.rangeRects[i];
        for (int c = r.col1; c <= r.col2; ++c) {
            const std::size_t at = std::size_t(r.sheet - 1) * formula::kMaxCols + (c - 1);
            auto begin = keys.begin() + columnStart[at], end = keys.begin() + columnStart[at + 1];
            auto it = std::lower_bound(begin, end, r.row1,
                                       [](CellKey k, int row) { return KeyRow(k) < row; });
            for (; it != end && KeyRow(*it) <= r.row2; ++it) edges.push_back(int(it - keys.begin()));
        }
    }
    first.push_back(int(edges.size()));

    // Components complete after everything they read.
    StrongComponents(n, first, edges, sh.members, sh.ends);

    FlatMap64 idOf;
    sh.formulaOf.reserve(std::size_t(n));
    for (int v = 0; v < n; ++v) {
        const formula::FormulaPtr& f = cells[v]->formula;
        const std::uint32_t fresh = std::uint32_t(sh.formulas.size());
        const std::uint32_t id = idOf.Get(reinterpret_cast<std::uintptr_t>(f.get()), fresh);
        if (id == fresh) sh.formulas.push_back(f);
        sh.formulaOf.push_back(id);
    }
    sh.keys = keys;
    return made;
}

// The formula cells of a book, column by column, with their cells and formulas; where each
// column's run starts in keys; the hash of where they stand.
struct FormulaCells {
    std::vector<CellKey> keys;
    std::vector<Cell*> cells;
    // Each cell's formula, gathered while the cell is at hand: told apart from a kept
    // shape's without going back to the cells.
    std::vector<const formula::Formula*> formulas;
    std::vector<std::uint32_t> columnStart;
    std::uint64_t hash = 0;
};

void GatherFormulaCells(BookData& data, FormulaCells& found) {
    const int sheetCount = int(data.sheets.size());
    // Room for every cell: what is never filled is never touched, while growing step by
    // step copies the arrays over and over.
    std::size_t cellCount = 0;
    for (const Sheet& sheet : data.sheets)
        for (const Column& column : sheet.columns) cellCount += column.size();
    std::vector<CellKey>& keys = found.keys;
    keys.reserve(cellCount);
    found.cells.reserve(cellCount);
    found.formulas.reserve(cellCount);
    found.columnStart.assign(std::size_t(sheetCount) * formula::kMaxCols + 1, 0);
    std::uint64_t hash = Mix(0, std::uint64_t(sheetCount));
    for (int s = 1; s <= sheetCount; ++s)
        for (int c = 1; c <= formula::kMaxCols; ++c) {
            found.columnStart[std::size_t(s - 1) * formula::kMaxCols + (c - 1)] = std::uint32_t(keys.size());
            ColumnTable& columns = data.sheets[s - 1].columns;
            if (std::size_t(c) > columns.Width()) continue;
            for (auto&& [row, cell] : columns.Edit(c - 1))
                if (cell.formula) {
                    const CellKey k = MakeKey(s, row, c);
                    keys.push_back(k);
                    found.cells.push_back(&cell);
                    found.formulas.push_back(cell.formula.get());
                    hash = Mix(hash, k);
                }
        }
    found.columnStart.back() = std::uint32_t(keys.size());
    found.hash = hash;
}

}  // namespace

BookImpl::Plan BookImpl::ForwardPlan(const std::vector<CellKey>* changed) {
    Plan plan;
    const int sheetCount = int(data.sheets.size());
    FormulaCells found;
    GatherFormulaCells(data, found);
    const std::vector<CellKey>& keys = found.keys;
    const std::vector<Cell*>& cells = found.cells;
    if (keys.empty()) return plan;

    // A part of a kept whole takes the whole's order: bookOf maps its vertices to the book's.
    std::vector<int> bookOf;
    ShapePtr shape;
    for (const ShapePtr& whole : Shapes().Wholes())
        if (PartOf(*whole, sheetCount, keys, found.formulas, bookOf)) {
            shape = whole;
            break;
        }
    if (!shape) bookOf.clear();
    const int formulaCount = int(keys.size());
    std::promise<ShapePtr> make;
    ShapeReady ready;
    if (!shape) {
        ready = Shapes().Claim(found.hash, formulaCount, make, false);
        if (ready.valid()) {
            shape = ready.get();
            if (shape && (shape->sheetCount != sheetCount || shape->keys != keys ||
                          !SameFormulas(*shape, found.formulas))) {
                // Another shape of the same hash: this one takes its place.
                shape = nullptr;
                ready = Shapes().Claim(found.hash, formulaCount, make, true);
            }
        }
        if (!shape) {
            // A shape whose making failed elsewhere is made here, not kept.
            const bool mine = !ready.valid();
            try {
                shape = MakeShape(*this, sheetCount, found.hash, keys, cells, found.columnStart);
            } catch (...) {
                if (mine) make.set_value(nullptr);
                throw;
            }
            if (mine) make.set_value(shape);
        }
    }
    const Shape& sh = *shape;
    // The shape's vertices: the book's formula cells, or the whole's.
    const int n = int(sh.keys.size());
    // The book's index of a formula vertex, -1 for one of a whole that the book lacks.
    auto inBook = [&](int v) { return bookOf.empty() ? v : bookOf[std::size_t(v)]; };
    const std::vector<int>& first = sh.first;
    const std::vector<int>& edges = sh.edges;
    const int total = int(first.size()) - 1;

    // With changed cells, a component is kept when one of its vertices reads a changed
    // cell or anything kept before it. One sorted array serves both the single cells and
    // the ranges (a bulk paste names hundreds of thousands of cells).
    std::vector<std::uint64_t> changedByColumn;
    // The columns holding changed cells, each with its run of changedByColumn: a range
    // looks only into the changed columns it spans (a pasted column meets ranges twelve
    // columns wide), and only into the run of each.
    struct ChangedColumn {
        std::uint64_t column;  // ColumnMajor(sheet, 0, col)
        std::size_t begin, end;
    };
    std::vector<ChangedColumn> changedColumns;
    std::vector<char> dirty;
    if (changed) {
        changedByColumn.reserve(changed->size());
        for (CellKey k : *changed) changedByColumn.push_back(ColumnMajor(KeySheet(k), KeyRow(k), KeyCol(k)));
        std::sort(changedByColumn.begin(), changedByColumn.end());
        changedByColumn.erase(std::unique(changedByColumn.begin(), changedByColumn.end()), changedByColumn.end());
        for (std::size_t i = 0; i < changedByColumn.size(); ++i) {
            const std::uint64_t column = changedByColumn[i] & ~kRowBits;
            if (changedColumns.empty() || changedColumns.back().column != column)
                changedColumns.push_back({column, i, i});
            changedColumns.back().end = i + 1;
        }
        dirty.assign(total, 0);
    }
    auto anyChangedIn = [&](const SheetRect& r) {
        auto col = std::lower_bound(changedColumns.begin(), changedColumns.end(), ColumnMajor(r.sheet, 0, r.col1),
                                    [](const ChangedColumn& c, std::uint64_t key) { return c.column < key; });
        const std::uint64_t last = ColumnMajor(r.sheet, 0, r.col2);
        for (; col != changedColumns.end() && col->column <= last; ++col) {
            const auto begin = changedByColumn.begin() + std::ptrdiff_t(col->begin);
            const auto end = changedByColumn.begin() + std::ptrdiff_t(col->end);
            auto it = std::lower_bound(begin, end, col->column | std::uint64_t(unsigned(r.row1)));
            if (it != end && *it <= (col->column | std::uint64_t(unsigned(r.row2)))) return true;
        }
        return false;
    };
    // The formulas that are changed cells or read one themselves. A vertex of a whole that
    // the book lacks is a plain cell of the book's: touched only when it changed itself.
    std::vector<char> touched;
    if (changed && sh.changedUses.fetch_add(1) == 0) {
        FlatMap64 changedCells;
        changedCells.Reserve(changed->size());
        for (CellKey k : *changed) changedCells.Get(k, 1);
        touched.assign(n, 0);
        for (int v = 0; v < n; ++v) {
            bool hit = changedCells.Find(sh.keys[v]) != nullptr;
            if (inBook(v) < 0) {
                touched[v] = hit;
                continue;
            }
            for (int i = sh.cellFirst[v]; i < sh.cellFirst[v + 1] && !hit; ++i)
                hit = changedCells.Find(sh.cellReads[i]) != nullptr;
            touched[v] = hit;
        }
    } else if (changed) {
        std::call_once(sh.readersMade, [&] {
            sh.readers.reserve(std::size_t(n) + sh.cellReads.size());
            // Each entry is the vertex, twice, and 1 for a cell it reads rather than its own.
            for (int v = 0; v < n; ++v) {
                const CellKey own = sh.keys[v];
                sh.readers.emplace_back(ColumnMajor(KeySheet(own), KeyRow(own), KeyCol(own)), 2 * v);
                for (int i = sh.cellFirst[v]; i < sh.cellFirst[v + 1]; ++i) {
                    const CellKey k = sh.cellReads[i];
                    sh.readers.emplace_back(ColumnMajor(KeySheet(k), KeyRow(k), KeyCol(k)), 2 * v + 1);
                }
            }
            std::sort(sh.readers.begin(), sh.readers.end());
        });
        touched.assign(n, 0);
        auto r = sh.readers.begin();
        for (std::uint64_t c : changedByColumn) {
            r = std::lower_bound(r, sh.readers.end(), std::pair<std::uint64_t, int>(c, -1));
            for (; r != sh.readers.end() && r->first == c; ++r) {
                const int v = r->second / 2;
                if (r->second % 2 == 0 || inBook(v) >= 0) touched[v] = 1;
            }
        }
    }

    // A whole recalculation's order, and a part's, are the formula vertices in the order of
    // evaluation.
    if (!changed || !bookOf.empty())
        std::call_once(sh.wholeMade, [&] {
            sh.wholeOrder.reserve(std::size_t(n));
            sh.wholeCyclic.reserve(std::size_t(n));
            for (std::size_t g = 0; g < sh.ends.size(); ++g) {
                const int begin = g == 0 ? 0 : sh.ends[g - 1], end = sh.ends[g];
                const bool cycle = IsCycle(sh, begin, end, n);
                for (int m = begin; m < end; ++m)
                    if (sh.members[m] < n) {
                        sh.wholeOrder.push_back(sh.members[m]);
                        sh.wholeCyclic.push_back(cycle);
                    }
            }
        });
    if (changed && !bookOf.empty()) {
        // A part of a whole walks only its own formulas, in the whole's order (a whole has no
        // cycle); a range is looked into when one of them first reads it, after everything
        // in the range. A vertex the book lacks is a plain cell: dirty when it changed.
        std::vector<signed char> rangeDirty(std::size_t(total - n), -1);
        auto dirtyOf = [&](int w) {
            if (w < n) return (bookOf[std::size_t(w)] >= 0 ? dirty[w] : touched[w]) != 0;
            signed char& known = rangeDirty[std::size_t(w - n)];
            if (known < 0) {
                bool hit = anyChangedIn(sh.rangeRects[w - n]);
                for (int e = first[w]; e < first[w + 1] && !hit; ++e) {
                    const int m = edges[e];
                    hit = (bookOf[std::size_t(m)] >= 0 ? dirty[m] : touched[m]) != 0;
                }
                known = hit ? 1 : 0;
            }
            return known != 0;
        };
        for (const int v : sh.wholeOrder) {
            const int b = bookOf[std::size_t(v)];
            if (b < 0) continue;
            bool hit = touched[v] != 0;
            for (int e = first[v]; e < first[v + 1] && !hit; ++e) hit = dirtyOf(edges[e]);
            if (!hit) continue;
            dirty[v] = 1;
            plan.order.push_back(keys[b]);
            plan.cyclic.push_back(0);
            plan.cells.push_back(cells[b]);
        }
        return plan;
    }
    if (!changed) {
        if (bookOf.empty()) {
            plan.cyclic = sh.wholeCyclic;
            plan.order.resize(std::size_t(n));
            plan.cells.resize(std::size_t(n));
            for (std::size_t i = 0; i < std::size_t(n); ++i) {
                const int v = sh.wholeOrder[i];
                plan.order[i] = keys[v];
                plan.cells[i] = cells[v];
            }
            return plan;
        }
        // A whole has no cycle.
        plan.cyclic.assign(keys.size(), 0);
        plan.order.reserve(keys.size());
        plan.cells.reserve(keys.size());
        for (const int v : sh.wholeOrder)
            if (const int b = bookOf[std::size_t(v)]; b >= 0) {
                plan.order.push_back(keys[b]);
                plan.cells.push_back(cells[b]);
            }
        return plan;
    }
    for (int g = 0; g < int(sh.ends.size()); ++g) {
        const int begin = g == 0 ? 0 : sh.ends[g - 1];
        const int end = sh.ends[g];
        bool hit = false;
        for (int m = begin; m < end && !hit; ++m) {
            const int v = sh.members[m];
            hit = v < n ? touched[v] != 0 : anyChangedIn(sh.rangeRects[v - n]);
            for (int e = first[v]; e < first[v + 1] && !hit; ++e) hit = dirty[edges[e]] != 0;
        }
        if (!hit) continue;
        for (int m = begin; m < end; ++m) dirty[sh.members[m]] = 1;
        const bool cycle = IsCycle(sh, begin, end, n);
        for (int m = begin; m < end; ++m) {
            const int v = sh.members[m];
            if (v >= n) continue;
            plan.order.push_back(keys[v]);
            plan.cyclic.push_back(cycle);
            plan.cells.push_back(cells[v]);
        }
    }
    return plan;
}

bool BookImpl::KeepOrderAsWhole() {
    const int sheetCount = int(data.sheets.size());
    FormulaCells found;
    GatherFormulaCells(data, found);
    if (found.keys.empty()) return false;
    ShapePtr whole = MakeShape(*this, sheetCount, found.hash, found.keys, found.cells, found.columnStart);
    for (std::size_t g = 0; g < whole->ends.size(); ++g)
        if (IsCycle(*whole, g == 0 ? 0 : whole->ends[g - 1], whole->ends[g], int(found.keys.size()))) return false;
    Shapes().KeepWhole(std::move(whole));
    return true;
}

// Only what the targets read: the vertices are met from the targets on, through what each
// formula reads, so the graph is closed under reading. A cycle lies wholly inside it, and
// every component is the one a whole recalculation finds: the same cells come out cyclic,
// and the rest in an order where each comes after what it reads.
void BookImpl::RecalcReadBy(const std::vector<SheetRect>& targets) {
    std::vector<CellKey> keyOf;     // [vertex]: a formula cell's key, or 0 for a range
    std::vector<SheetRect> rectOf;  // [vertex]: a range's rectangle
    std::vector<char> selfLoop;
    FlatMap64 cellVertex, rangeVertex;
    auto vertexOfCell = [&](CellKey k) {
        const std::uint32_t fresh = std::uint32_t(keyOf.size());
        const std::uint32_t v = cellVertex.Get(k, fresh);
        if (v == fresh) {
            keyOf.push_back(k);
            rectOf.push_back({});
            selfLoop.push_back(0);
        }
        return int(v);
    };
    auto vertexOfRange = [&](const SheetRect& r) {
        const std::uint32_t fresh = std::uint32_t(keyOf.size());
        const std::uint32_t v = rangeVertex.Get(PackRect(r), fresh);
        if (v == fresh) {
            keyOf.push_back(0);
            rectOf.push_back(r);
            selfLoop.push_back(0);
        }
        return int(v);
    };
    for (const SheetRect& t : targets) vertexOfRange(t);

    std::vector<int> first, edges;
    std::vector<SheetRect> precedents;
    std::vector<KeyedRead> keyed;
    for (int v = 0; v < int(keyOf.size()); ++v) {
        first.push_back(int(edges.size()));
        if (!keyOf[v]) {
            // A range points at the formula cells inside it.
            const SheetRect r = rectOf[v];
            const Sheet& sheet = data.sheets[r.sheet - 1];
            const int lastCol = std::min(r.col2, int(sheet.columns.Width()));
            for (int c = r.col1; c <= lastCol; ++c) {
                const Column& column = sheet.columns[c - 1];
                for (auto it = column.lower_bound(r.row1); it != column.end() && it->first <= r.row2; ++it)
                    if (it->second.formula) edges.push_back(vertexOfCell(MakeKey(r.sheet, it->first, c)));
            }
            continue;
        }
        const CellKey k = keyOf[v];
        const Cell* cell = Find(KeySheet(k), KeyRow(k), KeyCol(k));
        precedents.clear();
        keyed.clear();
        ReadsOf(KeySheet(k), KeyRow(k), KeyCol(k), *cell->formula, precedents, keyed);
        auto read = [&](const SheetRect& r) {
            if (r.row1 == r.row2 && r.col1 == r.col2) {
                const Cell* c = Find(r.sheet, r.row1, r.col1);
                if (!c || !c->formula) return;
                const int w = vertexOfCell(MakeKey(r.sheet, r.row1, r.col1));
                if (w == v) selfLoop[v] = 1;
                edges.push_back(w);
                return;
            }
            edges.push_back(vertexOfRange(r));
        };
        for (const SheetRect& r : precedents) read(r);
        for (const KeyedRead& r : keyed) {
            read(r.sum);
            read(r.crit);
        }
    }
    const int total = int(keyOf.size());
    first.push_back(int(edges.size()));

    std::vector<int> members, ends;
    StrongComponents(total, first, edges, members, ends);
    Plan plan;
    for (int g = 0; g < int(ends.size()); ++g) {
        const int begin = g == 0 ? 0 : ends[g - 1];
        const int end = ends[g];
        const int lead = members[begin];
        const bool cycle = end - begin > 1 || (keyOf[lead] && selfLoop[lead]);
        for (int m = begin; m < end; ++m) {
            const int v = members[m];
            if (!keyOf[v]) continue;
            plan.order.push_back(keyOf[v]);
            plan.cyclic.push_back(cycle);
        }
    }
    Evaluate(plan);
}

}  // namespace corvanel
