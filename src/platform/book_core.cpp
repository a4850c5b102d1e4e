// BookImpl: bounds, writes that keep the dependency graph and the find index right, and
// blocks of cells for copies.
#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/book_impl.h"

namespace corvanel {

namespace {
std::string Where(int sheet, int row, int col) {
    return "sheet " + std::to_string(sheet) + ", row " + std::to_string(row) + ", column " +
           std::to_string(col);
}

// Names of the book a block came from, for re-reading its formulas in another book.
class BlockNames final : public formula::SheetNames {
public:
    explicit BlockNames(const CellBlock& b) : b_(b) {}
    // Sheet numbers start at 1, so 0 means the block has no sheet of that name. Case is ignored
    // for ASCII letters alone.
    int FindSheet(std::string_view name) const override {
        const std::string wanted = LowerAscii(name);
        for (std::size_t i = 0; i < b_.sheetNames.size(); ++i)
            if (LowerAscii(b_.sheetNames[i]) == wanted) return int(i) + 1;
        return 0;
    }
    std::string SheetNameOf(int sheet) const override {
        return sheet >= 1 && sheet <= int(b_.sheetNames.size()) ? b_.sheetNames[sheet - 1] : "";
    }
    // The block is read-only here, so an unknown book gives 0, where BookNames would add it to its
    // list.
    int ExternalIndex(std::string_view name) override {
        const std::string wanted = LowerAscii(name);
        for (std::size_t i = 0; i < b_.externalNames.size(); ++i)
            if (LowerAscii(b_.externalNames[i]) == wanted) return int(i) + 1;
        return 0;
    }
    std::string ExternalName(int book) const override {
        return book >= 1 && book <= int(b_.externalNames.size()) ? b_.externalNames[book - 1] : "";
    }
private:
    const CellBlock& b_;
};
}  // namespace

namespace {
// The increment is atomic, so two threads creating books at once get different ids. The first id
// is 1.
std::uint64_t NextBookId() {
    // Books are made on worker threads too.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
}  // namespace

// A new book starts with one sheet, so sheet 1 passes CheckSheet at once.
BookImpl::BookImpl() : id(NextBookId()) {
    data.sheets.resize(1);
    data.sheets[0].name = "Sheet1";
}

void BookImpl::CheckSheet(int sheet) const {
    if (sheet < 1 || sheet > int(data.sheets.size()))
        throw std::out_of_range("No sheet " + std::to_string(sheet) + " in this workbook (it has " +
                                std::to_string(data.sheets.size()) + ")");
}

void BookImpl::CheckCell(int sheet, int row, int col) const {
    CheckSheet(sheet);
    if (row < 1 || row > formula::kMaxRows || col < 1 || col > formula::kMaxCols)
        throw std::out_of_range("No such cell: " + Where(sheet, row, col));
}

// Both corners must lie on the sheet and be in order; a single cell, with equal corners, passes.
// The sheet number is not looked at here.
void BookImpl::CheckRange(int row1, int col1, int row2, int col2) const {
    auto bad = [](int r, int c) {
        return r < 1 || r > formula::kMaxRows || c < 1 || c > formula::kMaxCols;
    };
    if (bad(row1, col1) || bad(row2, col2) || row1 > row2 || col1 > col2)
        throw std::out_of_range("Invalid range: rows " + std::to_string(row1) + " to " +
                                std::to_string(row2) + ", columns " + std::to_string(col1) +
                                " to " + std::to_string(col2));
}

Sheet& BookImpl::SheetAt(int sheet) {
    CheckSheet(sheet);
    return data.sheets[sheet - 1];
}

const Sheet& BookImpl::SheetAt(int sheet) const {
    CheckSheet(sheet);
    return data.sheets[sheet - 1];
}

// Adds to the graph without removing what the cell had there before, so SetContent calls
// graph.Remove on an old formula first.
void BookImpl::Register(int sheet, int row, int col, const formula::Formula& f) {
    if (graphStale) return;  // the whole graph is built later
    std::vector<SheetRect> precedents;
    std::vector<KeyedRead> keyed;
    ReadsOf(sheet, row, col, f, precedents, keyed);
    graph.Add(MakeKey(sheet, row, col), precedents, keyed);
}

// Appends what the formula at this cell reads to the two lists: plain areas to precedents, keyed
// sums to keyed. Neither list is cleared first.
void BookImpl::ReadsOf(int sheet, int row, int col, const formula::Formula& f,
                       std::vector<SheetRect>& precedents, std::vector<KeyedRead>& keyed) const {
    const int sheets = int(data.sheets.size());
    auto rectOf = [&](const formula::ReadArea& a, SheetRect& rect) {
        if (a.book != 0) return false;  // other books: picked up by Recalc
        // Sheet 0 in a reference means the formula's own sheet: read from a formula on sheet 3, it
        // becomes 3.
        const int s = a.sheet ? a.sheet : sheet;
        if (s < 1 || s > sheets) return false;
        rect = {s, a.row1, a.col1, a.row2, a.col2};
        return true;
    };
    formula::VisitReads(
        f, {sheet, row, col},
        [&](const formula::ReadArea& a) {
            SheetRect rect;
            if (rectOf(a, rect)) precedents.push_back(rect);
        },
        [&](const formula::KeyedSum& k) {
            KeyedRead read;
            read.key = k.key;
            // A keyed read is kept only when both its sum and its criteria areas lie on sheets of
            // this book; if either fails, the pair is dropped.
            if (rectOf(formula::ReadAreaOf(k.sum), read.sum) && rectOf(formula::ReadAreaOf(k.crit), read.crit))
                keyed.push_back(read);
        });
}

// Replaces value and formula but keeps the cell's format. The position is not checked here, so
// callers must pass one that exists. The change is noted, but no seed is collected: callers that
// need the cell recalculated add its key themselves.
void BookImpl::SetContent(int sheet, int row, int col, Value value, formula::FormulaPtr f) {
    ColumnTable& columns = data.sheets[sheet - 1].columns;
    // Edit would widen the table just to store nothing, so emptying a cell beyond the width stops
    // here.
    if (value.IsEmpty() && !f && std::size_t(col) > columns.Width()) {
        NoteChange(sheet, row, col, Value{}, Value{});  // nothing there, nothing written
        return;
    }
    Column& column = columns.Edit(col - 1);
    auto it = column.find(row);
    const CellKey key = MakeKey(sheet, row, col);
    Value before;
    if (it != column.end()) {
        // The old value can be moved out because the entry is either erased or overwritten below.
        // The old formula leaves the graph before the new one is registered under the same key.
        before = std::move(it->second.value);
        if (it->second.formula) graph.Remove(key);
    }
    const bool empty = value.IsEmpty() && !f;
    // An entry with neither content nor format must not stay in the sparse column. If a format
    // remains, the branch below keeps the entry with an empty value.
    if (empty && it != column.end() && it->second.format == 0) {
        column.erase(it);
    } else if (!empty || it != column.end()) {
        Cell& cell = it != column.end() ? it->second : column[row];
        cell.value = std::move(value);
        cell.formula = std::move(f);
        if (cell.formula) Register(sheet, row, col, *cell.formula);
        NoteChange(sheet, row, col, before, cell.value);
        return;
    }
    NoteChange(sheet, row, col, before, Value{});
}

// Content goes first, then format. Writing an empty Cell over a formatted one leaves an entry
// after SetContent because of the old format; SetFormatIndex with 0 then erases it.
void BookImpl::SetWholeCell(int sheet, int row, int col, Cell cell) {
    std::uint32_t format = cell.format;
    SetContent(sheet, row, col, std::move(cell.value), std::move(cell.formula));
    SetFormatIndex(sheet, row, col, format);
}

// Touches neither the graph nor the noted changes, since values stay as they are. Setting format 0
// creates no entry and erases one that has no content left.
void BookImpl::SetFormatIndex(int sheet, int row, int col, std::uint32_t format) {
    ColumnTable& columns = data.sheets[sheet - 1].columns;
    if (format == 0 && std::size_t(col) > columns.Width()) return;
    Column& column = columns.Edit(col - 1);
    auto it = column.find(row);
    if (it == column.end()) {
        if (format != 0) column[row].format = format;
        return;
    }
    it->second.format = format;
    if (format == 0 && it->second.value.IsEmpty() && !it->second.formula) column.erase(it);
}

// Clears contents, formats or both within the rectangle. Keys go into seeds just for cells that
// lost a value or formula, so clearing formats alone adds none.
void BookImpl::ClearRect(int sheet, int row1, int col1, int row2, int col2, ClearKind kind,
                         std::vector<CellKey>& seeds) {
    Sheet& s = data.sheets[sheet - 1];
    // Columns past the width hold nothing. With a width of 3, clearing columns 2 to 256 visits 2
    // and 3; if col1 is 4, the loop does not run.
    col2 = std::min(col2, int(s.columns.Width()));
    for (int c = col1; c <= col2; ++c) {
        s.columns.Edit(c - 1).erase_if(row1, row2, [&](int row, Cell& cell) {
            const bool hasContent = !cell.value.IsEmpty() || cell.formula;
            if (kind != ClearKind::Formats && hasContent) {
                const CellKey key = MakeKey(sheet, row, c);
                if (cell.formula) graph.Remove(key);
                // The old value has to be reported before the next line empties it.
                NoteChange(sheet, row, c, cell.value, Value{});
                cell.value = Value{};
                cell.formula.reset();
                seeds.push_back(key);
            }
            if (kind != ClearKind::Contents) cell.format = 0;
            // True asks for the entry to be erased: nothing is left in it. A cell that keeps its
            // format or its content stays.
            return cell.format == 0 && cell.value.IsEmpty() && !cell.formula;
        });
    }
}

// Fills in all but the items. The block takes its own copies of the formats and names, so its
// indexes can still be resolved if the book's tables change later or the block goes to another
// book.
CellBlock BookImpl::BlockHeader(int sheet, int row1, int col1, int row2, int col2) const {
    CellBlock b;
    b.rows = row2 - row1 + 1;
    b.cols = col2 - col1 + 1;
    b.srcSheet = sheet;
    b.srcRow1 = row1;
    b.srcCol1 = col1;
    b.source = id;
    b.formats = data.formats;
    for (const Sheet& s : data.sheets) b.sheetNames.push_back(s.name);
    b.externalNames = data.externalNames;
    return b;
}

// Copies the rectangle into a dense block; positions the sheet does not hold keep a default item.
// The caller must have checked the range.
CellBlock BookImpl::Snapshot(int sheet, int row1, int col1, int row2, int col2) const {
    CellBlock b = BlockHeader(sheet, row1, col1, row2, col2);
    b.items.resize(std::size_t(b.rows) * b.cols);
    const Sheet& s = data.sheets[sheet - 1];
    for (int c = col1; c <= col2; ++c) {
        const Column& column = s.columns[c - 1];
        for (auto it = column.lower_bound(row1); it != column.end() && it->first <= row2; ++it) {
            // Block positions count from 0: with row1 5 and col1 2, the cell at row 6, column 2
            // goes to At(1, 0).
            CellBlock::Item& item = b.At(it->first - row1, c - col1);
            item.value = it->second.value;
            item.formula = it->second.formula;
            item.format = it->second.format;
        }
    }
    return b;
}

// Shifts a formula from its source cell to the target. Within the same book the shifted formula is
// the result; from another book, one that names a sheet or book is also printed and parsed again.
formula::FormulaPtr BookImpl::Transplant(const CellBlock& b, const formula::FormulaPtr& f,
                                         int srcRow, int srcCol, const formula::CellPos& to) {
    formula::FormulaPtr moved = formula::Offset(f, {b.srcSheet, srcRow, srcCol}, to);
    if (b.source == id) return moved;
    // From another book: sheet and book numbers mean something else here, so such
    // references are carried across by name.
    bool named = false;
    formula::VisitReferences(*moved, to, [&](const formula::Reference& r) {
        if (r.sheet != 0 || r.book != 0) named = true;
    });
    if (!named) return moved;
    BlockNames from(b);
    // Printing uses the block's names and parsing uses this book's. If "Data" is sheet 2 in the
    // source and sheet 5 here, the reference goes from 2 to 5.
    formula::ParseOutcome out = formula::Parse(formula::ToText(*moved, to, from), to, names);
    return out.formula ? out.formula : moved;
}

// Places the items of a block, a cell at a time, as PlaceBlock describes.
class BookImpl::Placer {
public:
    // Keeps references to the book and the block, so both must outlive it. UINT32_MAX in
    // formatMap_ marks a format not mapped yet.
    Placer(BookImpl& to, const CellBlock& b, bool formulas, bool formats)
        : to_(to), b_(b), formulas_(formulas), formats_(formats), formatMap_(b.formats.size(), UINT32_MAX) {}
    // srcRow and srcCol are where the item came from, needed to shift its references. With
    // formulas off, a formula's last value is placed as a constant; with formats off, the target
    // keeps its own format.
    void Place(const CellBlock::Item& item, int srcRow, int srcCol, int sheet, int r, int c) {
        formula::FormulaPtr f;
        if (formulas_ && item.formula)
            f = share_(item.formula, to_.Transplant(b_, item.formula, srcRow, srcCol, {sheet, r, c}));
        to_.SetContent(sheet, r, c, item.value, std::move(f));
        if (formats_) to_.SetFormatIndex(sheet, r, c, MapFormat(item.format));
    }

private:
    std::uint32_t MapFormat(std::uint32_t f) {
        if (f >= b_.formats.size()) return 0u;
        // In the same book an index still counts if its table entry has not changed since the
        // block was taken; otherwise the format is looked up by content.
        if (b_.source == to_.id && f < to_.data.formats.size() && to_.data.formats[f] == b_.formats[f]) return f;
        // FormatIndex searches the whole table and may add to it, so the answer is remembered: a
        // format used by 1000 cells is searched for once.
        if (formatMap_[f] == UINT32_MAX) formatMap_[f] = to_.data.FormatIndex(b_.formats[f]);
        return formatMap_[f];
    }
    BookImpl& to_;
    const CellBlock& b_;
    const bool formulas_, formats_;
    std::vector<std::uint32_t> formatMap_;
    ShareResults share_;
};

// Fills the target with the block, repeating it as often as it fits and cutting the last repeat
// short if need be. Each target cell is seeded, even where the item is empty.
void BookImpl::PlaceBlock(const CellBlock& b, int sheet, int row1, int col1, int row2, int col2,
                          bool formulas, bool formats, std::vector<CellKey>& seeds) {
    // An empty block would mean dividing by zero in the remainders below.
    if (b.rows == 0 || b.cols == 0) return;
    Placer placer(*this, b, formulas, formats);
    for (int r = row1; r <= row2; ++r) {
        // A block of 2 rows placed on rows 10 to 14 uses its rows 0, 1, 0, 1, 0.
        const int ir = (r - row1) % b.rows;
        for (int c = col1; c <= col2; ++c) {
            const int ic = (c - col1) % b.cols;
            placer.Place(b.At(ir, ic), b.srcRow1 + ir, b.srcCol1 + ic, sheet, r, c);
            seeds.push_back(MakeKey(sheet, r, c));
        }
    }
}

// Copies straight from the other book's columns, without building a block of items. Returns false,
// with nothing done, when both books are the same: the loop below writes while it walks the source
// column, which must not change under it.
bool BookImpl::CopyFromOtherBook(const BookImpl& src, int srcSheet, int srcRow1, int srcCol1, int srcRow2,
                                 int srcCol2, int sheet, int row1, int col1, std::vector<CellKey>& seeds) {
    if (&src == this) return false;
    const int row2 = row1 + (srcRow2 - srcRow1), col2 = col1 + (srcCol2 - srcCol1);
    // Only the cells either side holds are visited, and only they are changed: a target
    // cell the source has empty is emptied, formats and all; a cell neither holds stays
    // as it is, and what reads it has nothing to recalculate.
    const CellBlock b = src.BlockHeader(srcSheet, srcRow1, srcCol1, srcRow2, srcCol2);
    Placer placer(*this, b, true, true);
    const CellBlock::Item nothing;
    CellBlock::Item item;
    std::vector<int> held;  // rows of the target column holding a cell
    auto empty = [&](int r, int c, int sc) {
        placer.Place(nothing, srcRow1 + (r - row1), sc, sheet, r, c);
        seeds.push_back(MakeKey(sheet, r, c));
    };
    const Sheet& from = src.data.sheets[srcSheet - 1];
    for (int c = col1; c <= col2; ++c) {
        const int sc = srcCol1 + (c - col1);
        held.clear();
        const Column& target = data.sheets[sheet - 1].columns[c - 1];
        // The rows are listed before anything is placed, because placing can insert or erase cells
        // in this very column and upset a walk over it.
        for (auto it = target.lower_bound(row1); it != target.end() && it->first <= row2; ++it)
            held.push_back(it->first);
        auto old = held.begin();
        const Column& column = from.columns[sc - 1];
        for (auto it = column.lower_bound(srcRow1); it != column.end() && it->first <= srcRow2; ++it) {
            const int r = row1 + (it->first - srcRow1);
            // Both row lists ascend, so they are merged. If the target holds 3, 5 and 8 and the
            // source lands on 5 and 9, row 3 is emptied, 5 overwritten, 8 emptied and 9 written.
            for (; old != held.end() && *old < r; ++old) empty(*old, c, sc);
            if (old != held.end() && *old == r) ++old;
            item.value = it->second.value;
            item.formula = it->second.formula;
            item.format = it->second.format;
            placer.Place(item, it->first, sc, sheet, r, c);
            seeds.push_back(MakeKey(sheet, r, c));
        }
        // Held rows below the last source cell, or all of them when the source column has none in
        // range.
        for (; old != held.end(); ++old) empty(*old, c, sc);
    }
    return true;
}

}  // namespace corvanel
