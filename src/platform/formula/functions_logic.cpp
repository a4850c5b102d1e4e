// IF, IFERROR, AND, OR, NOT, TRUE, FALSE, NA, the IS functions, N, T.
#include "platform/formula/eval.h"
#include "platform/formula/functions.h"

namespace corvanel::formula {

namespace {

using Args = std::span<const Node>;

Value If(Evaluator& ev, Args a) {
    // The condition is evaluated first and then just the chosen branch, so an error in the other
    // branch does not surface. With the condition alone, IF returns TRUE or FALSE itself.
    bool c;
    FORMULA_TRY(ev.Boolean(a[0], c));
    if (c) return a.size() > 1 ? ev.Eval(a[1]) : Value::Bool(true);
    if (a.size() > 2) return ev.Eval(a[2]);
    return Value::Bool(false);
}

Value IfError(Evaluator& ev, Args a) {
    Value v = ev.Eval(a[0]);
    // The fallback is evaluated only when the first argument gives an error, and its own error, if
    // it has one, is returned as it is.
    if (v.IsError()) return ev.Eval(a[1]);
    return v;
}

// AND / OR: booleans and numbers of the arguments; text in references is skipped,
// text given directly is #VALUE!; nothing to judge is #VALUE!.
Value AndOr(Evaluator& ev, Args a, bool isAnd) {
    // The result starts at the value that leaves the first operand unchanged: true for AND, false
    // for OR. any records whether at least one value was judged.
    bool any = false, result = isAnd;
    ErrorCode err = ErrorCode::None;
    for (const Node& n : a) {
        if (n.kind == NodeKind::Missing) continue;
        // The callback returns true to go on and false to stop. It has no other way to report an
        // error found in a value, so it leaves the code in err, which is read after the walk.
        ErrorCode e = ev.ForEachValue(n, [&](const Value& v, bool fromRef) {
            bool b;
            if (v.IsError()) {
                err = v.error;
                return false;
            }
            // This test must come before ToBool, which would otherwise turn text in a referenced
            // cell into #VALUE!. Empty values are skipped from either source and do not set any.
            if (v.IsText() && fromRef) return true;
            if (v.IsEmpty()) return true;
            if (ToBool(v, b) != ErrorCode::None) {
                err = ErrorCode::Value;
                return false;
            }
            any = true;
            // A decided result does not end the walk: AND(FALSE, 1/0) goes on to the second
            // argument and returns its error, not FALSE.
            result = isAnd ? (result && b) : (result || b);
            return true;
        });
        if (e != ErrorCode::None) return Value::Error(e);
        if (err != ErrorCode::None) return Value::Error(err);
    }
    // Reached without an error but with nothing judged, as for a range that holds only text.
    // Without this test AND would give TRUE there.
    if (!any) return Value::Error(ErrorCode::Value);
    return Value::Bool(result);
}
Value And(Evaluator& ev, Args a) { return AndOr(ev, a, true); }
Value Or(Evaluator& ev, Args a) { return AndOr(ev, a, false); }

Value Not(Evaluator& ev, Args a) {
    bool b;
    FORMULA_TRY(ev.Boolean(a[0], b));
    return Value::Bool(!b);
}

Value True(Evaluator&, Args) { return Value::Bool(true); }
Value False(Evaluator&, Args) { return Value::Bool(false); }
Value Na(Evaluator&, Args) { return Value::Error(ErrorCode::NA); }

// The evaluated value goes to Test even when it is an error, unlike in most handlers, so
// ISNUMBER(1/0) is FALSE and ISERROR can answer at all.
template <bool (*Test)(const Value&)>
Value Is(Evaluator& ev, Args a) { return Value::Bool(Test(ev.Eval(a[0]))); }

bool IsErrorValue(const Value& v) { return v.IsError(); }
// #N/A is left to ISNA, so for an error value exactly one of ISERR and ISNA is true, and ISERROR
// covers both.
bool IsErrValue(const Value& v) { return v.IsError() && v.error != ErrorCode::NA; }
bool IsNaValue(const Value& v) { return v.IsError() && v.error == ErrorCode::NA; }
bool IsNumberValue(const Value& v) { return v.IsNumber(); }
bool IsTextValue(const Value& v) { return v.IsText(); }
bool IsLogicalValue(const Value& v) { return v.IsBool(); }

// ISBLANK is true only for a reference to an empty cell (a formula giving "" is not blank).
Value IsBlank(Evaluator& ev, Args a) {
    // Anything but a reference is answered without being evaluated, so an error inside it does not
    // matter here.
    if (!Evaluator::IsRef(a[0])) return Value::Bool(false);
    return Value::Bool(ev.Eval(a[0]).IsEmpty());
}

Value N(Evaluator& ev, Args a) {
    Value v = ev.Eval(a[0]);
    if (v.IsError()) return v;
    // Numbers and errors pass through, TRUE becomes 1 and FALSE 0, and what remains, text and
    // empty values, counts as 0.
    if (v.IsNumber()) return v;
    if (v.IsBool()) return Value::Number(v.boolean ? 1 : 0);
    return Value::Number(0);
}

Value T(Evaluator& ev, Args a) {
    Value v = ev.Eval(a[0]);
    // Text and errors pass through unchanged; numbers, booleans and empty values are replaced by
    // the text below.
    if (v.IsError() || v.IsText()) return v;
    return Value::Text("");
}

// AND and OR have no upper limit on arguments. The IS rows share one handler template, each with
// its own test function.
const FunctionDef kLogic[] = {
    {"IF", 1, 3, false, If},
    {"IFERROR", 2, 2, false, IfError},
    {"AND", 1, -1, false, And},
    {"OR", 1, -1, false, Or},
    {"NOT", 1, 1, false, Not},
    {"TRUE", 0, 0, false, True},
    {"FALSE", 0, 0, false, False},
    {"NA", 0, 0, false, Na},
    {"ISERROR", 1, 1, false, Is<IsErrorValue>},
    {"ISERR", 1, 1, false, Is<IsErrValue>},
    {"ISNA", 1, 1, false, Is<IsNaValue>},
    {"ISNUMBER", 1, 1, false, Is<IsNumberValue>},
    {"ISTEXT", 1, 1, false, Is<IsTextValue>},
    {"ISLOGICAL", 1, 1, false, Is<IsLogicalValue>},
    {"ISBLANK", 1, 1, false, IsBlank},
    {"N", 1, 1, false, N},
    {"T", 1, 1, false, T},
};

}  // namespace

std::span<const FunctionDef> LogicFunctions() { return kLogic; }

}  // namespace corvanel::formula
