// SUM, MIN, MAX, AVERAGE, COUNT, COUNTA, COUNTBLANK, SUMIF, COUNTIF, SUMPRODUCT.
#include <algorithm>
#include <cmath>

#include "platform/formula/criteria.h"
#include "platform/formula/eval.h"
#include "platform/formula/functions.h"
#include "platform/formula/lookup_index.h"

namespace corvanel::formula {

namespace {

using Args = std::span<const Node>;

// The numbers of the arguments as SUM sees them: from references only numbers (text and
// booleans there are skipped); given directly, booleans and number text count too.
// The first error met stops the walk.
template <class F>
ErrorCode ForEachNumber(Evaluator& ev, Args args, F&& f) {
    ErrorCode err = ErrorCode::None;
    for (const Node& n : args) {
        if (n.kind == NodeKind::Missing) continue;
        ErrorCode e = ev.ForEachValue(n, [&](const Value& v, bool fromRef) {
            switch (v.kind) {
            case ValueKind::Number: f(v.number); return true;
            case ValueKind::Error: err = v.error; return false;
            case ValueKind::Bool: if (!fromRef) f(v.boolean ? 1.0 : 0.0); return true;
            case ValueKind::Text:
                if (!fromRef) {
                    double x;
                    if (!TextNumber(v.text, x)) {
                        err = ErrorCode::Value;
                        return false;
                    }
                    f(x);
                }
                return true;
            default: return true;
            }
        });
        if (e != ErrorCode::None) return e;
        if (err != ErrorCode::None) return err;
    }
    return ErrorCode::None;
}

Value Sum(Evaluator& ev, Args a) {
    Summer s;
    FORMULA_TRY(ForEachNumber(ev, a, [&s](double x) { s.Add(x); }));
    return NumberResult(s.Total());
}

Value Average(Evaluator& ev, Args a) {
    Summer s;
    FORMULA_TRY(ForEachNumber(ev, a, [&s](double x) { s.Add(x); }));
    if (s.Count() == 0) return Value::Error(ErrorCode::Div0);
    return NumberResult(s.Total() / s.Count());
}

Value MinMax(Evaluator& ev, Args a, bool max) {
    bool any = false;
    double best = 0;
    FORMULA_TRY(ForEachNumber(ev, a, [&](double x) {
        if (!any || (max ? x > best : x < best)) best = x;
        any = true;
    }));
    return NumberResult(best);
}
Value Min(Evaluator& ev, Args a) { return MinMax(ev, a, false); }
Value Max(Evaluator& ev, Args a) { return MinMax(ev, a, true); }

Value Count(Evaluator& ev, Args a) {
    double n = 0;
    for (const Node& arg : a) {
        if (arg.kind == NodeKind::Missing) continue;
        ev.ForEachValue(arg, [&n](const Value& v, bool fromRef) {
            double x;
            if (v.IsNumber() || (!fromRef && (v.IsBool() || (v.IsText() && TextNumber(v.text, x))))) ++n;
            return true;
        });
    }
    return Value::Number(n);
}

Value CountA(Evaluator& ev, Args a) {
    double n = 0;
    for (const Node& arg : a) {
        if (arg.kind == NodeKind::Missing) continue;
        ErrorCode e = ev.ForEachValue(arg, [&n](const Value& v, bool) {
            if (!v.IsEmpty()) ++n;
            return true;
        });
        if (e != ErrorCode::None) ++n;  // an unresolvable reference is an error value
    }
    return Value::Number(n);
}

Value CountBlank(Evaluator& ev, Args a) {
    Area area;
    FORMULA_TRY(ev.AreaOf(a[0], area));
    double filled = 0;
    ev.ForEachCell(area, [&filled](int, int, const Value& v) {
        if (!(v.IsText() && v.text.empty())) ++filled;
        return true;
    });
    return Value::Number(area.Size() - filled);
}

// Calls f(row, col, value) for the cells of `area` that an equality criterion matches, in
// reading order, through the area's index; false when there is no index to use.
template <class F>
bool ForEachIndexedMatch(Evaluator& ev, const Area& area, const Criterion& crit, F&& f) {
    const Value* key = crit.EqualityOperand();
    const ExactIndex* index = key ? IndexFor(ev.ctx, area) : nullptr;
    if (!index) return false;
    // One list for the thread, kept: a book of keyed totals asks this thousands of times,
    // and f only reads cells, so no other use of the list begins before this one ends.
    thread_local std::vector<std::uint32_t> hits;
    hits.clear();
    index->Candidates(*key, hits);
    const int cols = area.Cols();
    Value scratch;
    for (std::uint32_t p : hits) {
        const int r = area.row1 + int(p / unsigned(cols)), c = area.col1 + int(p % unsigned(cols));
        const Value& v = ev.CellIn(area, r, c, scratch);
        if (crit.Matches(v) && !f(r, c, v)) break;
    }
    return true;
}

Value CountIf(Evaluator& ev, Args a) {
    Area area;
    FORMULA_TRY(ev.AreaOf(a[0], area));
    Criterion crit(ev.Eval(a[1]));
    double matched = 0, filled = 0;
    if (ForEachIndexedMatch(ev, area, crit, [&](int, int, const Value&) { return ++matched, true; }))
        return Value::Number(matched);
    ev.ForEachCell(area, [&](int, int, const Value& v) {
        ++filled;
        if (crit.Matches(v)) ++matched;
        return true;
    });
    if (crit.MatchesEmpty()) matched += area.Size() - filled;
    return Value::Number(matched);
}

Value SumIf(Evaluator& ev, Args a) {
    Area crit, sum;
    FORMULA_TRY(ev.AreaOf(a[0], crit));
    sum = crit;
    if (a.size() > 2 && a[2].kind != NodeKind::Missing) {
        FORMULA_TRY(ev.AreaOf(a[2], sum));
        // The sum area has the shape of the criteria area, from its own top-left cell.
        sum.row2 = std::min(sum.row1 + crit.Rows() - 1, kMaxRows);
        sum.col2 = std::min(sum.col1 + crit.Cols() - 1, kMaxCols);
    }
    Criterion c(ev.Eval(a[1]));
    int dr = sum.row1 - crit.row1, dc = sum.col1 - crit.col1;
    bool same = dr == 0 && dc == 0 && sum.sheet == crit.sheet && sum.book == crit.book;
    Summer s;
    ErrorCode err = ErrorCode::None;
    auto add = [&](const Value& v) {
        if (v.IsNumber()) s.Add(v.number);
        else if (v.IsError()) err = v.error;
        return err == ErrorCode::None;
    };
    Value scratch;
    auto addMatch = [&](int r, int col, const Value& v) {
        return same ? add(v) : add(ev.CellIn(sum, r + dr, col + dc, scratch));
    };
    if (ForEachIndexedMatch(ev, crit, c, addMatch)) {
        // done through the index
    } else if (!c.MatchesEmpty()) {
        ev.ForEachCell(crit, [&](int r, int col, const Value& v) { return !c.Matches(v) || addMatch(r, col, v); });
    } else if (same) {
        // Blank criteria cells match: walk the cells that have something to add instead.
        ev.ForEachCell(sum, [&](int, int, const Value& v) { return !c.Matches(v) || add(v); });
    } else {
        // As above, with the criteria cells that are not blank read once beside them, by
        // their place in the area (both areas have one shape and are read in one order).
        auto place = [&](const Area& a, int r, int col) { return long(r - a.row1) * crit.Cols() + (col - a.col1); };
        std::vector<std::pair<long, Value>> filled;
        ev.ForEachCell(crit, [&](int r, int col, const Value& v) {
            filled.emplace_back(place(crit, r, col), v);
            return true;
        });
        const Value blank;
        std::size_t k = 0;
        ev.ForEachCell(sum, [&](int r, int col, const Value& v) {
            const long p = place(sum, r, col);
            while (k < filled.size() && filled[k].first < p) ++k;
            const bool hasKey = k < filled.size() && filled[k].first == p;
            return !c.Matches(hasKey ? filled[k].second : blank) || add(v);
        });
    }
    if (err != ErrorCode::None) return Value::Error(err);
    return NumberResult(s.Total());
}

Value SumProduct(Evaluator& ev, Args a) {
    std::vector<Matrix> ms;
    ms.reserve(a.size());
    for (const Node& n : a) {
        ErrorCode e = ErrorCode::None;
        ms.push_back(ev.EvalMatrix(n, e));
        if (e != ErrorCode::None) return Value::Error(e);
        if (ms.back().rows != ms.front().rows || ms.back().cols != ms.front().cols)
            return Value::Error(ErrorCode::Value);
    }
    Summer s;
    std::size_t count = ms.front().cells.size();
    for (std::size_t i = 0; i < count; ++i) {
        double p = 1;
        for (const Matrix& m : ms) {
            const Value& v = m.cells[i];
            if (v.IsError()) return v;
            p *= v.IsNumber() ? v.number : 0.0;  // text, booleans and blanks count as 0
        }
        s.Add(p);
    }
    return NumberResult(s.Total());
}

const FunctionDef kStats[] = {
    {"SUM", 1, -1, false, Sum},
    {"MIN", 1, -1, false, Min},
    {"MAX", 1, -1, false, Max},
    {"AVERAGE", 1, -1, false, Average},
    {"COUNT", 1, -1, false, Count},
    {"COUNTA", 1, -1, false, CountA},
    {"COUNTBLANK", 1, 1, false, CountBlank},
    {"COUNTIF", 2, 2, false, CountIf},
    {"SUMIF", 2, 3, false, SumIf},
    {"SUMPRODUCT", 1, -1, false, SumProduct},
};

}  // namespace

std::span<const FunctionDef> StatFunctions() { return kStats; }

}  // namespace corvanel::formula
