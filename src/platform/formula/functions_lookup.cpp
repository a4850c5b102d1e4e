// MATCH, INDEX, VLOOKUP, HLOOKUP, CHOOSE, ROW, COLUMN, ROWS, COLUMNS.
#include <cmath>

#include "platform/formula/eval.h"
#include "platform/formula/functions.h"
#include "platform/formula/lookup_index.h"
#include "platform/formula/textutil.h"

namespace corvanel::formula {

namespace {

using Args = std::span<const Node>;

// Exact needs no order in the data; the other two rely on the area being sorted that way, because
// Lookup stops early.
enum class MatchKind { Exact, Ascending, Descending };

// Kinds are never converted for a lookup, so the number 1 does not match the text "1" or TRUE.
bool SameKind(const Value& a, const Value& b) { return a.kind == b.kind; }

bool ExactEqual(const Value& cell, const Value& x) {
    if (!SameKind(cell, x)) return false;
    // Only x is read as a pattern; a wildcard character stored in a cell is plain text. Without
    // wildcards the texts are compared whole, ignoring case.
    if (x.IsText()) return HasWildcards(x.text) ? WildcardMatch(x.text, cell.text) : EqualNoCase(cell.text, x.text);
    return CompareValues(cell, x) == 0;
}

// The 0-based position of x in a one-row or one-column area, -1 when not found.
// Sorted kinds take the last value <= x (ascending) or >= x (descending), reading values
// of x's kind only and stopping where the order says no later value can fit.
long Lookup(Evaluator& ev, const Area& a, bool alongRows, const Value& x, MatchKind kind) {
    // The index serves only equality. Patterns and sorted lookups take the scan below, as does an
    // exact lookup for which IndexFor returns null.
    const bool indexable = kind == MatchKind::Exact && !(x.IsText() && HasWildcards(x.text));
    if (const ExactIndex* index = indexable ? IndexFor(ev.ctx, a) : nullptr) {
        std::vector<std::uint32_t> hits;
        index->Candidates(x, hits);
        const int cols = a.Cols();
        // A candidate is an offset counted row by row: in an area 3 columns wide, 7 means row1 +
        // 2, col1 + 1. Each one is checked again with ExactEqual, and the first to pass wins, so
        // duplicates resolve to the first cell only if the hits come in ascending order.
        for (std::uint32_t p : hits) {
            const int r = a.row1 + int(p / unsigned(cols)), c = a.col1 + int(p % unsigned(cols));
            if (ExactEqual(ev.Cell(a, r, c), x)) return alongRows ? r - a.row1 : c - a.col1;
        }
        // With an index in use its answer is final; there is no fallback to the scan.
        return -1;
    }
    struct State {
        const Value* x;
        MatchKind kind;
        bool alongRows;
        const Area* a;
        long found = -1;
    } st{&x, kind, alongRows, &a};
    // The callback returns true to continue and false to stop; found keeps the last position
    // recorded, or -1.
    ev.ForEachCell(a, [&st](int r, int c, const Value& v) {
        long pos = st.alongRows ? r - st.a->row1 : c - st.a->col1;
        if (st.kind == MatchKind::Exact) {
            if (ExactEqual(v, *st.x)) {
                st.found = pos;
                return false;
            }
            return true;
        }
        if (!SameKind(v, *st.x)) return true;
        int cmp = CompareValues(v, *st.x);
        // Ascending runs on through equal values: for 20 in 10, 20, 20, 30 it records positions 0,
        // 1 and 2 and stops at 30, giving 2. Descending stops at the first equal value: 30, 20,
        // 20, 10 gives 1.
        if (st.kind == MatchKind::Ascending ? cmp <= 0 : cmp >= 0) {
            st.found = pos;
            return cmp != 0 || st.kind == MatchKind::Ascending;
        }
        // The first value past x ends the scan. If it is also the first of x's kind, found is
        // still -1 and the callers return #N/A.
        return false;
    });
    return st.found;
}

Value LookupValue(Evaluator& ev, const Node& n) {
    Value x = ev.Eval(n);
    return x;
}

Value Match(Evaluator& ev, Args a) {
    Value x = LookupValue(ev, a[0]);
    if (x.IsError()) return x;
    // An empty lookup value is #N/A at once, before the area is resolved, so it never matches an
    // empty cell.
    if (x.IsEmpty()) return Value::Error(ErrorCode::NA);
    Area area;
    FORMULA_TRY(ev.AreaOf(a[1], area));
    double type = 1;
    if (a.size() > 2) FORMULA_TRY(ev.Num(a[2], type));
    if (area.Rows() > 1 && area.Cols() > 1) return Value::Error(ErrorCode::NA);
    // Only the sign of the match type counts, and 0 asks for an exact match. When omitted it is 1,
    // ascending.
    MatchKind kind = type > 0 ? MatchKind::Ascending : type < 0 ? MatchKind::Descending : MatchKind::Exact;
    long pos = Lookup(ev, area, area.Cols() == 1, x, kind);
    if (pos < 0) return Value::Error(ErrorCode::NA);
    return Value::Number(double(pos + 1));
}

Value TableLookup(Evaluator& ev, Args a, bool vertical) {
    Value x = LookupValue(ev, a[0]);
    if (x.IsError()) return x;
    if (x.IsEmpty()) return Value::Error(ErrorCode::NA);
    Area table;
    FORMULA_TRY(ev.AreaOf(a[1], table));
    int index;
    FORMULA_TRY(ev.Int(a[2], index));
    bool sorted = true;
    if (a.size() > 3) FORMULA_TRY(ev.Boolean(a[3], sorted));
    // An index below 1 is #VALUE!, one beyond the table's width (VLOOKUP) or height (HLOOKUP) is
    // #REF!. Both are decided before the search, so they win over #N/A.
    if (index < 1) return Value::Error(ErrorCode::Value);
    if (index > (vertical ? table.Cols() : table.Rows())) return Value::Error(ErrorCode::Ref);
    // Lookup needs a single row or column, so a copy is narrowed to the first one; table stays
    // whole for fetching the result.
    Area key = table;
    if (vertical) key.col2 = key.col1;
    else key.row2 = key.row1;
    long pos = Lookup(ev, key, vertical, x, sorted ? MatchKind::Ascending : MatchKind::Exact);
    if (pos < 0) return Value::Error(ErrorCode::NA);
    // pos is 0-based and index 1-based. In B2:D10 with pos 4 and index 3, VLOOKUP reads row 2 + 4
    // = 6 and column 2 + 3 - 1 = 4, cell D6.
    return vertical ? ev.Cell(table, table.row1 + int(pos), table.col1 + index - 1)
                    : ev.Cell(table, table.row1 + index - 1, table.col1 + int(pos));
}
Value VLookup(Evaluator& ev, Args a) { return TableLookup(ev, a, true); }
Value HLookup(Evaluator& ev, Args a) { return TableLookup(ev, a, false); }

Value Index(Evaluator& ev, Args a) {
    Area area;
    FORMULA_TRY(ev.AreaOf(a[0], area));
    // 0 stands for an omitted row or column, and a 0 given by the formula is treated the same.
    int r = 0, c = 0;
    if (a[1].kind != NodeKind::Missing) FORMULA_TRY(ev.Int(a[1], r));
    if (a.size() > 2 && a[2].kind != NodeKind::Missing) FORMULA_TRY(ev.Int(a[2], c));
    // With two arguments on a single row the number is a column: r = 3, c = 0 becomes r = 0, c =
    // 3, and the next step sets r to 1. This must happen before the zeros are filled in.
    if (a.size() < 3 && area.Rows() == 1 && area.Cols() > 1) std::swap(r, c);  // INDEX(A1:E1, 3)
    if (r < 0 || c < 0) return Value::Error(ErrorCode::Value);
    if (r == 0 && area.Rows() == 1) r = 1;
    if (c == 0 && area.Cols() == 1) c = 1;
    if (r > area.Rows() || c > area.Cols()) return Value::Error(ErrorCode::Ref);
    if (r == 0 || c == 0) return Value::Error(ErrorCode::Value);  // a whole row or column
    return ev.Cell(area, area.row1 + r - 1, area.col1 + c - 1);
}

Value Choose(Evaluator& ev, Args a) {
    double i;
    FORMULA_TRY(ev.Num(a[0], i));
    i = std::trunc(i);
    // a[0] is the selector itself, so valid choices run from 1 to size - 1. The test is on the
    // double, before the cast, and only the chosen argument is evaluated.
    if (i < 1 || i >= double(a.size())) return Value::Error(ErrorCode::Value);
    return ev.Eval(a[std::size_t(i)]);
}

// ROW / COLUMN: of the formula's own cell, or of a reference's top-left cell.
Value RowCol(Evaluator& ev, Args a, bool row) {
    if (a.empty() || a[0].kind == NodeKind::Missing) return Value::Number(row ? ev.at.row : ev.at.col);
    const Node& u = Evaluator::Unwrap(a[0]);
    if (u.kind != NodeKind::Ref) return Value::Error(ErrorCode::Value);
    // The reference is resolved against the formula's cell first, and only its coordinates are
    // used; the cell it points to is not read.
    const Reference r = AbsoluteAt(u.Ref(), ev.at);
    if (r.invalid) return Value::Error(ErrorCode::Ref);
    return Value::Number(row ? r.row1 : r.col1);
}
Value Row(Evaluator& ev, Args a) { return RowCol(ev, a, true); }
Value Column(Evaluator& ev, Args a) { return RowCol(ev, a, false); }

Value RowsCols(Evaluator& ev, Args a, bool rows) {
    const Node& u = Evaluator::Unwrap(a[0]);
    if (u.kind != NodeKind::Ref) {
        // A non-reference counts as one row and one column. It is evaluated only so that its error
        // can be passed on.
        Value v = ev.Eval(u);
        return v.IsError() ? v : Value::Number(1);
    }
    const Reference r = AbsoluteAt(u.Ref(), ev.at);
    if (r.invalid) return Value::Error(ErrorCode::Ref);
    // Both ends are included: ROWS(A2:A5) is 5 - 2 + 1 = 4.
    return Value::Number(rows ? r.row2 - r.row1 + 1 : r.col2 - r.col1 + 1);
}
Value Rows(Evaluator& ev, Args a) { return RowsCols(ev, a, true); }
Value Columns(Evaluator& ev, Args a) { return RowsCols(ev, a, false); }

const FunctionDef kLookup[] = {
    {"MATCH", 2, 3, false, Match},
    {"INDEX", 2, 3, false, Index},
    {"VLOOKUP", 3, 4, false, VLookup},
    {"HLOOKUP", 3, 4, false, HLookup},
    {"CHOOSE", 2, -1, false, Choose},
    {"ROW", 0, 1, false, Row},
    {"COLUMN", 0, 1, false, Column},
    {"ROWS", 1, 1, false, Rows},
    {"COLUMNS", 1, 1, false, Columns},
};

}  // namespace

std::span<const FunctionDef> LookupFunctions() { return kLookup; }

}  // namespace corvanel::formula
