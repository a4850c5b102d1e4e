// What evaluation keeps of a book besides its cells: copies of columns as arrays for
// scans, and exact-match indexes of areas for SUMIF, COUNTIF, MATCH, VLOOKUP and HLOOKUP.
// Every change of a value passes through NoteChange, which updates the column's copy (or
// marks it for renewal) and stamps the column with a clock: an index older than a stamp of its columns is stale.
// Edits that move cells about drop everything.
#include <algorithm>
#include <memory_resource>

#include "platform/book_impl.h"

namespace corvanel {

namespace {
// More areas than this are not the templates' few criteria columns: start afresh.
constexpr std::size_t kMaxLookups = 4096;
}  // namespace

std::shared_ptr<const BookImpl::ColumnCopy> BookImpl::CopyOf(int sheet, int col) {
    if (copies_.size() < std::size_t(sheet)) copies_.resize(std::size_t(sheet));
    auto& columns = copies_[sheet - 1];
    if (columns.empty()) columns.resize(formula::kMaxCols);
    std::shared_ptr<ColumnCopy>& copy = columns[col - 1];
    if (!copy || copy->stale) {
        // A new object: a scan still holding the stale one goes on over what it saw.
        auto fresh = std::make_shared<ColumnCopy>();
        const Column& column = data.sheets[sheet - 1].columns[col - 1];
        fresh->rows.reserve(column.size());
        fresh->values.reserve(column.size());
        for (const auto& [row, cell] : column)
            if (!cell.value.IsEmpty()) {
                fresh->rows.push_back(row);
                fresh->values.push_back(cell.value);
            }
        copy = std::move(fresh);
    }
    return copy;
}

void BookImpl::VisitCells(int sheet, int row1, int col1, int row2, int col2,
                          const std::function<bool(int, int, const Value&)>& fn) {
    if (sheet < 1 || sheet > int(data.sheets.size())) return;
    row1 = std::max(row1, 1);
    col1 = std::max(col1, 1);
    row2 = std::min(row2, formula::kMaxRows);
    col2 = std::min(col2, formula::kMaxCols);
    if (row1 > row2 || col1 > col2) return;
    if (col1 != col2 && long(row2 - row1 + 1) * (col2 - col1 + 1) <= 64) {
        // A few cells: looked up one by one.
        const Sheet& s = data.sheets[sheet - 1];
        for (int r = row1; r <= row2; ++r)
            for (int c = col1; c <= col2; ++c) {
                const Cell* cell = s.Find(r, c);
                if (cell && !cell->value.IsEmpty() && !fn(r, c, cell->value)) return;
            }
        return;
    }
    // Row by row across the columns: merge the columns' row orders.
    struct Cursor {
        std::shared_ptr<const ColumnCopy> copy;
        std::size_t at, end;
        int col;
    };
    // A few columns, as formulas read, keep their cursors on the stack: a report asks this
    // tens of thousands of times.
    alignas(Cursor) std::byte room[16 * sizeof(Cursor)];
    std::pmr::monotonic_buffer_resource arena(room, sizeof room);
    std::pmr::vector<Cursor> cursors(&arena);
    cursors.reserve(std::size_t(col2 - col1 + 1));
    for (int c = col1; c <= col2; ++c) {
        std::shared_ptr<const ColumnCopy> copy = CopyOf(sheet, c);
        const auto begin = std::lower_bound(copy->rows.begin(), copy->rows.end(), row1);
        const auto end = std::upper_bound(begin, copy->rows.end(), row2);
        if (begin != end) {
            const std::size_t at = std::size_t(begin - copy->rows.begin());
            const std::size_t stop = std::size_t(end - copy->rows.begin());
            cursors.push_back({std::move(copy), at, stop, c});
        }
    }
    if (cursors.size() == 1) {
        const Cursor& k = cursors[0];
        for (std::size_t i = k.at; i < k.end; ++i)
            if (!fn(k.copy->rows[i], k.col, k.copy->values[i])) return;
        return;
    }
    while (!cursors.empty()) {
        int row = formula::kMaxRows + 1;
        for (const Cursor& k : cursors) row = std::min(row, k.copy->rows[k.at]);
        bool finished = false;
        for (Cursor& k : cursors) {
            if (k.copy->rows[k.at] != row) continue;
            if (!fn(row, k.col, k.copy->values[k.at])) return;
            finished |= ++k.at == k.end;
        }
        if (finished) std::erase_if(cursors, [](const Cursor& k) { return k.at == k.end; });
    }
}

const formula::ExactIndex* BookImpl::LookupIndex(int sheet, int row1, int col1, int row2, int col2) {
    if (sheet < 1 || sheet > int(data.sheets.size()) || sheet >= (1 << 20)) return nullptr;
    if (row1 < 1 || col1 < 1 || row2 > formula::kMaxRows || col2 > formula::kMaxCols || row1 > row2 ||
        col1 > col2)
        return nullptr;
    const std::uint64_t area = (std::uint64_t(sheet) << 44) | (std::uint64_t(row1 - 1) << 30) |
                               (std::uint64_t(row2 - 1) << 16) | (std::uint64_t(col1 - 1) << 8) |
                               std::uint64_t(col2 - 1);
    if (lookups_.size() >= kMaxLookups && !lookups_.count(area)) lookups_.clear();
    Lookup& l = lookups_[area];
    bool fresh = l.seen;
    if (fresh && std::size_t(sheet) <= changedAt_.size() && !changedAt_[sheet - 1].empty())
        for (int c = col1; c <= col2 && fresh; ++c) fresh = changedAt_[sheet - 1][c - 1] <= l.seenAt;
    if (!fresh) {
        // Asked for the first time since a write: a scan now, an index if asked again.
        l.index.reset();
        l.seen = true;
        l.seenAt = clock_;
        return nullptr;
    }
    if (!l.index) {
        l.index = std::make_unique<formula::ExactIndex>();
        const std::uint32_t cols = std::uint32_t(col2 - col1 + 1);
        VisitCells(sheet, row1, col1, row2, col2, [&](int r, int c, const Value& v) {
            l.index->Add(v, std::uint32_t(r - row1) * cols + std::uint32_t(c - col1));
            return true;
        });
        l.index->Finish();
    }
    return l.index.get();
}

void BookImpl::NoteChange(int sheet, int row, int col, const Value& before, const Value& after) {
    // With no index there is nothing to make stale: a later one is built after this.
    if (!lookups_.empty() && !(before == after)) {
        if (changedAt_.size() < std::size_t(sheet)) changedAt_.resize(std::size_t(sheet));
        std::vector<std::uint64_t>& cols = changedAt_[sheet - 1];
        if (cols.empty()) cols.resize(formula::kMaxCols);
        cols[col - 1] = ++clock_;
    }
    if (std::size_t(sheet) <= copies_.size() && !copies_[sheet - 1].empty())
        if (ColumnCopy* copy = copies_[sheet - 1][col - 1].get(); copy && !copy->stale) {
            const auto it = std::lower_bound(copy->rows.begin(), copy->rows.end(), row);
            const std::size_t i = std::size_t(it - copy->rows.begin());
            const bool present = i < copy->rows.size() && copy->rows[i] == row;
            // Only a value replaced in place is copied; anything that would resize the arrays
            // under a scan in progress waits for the next scan to renew the copy.
            if (present && !after.IsEmpty()) copy->values[i] = after;
            else if (present || !after.IsEmpty()) copy->stale = true;
        }
    IndexChange(sheet, row, col, before, after);
}

void BookImpl::DropCaches() {
    lookups_.clear();
    changedAt_.clear();
    copies_.clear();
}

}  // namespace corvanel
