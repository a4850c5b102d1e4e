#pragma once
// The state behind a Book and the helpers its operations share (internal to the platform).
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/depgraph.h"
#include "platform/formula/lookup_index.h"

namespace corvanel {

// Cells that shared a formula and come out of one edit with equal formulas share the
// result too, so a filled column stays one formula through inserts, moves and copies.
class ShareResults {
public:
    formula::FormulaPtr operator()(const formula::FormulaPtr& before, formula::FormulaPtr after) {
        if (after == before || !after) return after;
        formula::FormulaPtr& last = last_[before.get()];
        if (last && *last == *after) return last;
        last = after;
        return after;
    }
private:
    std::unordered_map<const formula::Formula*, formula::FormulaPtr> last_;
};

// A rectangle of cells taken out of a book at one moment: what copies and the clipboard
// carry. It keeps the source's sheet and book names so that its formulas can be re-read
// against another book.
struct CellBlock {
    struct Item {
        Value value;
        formula::FormulaPtr formula;
        std::uint32_t format = 0;  // into `formats`
    };
    int rows = 0, cols = 0;
    int srcSheet = 1, srcRow1 = 1, srcCol1 = 1;
    std::uint64_t source = 0;      // BookImpl::id of the source
    std::vector<Item> items;       // row by row
    std::vector<CellFormat> formats;
    std::vector<std::string> sheetNames, externalNames;

    Item& At(int r, int c) { return items[std::size_t(r) * cols + c]; }
    const Item& At(int r, int c) const { return items[std::size_t(r) * cols + c]; }
};

struct Clipboard::Content {
    CellBlock block;
    bool cut = false;
};

// Rows of one column by display text, for FindInRange. Kept up to date by writes once built.
using ColumnTextIndex = std::unordered_map<std::string, std::vector<int>>;

class BookImpl {
public:
    BookImpl();

    const std::uint64_t id;  // unique for the process: tells a block's own book
    BookData data;
    BookNames names{data};
    DepGraph graph;
    // After a load the graph is built on first need: a book that is only read never pays.
    bool graphStale = false;
    std::map<std::string, const Book*> externals;  // by lower-case name
    bool autoRecalc = true;
    std::vector<CellKey> pending;                  // written while automatic recalc was off
    bool pendingAll = false;                       // a structural edit while it was off
    std::vector<std::vector<std::unique_ptr<ColumnTextIndex>>> findIndex;  // [sheet-1][col-1]

    // ---- access, with bounds checked (std::out_of_range naming the bad coordinate) ----
    void CheckSheet(int sheet) const;
    void CheckCell(int sheet, int row, int col) const;
    void CheckRange(int row1, int col1, int row2, int col2) const;
    Sheet& SheetAt(int sheet);
    const Sheet& SheetAt(int sheet) const;
    Sheet& Active() { return SheetAt(data.activeSheet); }
    const Sheet& Active() const { return SheetAt(data.activeSheet); }
    const Cell* Find(int sheet, int row, int col) const {
        return data.sheets[sheet - 1].Find(row, col);
    }
    // A cell's format; an index beyond the table (a damaged file) reads as the default.
    const CellFormat& FormatAt(std::uint32_t index) const {
        return index < data.formats.size() ? data.formats[index] : data.formats[0];
    }

    // ---- writes that keep the graph and the find index right; none recalculates ----
    // Replaces the content (value, formula) of a cell; its format stays.
    void SetContent(int sheet, int row, int col, Value value, formula::FormulaPtr f);
    // Replaces the whole cell, format included (an empty default cell disappears).
    void SetWholeCell(int sheet, int row, int col, Cell cell);
    void SetFormatIndex(int sheet, int row, int col, std::uint32_t format);
    // Empties a rectangle of one sheet as `kind` says; appends the cells touched to `seeds`.
    void ClearRect(int sheet, int row1, int col1, int row2, int col2, ClearKind kind,
                   std::vector<CellKey>& seeds);

    // ---- recalculation ----
    // Cells whose content changed: their dependents are recalculated now (or later, when
    // automatic recalculation is off). Formula cells among the seeds are evaluated too.
    void Changed(const std::vector<CellKey>& seeds);
    void Changed(int sheet, int row, int col) { Changed(std::vector<CellKey>{MakeKey(sheet, row, col)}); }
    // After a structural edit: re-registers every formula, then recalculates the formulas
    // that read `touched` areas, the formulas in `reparsed` and their dependents.
    void Restructured(const std::vector<SheetRect>& touched, std::vector<CellKey> reparsed);
    void RecalcAll();
    // See Book::KeepOrderAsWhole.
    bool KeepOrderAsWhole();
    // The formulas inside the targets and all they read, in order; nothing else.
    void RecalcReadBy(const std::vector<SheetRect>& targets);
    void RebuildGraph();
    void EnsureGraph() {
        if (graphStale) RebuildGraph();
    }
    void Register(int sheet, int row, int col, const formula::Formula& f);
    // What the formula of a cell reads in this book (appended to the two lists).
    void ReadsOf(int sheet, int row, int col, const formula::Formula& f,
                 std::vector<SheetRect>& precedents, std::vector<KeyedRead>& keyed) const;
    Value ExternalValue(int book, int sheet, int row, int col) const;
    // What evaluates a formula against the book as it stands. A shared one leaves the book's
    // caches alone (its areas are scanned, never indexed or copied): several may then
    // evaluate side by side while nothing writes to the book.
    std::unique_ptr<formula::EvalContext> NewEvalContext(bool shared = false);
    const Book* BoundBook(int book) const;

    // ---- exact-match indexes of areas, for SUMIF, COUNTIF, MATCH and the lookups ----
    // The index of an area of this book; nullptr the first time an area is asked for (or
    // the first time after a write into it), so that an area read once is only scanned.
    const formula::ExactIndex* LookupIndex(int sheet, int row1, int col1, int row2, int col2);
    // The non-empty cells of an area of this book, row by row: f(row, col, value) -> false
    // to stop. Columns are read from copies kept as arrays, which scan far faster than
    // the cells' tree.
    void VisitCells(int sheet, int row1, int col1, int row2, int col2,
                    const std::function<bool(int, int, const Value&)>& fn);
    // A cell's value changes from `before` to `after`: indexes over it go stale, copies
    // of its column follow, and so does the find index.
    void NoteChange(int sheet, int row, int col, const Value& before, const Value& after);
    // After changes that move cells about rather than write them: indexes and column
    // copies are made again on need.
    void DropCaches();

    // ---- find index ----
    void DropFindIndex(int sheet);
    void DropFindIndex(int sheet, int col1, int col2);
    ColumnTextIndex& FindIndexOf(int sheet, int col);
    void IndexChange(int sheet, int row, int col, const Value& before, const Value& after);

    // ---- blocks ----
    CellBlock Snapshot(int sheet, int row1, int col1, int row2, int col2) const;
    // A block with everything but its items.
    CellBlock BlockHeader(int sheet, int row1, int col1, int row2, int col2) const;
    // Writes a block over a target, repeating it when the target is larger; formulas move
    // their relative references by the distance from their source cell. Appends the
    // written cells to `seeds`.
    void PlaceBlock(const CellBlock& b, int sheet, int row1, int col1, int row2, int col2,
                    bool formulas, bool formats, std::vector<CellKey>& seeds);
    // Snapshot and PlaceBlock in one for a copy from another book into a rectangle of the
    // source's shape, visiting only the cells the source or the target holds: false
    // (nothing done) when the source is this book.
    bool CopyFromOtherBook(const BookImpl& src, int srcSheet, int srcRow1, int srcCol1, int srcRow2, int srcCol2,
                           int sheet, int row1, int col1, std::vector<CellKey>& seeds);
    formula::FormulaPtr Transplant(const CellBlock& b, const formula::FormulaPtr& f,
                                   int srcRow, int srcCol, const formula::CellPos& to);

private:
    class Placer;
    // Cells in an order where each comes after what it reads; cyclic[i] marks cycle members.
    struct Plan {
        std::vector<CellKey> order;
        std::vector<char> cyclic;
        // For a plan evaluated as soon as made: the cells themselves (no write comes between).
        std::vector<Cell*> cells;
    };
    // indexOf(key): the key's place in nodes, -1 when it is not there.
    // probe: the keys of criteria cells, when keyed reads may be taken by key (the cells
    // it reports as unsettled make them count whole).
    template <class IndexOf>
    Plan Order(const std::vector<CellKey>& nodes, IndexOf&& indexOf, const KeyProbe* probe) const;
    void Evaluate(const Plan& plan);
    // The order of the book's formulas from what each reads, without the graph: for a book
    // whose graph is not built, one pass over its formulas instead of filing every one.
    // Given the cells whose content changed, only the formulas that read them (directly or
    // through others) are kept, and every cell of the plan comes with its Cell.
    Plan ForwardPlan(const std::vector<CellKey>* changed);
    // Bulk changes served by ForwardPlan since the load: a book written over and over
    // builds its graph instead.
    int forwardChanges_ = 0;
    // The whole book's order, kept while no formula is added or removed.
    Plan fullPlan_;
    std::uint64_t fullPlanVersion_ = UINT64_MAX;

    struct Lookup {
        std::unique_ptr<formula::ExactIndex> index;
        std::uint64_t seenAt = 0;  // clock when asked for (and the index built) last
        bool seen = false;
    };
    std::unordered_map<std::uint64_t, Lookup> lookups_;  // by area
    struct ColumnCopy {
        std::vector<int> rows;  // ascending
        std::vector<Value> values;
        // A change that would insert or erase inside the arrays marks the copy stale instead:
        // a fill or clear of many rows would otherwise shift the arrays once per cell.
        bool stale = false;
    };
    // Shared: a scan keeps its copies alive while evaluation below it renews them.
    std::shared_ptr<const ColumnCopy> CopyOf(int sheet, int col);
    std::vector<std::vector<std::shared_ptr<ColumnCopy>>> copies_;  // [sheet-1][col-1]
    std::vector<std::vector<std::uint64_t>> changedAt_;   // [sheet-1][col-1]: clock of last change
    std::uint64_t clock_ = 0;

public:
    void ForgetFullPlan() { fullPlanVersion_ = UINT64_MAX; }
};

// Lower-case ASCII copy, for names compared case-insensitively.
std::string LowerAscii(std::string_view s);

}  // namespace corvanel
