// Recalculation: the cells that depend on a change, put in dependency order (Tarjan's
// strongly connected components, iteratively, so a chain of any length cannot exhaust the
// stack) and evaluated once each. A component of more than one cell, or a cell reading
// itself, is a cycle: each of its cells gets Err:522. A range read whole is one vertex
// between the cells in it and its readers, so that N formulas over a column holding M
// formulas cost N + M edges rather than N * M.
#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <memory_resource>
#include <memory>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/book_impl.h"
#include "platform/components.h"

namespace corvanel {

namespace {

// The same value, held the same way (a number of the same bits, the same characters): a
// change to it is no change to whoever keeps a copy or an index of the cell.
bool Same(const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case ValueKind::Number: return std::bit_cast<std::uint64_t>(a.number) == std::bit_cast<std::uint64_t>(b.number);
    case ValueKind::Text: return a.text == b.text;
    case ValueKind::Bool: return a.boolean == b.boolean;
    case ValueKind::Error: return a.error == b.error;
    case ValueKind::Empty: return true;
    }
    return false;
}

bool InSheet(const BookData& d, int sheet, int row, int col) {
    return sheet >= 1 && sheet <= int(d.sheets.size()) && row >= 1 &&
           row <= formula::kMaxRows && col >= 1 && col <= formula::kMaxCols;
}

// A cell's value in place: nullptr off the book's sheets, an empty value for an empty cell.
const Value* ValueAt(const BookData& d, int sheet, int row, int col) {
    static const Value empty;
    if (!InSheet(d, sheet, row, col)) return nullptr;
    const Cell* c = d.sheets[sheet - 1].Find(row, col);
    return c ? &c->value : &empty;
}

Value ValueIn(const BookData& d, int sheet, int row, int col) {
    const Value* v = ValueAt(d, sheet, row, col);
    return v ? *v : Value::Error(ErrorCode::Ref);
}

void VisitCells(const BookData& d, int sheet, int row1, int col1, int row2, int col2,
                const std::function<bool(int, int, const Value&)>& fn) {
    if (sheet < 1 || sheet > int(d.sheets.size())) return;
    row1 = std::max(row1, 1);
    col1 = std::max(col1, 1);
    row2 = std::min(row2, formula::kMaxRows);
    col2 = std::min(col2, formula::kMaxCols);
    if (row1 > row2 || col1 > col2) return;
    const Sheet& s = d.sheets[sheet - 1];
    if (col1 == col2) {
        const Column& column = s.columns[col1 - 1];
        for (auto it = column.lower_bound(row1); it != column.end() && it->first <= row2; ++it)
            if (!it->second.value.IsEmpty() && !fn(it->first, col1, it->second.value)) return;
        return;
    }
    if (long(row2 - row1 + 1) * (col2 - col1 + 1) <= 64) {
        for (int r = row1; r <= row2; ++r)
            for (int c = col1; c <= col2; ++c) {
                const Cell* cell = s.Find(r, c);
                if (cell && !cell->value.IsEmpty() && !fn(r, c, cell->value)) return;
            }
        return;
    }
    // Row by row across the columns: merge the columns' row orders.
    struct Cursor {
        Column::const_iterator it, end;
        int col;
    };
    // On the stack for a few columns, as in BookImpl::VisitCells.
    alignas(Cursor) std::byte room[16 * sizeof(Cursor)];
    std::pmr::monotonic_buffer_resource arena(room, sizeof room);
    std::pmr::vector<Cursor> cursors(&arena);
    cursors.reserve(std::size_t(col2 - col1 + 1));
    for (int c = col1; c <= col2; ++c) {
        const Column& column = s.columns[c - 1];
        auto it = column.lower_bound(row1);
        auto end = column.upper_bound(row2);
        if (it != end) cursors.push_back({it, end, c});
    }
    while (!cursors.empty()) {
        int row = formula::kMaxRows + 1;
        for (const Cursor& k : cursors) row = std::min(row, k.it->first);
        for (Cursor& k : cursors) {
            if (k.it->first != row) continue;
            if (!k.it->second.value.IsEmpty() && !fn(row, k.col, k.it->second.value)) return;
            ++k.it;
        }
        std::erase_if(cursors, [](const Cursor& k) { return k.it == k.end; });
    }
}

bool SameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// External books and their sheets are looked up by name once per evaluation: a report
// reads another book's cells tens of thousands of times, and the bindings do not change
// while it is evaluated.
class BookEval final : public formula::DirectContext {
public:
    explicit BookEval(BookImpl& b, bool shared = false) : b_(b), shared_(shared) {}
    bool PeekAt(const formula::Reference& r, int atSheet, int row, int col, const Value*& v) override {
        // As Evaluator::Resolve and PeekCell read it, without three calls through the base.
        if (r.book > 0) {
            const BookData* d = DataOf(r.book);
            if (!d) return false;
            const int sheet = ExternalSheet(r.book, r.sheetText);
            if (sheet <= 0) return false;
            v = ValueAt(*d, sheet, row, col);
            return true;
        }
        if (r.sheet < 0) return false;
        const BookData* d = DataOf(r.book);
        v = d ? ValueAt(*d, r.sheet == 0 ? atSheet : r.sheet, row, col) : nullptr;
        return true;
    }
    Value CellValue(int book, int sheet, int row, int col) override {
        const BookData* d = DataOf(book);
        return d ? ValueIn(*d, sheet, row, col) : Value::Error(ErrorCode::Ref);
    }
    bool PeekCell(int book, int sheet, int row, int col, const Value*& v) override {
        const BookData* d = DataOf(book);
        v = d ? ValueAt(*d, sheet, row, col) : nullptr;
        return true;
    }
    void ForEachCell(int book, int sheet, int row1, int col1, int row2, int col2,
                     const std::function<bool(int, int, const Value&)>& fn) override {
        if (book == 0 && !shared_) return b_.VisitCells(sheet, row1, col1, row2, col2, fn);
        if (const BookData* d = DataOf(book)) VisitCells(*d, sheet, row1, col1, row2, col2, fn);
    }
    bool BookBound(int book) override { return DataOf(book) != nullptr; }
    const formula::ExactIndex* LookupIndex(int book, int sheet, int row1, int col1, int row2,
                                           int col2) override {
        if (shared_) return nullptr;  // scanned: the indexes are the book's, built on demand
        if (book == 0) return b_.LookupIndex(sheet, row1, col1, row2, col2);
        const BookData* other = DataOf(book);
        if (!other) return nullptr;
        if (other == &b_.data) return b_.LookupIndex(sheet, row1, col1, row2, col2);
        return ExternalIndex(book, *other, sheet, row1, col1, row2, col2);
    }
    int ExternalSheet(int book, std::string_view sheetName) override {
        // Every reference into another book asks this: the names are short, and compared
        // in place they cost less than a call to compare them.
        for (const SheetSeen& s : sheets_)
            if (s.book == book && SameName(s.name, sheetName)) return s.sheet;
        const Book* other = Bound(book);
        const int sheet = other ? other->FindSheet(sheetName) : 0;
        sheets_.push_back({book, std::string(sheetName), sheet});
        return sheet;
    }
    double Today() override {
        if (today_ < 0) {
            std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            using namespace std::chrono;
            const sys_days day{year{local.tm_year + 1900} / month{unsigned(local.tm_mon + 1)} /
                               unsigned(local.tm_mday)};
            const sys_days base{year{1899} / December / 30};
            today_ = double((day - base).count());
        }
        return today_;
    }
private:
    // Another book does not change while this one is evaluated, so an area of it read by
    // key (a report's SUMIFs over the site's data) is indexed once for the evaluation; as
    // in the book's own index, an area asked for once is scanned.
    const formula::ExactIndex* ExternalIndex(int book, const BookData& d, int sheet, int row1,
                                             int col1, int row2, int col2) {
        if (!InSheet(d, sheet, row1, col1) || !InSheet(d, sheet, row2, col2) || row1 > row2 ||
            col1 > col2)
            return nullptr;
        auto [it, fresh] = areas_.try_emplace({book, sheet, row1, col1, row2, col2});
        if (fresh) return nullptr;
        std::unique_ptr<formula::ExactIndex>& index = it->second;
        if (!index) {
            index = std::make_unique<formula::ExactIndex>();
            const std::uint32_t cols = std::uint32_t(col2 - col1 + 1);
            VisitCells(d, sheet, row1, col1, row2, col2, [&](int r, int c, const Value& v) {
                index->Add(v, std::uint32_t(r - row1) * cols + std::uint32_t(c - col1));
                return true;
            });
            index->Finish();
        }
        return index.get();
    }
    const Book* Bound(int book) {
        if (book < 1) return nullptr;
        if (std::size_t(book) >= bound_.size()) bound_.resize(std::size_t(book) + 1);
        BoundSeen& seen = bound_[std::size_t(book)];
        if (!seen.known) {
            seen.book = b_.BoundBook(book);
            seen.data = seen.book ? &seen.book->Data() : nullptr;
            seen.known = true;
        }
        return seen.book;
    }
    // The cells of a book by its number (0: this one), nullptr when it is not bound.
    const BookData* DataOf(int book) {
        if (book == 0) return &b_.data;
        if (book > 0 && std::size_t(book) < bound_.size() && bound_[std::size_t(book)].known)
            return bound_[std::size_t(book)].data;
        return Bound(book) ? bound_[std::size_t(book)].data : nullptr;
    }
    struct BoundSeen {
        bool known = false;
        const Book* book = nullptr;
        const BookData* data = nullptr;
    };
    struct SheetSeen {
        int book;
        std::string name;
        int sheet;
    };
    BookImpl& b_;
    const bool shared_;
    double today_ = -1;
    std::vector<BoundSeen> bound_;  // [book]
    std::vector<SheetSeen> sheets_;
    // book, sheet, row1, col1, row2, col2
    std::map<std::array<int, 6>, std::unique_ptr<formula::ExactIndex>> areas_;
};

// The keys of criteria cells as they stand; cells in `unsettled` (about to be recalculated)
// have none yet.
class CriteriaKeys final : public KeyProbe {
public:
    CriteriaKeys(const BookData& d, const FlatMap64* unsettled) : d_(d), unsettled_(unsettled) {}
    int Keys(int sheet, int row, int col, std::uint64_t keys[3]) const override {
        if (unsettled_ && unsettled_->Find(MakeKey(sheet, row, col))) return -1;
        if (!InSheet(d_, sheet, row, col)) return 0;
        const Cell* c = d_.sheets[sheet - 1].Find(row, col);
        return c ? formula::ProbeKeys(c->value, keys) : 0;
    }
private:
    const BookData& d_;
    const FlatMap64* unsettled_;
};

}  // namespace

const Book* BookImpl::BoundBook(int book) const {
    if (book < 1 || book > int(data.externalNames.size())) return nullptr;
    auto it = externals.find(LowerAscii(data.externalNames[book - 1]));
    return it == externals.end() ? nullptr : it->second;
}

Value BookImpl::ExternalValue(int book, int sheet, int row, int col) const {
    const Book* other = BoundBook(book);
    if (!other) return Value::Error(ErrorCode::Ref);
    return ValueIn(other->Data(), sheet, row, col);
}

namespace {
// Changes of at least this many cells are bulk changes.
constexpr std::size_t kBulkChange = 64;
}  // namespace

void BookImpl::Changed(const std::vector<CellKey>& seeds) {
    if (seeds.empty()) return;
    if (!autoRecalc) {
        pending.insert(pending.end(), seeds.begin(), seeds.end());
        return;
    }
    // A bulk change to a book just loaded (a pasted column, the writes made while automatic
    // recalculation was off): one pass over its formulas rather than a whole graph that a
    // book written once would not use again. A book written over and over builds it.
    if (graphStale && seeds.size() >= kBulkChange && forwardChanges_ < 2) {
        ++forwardChanges_;
        Evaluate(ForwardPlan(&seeds));
        return;
    }
    EnsureGraph();
    FlatMap64 index, rangesSeen;
    std::vector<CellKey> nodes, work;
    auto add = [&](CellKey k) {
        std::uint32_t& at = index.Get(k, std::uint32_t(nodes.size()));
        if (at == nodes.size()) {
            nodes.push_back(k);
            work.push_back(k);
        }
    };
    auto addRange = [&](std::uint32_t id) {
        std::uint32_t& seen = rangesSeen.Get(id, 0);
        if (seen) return;
        seen = 1;
        graph.ForEachReader(id, add);
    };
    // A criteria cell that is recalculated here is read whole by its SUMIFs, which so
    // come in anyway: keys as they stand are good enough to find the rest.
    const CriteriaKeys current(data, nullptr);
    for (CellKey k : seeds) {
        if (graph.Has(k)) add(k);
        else graph.Listeners(k, &current, add, addRange);
    }
    while (!work.empty()) {
        const CellKey k = work.back();
        work.pop_back();
        graph.Listeners(k, &current, add, addRange);
    }
    // Ordering needs the keys the criteria cells will have: those recalculated here have none.
    const CriteriaKeys settled(data, &index);
    Evaluate(Order(
        nodes,
        [&](CellKey k) {
            const std::uint32_t* at = index.Find(k);
            return at ? int(*at) : -1;
        },
        &settled));
}

void BookImpl::RecalcAll() {
    if (graphStale) {
        // Nothing kept: the writes to a book without its graph do not tell the plan's age.
        const Plan plan = ForwardPlan(nullptr);
        Evaluate(plan);
        pending.clear();
        pendingAll = false;
        return;
    }
    if (fullPlanVersion_ != graph.Version()) {
        std::vector<CellKey> nodes;
        graph.AllFormulas(nodes);
        // Kept across writes, so keyed reads count whole: criteria cells may change.
        // No cell pointers: writes of values move the cells of their block.
        fullPlan_ = Order(nodes, [&](CellKey k) { return graph.Slot(k); }, nullptr);
        fullPlanVersion_ = graph.Version();
    }
    Evaluate(fullPlan_);
    if (std::find(fullPlan_.cyclic.begin(), fullPlan_.cyclic.end(), 1) != fullPlan_.cyclic.end())
        graph.ForgetKeyChecks();
    pending.clear();
    pendingAll = false;
}

template <class IndexOf>
BookImpl::Plan BookImpl::Order(const std::vector<CellKey>& nodes, IndexOf&& indexOf,
                               const KeyProbe* probe) const {
    Plan plan;
    const int n = int(nodes.size());
    if (n == 0) return plan;
    // Vertices: the cells, then the ranges met on the way; edges from each vertex to what
    // reads it, as flat arrays.
    std::vector<int> first, edges;
    std::vector<char> selfLoop(n, 0);
    FlatMap64 vertexOf;
    std::vector<std::uint32_t> rangeAt;  // [vertex - n]
    first.reserve(std::size_t(n) + 1);
    for (int v = 0; v < n + int(rangeAt.size()); ++v) {
        first.push_back(int(edges.size()));
        auto toCell = [&](CellKey d) {
            const int j = indexOf(d);
            if (j < 0) return;
            if (j == v) selfLoop[v] = 1;
            edges.push_back(j);
        };
        if (v >= n) {
            graph.ForEachReader(rangeAt[v - n], toCell);
            continue;
        }
        graph.Listeners(nodes[v], probe, toCell, [&](std::uint32_t id) {
            const std::uint32_t fresh = std::uint32_t(n + rangeAt.size());
            const std::uint32_t w = vertexOf.Get(id, fresh);
            if (w == fresh) rangeAt.push_back(id);
            edges.push_back(int(w));
        });
    }
    first.push_back(int(edges.size()));

    // Components complete dependents-first.
    std::vector<int> members, ends;
    StrongComponents(n, first, edges, members, ends);

    // A component with a range in it is a cycle too: a cell inside a range it reads.
    plan.order.reserve(n);
    plan.cyclic.reserve(n);
    for (int g = int(ends.size()) - 1; g >= 0; --g) {
        const int begin = g == 0 ? 0 : ends[g - 1];
        const int end = ends[g];
        const bool cycle = end - begin > 1 || (members[begin] < n && selfLoop[members[begin]]);
        for (int m = begin; m < end; ++m) {
            if (members[m] >= n) continue;
            plan.order.push_back(nodes[members[m]]);
            plan.cyclic.push_back(cycle);
        }
    }
    return plan;
}

std::unique_ptr<formula::EvalContext> BookImpl::NewEvalContext(bool shared) {
    return std::make_unique<BookEval>(*this, shared);
}

void BookImpl::Evaluate(const Plan& plan) {
    BookEval ctx(*this);
    for (std::size_t i = 0; i < plan.order.size(); ++i) {
        const CellKey k = plan.order[i];
        const int sheet = KeySheet(k), row = KeyRow(k), col = KeyCol(k);
        Cell* cell;
        if (!plan.cells.empty()) {
            cell = plan.cells[i];
        } else {
            ColumnTable& columns = data.sheets[sheet - 1].columns;
            Column* column = std::size_t(col) <= columns.Width() ? &columns.Edit(col - 1) : nullptr;
            auto it = column ? column->find(row) : Column::iterator();
            cell = !column || it == column->end() ? nullptr : &it->second;
        }
        if (!cell || !cell->formula) continue;
        Value v = plan.cyclic[i] ? Value::Error(ErrorCode::Circular)
                                 : formula::EvaluateDirect(*cell->formula, {sheet, row, col}, ctx);
        // Most results of a recalculation are what the cell held: nothing to tell the
        // copies and indexes of the book about then, and the cell keeps its own (a text
        // let go of here would be freed, cell by cell).
        if (Same(cell->value, v)) continue;
        NoteChange(sheet, row, col, cell->value, v);
        cell->value = std::move(v);
    }
}

void BookImpl::RebuildGraph() {
    graphStale = false;
    graph.Clear();
    std::size_t formulas = 0;
    for (const Sheet& sheet : data.sheets)
        for (const Column& column : sheet.columns)
            for (const auto& entry : column) formulas += entry.second.formula ? 1 : 0;
    graph.Reserve(formulas);
    for (int s = 1; s <= int(data.sheets.size()); ++s)
        for (int c = 1; c <= formula::kMaxCols; ++c)
            for (const auto& [row, cell] : data.sheets[s - 1].columns[c - 1])
                if (cell.formula) Register(s, row, c, *cell.formula);
}

void BookImpl::Restructured(const std::vector<SheetRect>& touched, std::vector<CellKey> reparsed) {
    DropCaches();
    RebuildGraph();
    if (!autoRecalc) {
        pendingAll = true;
        return;
    }
    for (const SheetRect& r : touched) {
        graph.DependentsOfRect(r, reparsed);
        // Formula cells that now stand inside the area are recalculated too.
        const Sheet& s = data.sheets[r.sheet - 1];
        for (int c = r.col1; c <= r.col2; ++c) {
            const Column& column = s.columns[c - 1];
            for (auto it = column.lower_bound(r.row1); it != column.end() && it->first <= r.row2; ++it)
                if (it->second.formula) reparsed.push_back(MakeKey(r.sheet, it->first, c));
        }
    }
    std::sort(reparsed.begin(), reparsed.end());
    reparsed.erase(std::unique(reparsed.begin(), reparsed.end()), reparsed.end());
    Changed(reparsed);
}

}  // namespace corvanel
