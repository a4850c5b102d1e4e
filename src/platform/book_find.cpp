// Finding and replacing. Lookups go through a per-column index of display texts, built on
// the first search of a column and kept current by every later write to it.
#include <algorithm>

#include "platform/book_impl.h"

namespace corvanel {

// Clearing the sheet's list of columns discards each index in it; the next search of a column goes
// through FindIndexOf, which restores the list and rebuilds that column's index from its cells.
void BookImpl::DropFindIndex(int sheet) {
    if (sheet >= 1 && sheet <= int(findIndex.size())) findIndex[sheet - 1].clear();
}

void BookImpl::DropFindIndex(int sheet, int col1, int col2) {
    if (sheet < 1 || sheet > int(findIndex.size()) || findIndex[sheet - 1].empty()) return;
    for (int c = col1; c <= col2; ++c) findIndex[sheet - 1][c - 1].reset();
}

// A column without an index is scanned once, and its non-empty cells are filed under their display
// text. Rows are appended in the column's own order, ascending, which the binary searches in
// IndexChange and FindInRange depend on.
ColumnTextIndex& BookImpl::FindIndexOf(int sheet, int col) {
    if (findIndex.size() < data.sheets.size()) findIndex.resize(data.sheets.size());
    auto& columns = findIndex[sheet - 1];
    if (columns.empty()) columns.resize(formula::kMaxCols);
    auto& index = columns[col - 1];
    if (!index) {
        index = std::make_unique<ColumnTextIndex>();
        for (const auto& [row, cell] : data.sheets[sheet - 1].columns[col - 1])
            if (!cell.value.IsEmpty()) (*index)[ValueToText(cell.value)].push_back(row);
    }
    return *index;
}

// A column that has no index yet needs no update, since its first search will read the cells as
// they then stand.
void BookImpl::IndexChange(int sheet, int row, int col, const Value& before, const Value& after) {
    if (sheet > int(findIndex.size()) || findIndex[sheet - 1].empty()) return;
    auto& index = findIndex[sheet - 1][col - 1];
    if (!index) return;
    if (before.IsEmpty() && after.IsEmpty()) return;
    const std::string oldText = before.IsEmpty() ? std::string() : ValueToText(before);
    const std::string newText = after.IsEmpty() ? std::string() : ValueToText(after);
    // Equal texts alone do not settle it: an empty value also yields an empty string here, yet it
    // has no entry in the index, so both sides must hold something.
    if (!before.IsEmpty() && !after.IsEmpty() && oldText == newText) return;
    if (!before.IsEmpty()) {
        auto it = index->find(oldText);
        if (it != index->end()) {
            auto& rows = it->second;
            auto pos = std::lower_bound(rows.begin(), rows.end(), row);
            if (pos != rows.end() && *pos == row) rows.erase(pos);
            if (rows.empty()) index->erase(it);
        }
    }
    if (!after.IsEmpty()) {
        auto& rows = (*index)[newText];
        auto pos = std::lower_bound(rows.begin(), rows.end(), row);
        // Inserting at the lower bound keeps the rows ascending and free of duplicates: row 7 goes
        // into 2, 5, 9 just before 9.
        if (pos == rows.end() || *pos != row) rows.insert(pos, row);
    }
}

// Only cells whose whole display text equals the argument are hits, at one lookup per column. An
// empty text finds nothing and returns 0.
int Book::FindInRange(std::string_view text, int sheet, int row1, int col1, int row2, int col2) {
    impl_->CheckSheet(sheet);
    impl_->CheckRange(row1, col1, row2, col2);
    std::vector<std::pair<int, int>> hits;
    if (!text.empty()) {
        const std::string key(text);
        for (int c = col1; c <= col2; ++c) {
            const ColumnTextIndex& index = impl_->FindIndexOf(sheet, c);
            auto it = index.find(key);
            if (it == index.end()) continue;
            const auto& rows = it->second;
            // With rows 3, 8, 15 and a range of rows 5 to 10, the walk starts at 8 and stops at
            // 15.
            for (auto r = std::lower_bound(rows.begin(), rows.end(), row1);
                 r != rows.end() && *r <= row2; ++r)
                hits.emplace_back(*r, c);
        }
        // Hits were gathered column by column; sorting the pairs gives row order, then column:
        // (4,1), (9,1), (2,3) becomes (2,3), (4,1), (9,1). A single column is in order already.
        if (col1 != col2) std::sort(hits.begin(), hits.end());
    }
    // The handler may write to the book: the hits are settled before it runs.
    if (OnFindHit)
        for (const auto& [row, col] : hits) OnFindHit(row, col);
    return int(hits.size());
}

// Works on the active sheet and returns the number of cells changed, not of occurrences replaced.
int Book::ReplaceInRange(std::string_view what, std::string_view with, int row1, int col1,
                         int row2, int col2) {
    impl_->CheckRange(row1, col1, row2, col2);
    if (what.empty()) return 0;
    auto replaceAll = [&](std::string s, bool& any) {
        // The search resumes behind the inserted text, so replacing "a" with "aa" ends, and
        // removing "ab" from "aabb" leaves "ab".
        for (std::size_t pos = s.find(what); pos != std::string::npos;
             pos = s.find(what, pos + with.size())) {
            s.replace(pos, what.size(), with);
            any = true;
        }
        return s;
    };
    BookImpl& b = *impl_;
    const int sheet = b.data.activeSheet;
    struct Edit {
        int row, col;
        Value value;
        formula::FormulaPtr f;
    };
    // Edits are collected first because the loops hold iterators into the columns that SetContent
    // writes to.
    std::vector<Edit> edits;
    for (int c = col1; c <= col2; ++c) {
        const Column& column = b.data.sheets[sheet - 1].columns[c - 1];
        for (auto it = column.lower_bound(row1); it != column.end() && it->first <= row2; ++it) {
            const Cell& cell = it->second;
            bool any = false;
            if (cell.formula) {
                const formula::CellPos at{sheet, it->first, c};
                // A formula cell is searched in its formula's text, not in its result.
                std::string text = replaceAll(formula::ToText(*cell.formula, at, b.names), any);
                if (!any) continue;
                // A replacement that breaks the formula leaves the cell as it was.
                formula::ParseOutcome out = formula::Parse(text, at, b.names);
                if (out.formula) edits.push_back({it->first, c, cell.value, std::move(out.formula)});
            } else if (cell.value.IsText()) {
                // Values other than text are passed over, even when their display text would
                // match.
                std::string text = replaceAll(cell.value.text, any);
                if (any)
                    edits.push_back({it->first, c, text.empty() ? Value{} : Value::Text(std::move(text)), nullptr});
            }
        }
    }
    std::vector<CellKey> seeds;
    for (Edit& e : edits) {
        b.SetContent(sheet, e.row, e.col, std::move(e.value), std::move(e.f));
        seeds.push_back(MakeKey(sheet, e.row, e.col));
    }
    // Reported once, after the last write, so that dependents are handled with every replacement
    // in place.
    b.Changed(seeds);
    return int(edits.size());
}

}  // namespace corvanel
