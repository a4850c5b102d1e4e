// Scalar evaluation: operators, coercion, references with implicit intersection.
#include "platform/formula/eval.h"

#include <cmath>

#include "platform/formula/corners.h"
#include "platform/formula/dates.h"
#include "platform/formula/functions.h"
#include "platform/formula/textutil.h"
#include "platform/numformat.h"

namespace corvanel::formula {

namespace {
// Relative tolerance for a sum or difference that nearly cancels, about 5.7e-14.
constexpr double k2Pow44 = 1.0 / 17592186044416.0;          // 2^-44
// Tighter relative tolerance, about 3.6e-15, for equality and for the totals of Summer.
constexpr double k2Pow48 = 1.0 / (16777216.0 * 16777216.0);  // 2^-48
}  // namespace

namespace {

std::string_view Trimmed(std::string_view t) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return t;
}

// True when count characters from position from exist and are all digits. The length test comes
// first so that callers may ask past the end of the text.
bool Digits(std::string_view t, std::size_t from, std::size_t count) {
    if (from + count > t.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// "yyyy-mm-dd" (month and day of one or two digits) that names a real day.
bool IsoDate(std::string_view t, double& out) {
    // The shortest form is "2024-1-5" with 8 characters and the longest "2024-01-05" with 10.
    if (t.size() < 8 || t.size() > 10 || !Digits(t, 0, 4) || t[4] != '-') return false;
    // The second dash sits at index 6 or 7, after a month of one or two digits; the day then takes
    // the rest of the text.
    const std::size_t dash = t.find('-', 5);
    if (dash == std::string_view::npos || dash < 6 || dash > 7) return false;
    if (!Digits(t, 5, dash - 5) || t.size() - dash - 1 < 1 || t.size() - dash - 1 > 2 ||
        !Digits(t, dash + 1, t.size() - dash - 1))
        return false;
    auto number = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from; i < to; ++i) n = n * 10 + (t[i] - '0');
        return n;
    };
    const int y = number(0, 4), m = number(5, dash), d = number(dash + 1, t.size());
    // The month is checked before DaysInMonth, which indexes a table with it. A date such as
    // 2023-02-29 is refused here, because SerialFromDate would roll it over to March 1.
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, unsigned(m))) return false;
    out = SerialFromDate(y, m, d);
    return true;
}

// Digits grouped by threes with commas ("1,000", "-12,345.6"): the number without them.
bool Grouped(std::string_view t, double& out) {
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    std::size_t lead = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    // The first group has one to three digits and a comma must follow, so "1234,567" is no number.
    if (i == lead || i - lead > 3 || i >= t.size() || t[i] != ',') return false;
    std::string plain(t.substr(0, i));
    while (i < t.size() && t[i] == ',') {
        if (!Digits(t, i + 1, 3)) return false;
        plain.append(t.substr(i + 1, 3));
        // Steps over the comma and its three digits. In "-12,345.6" i goes from 3 to 7, the point,
        // and plain holds "-12345".
        i += 4;
    }
    // After the last full group only a decimal point may follow, which refuses "1,0000".
    if (i < t.size() && t[i] != '.') return false;
    plain.append(t.substr(i));
    return TextToNumber(plain, out);
}

}  // namespace

// Below 1e15 in magnitude NumberToText decides; from there on the text is built in scientific form
// from the decimal digits. The exponent counts from a point before the first digit, hence the - 1:
// digits "15" with exponent 21 give "1.5E+20".
std::string NumberToGeneralText(double n) {
    if (!std::isfinite(n) || std::fabs(n) < 1e15) return NumberToText(n);
    const Decimal15 d = ToDecimal15(n);
    if (d.count == 0 || d.exponent <= 15) return NumberToText(n);
    std::string s;
    if (d.negative) s += '-';
    s += d.digits[0];
    if (d.count > 1) {
        s += '.';
        s.append(d.digits + 1, std::size_t(d.count - 1));
    }
    s += "E+" + std::to_string(d.exponent - 1);
    return s;
}

// Tries the plain number first, then one of two other spellings. A comma commits the text to
// Grouped; otherwise a dash after the first character, so not a leading minus, leads to IsoDate.
bool TextNumber(std::string_view text, double& out) {
    if (TextToNumber(text, out)) return true;
    const std::string_view t = Trimmed(text);
    if (t.find(',') != std::string_view::npos) return Grouped(t, out);
    return t.find('-', 1) != std::string_view::npos && IsoDate(t, out);
}

// Coerces an operand to a number: blank is 0, TRUE is 1, and text must spell a number or it gives
// #VALUE!. An error value comes back as its own code, so it passes through arithmetic unchanged.
// Use out only when the result is None.
ErrorCode ToNumber(const Value& v, double& out) {
    switch (v.kind) {
    case ValueKind::Number: out = v.number; return ErrorCode::None;
    case ValueKind::Empty: out = 0; return ErrorCode::None;
    case ValueKind::Bool: out = v.boolean ? 1 : 0; return ErrorCode::None;
    case ValueKind::Text: return TextNumber(v.text, out) ? ErrorCode::None : ErrorCode::Value;
    case ValueKind::Error: return v.error;
    }
    return ErrorCode::Value;
}

ErrorCode ToString(const Value& v, std::string& out) {
    if (v.kind == ValueKind::Error) return v.error;
    if (v.kind == ValueKind::Text) out = v.text;
    else if (v.kind == ValueKind::Number) out = NumberToGeneralText(v.number);
    else out = ValueToText(v);
    return ErrorCode::None;
}

// Any number but 0 is true and blank is false. Text counts only as the words TRUE or FALSE, so "1"
// gives #VALUE! here although ToNumber accepts it.
ErrorCode ToBool(const Value& v, bool& out) {
    switch (v.kind) {
    case ValueKind::Number: out = v.number != 0; return ErrorCode::None;
    case ValueKind::Empty: out = false; return ErrorCode::None;
    case ValueKind::Bool: out = v.boolean; return ErrorCode::None;
    case ValueKind::Text:
        if (EqualNoCase(v.text, "TRUE")) out = true;
        else if (EqualNoCase(v.text, "FALSE")) out = false;
        else return ErrorCode::Value;
        return ErrorCode::None;
    case ValueKind::Error: return v.error;
    }
    return ErrorCode::Value;
}

// Gives exactly 0 when operands of opposite sign cancel to within 2^-44 of a, so that binary
// rounding does not show. Operands of the same sign cannot cancel and keep their plain sum.
double ApproxAdd(double a, double b) {
    double s = a + b;
    if (((a < 0 && b > 0) || (a > 0 && b < 0)) && std::fabs(s) < std::fabs(a) * k2Pow44) return 0.0;
    return s;
}

// ApproxAdd for a difference, where equal signs are what cancels. With a = 0.1+0.2 and b = 0.3 the
// rest is about 5.6e-17, far below 0.3 * 2^-44 (about 1.7e-14), so the result is 0.
double ApproxSub(double a, double b) {
    double s = a - b;
    if (((a < 0 && b < 0) || (a > 0 && b > 0)) && std::fabs(s) < std::fabs(a) * k2Pow44) return 0.0;
    return s;
}

// The difference must be within tolerance of both operands, which keeps the test symmetric. Zero
// equals only zero, since no relative tolerance exists there, and an infinity equals only itself.
bool ApproxEqual(double a, double b) {
    if (a == b) return true;
    if (a == 0.0 || b == 0.0) return false;
    double d = std::fabs(a - b);
    return std::isfinite(d) && d < std::fabs(a) * k2Pow48 && d < std::fabs(b) * k2Pow48;
}

void Summer::Add(double x) {
    double t = sum_ + x;
    // Compensated summation: comp_ gathers the low bits that rounding drops from t. They are lost
    // from the smaller term, so the larger one has to be subtracted first to recover them.
    if (std::fabs(sum_) >= std::fabs(x)) comp_ += (sum_ - t) + x;
    else comp_ += (x - t) + sum_;
    sum_ = t;
    absSum_ += std::fabs(x);
    ++count_;
}

double Summer::Total() const {
    double t = sum_ + comp_;
    // Terms that cancel in decimal leave only their representation error (at most
    // 2^-53 of each term): show 0 as a spreadsheet does.
    if (std::fabs(t) <= absSum_ * k2Pow48) return 0.0;
    return t;
}

// Orders two values by sign: numbers before text, text before booleans, whatever their contents.
// Blank has no rank of its own; it acts as 0, "" or FALSE to suit the other side. Errors have no
// order here, and ApplyBinary returns them before it compares.
int CompareValues(const Value& a, const Value& b) {
    auto rank = [](ValueKind k) { return k == ValueKind::Number ? 0 : k == ValueKind::Text ? 1 : 2; };
    if (a.IsEmpty() && b.IsEmpty()) return 0;
    if (a.IsEmpty() || b.IsEmpty()) {
        const Value& other = a.IsEmpty() ? b : a;
        // For 5 against blank, c is -1 (0 is below 5) and the sign -1 turns it into 1: 5 is
        // greater.
        int sign = a.IsEmpty() ? 1 : -1;  // compares (empty, other); flipped when empty is b
        int c = 0;
        switch (other.kind) {
        case ValueKind::Number: c = ApproxEqual(0.0, other.number) ? 0 : (0.0 < other.number ? -1 : 1); break;
        case ValueKind::Text: c = other.text.empty() ? 0 : -1; break;
        case ValueKind::Bool: c = other.boolean ? -1 : 0; break;
        default: c = 0;
        }
        return sign * c;
    }
    int ra = rank(a.kind), rb = rank(b.kind);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (a.kind) {
    case ValueKind::Number:
        if (ApproxEqual(a.number, b.number)) return 0;
        return a.number < b.number ? -1 : 1;
    case ValueKind::Text: return CompareNoCase(a.text, b.text);
    case ValueKind::Bool: return int(a.boolean) - int(b.boolean);
    default: return 0;
    }
}

namespace {
// Whether a comparison holds, given the sign of CompareValues.
bool Holds(NodeKind k, int order) {
    switch (k) {
    case NodeKind::Eq: return order == 0;
    case NodeKind::Ne: return order != 0;
    case NodeKind::Lt: return order < 0;
    case NodeKind::Le: return order <= 0;
    case NodeKind::Gt: return order > 0;
    default: return order >= 0;
    }
}

// Relies on the six comparison kinds standing together in NodeKind, from Eq to Ge.
bool IsComparison(NodeKind k) { return k >= NodeKind::Eq && k <= NodeKind::Ge; }

// CompareValues(a, text) for a value that is no error.
int CompareWithText(const Value& a, std::string_view text) {
    switch (a.kind) {
    case ValueKind::Empty: return text.empty() ? 0 : -1;
    case ValueKind::Number: return -1;
    case ValueKind::Text: return CompareNoCase(a.text, text);
    default: return 1;
    }
}

// The longest text a cell holds; beyond it chains of & would grow without bound.
constexpr std::size_t kMaxText = 32767;

// The zero bases are settled before pow, which would return 1 for 0^0 and infinity for 0^-1. A
// negative base with a fractional exponent, such as (-8)^0.5, yields NaN and so #NUM!.
Value Power(double x, double y) {
    if (x == 0 && y == 0) return Value::Error(ErrorCode::Num);
    if (x == 0 && y < 0) return Value::Error(ErrorCode::Div0);
    double r = std::pow(x, y);
    if (std::isnan(r)) return Value::Error(ErrorCode::Num);
    return NumberResult(r);
}
}  // namespace

// Applies an operator to values already evaluated. An error on the left wins over one on the
// right, and for arithmetic the left operand is also converted first, so its failure is the one
// reported.
Value ApplyBinary(NodeKind k, const Value& a, const Value& b) {
    if (a.IsError()) return a;
    if (b.IsError()) return b;
    switch (k) {
    case NodeKind::Add: case NodeKind::Sub: case NodeKind::Mul: case NodeKind::Div: case NodeKind::Pow: {
        double x, y;
        if (ErrorCode e = ToNumber(a, x); e != ErrorCode::None) return Value::Error(e);
        if (ErrorCode e = ToNumber(b, y); e != ErrorCode::None) return Value::Error(e);
        switch (k) {
        case NodeKind::Add: return NumberResult(ApproxAdd(x, y));
        case NodeKind::Sub: return NumberResult(ApproxSub(x, y));
        case NodeKind::Mul: return NumberResult(x * y);
        case NodeKind::Div:
            if (y == 0) return Value::Error(ErrorCode::Div0);
            return NumberResult(x / y);
        default: return Power(x, y);
        }
    }
    case NodeKind::Concat: {
        std::string s, t;
        // The codes returned by ToString can be ignored, because ToString fails only on errors and
        // those have returned above.
        ToString(a, s);
        ToString(b, t);
        s += t;
        if (s.size() > kMaxText) return Value::Error(ErrorCode::Value);
        return Value::Text(std::move(s));
    }
    case NodeKind::Eq: case NodeKind::Ne: case NodeKind::Lt: case NodeKind::Le: case NodeKind::Gt:
    case NodeKind::Ge: return Value::Bool(Holds(k, CompareValues(a, b)));
    default: return Value::Error(ErrorCode::Value);
    }
}

// Plus hands its operand back untouched, so +"abc" stays text. Negate and percent convert it
// first; 50% becomes 0.5.
Value ApplyUnary(NodeKind k, const Value& a) {
    if (k == NodeKind::Plus) return a;
    double x;
    if (ErrorCode e = ToNumber(a, x); e != ErrorCode::None) return Value::Error(e);
    return NumberResult(k == NodeKind::Negate ? -x : x / 100.0);
}

const Node& Evaluator::Unwrap(const Node& n) {
    const Node* p = &n;
    while (p->kind == NodeKind::Paren) p = &p->args[0];
    return *p;
}

// Turns a stored reference into concrete corners, book and sheet for the formula's cell. A failure
// is #REF! and may leave the area partly written, so read it only after None.
ErrorCode Evaluator::Resolve(const Reference& stored, Area& a) {
    // Read in place: every evaluation resolves its references, and a copy costs more.
    int row1, col1, row2, col2;
    if (!detail::CornersAt(stored, at, row1, col1, row2, col2)) return ErrorCode::Ref;
    a.book = stored.book;
    if (stored.book > 0) {
        if (!ctx.BookBound(stored.book)) return ErrorCode::Ref;
        // A reference into another book finds its sheet by name through the context; a result of 0
        // or less means there is none.
        a.sheet = ctx.ExternalSheet(stored.book, stored.sheetText);
        if (a.sheet <= 0) return ErrorCode::Ref;
    } else {
        if (stored.sheet < 0) return ErrorCode::Ref;
        // Sheet 0 stands for the formula's own sheet; negative numbers were refused just above.
        a.sheet = stored.sheet == 0 ? at.sheet : stored.sheet;
    }
    a.row1 = row1, a.col1 = col1, a.row2 = row2, a.col2 = col2;
    return ErrorCode::None;
}

// Gives the area itself instead of its value, for a node that is a reference, with or without
// parentheses. Any other expression is #VALUE!.
ErrorCode Evaluator::AreaOf(const Node& n, Area& a) {
    const Node& u = Unwrap(n);
    if (u.kind != NodeKind::Ref) return ErrorCode::Value;
    return Resolve(u.Ref(), a);
}

ErrorCode Evaluator::Int(const Node& n, int& out) {
    double x;
    if (ErrorCode e = Num(n, x); e != ErrorCode::None) return e;
    x = std::trunc(x);
    // Written as a negated range test so that NaN fails too; the cast below would be undefined for
    // it and for values outside int. Truncation goes toward zero: -2.9 gives -2.
    if (!(x >= -2147483647.0 && x <= 2147483647.0)) return ErrorCode::Num;
    out = int(x);
    return ErrorCode::None;
}

namespace {

// Implicit intersection: the cell of the area in the formula's row or column (the area's
// own cell when it has one); false when there is none.
bool IntersectionAt(const CellPos& at, int row1, int col1, int row2, int col2, int& row, int& col) {
    row = row1;
    col = col1;
    // From C5, A1:A10 gives A5; from D9, B2:F2 gives D2. A block of several rows and columns has
    // no such cell, and a single cell is taken wherever the formula stands.
    if (row1 == row2 && col1 == col2) return true;
    if (col1 == col2 && at.row >= row1 && at.row <= row2) {
        row = at.row;
        return true;
    }
    if (row1 == row2 && at.col >= col1 && at.col <= col2) {
        col = at.col;
        return true;
    }
    return false;
}

}  // namespace

// Reads a reference as one value. With a direct context the cell is peeked at without building an
// Area; otherwise, or when nothing intersects, Resolve runs first, so #REF! takes precedence over
// #VALUE!.
Value Evaluator::RefValue(const Reference& r) {
    if (direct_) {
        int row1, col1, row2, col2;
        if (!detail::CornersAt(r, at, row1, col1, row2, col2)) return Value::Error(ErrorCode::Ref);
        // With no cell to take it is #VALUE!, unless the sheet is #REF!: the general path tells.
        int row, col;
        if (IntersectionAt(at, row1, col1, row2, col2, row, col)) {
            const Value* v;
            if (!direct_->PeekAt(r, at.sheet, row, col, v) || !v) return Value::Error(ErrorCode::Ref);
            return *v;
        }
    }
    Area a;
    if (ErrorCode e = Resolve(r, a); e != ErrorCode::None) return Value::Error(e);
    int row, col;
    if (!IntersectionAt(at, a.row1, a.col1, a.row2, a.col2, row, col)) return Value::Error(ErrorCode::Value);
    Value scratch;
    const Value& v = CellIn(a, row, col, scratch);
    // CellIn may answer with scratch or with a value held elsewhere. Only scratch belongs to this
    // call and may be moved from; the other is copied.
    return &v == &scratch ? std::move(scratch) : v;
}

namespace {
// A function node's call.
[[gnu::always_inline]] inline Value Call(Evaluator& ev, const Node& n) {
    static const std::vector<FunctionDef>& defs = FunctionDefs();
    if (n.function < 0 || std::size_t(n.function) >= defs.size()) return Value::Error(ErrorCode::Name);
    const FunctionDef& d = defs[std::size_t(n.function)];
    int count = int(n.args.size());
    if (count < d.minArgs || (d.maxArgs >= 0 && count > d.maxArgs)) return Value::Error(ErrorCode::Value);
    return d.handler(ev, n.args);
}
}  // namespace

// Evaluates the tree recursively. Errors travel as ordinary values, and a blank stays blank
// between nodes; only Result turns it into 0 at the root.
Value Evaluator::Eval(const Node& n) {
    switch (n.kind) {
    case NodeKind::Number: return Value::Number(n.Number());
    case NodeKind::Text: {
        // The literal's characters are shared, not copied: a report evaluates thousands.
        Value v;
        v.kind = ValueKind::Text;
        v.text = ValueText(n.Text().Shared());
        return v;
    }
    case NodeKind::Bool: return Value::Bool(n.boolean);
    case NodeKind::Error: return Value::Error(n.error);
    case NodeKind::Ref: return RefValue(n.Ref());
    case NodeKind::Missing: return Value();
    case NodeKind::Paren: return Eval(n.args[0]);
    case NodeKind::Negate: case NodeKind::Plus: case NodeKind::Percent:
        return ApplyUnary(n.kind, Eval(n.args[0]));
    case NodeKind::Function: {
        if (memo_) [[unlikely]]
            return CallOnce(n);
        return Call(*this, n);
    }
    default: {
        // The kinds not named above are the binary operators, so two arguments are expected.
        const Node &left = n.args[0], &right = n.args[1];
        // A text literal is compared where the formula holds it, without a value made of it.
        if (IsComparison(n.kind) && right.kind == NodeKind::Text) {
            Value a = Eval(left);
            if (a.IsError()) return a;
            return Value::Bool(Holds(n.kind, CompareWithText(a, right.Text())));
        }
        if (IsComparison(n.kind) && left.kind == NodeKind::Text) {
            Value b = Eval(right);
            if (b.IsError()) return b;
            // The operands are swapped, so the order is negated. For "a"<B1 with 5 in B1,
            // CompareWithText gives -1, negated to 1, and the comparison is false: text sorts
            // after numbers.
            return Value::Bool(Holds(n.kind, -CompareWithText(b, left.Text())));
        }
        // Both sides are evaluated even when the left is an error; ApplyBinary then picks which
        // error to return.
        Value a = Eval(left);
        Value b = Eval(right);
        // Text joined with empty text (A1&"") is that text: its characters are shared.
        if (n.kind == NodeKind::Concat && a.IsText() && b.IsText() && b.text.empty() && a.text.size() <= kMaxText)
            return a;
        return ApplyBinary(n.kind, a, b);
    }
    }
}

// Runs a repeated call once and answers its later occurrences from the memo. A negative group
// marks a call that is not shared. The value is stored before known is set, so a set flag always
// has a finished value behind it.
Value Evaluator::CallOnce(const Node& n) {
    const int g = memo_->GroupOf(n);
    if (g < 0) return Call(*this, n);
    if (!memo_->known[g]) {
        memo_->values[g] = Call(*this, n);
        memo_->known[g] = true;
    }
    return memo_->values[g];
}

namespace {
// Applied to the finished formula alone: a reference to a blank cell shows 0, while inside the
// formula the same blank still equals "".
Value Result(Value v) {
    if (v.IsEmpty()) return Value::Number(0);
    if (v.IsNumber()) return NumberResult(v.number);
    return v;
}
}  // namespace

// Where the formula repeats calls: the evaluation keeps their values (apart, so that
// the common path keeps no room for them).
template <class Context>
[[gnu::noinline]] Value EvaluateOnce(const Formula& f, const CellPos& at, Context& ctx) {
    // The memo lives for this one evaluation, as its values hold only for this cell and the
    // present contents. RepeatedCalls is dereferenced, so the caller must have found it non-null.
    Evaluator ev(at, ctx);
    RepeatMemo memo(*f.RepeatedCalls());
    ev.UseMemo(&memo);
    return Result(ev.Eval(f.root));
}

// One body for both kinds of context, so that Evaluate and EvaluateDirect share the same
// evaluation and finishing steps.
template <class Context>
Value EvaluateIn(const Formula& f, const CellPos& at, Context& ctx) {
    if (f.RepeatedCalls()) [[unlikely]]
        return EvaluateOnce(f, at, ctx);
    Evaluator ev(at, ctx);
    return Result(ev.Eval(f.root));
}

Value Evaluate(const Formula& f, const CellPos& at, EvalContext& ctx) { return EvaluateIn(f, at, ctx); }

Value EvaluateDirect(const Formula& f, const CellPos& at, DirectContext& ctx) { return EvaluateIn(f, at, ctx); }

}  // namespace corvanel::formula
