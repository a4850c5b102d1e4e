// Structural edits of the active sheet: deleting and inserting cells, rows and columns, and
// moving a block. Every formula of the book follows the cells it reads.
#include <stdexcept>

#include "platform/book_impl.h"

namespace corvanel {

namespace {

using formula::kMaxCols;
using formula::kMaxRows;

// Moves the cells of one column map: rows >= start shift by count (deleted rows vanish,
// rows pushed past the sheet's end are lost).
void ShiftColumnRows(Column& column, int start, int count) {
    // Map keys are const, so the tail is lifted out, erased and put back under new row numbers.
    // Erasing first keeps a moved cell from meeting an old one.
    std::vector<Column::value_type> moving;
    const auto from = column.lower_bound(start);
    for (auto it = from; it != column.end(); ++it) moving.emplace_back(it->first, std::move(it->second));
    column.erase(from, column.end());
    for (auto&& [row, cell] : moving) {
        // Deleting 2 rows at row 5 (start 5, count -2) drops rows 5 and 6, both below 7; row 7
        // then lands on row 5.
        if (count < 0 && row < start - count) continue;  // deleted
        const int to = row + count;
        if (to > kMaxRows) continue;
        column.try_emplace(to, std::move(cell));
    }
}

// Cells of rows [row1, row2] leave column `from` for column `to` (0: they are dropped).
void MoveBand(Sheet& s, int from, int to, int row1, int row2) {
    // Looks without Edit first, so a column with no cells in the band returns before the sheet can
    // be widened. The reference is not used after Edit, which may move what it points to.
    const Column& held = s.columns[from - 1];
    if (held.lower_bound(row1) == held.upper_bound(row2)) return;  // nothing to move
    Column* into = to >= 1 ? &s.columns.Edit(to - 1) : nullptr;  // first: widening moves the columns
    Column& src = s.columns.Edit(from - 1);
    const auto first = src.lower_bound(row1), last = src.upper_bound(row2);
    // try_emplace keeps a cell already in the target row, so the target band must be empty by now;
    // the loop orders in ApplyCellShift see to that.
    if (into)
        for (auto it = first; it != last; ++it) into->try_emplace(it->first, std::move(it->second));
    src.erase(first, last);
}

// Rebuilds a map or a set keyed by line number; the requires test tells which it is. With start 3
// and count -2, key 2 stays, 4 is dropped and 5 becomes 3.
template <class Map>
void ShiftKeys(Map& m, int start, int count, int max) {
    Map out;
    for (auto& entry : m) {
        int k;
        if constexpr (requires { entry.first; }) k = entry.first; else k = entry;
        if (k >= start && count < 0 && k < start - count) continue;
        const int to = k >= start ? k + count : k;
        if (to > max) continue;
        if constexpr (requires { entry.first; }) out.emplace(to, entry.second); else out.insert(to);
    }
    m = std::move(out);
}

// Where a cell now at `at` stood before the shift (cells have moved already).
formula::CellPos Before(const formula::Shift& sh, formula::CellPos at) {
    if (at.sheet != sh.sheet) return at;
    int& line = sh.rows ? at.row : at.col;
    const int other = sh.rows ? at.col : at.row;
    // Cells outside the band or ahead of start never moved. After inserting 2 rows at row 5, a
    // cell now at row 9 came from 7; after deleting rows 5 and 6, one now at 5 came from 7.
    if (other < sh.otherFrom || other > sh.otherTo || line < sh.start) return at;
    line -= sh.count;  // inserted lines hold no cells; deleted ones were filled from beyond
    return at;
}

// Applies a shift to every formula of the book; returns the cells whose formula changed.
std::vector<CellKey> ShiftFormulas(BookData& d, const formula::Shift& sh) {
    // The keys collected here name positions after the shift. All sheets are walked, because a
    // formula on another sheet can read the shifted one.
    std::vector<CellKey> changed;
    ShareResults share;
    for (int s = 1; s <= int(d.sheets.size()); ++s)
        for (int c = 1; c <= int(d.sheets[s - 1].columns.Width()); ++c)
            for (auto&& [row, cell] : d.sheets[s - 1].columns.Edit(c - 1)) {
                if (!cell.formula) continue;
                const formula::CellPos at{s, row, c};
                auto f = share(cell.formula, formula::ApplyShift(cell.formula, Before(sh, at), at, sh));
                if (f != cell.formula) {
                    cell.formula = std::move(f);
                    changed.push_back(MakeKey(s, row, c));
                }
            }
    return changed;
}

// Cells move first, then sizes and hidden flags, then formulas: ShiftFormulas relies on the cells
// already standing in their new places.
void ApplyCellShift(BookImpl& b, const formula::Shift& sh) {
    Sheet& s = b.data.sheets[sh.sheet - 1];
    const int n = sh.count < 0 ? -sh.count : sh.count;
    // Heights, widths and hidden flags belong to entire lines, so they shift only when the band
    // spans the whole sheet.
    const bool whole = sh.otherFrom == 1 && sh.otherTo == (sh.rows ? kMaxCols : kMaxRows);
    if (sh.rows) {
        // Columns past the sheet's width hold no cells, so the loop stops there instead of calling
        // Edit on them.
        const int last = std::min(sh.otherTo, int(s.columns.Width()));
        for (int c = sh.otherFrom; c <= last; ++c) ShiftColumnRows(s.columns.Edit(c - 1), sh.start, sh.count);
        if (whole) {
            ShiftKeys(s.rowHeights, sh.start, sh.count, kMaxRows);
            ShiftKeys(s.hiddenRows, sh.start, sh.count, kMaxRows);
        }
    } else {
        if (sh.count < 0) {
            // Emptying the deleted columns first and then going left to right means each target is
            // already vacant. Deleting 2 columns at 3 drops 3 and 4, then moves 5 to 3 and 6 to 4.
            for (int c = sh.start; c < sh.start + n; ++c) MoveBand(s, c, 0, sh.otherFrom, sh.otherTo);
            for (int c = sh.start + n; c <= kMaxCols; ++c) MoveBand(s, c, c - n, sh.otherFrom, sh.otherTo);
        } else {
            // Right to left, so that each target has been vacated before it is filled. Inserting 2
            // columns at 3 drops the last two columns and ends by moving 3 to 5.
            for (int c = kMaxCols; c >= sh.start; --c)
                MoveBand(s, c, c + n <= kMaxCols ? c + n : 0, sh.otherFrom, sh.otherTo);
        }
        if (whole) {
            ShiftKeys(s.colWidths, sh.start, sh.count, kMaxCols);
            ShiftKeys(s.hiddenCols, sh.start, sh.count, kMaxCols);
        }
    }
    b.DropFindIndex(sh.sheet);
    std::vector<CellKey> changed = ShiftFormulas(b.data, sh);
    // Everything from the edit onwards, within the band, now holds other cells.
    SheetRect touched = sh.rows ? SheetRect{sh.sheet, sh.start, sh.otherFrom, kMaxRows, sh.otherTo}
                                : SheetRect{sh.sheet, sh.otherFrom, sh.start, sh.otherTo, kMaxCols};
    // Changed formulas are passed separately because they can lie outside the touched rectangle,
    // even on other sheets.
    b.Restructured({touched}, std::move(changed));
}

// Start and count run along the moving axis, otherFrom and otherTo across it. Deleting C5:D6
// upwards gives start 5, count -2 and the band of columns 3 to 4.
formula::Shift MakeShift(int sheet, int row1, int col1, int row2, int col2, ShiftDirection dir,
                         bool insert) {
    formula::Shift sh;
    sh.sheet = sheet;
    const int rows = row2 - row1 + 1, cols = col2 - col1 + 1;
    switch (dir) {
    case ShiftDirection::Up:
    case ShiftDirection::Down:
        // Down goes only with inserting and Up only with deleting; either mismatch throws before a
        // cell is touched.
        if ((dir == ShiftDirection::Down) != insert)
            throw std::invalid_argument(insert ? "Inserted cells push the others down, not up"
                                               : "Deleted cells are filled from below, not above");
        sh.rows = true, sh.start = row1, sh.count = rows, sh.otherFrom = col1, sh.otherTo = col2;
        break;
    case ShiftDirection::Left:
    case ShiftDirection::Right:
        if ((dir == ShiftDirection::Right) != insert)
            throw std::invalid_argument(insert ? "Inserted cells push the others right, not left"
                                               : "Deleted cells are filled from the right, not the left");
        sh.rows = false, sh.start = col1, sh.count = cols, sh.otherFrom = row1, sh.otherTo = row2;
        break;
    case ShiftDirection::Rows:
        sh.rows = true, sh.start = row1, sh.count = rows, sh.otherFrom = 1, sh.otherTo = kMaxCols;
        break;
    case ShiftDirection::Columns:
        sh.rows = false, sh.start = col1, sh.count = cols, sh.otherFrom = 1, sh.otherTo = kMaxRows;
        break;
    }
    // The sign alone tells deletion from insertion in everything that reads the shift.
    if (!insert) sh.count = -sh.count;
    return sh;
}

}  // namespace

void Book::DeleteRange(int row1, int col1, int row2, int col2, ShiftDirection dir) {
    impl_->CheckRange(row1, col1, row2, col2);
    ApplyCellShift(*impl_, MakeShift(impl_->data.activeSheet, row1, col1, row2, col2, dir, false));
}

void Book::InsertRange(int row1, int col1, int row2, int col2, ShiftDirection dir) {
    impl_->CheckRange(row1, col1, row2, col2);
    ApplyCellShift(*impl_, MakeShift(impl_->data.activeSheet, row1, col1, row2, col2, dir, true));
}

// Lifts the block out, adjusts the formulas that stay, then clears the target and writes the block
// there. The bounds are tested before the first change, so a refused move leaves the book as it
// was.
void Book::MoveRange(int row1, int col1, int row2, int col2, int dRow, int dCol) {
    impl_->CheckRange(row1, col1, row2, col2);
    if (row1 + dRow < 1 || row2 + dRow > kMaxRows || col1 + dCol < 1 || col2 + dCol > kMaxCols)
        throw std::out_of_range("Moving " + formula::A1(row1, col1) + ":" + formula::A1(row2, col2) +
                                " by " + std::to_string(dRow) + " rows and " + std::to_string(dCol) +
                                " columns leaves the sheet");
    if (dRow == 0 && dCol == 0) return;
    const int sheet = impl_->data.activeSheet;
    BookImpl& b = *impl_;
    // The copy is needed because source and target may overlap: moving A1:B2 down one row writes
    // to A2:B2, which is also source.
    CellBlock block = b.Snapshot(sheet, row1, col1, row2, col2);
    std::vector<CellKey> ignored;
    b.ClearRect(sheet, row1, col1, row2, col2, ClearKind::All, ignored);
    const formula::Move m{0, sheet, row1, col1, row2, col2, dRow, dCol};
    const int t1 = row1 + dRow, l1 = col1 + dCol, t2 = row2 + dRow, l2 = col2 + dCol;
    // Formulas elsewhere first, so that the moved ones are adjusted exactly once.
    std::vector<CellKey> changed;
    ShareResults share;
    for (int s = 1; s <= SheetCount(); ++s)
        for (int c = 1; c <= int(b.data.sheets[s - 1].columns.Width()); ++c)
            for (auto&& [row, cell] : b.data.sheets[s - 1].columns.Edit(c - 1)) {
                if (!cell.formula) continue;
                // These cells stay put, so old and new position are the same; the block's own
                // formulas get two different positions below.
                auto f = share(cell.formula, formula::ApplyMove(cell.formula, {s, row, c}, {s, row, c}, m));
                if (f != cell.formula) {
                    cell.formula = std::move(f);
                    changed.push_back(MakeKey(s, row, c));
                }
            }
    // The whole target is emptied, so blank cells of the block also blank what stood there.
    b.ClearRect(sheet, t1, l1, t2, l2, ClearKind::All, ignored);
    for (int r = 0; r < block.rows; ++r)
        for (int c = 0; c < block.cols; ++c) {
            CellBlock::Item& item = block.At(r, c);
            Cell cell;
            cell.value = std::move(item.value);
            if (item.formula)
                cell.formula = share(item.formula, formula::ApplyMove(item.formula, {sheet, row1 + r, col1 + c},
                                                                      {sheet, t1 + r, l1 + c}, m));
            cell.format = item.format;
            if (cell.value.IsEmpty() && !cell.formula && cell.format == 0) continue;
            b.data.sheets[sheet - 1].columns.Edit(l1 + c - 1)[t1 + r] = std::move(cell);
        }
    b.DropFindIndex(sheet);
    // Both rectangles are reported, which covers the moved formulas too; they are not added to
    // changed.
    b.Restructured({SheetRect{sheet, row1, col1, row2, col2}, SheetRect{sheet, t1, l1, t2, l2}},
                   std::move(changed));
}

}  // namespace corvanel
