// Copying cells: the clipboard of the process, range copies between and within books,
// fills and clears.
#include <stdexcept>

#include "platform/book_impl.h"

namespace corvanel {

// ---- Clipboard ------------------------------------------------------------------------

Clipboard& Clipboard::Instance() {
    // One per thread: book work done by a worker must not disturb what the user's thread
    // has copied, and two workers must not paste each other's cells.
    thread_local Clipboard clipboard;
    return clipboard;
}

void Clipboard::Clear() { content.reset(); }
bool Clipboard::IsEmpty() const { return !content; }
void Clipboard::Wait(int) {}

void Book::CopySelection() {
    const CellRange r = Selection();
    auto c = std::make_shared<Clipboard::Content>();
    c->block = impl_->Snapshot(impl_->data.activeSheet, r.row1, r.col1, r.row2, r.col2);
    Clipboard::Instance().content = std::move(c);
}

void Book::CutSelection() {
    // The cells are emptied at once; a later Paste puts them back where the selection is then,
    // with references to them following.
    CopySelection();
    Clipboard::Instance().content->cut = true;
    const CellRange r = Selection();
    std::vector<CellKey> seeds;
    impl_->ClearRect(impl_->data.activeSheet, r.row1, r.col1, r.row2, r.col2, ClearKind::All, seeds);
    impl_->Changed(seeds);
}

namespace {
// The target of a paste: the selection when it is a whole number of copies of the block,
// else the block's own size at the selection's corner.
CellRange PasteTarget(const CellBlock& b, const CellRange& sel) {
    const int rows = sel.row2 - sel.row1 + 1, cols = sel.col2 - sel.col1 + 1;
    const int tr = rows % b.rows == 0 ? rows : b.rows;
    const int tc = cols % b.cols == 0 ? cols : b.cols;
    CellRange t{sel.row1, sel.col1, sel.row1 + tr - 1, sel.col1 + tc - 1};
    if (t.row2 > formula::kMaxRows || t.col2 > formula::kMaxCols)
        throw std::out_of_range("The clipboard does not fit on the sheet at " +
                                formula::A1(sel.row1, sel.col1));
    return t;
}
}  // namespace

void Book::Paste() {
    auto content = Clipboard::Instance().content;
    if (!content) return;
    const CellBlock& b = content->block;
    const int sheet = impl_->data.activeSheet;
    const CellRange t = PasteTarget(b, Selection());
    std::vector<CellKey> seeds;
    if (content->cut) {
        // A move: the cells keep their references, except those into the block itself, and
        // formulas elsewhere that pointed at the cut cells follow them.
        CellBlock moved = b;
        const formula::Move m{0, b.srcSheet, b.srcRow1, b.srcCol1, b.srcRow1 + b.rows - 1,
                              b.srcCol1 + b.cols - 1, t.row1 - b.srcRow1, t.col1 - b.srcCol1};
        // Readers elsewhere follow when the block stays on its sheet of this book.
        const bool sameSheet = b.source == impl_->id && sheet == b.srcSheet;
        ShareResults share;
        for (int r = 0; r < b.rows; ++r)
            for (int c = 0; c < b.cols; ++c)
                if (CellBlock::Item& item = moved.At(r, c); item.formula)
                    item.formula = share(item.formula,
                                         formula::ApplyMove(item.formula, {b.srcSheet, b.srcRow1 + r, b.srcCol1 + c},
                                                            {sheet, t.row1 + r, t.col1 + c}, m));
        // Placed without offsetting: the references are already where they belong.
        moved.srcRow1 = t.row1;
        moved.srcCol1 = t.col1;
        impl_->PlaceBlock(moved, sheet, t.row1, t.col1, t.row1 + b.rows - 1, t.col1 + b.cols - 1,
                          true, true, seeds);
        std::vector<CellKey> changed;
        if (sameSheet) {
            for (int s = 1; s <= SheetCount(); ++s) {
                ColumnTable& columns = impl_->data.sheets[s - 1].columns;
                for (int c = 1; c <= int(columns.Width()); ++c)
                    for (auto&& [row, cell] : columns.Edit(c - 1)) {
                        if (!cell.formula) continue;
                        if (s == sheet && row >= t.row1 && row < t.row1 + b.rows && c >= t.col1 &&
                            c < t.col1 + b.cols)
                            continue;  // just placed
                        auto f = share(cell.formula, formula::ApplyMove(cell.formula, {s, row, c}, {s, row, c}, m));
                        if (f != cell.formula) {
                            cell.formula = std::move(f);
                            changed.push_back(MakeKey(s, row, c));
                        }
                    }
            }
        }
        Clipboard::Instance().Clear();
        changed.insert(changed.end(), seeds.begin(), seeds.end());
        impl_->Restructured({}, std::move(changed));
        return;
    }
    impl_->PlaceBlock(b, sheet, t.row1, t.col1, t.row2, t.col2, true, true, seeds);
    impl_->Changed(seeds);
}

void Book::PasteValues() {
    auto content = Clipboard::Instance().content;
    if (!content) return;
    const CellRange t = PasteTarget(content->block, Selection());
    std::vector<CellKey> seeds;
    impl_->PlaceBlock(content->block, impl_->data.activeSheet, t.row1, t.col1, t.row2, t.col2,
                      false, false, seeds);
    impl_->Changed(seeds);
}

void Book::PasteWithFormats() {
    auto content = Clipboard::Instance().content;
    if (!content) return;
    const CellRange t = PasteTarget(content->block, Selection());
    std::vector<CellKey> seeds;
    impl_->PlaceBlock(content->block, impl_->data.activeSheet, t.row1, t.col1, t.row2, t.col2,
                      false, true, seeds);
    impl_->Changed(seeds);
}

// ---- Clearing -------------------------------------------------------------------------

void Book::ClearSelection(ClearKind kind) {
    const CellRange r = Selection();
    ClearRange(r.row1, r.col1, r.row2, r.col2, kind);
}

void Book::ClearRange(int row1, int col1, int row2, int col2, ClearKind kind) {
    impl_->CheckRange(row1, col1, row2, col2);
    std::vector<CellKey> seeds;
    impl_->ClearRect(impl_->data.activeSheet, row1, col1, row2, col2, kind, seeds);
    impl_->Changed(seeds);
}

// ---- Copies and fills -----------------------------------------------------------------

void Book::CopyRange(int dstRow1, int dstCol1, int dstRow2, int dstCol2, int srcRow1,
                     int srcCol1, int srcRow2, int srcCol2) {
    const int sheet = impl_->data.activeSheet;
    CopyRangeFrom(sheet, dstRow1, dstCol1, dstRow2, dstCol2, *this, sheet, srcRow1, srcCol1,
                  srcRow2, srcCol2);
}

void Book::CopyRangeFrom(int dstSheet, int dstRow1, int dstCol1, int dstRow2, int dstCol2,
                         const Book& src, int srcSheet, int srcRow1, int srcCol1, int srcRow2,
                         int srcCol2) {
    impl_->CheckSheet(dstSheet);
    impl_->CheckRange(dstRow1, dstCol1, dstRow2, dstCol2);
    src.impl_->CheckSheet(srcSheet);
    src.impl_->CheckRange(srcRow1, srcCol1, srcRow2, srcCol2);
    std::vector<CellKey> seeds;
    // Another book's cells into a target of their shape: no block of every cell.
    const bool sameShape = dstRow2 - dstRow1 == srcRow2 - srcRow1 && dstCol2 - dstCol1 == srcCol2 - srcCol1;
    if (!sameShape || !impl_->CopyFromOtherBook(*src.impl_, srcSheet, srcRow1, srcCol1, srcRow2, srcCol2, dstSheet,
                                            dstRow1, dstCol1, seeds)) {
        // A snapshot first, so that a source overlapping the target is copied as it was.
        const CellBlock b = src.impl_->Snapshot(srcSheet, srcRow1, srcCol1, srcRow2, srcCol2);
        impl_->PlaceBlock(b, dstSheet, dstRow1, dstCol1, dstRow2, dstCol2, true, true, seeds);
    }
    impl_->Changed(seeds);
}

void Book::CopyValuesFrom(int dstSheet, int dstRow, int dstCol, const Book& src, int srcSheet,
                          int srcRow1, int srcCol1, int srcRow2, int srcCol2, bool recalcReaders) {
    src.impl_->CheckSheet(srcSheet);
    src.impl_->CheckRange(srcRow1, srcCol1, srcRow2, srcCol2);
    const int dstRow2 = dstRow + srcRow2 - srcRow1, dstCol2 = dstCol + srcCol2 - srcCol1;
    impl_->CheckSheet(dstSheet);
    impl_->CheckRange(dstRow, dstCol, dstRow2, dstCol2);
    std::vector<CellKey> seeds;
    const bool overlaps = &src == this && srcSheet == dstSheet && srcRow1 <= dstRow2 && dstRow <= srcRow2 &&
                          srcCol1 <= dstCol2 && dstCol <= srcCol2;
    if (overlaps) {
        // A snapshot first, so that the source is copied as it was.
        const CellBlock b = src.impl_->Snapshot(srcSheet, srcRow1, srcCol1, srcRow2, srcCol2);
        impl_->PlaceBlock(b, dstSheet, dstRow, dstCol, dstRow2, dstCol2, false, false, seeds);
    } else {
        // Straight across, in the block's order: no copy of every cell and of the source's
        // formats in between. Nothing onto no cell leaves it as it was (no write, no index or
        // copy of a column to follow): only the seed is kept.
        seeds.reserve(std::size_t(dstRow2 - dstRow + 1) * std::size_t(dstCol2 - dstCol + 1));
        for (int r = dstRow; r <= dstRow2; ++r)
            for (int c = dstCol; c <= dstCol2; ++c) {
                const Cell* from = src.impl_->Find(srcSheet, srcRow1 + (r - dstRow), srcCol1 + (c - dstCol));
                if ((from && !from->value.IsEmpty()) || impl_->Find(dstSheet, r, c))
                    impl_->SetContent(dstSheet, r, c, from ? from->value : Value{}, nullptr);
                seeds.push_back(MakeKey(dstSheet, r, c));
            }
    }
    if (recalcReaders) impl_->Changed(seeds);
}

void Book::FreezeValues(int sheet, int row1, int col1, int row2, int col2) {
    impl_->CheckSheet(sheet);
    impl_->CheckRange(row1, col1, row2, col2);
    Sheet& s = impl_->SheetAt(sheet);
    bool any = false;
    col2 = std::min(col2, int(s.columns.Width()));
    for (int c = col1; c <= col2; ++c) {
        Column& column = s.columns.Edit(c - 1);
        for (auto it = column.lower_bound(row1); it != column.end() && it->first <= row2; ++it) {
            if (!it->second.formula) continue;
            impl_->graph.Remove(MakeKey(sheet, it->first, c));
            it->second.formula.reset();
            any = true;
        }
    }
    if (any) impl_->ForgetFullPlan();
}

void Book::FreezeSheet(int sheet) {
    FreezeValues(sheet, 1, 1, formula::kMaxRows, formula::kMaxCols);
}

void Book::FillDown(int row1, int col1, int row2, int col2) {
    impl_->CheckRange(row1, col1, row2, col2);
    if (row2 > row1) CopyRange(row1 + 1, col1, row2, col2, row1, col1, row1, col2);
}

void Book::FillRight(int row1, int col1, int row2, int col2) {
    impl_->CheckRange(row1, col1, row2, col2);
    if (col2 > col1) CopyRange(row1, col1 + 1, row2, col2, row1, col1, row2, col1);
}

void Book::FillDown() {
    const CellRange r = Selection();
    FillDown(r.row1, r.col1, r.row2, r.col2);
}

void Book::FillRight() {
    const CellRange r = Selection();
    FillRight(r.row1, r.col1, r.row2, r.col2);
}

}  // namespace corvanel
