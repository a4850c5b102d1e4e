#pragma once
// The evaluator as the function handlers see it: values of arguments with spreadsheet
// coercion, areas of reference arguments, and their non-empty cells.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/formula/corners.h"
#include "platform/formula/formula.h"

namespace corvanel::formula {

// A reference resolved against the formula's position: sheet never 0.
struct Area {
    int book = 0, sheet = 1;
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    int Rows() const { return row2 - row1 + 1; }
    int Cols() const { return col2 - col1 + 1; }
    double Size() const { return double(Rows()) * Cols(); }
};

// A rectangular array of values (an area's cells or an operation over them), row by row.
struct Matrix {
    int rows = 1, cols = 1;
    std::vector<Value> cells;
    Value& At(int r, int c) { return cells[std::size_t(r) * cols + c]; }
    const Value& At(int r, int c) const { return cells[std::size_t(r) * cols + c]; }
};

// A number as a formula turns it into text (A1&"", CONCATENATE): NumberToText's form while
// the integer part has at most 15 digits, the exponent form beyond ("1E+20",
// "1.23456789012346E+17"), as the spreadsheet's General form does.
std::string NumberToGeneralText(double n);
// Text a formula reads as a number: a plain number, one with thousands separators
// ("1,000", "-1,234.5") or an ISO date ("2024-01-15", as its serial).
bool TextNumber(std::string_view text, double& out);
// Coercions: a number from empty (0), bool (0/1), number text; else #VALUE! or the error.
// Text from a number is in the General form (NumberToGeneralText).
ErrorCode ToNumber(const Value& v, double& out);
ErrorCode ToString(const Value& v, std::string& out);
ErrorCode ToBool(const Value& v, bool& out);

// Sums that balance come out 0: a result within a relative 2^-44 of cancelling is 0.
double ApproxAdd(double a, double b);
double ApproxSub(double a, double b);
// Equal to about 15 significant digits (2^-48 relative), as spreadsheets compare numbers.
bool ApproxEqual(double a, double b);
// A number result: #NUM! when it is not finite, -0 made 0.
inline Value NumberResult(double v) {
    if (!std::isfinite(v)) return Value::Error(ErrorCode::Num);
    return Value::Number(v == 0.0 ? 0.0 : v);
}

// Spreadsheet ordering: numbers < text < booleans, text case-insensitive; empty compares as
// the other side's zero value. < 0, 0, > 0.
int CompareValues(const Value& a, const Value& b);
Value ApplyBinary(NodeKind k, const Value& a, const Value& b);
Value ApplyUnary(NodeKind k, const Value& a);

// Compensated (Neumaier) summation, snapped to 0 where the terms cancel.
class Summer {
public:
    void Add(double x);
    double Total() const;
    int Count() const { return count_; }
private:
    double sum_ = 0, comp_ = 0, absSum_ = 0;
    int count_ = 0;
};

// A context that resolves a reference's sheet and reads its cell in one call. A book's
// recalculation reads tens of thousands of single cells, each of them otherwise a resolve
// (book bound? which sheet?) and a read through EvalContext. It must read exactly as
// BookBound, ExternalSheet and PeekCell do.
class DirectContext : public EvalContext {
public:
    // The cell (row, col) of the sheet that `stored` names from a formula on sheet atSheet,
    // in place and valid until the next write. False when the book or sheet cannot be
    // resolved (#REF!); v is nullptr for a resolved sheet the book does not have.
    virtual bool PeekAt(const Reference& stored, int atSheet, int row, int col, const Value*& v) = 0;
};

// The values of a formula's repeated calls (Formula::Repeats) within one evaluation: each
// is computed where it is first met and read back at its other places.
class RepeatMemo {
public:
    explicit RepeatMemo(const Formula::Repeats& r) : r_(r) {}
    // The group of n, or -1 when n is none of the repeated calls.
    int GroupOf(const Node& n) const {
        for (std::size_t i = 0; i < r_.nodes.size(); ++i)
            if (r_.nodes[i] == &n) return r_.group[i];
        return -1;
    }
    bool known[Formula::kMostRepeatGroups] = {};
    Value values[Formula::kMostRepeatGroups];

private:
    const Formula::Repeats& r_;
};

class Evaluator {
public:
    Evaluator(const CellPos& at, EvalContext& ctx) : at(at), ctx(ctx) {}
    Evaluator(const CellPos& at, DirectContext& ctx) : at(at), ctx(ctx), direct_(&ctx) {}

    // The value of a node; a range gives the cell of implicit intersection. Empty stays
    // Empty (a blank cell), so callers can tell it from 0.
    Value Eval(const Node& n);

    // Strips brackets around a reference: (A1:B5) is still a reference.
    static const Node& Unwrap(const Node& n);
    static bool IsRef(const Node& n) { return Unwrap(n).kind == NodeKind::Ref; }
    // The area of a reference argument; #VALUE! when the node is no reference.
    ErrorCode AreaOf(const Node& n, Area& a);
    ErrorCode Resolve(const Reference& r, Area& a);

    Value Cell(const Area& a, int row, int col) { return ctx.CellValue(a.book, a.sheet, row, col); }
    // The same value read in place where the context lends it, else copied into scratch:
    // valid until the next write or the next use of scratch.
    const Value& CellIn(const Area& a, int row, int col, Value& scratch) {
        const Value* v;
        if (!ctx.PeekCell(a.book, a.sheet, row, col, v)) return scratch = Cell(a, row, col);
        if (!v) return scratch = Value::Error(ErrorCode::Ref);
        return *v;
    }

    // Visits the non-empty cells of an area: f(row, col, value) -> false to stop.
    template <class F>
    void ForEachCell(const Area& a, F&& f) {
        auto* fp = &f;  // one pointer: the std::function keeps it without allocating
        ctx.ForEachCell(a.book, a.sheet, a.row1, a.col1, a.row2, a.col2,
                        [fp](int r, int c, const Value& v) { return bool((*fp)(r, c, v)); });
    }

    // The values an argument stands for: a reference's non-empty cells (fromRef true),
    // otherwise the argument's single value. f(value, fromRef) -> false to stop.
    // Returns the error of a reference that cannot be resolved.
    template <class F>
    ErrorCode ForEachValue(const Node& n, F&& f) {
        const Node& u = Unwrap(n);
        if (u.kind == NodeKind::Ref) {
            if (direct_) {
                // One cell read in one call; an area is walked below.
                const Reference& r = u.Ref();
                int row1, col1, row2, col2;
                if (!detail::CornersAt(r, at, row1, col1, row2, col2)) return ErrorCode::Ref;
                if (row1 == row2 && col1 == col2) {
                    const Value* v;
                    if (!direct_->PeekAt(r, at.sheet, row1, col1, v)) return ErrorCode::Ref;
                    if (v && !v->IsEmpty()) f(*v, true);
                    return ErrorCode::None;
                }
            }
            Area a;
            if (ErrorCode e = Resolve(u.Ref(), a); e != ErrorCode::None) return e;
            const Value* v;
            // One cell (OR(A5,E5,...)) is looked up rather than walked.
            if (a.row1 == a.row2 && a.col1 == a.col2 && ctx.PeekCell(a.book, a.sheet, a.row1, a.col1, v)) {
                if (v && !v->IsEmpty()) f(*v, true);
                return ErrorCode::None;
            }
            ForEachCell(a, [&f](int, int, const Value& v) { return f(v, true); });
            return ErrorCode::None;
        }
        Value v = Eval(u);
        f(v, false);
        return ErrorCode::None;
    }

    ErrorCode Num(const Node& n, double& out) { return ToNumber(Eval(n), out); }
    ErrorCode Str(const Node& n, std::string& out) { return ToString(Eval(n), out); }
    ErrorCode Boolean(const Node& n, bool& out) { return ToBool(Eval(n), out); }
    // An integer argument, truncated toward zero (#NUM! beyond the int range).
    ErrorCode Int(const Node& n, int& out);

    // The node as an array (areas dense, operators element by element), for SUMPRODUCT.
    // An error in building it (an unresolved reference, mismatched sizes) comes back in err.
    Matrix EvalMatrix(const Node& n, ErrorCode& err);

    const CellPos& at;
    EvalContext& ctx;

    // Calls repeated in the formula being evaluated are computed once (see RepeatMemo).
    void UseMemo(RepeatMemo* memo) { memo_ = memo; }

private:
    Value RefValue(const Reference& r);
    // A function call where the formula has repeated calls: each of those computed once.
    Value CallOnce(const Node& n);
    DirectContext* direct_ = nullptr;
    RepeatMemo* memo_ = nullptr;
};

// Evaluate (formula.h) through a context that reads single cells in one call.
Value EvaluateDirect(const Formula& f, const CellPos& at, DirectContext& ctx);

}  // namespace corvanel::formula

// Returns the error from a handler when an argument could not be read.
#define FORMULA_TRY(expr)                                                        \
    do {                                                                         \
        if (::corvanel::ErrorCode e_ = (expr); e_ != ::corvanel::ErrorCode::None) \
            return ::corvanel::Value::Error(e_);                                 \
    } while (0)
