// Sorting the rows or columns of a range in the spreadsheet order: numbers, then text
// (ignoring case), then booleans, then errors; blank cells last whichever the direction.
// Equal keys keep their order. A formula travels with its row (column) as if copied there.
#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "platform/book_impl.h"

namespace corvanel {

namespace {

int Rank(const Value& v) {
    switch (v.kind) {
    case ValueKind::Number: return 0;
    case ValueKind::Text: return 1;
    case ValueKind::Bool: return 2;
    case ValueKind::Error: return 3;
    default: return 4;
    }
}

int CompareText(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Negative when a sorts before b.
int CompareKeys(const Value& a, const Value& b, bool ascending) {
    const int ra = Rank(a), rb = Rank(b);
    if (ra == 4 || rb == 4) return ra == rb ? 0 : (ra == 4 ? 1 : -1);
    int cmp = 0;
    if (ra != rb)
        cmp = ra < rb ? -1 : 1;
    else if (ra == 0)
        cmp = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    else if (ra == 1)
        cmp = CompareText(a.text, b.text);
    else if (ra == 2)
        cmp = int(a.boolean) - int(b.boolean);
    return ascending ? cmp : -cmp;
}

}  // namespace

void Book::SortRange(int row1, int col1, int row2, int col2, bool byRows,
                     const std::vector<SortKey>& keys) {
    impl_->CheckRange(row1, col1, row2, col2);
    const int width = byRows ? col2 - col1 + 1 : row2 - row1 + 1;
    for (const SortKey& k : keys)
        if (k.index < 1 || k.index > width)
            throw std::out_of_range("Sort key " + std::to_string(k.index) + " lies outside the range " +
                                    formula::A1(row1, col1) + ":" + formula::A1(row2, col2));
    std::vector<SortKey> used = keys.empty() ? std::vector<SortKey>{{1, true}} : keys;
    BookImpl& b = *impl_;
    const int sheet = b.data.activeSheet;
    const int lines = byRows ? row2 - row1 + 1 : col2 - col1 + 1;
    CellBlock block = b.Snapshot(sheet, row1, col1, row2, col2);
    auto keyOf = [&](int line, int index) -> const Value& {
        return byRows ? block.At(line, index - 1).value : block.At(index - 1, line).value;
    };
    std::vector<int> order(lines);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (const SortKey& k : used) {
            const int cmp = CompareKeys(keyOf(x, k.index), keyOf(y, k.index), k.ascending);
            if (cmp != 0) return cmp < 0;
        }
        return false;
    });

    // Lines already in order stay where they are: nothing moves, so nothing is rewritten or
    // recalculated (a month end sorts records that are mostly sorted already).
    if (std::is_sorted(order.begin(), order.end())) return;

    std::vector<CellKey> ignored, changed;
    b.ClearRect(sheet, row1, col1, row2, col2, ClearKind::All, ignored);
    Sheet& s = b.data.sheets[sheet - 1];
    for (int to = 0; to < lines; ++to) {
        const int from = order[to];
        for (int i = 0; i < width; ++i) {
            CellBlock::Item& item = byRows ? block.At(from, i) : block.At(i, from);
            if (item.value.IsEmpty() && !item.formula && item.format == 0) continue;
            const int row = byRows ? row1 + to : row1 + i;
            const int col = byRows ? col1 + i : col1 + to;
            Cell cell;
            cell.value = std::move(item.value);
            cell.format = item.format;
            if (item.formula) {
                const int fromRow = byRows ? row1 + from : row, fromCol = byRows ? col : col1 + from;
                cell.formula = formula::Offset(item.formula, {sheet, fromRow, fromCol}, {sheet, row, col});
                if (to != from) changed.push_back(MakeKey(sheet, row, col));
            }
            s.columns.Edit(col - 1)[row] = std::move(cell);
        }
    }
    b.DropFindIndex(sheet);
    b.Restructured({SheetRect{sheet, row1, col1, row2, col2}}, std::move(changed));
}

}  // namespace corvanel
