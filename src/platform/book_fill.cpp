// Book::FillDownValues: a band of formulas filled down and turned into values, computed
// row by row. A trial balance of thousands of lines so costs one evaluation per cell,
// rather than a formula tree per cell, its filing in the graph and its removal again.
#include <algorithm>
#include <vector>

#include "platform/book_impl.h"
#include "platform/thread_pool.h"
#include "platform/workers.h"

namespace corvanel {

namespace {

// The rows (columns) a part of a reference covers at `d` rows below where it was written.
struct Span {
    int lo, hi;
};

Span RowsAt(const formula::Reference& r, int d) {
    if (r.wholeColumns) return {1, formula::kMaxRows};
    const int a = r.absRow1 ? r.row1 : r.row1 + d, b = r.absRow2 ? r.row2 : r.row2 + d;
    return {std::min(a, b), std::max(a, b)};
}

Span Cols(const formula::Reference& r) {
    if (r.wholeRows) return {1, formula::kMaxCols};
    return {r.col1, r.col2};
}

bool Meets(Span a, int lo, int hi) { return a.lo <= hi && lo <= a.hi; }

// Whether the formula at (sheet, row1, col), filled down to row2, reads nothing of the band
// (columns col1..col2, rows below row1) but the row it stands in, and nothing of another
// book: its lines can then be computed in any order.
bool ReadsOwnLineOnly(const formula::Formula& f, int sheet, int row1, int col, int col1, int col2, int row2) {
    const int rows = row2 - row1;
    bool apart = true;
    formula::VisitReferences(f, {sheet, row1, col}, [&](const formula::Reference& r) {
        if (r.book != 0 || r.invalid || r.sheet < 0) {
            apart = false;
            return;
        }
        if ((r.sheet == 0 ? sheet : r.sheet) != sheet || !Meets(Cols(r), col1, col2)) return;
        if (r.wholeColumns || r.absRow1 != r.absRow2) {
            apart = false;
        } else if (r.absRow1) {
            if (Meets({std::min(r.row1, r.row2), std::max(r.row1, r.row2)}, row1 + 1, row2)) apart = false;
        } else {
            const bool ownRow = r.row1 == row1 && r.row2 == row1;
            if (!ownRow && std::max(r.row1, r.row2) + rows > row1) apart = false;
        }
    });
    return apart;
}

// Below this many lines a band is computed on the calling thread alone.
constexpr int kLinesSideBySide = 1024;

}  // namespace

bool Book::FillDownValues(int sheet, int row1, int col1, int row2, int col2) {
    BookImpl& b = *impl_;
    b.CheckSheet(sheet);
    b.CheckRange(row1, col1, row2, col2);
    if (row2 <= row1) return true;
    const int width = col2 - col1 + 1, rows = row2 - row1;

    struct Source {
        formula::FormulaPtr formula;
        Value value;
        std::uint32_t format = 0;
        std::vector<formula::Reference> refs;  // into this book
    };
    std::vector<Source> source(static_cast<std::size_t>(width));
    for (int c = col1; c <= col2; ++c) {
        Source& s = source[static_cast<std::size_t>(c - col1)];
        if (const Cell* cell = b.Find(sheet, row1, c)) {
            s.formula = cell->formula;
            s.value = cell->value;
            s.format = cell->format;
        }
        if (!s.formula) continue;
        formula::VisitReferences(*s.formula, {sheet, row1, c}, [&](const formula::Reference& r) {
            if (r.book != 0 || r.invalid || r.sheet < 0) return;
            formula::Reference own = r;
            if (own.sheet == 0) own.sheet = sheet;
            s.refs.push_back(own);
        });
    }

    // Which columns of its own row each column reads: those come first. A read of a later
    // row of the band would see what is there before the fill.
    std::vector<std::vector<char>> after(static_cast<std::size_t>(width),
                                         std::vector<char>(static_cast<std::size_t>(width), 0));
    for (int i = 0; i < width; ++i)
        for (const formula::Reference& r : source[static_cast<std::size_t>(i)].refs) {
            if (r.sheet != sheet) continue;
            const Span cols = Cols(r);
            if (!Meets(cols, col1, col2)) continue;
            const bool rowsMove = !r.wholeColumns && (!r.absRow1 || !r.absRow2);
            for (int d = 1; d <= rows; ++d) {
                const Span span = RowsAt(r, d);
                const int row = row1 + d;
                if (Meets(span, row + 1, row2)) return false;
                if (Meets(span, row, row))
                    for (int c = std::max(cols.lo, col1); c <= std::min(cols.hi, col2); ++c)
                        after[static_cast<std::size_t>(i)][static_cast<std::size_t>(c - col1)] = 1;
                // A span that stays put and reads no later row from the first row below the
                // formulas reads the band in that row at most, as the first row has found.
                if (!rowsMove) break;
            }
        }
    std::vector<int> order;
    std::vector<char> placed(static_cast<std::size_t>(width), 0);
    while (static_cast<int>(order.size()) < width) {
        bool progress = false;
        for (int i = 0; i < width; ++i) {
            if (placed[static_cast<std::size_t>(i)]) continue;
            bool ready = true;
            for (int j = 0; j < width && ready; ++j)
                if (after[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] &&
                    (i == j || !placed[static_cast<std::size_t>(j)]))
                    ready = false;
            if (!ready) continue;
            placed[static_cast<std::size_t>(i)] = 1;
            order.push_back(i);
            progress = true;
        }
        if (!progress) return false;  // a cycle within the row
    }

    // Formulas outside the band that read it would be stale while the band is computed:
    // none of them may be read by the band.
    b.EnsureGraph();
    const SheetRect band{sheet, row1 + 1, col1, row2, col2};
    std::vector<CellKey> readers, work;
    b.graph.DependentsOfRect(band, work);
    FlatMap64 seen;
    while (!work.empty()) {
        const CellKey k = work.back();
        work.pop_back();
        std::uint32_t& mark = seen.Get(k, 0);
        if (mark) continue;
        mark = 1;
        if (!band.Contains(k)) readers.push_back(k);
        const int r = KeyRow(k), c = KeyCol(k), s = KeySheet(k);
        b.graph.DependentsOfRect({s, r, c, r, c}, work);
    }
    for (const Source& s : source)
        for (const formula::Reference& r : s.refs) {
            const Span first = RowsAt(r, 1), last = RowsAt(r, rows), cols = Cols(r);
            const Span rowsRead{std::min(first.lo, last.lo), std::max(first.hi, last.hi)};
            for (CellKey k : readers)
                if (KeySheet(k) == r.sheet && Meets(rowsRead, KeyRow(k), KeyRow(k)) &&
                    Meets(cols, KeyCol(k), KeyCol(k)))
                    return false;
        }

    std::vector<CellKey> seeds;
    seeds.reserve(static_cast<std::size_t>(rows) * width);
    // Lines that read no other line are computed side by side: column by column in `order`,
    // the lines of a column on several threads that only read the book, their values put in
    // before the next column (a trial balance's parse, before any site can start).
    const unsigned threads =
        std::min(static_cast<unsigned>(Cores()), unsigned(rows / (kLinesSideBySide / 4)));
    bool apart = rows >= kLinesSideBySide && threads > 1;
    for (int i = 0; i < width && apart; ++i) {
        const Source& s = source[static_cast<std::size_t>(i)];
        apart = !s.formula || ReadsOwnLineOnly(*s.formula, sheet, row1, col1 + i, col1, col2, row2);
    }
    if (apart) {
        std::vector<Value> values(static_cast<std::size_t>(rows));
        const int each = (rows + int(threads) - 1) / int(threads);
        for (int i : order) {
            const Source& s = source[static_cast<std::size_t>(i)];
            const int col = col1 + i;
            if (s.formula) {
                // Lines first..last (d from 1) of this column.
                auto lines = [&](int first, int last) {
                    const std::unique_ptr<formula::EvalContext> shared = b.NewEvalContext(true);
                    for (int d = first; d <= last; ++d)
                        values[static_cast<std::size_t>(d - 1)] =
                            formula::Evaluate(*s.formula, {sheet, row1 + d, col}, *shared);
                };
                std::vector<Task<void>> others;
                for (int first = 1 + each; first <= rows; first += each)
                    others.push_back(OnWorker([&lines, first, last = std::min(rows, first + each - 1)] {
                        lines(first, last);
                    }));
                lines(1, std::min(rows, each));
                for (Task<void>& t : others) t.get();
            } else {
                std::fill(values.begin(), values.end(), s.value);
            }
            for (int d = 1; d <= rows; ++d) {
                b.SetContent(sheet, row1 + d, col, std::move(values[static_cast<std::size_t>(d - 1)]), nullptr);
                b.SetFormatIndex(sheet, row1 + d, col, s.format);
            }
        }
        for (int d = 1; d <= rows; ++d)
            for (int i : order) seeds.push_back(MakeKey(sheet, row1 + d, col1 + i));
        b.Changed(seeds);
        return true;
    }
    const std::unique_ptr<formula::EvalContext> eval = b.NewEvalContext();
    // A formula reads at each line as its copy there would: a relative part off the sheet
    // is #REF! there.
    for (int d = 1; d <= rows; ++d) {
        const int row = row1 + d;
        for (int i : order) {
            const Source& s = source[static_cast<std::size_t>(i)];
            const int col = col1 + i;
            Value v = s.formula ? formula::Evaluate(*s.formula, {sheet, row, col}, *eval) : s.value;
            b.SetContent(sheet, row, col, std::move(v), nullptr);
            b.SetFormatIndex(sheet, row, col, s.format);
            seeds.push_back(MakeKey(sheet, row, col));
        }
    }
    b.Changed(seeds);
    return true;
}

}  // namespace corvanel
