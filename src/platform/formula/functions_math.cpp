// ABS, INT, MOD, SIGN, SQRT, POWER, ROUND, ROUNDUP, ROUNDDOWN.
#include <cmath>

#include "platform/formula/eval.h"
#include "platform/formula/functions.h"
#include "platform/numformat.h"

namespace corvanel::formula {

namespace {

using Args = std::span<const Node>;

// HalfAway sends ties away from zero, Up always moves away from zero and Down towards it, so for
// negative numbers Up means a lower value.
enum class RoundMode { HalfAway, Up, Down };

// Rounds on the decimal value the spreadsheet shows (15 significant digits), so that
// ROUND(2.675,2) is 2.68 and ROUNDUP(0.1*3,1) is 0.3.
double RoundDigits(double x, int digits, RoundMode mode) {
    if (x == 0 || digits > 308) return x;
    if (digits < -308) return 0;
    // Powers of ten up to 10^22 are exact doubles, as pow gives them.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int places = std::abs(digits);
    // For negative digits the code divides by the positive power, since 0.01 and the like are not
    // exact doubles: 1234 with -2 gives 12.34, then 12, then 1200.
    double scale = places <= 22 ? kPowers[places] : std::pow(10.0, places);
    double y = digits >= 0 ? x * scale : x / scale;
    // A value too large to scale comes back unchanged.
    if (!std::isfinite(y)) return x;
    // Only a value within display precision of the rounding boundary (a half for ROUND,
    // a whole number otherwise) needs its shown decimal form.
    double frac = y - std::floor(y);
    // The tolerance grows with y. 1.005 * 100 comes out just below 100.5, well within about 1e-11
    // of it, so it is snapped and rounds to 101, giving 1.01. The tiny constant keeps the
    // tolerance above zero.
    double near = std::fabs(y) * 1e-13 + 1e-300;
    bool boundary = mode == RoundMode::HalfAway ? std::fabs(frac - 0.5) <= near
                                                : (frac <= near || 1 - frac <= near);
    if (boundary) y = Snap15(y);
    switch (mode) {
    case RoundMode::HalfAway: y = std::round(y); break;
    // ceil and floor would push even the smallest excess to the next whole number. 0.1*3 scaled by
    // 10 lies just above 3 and would become 4 without the snap above.
    case RoundMode::Up: y = y < 0 ? std::floor(y) : std::ceil(y); break;
    case RoundMode::Down: y = std::trunc(y); break;
    }
    double r = digits >= 0 ? y / scale : y * scale;
    // Turns negative zero into plain zero, as when -0.4 rounds to 0 digits.
    return r == 0 ? 0.0 : r;
}

Value RoundWith(Evaluator& ev, Args a, RoundMode mode) {
    double x;
    FORMULA_TRY(ev.Num(a[0], x));
    double d = 0;
    if (a.size() > 1) FORMULA_TRY(ev.Num(a[1], d));
    d = std::trunc(d);
    // Clamping makes the cast to int well defined and does not change the result, because
    // RoundDigits already returns early beyond 308 either way.
    if (d > 400) d = 400;
    if (d < -400) d = -400;
    return NumberResult(RoundDigits(x, int(d), mode));
}

Value Round(Evaluator& ev, Args a) { return RoundWith(ev, a, RoundMode::HalfAway); }
Value RoundUp(Evaluator& ev, Args a) { return RoundWith(ev, a, RoundMode::Up); }
Value RoundDown(Evaluator& ev, Args a) { return RoundWith(ev, a, RoundMode::Down); }

// The function is a template argument, so each instance is a plain Handler that fits the table.
template <double (*F)(double)>
Value Unary(Evaluator& ev, Args a) {
    double x;
    FORMULA_TRY(ev.Num(a[0], x));
    return NumberResult(F(x));
}

double Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
double Abs(double x) { return std::fabs(x); }
// INT goes down, not towards zero: INT(-2.5) is -3, where ROUNDDOWN gives -2.
double Floor(double x) { return std::floor(x); }

Value Sqrt(Evaluator& ev, Args a) {
    double x;
    FORMULA_TRY(ev.Num(a[0], x));
    if (x < 0) return Value::Error(ErrorCode::Num);
    return NumberResult(std::sqrt(x));
}

Value Mod(Evaluator& ev, Args a) {
    double x, y;
    FORMULA_TRY(ev.Num(a[0], x));
    FORMULA_TRY(ev.Num(a[1], y));
    if (y == 0) return Value::Error(ErrorCode::Div0);
    double q = x / y;
    // floor gives the result the sign of the divisor: MOD(-3, 2) is -3 - 2 * -2 = 1, MOD(3, -2) is
    // -1. If noise puts q just under a whole number, r comes out near y instead of near 0, hence
    // both tests below.
    double r = x - y * std::floor(q);
    // Remainders that are only representation noise of an exact multiple are 0.
    if (std::fabs(r) < std::fabs(y) * 1e-15 || ApproxEqual(r, y)) r = 0;
    return NumberResult(r);
}

Value Power(Evaluator& ev, Args a) {
    Value x = ev.Eval(a[0]);
    Value y = ev.Eval(a[1]);
    // Uses the power operator's own evaluation. Errors in x or y are not returned here but handed
    // on as values.
    return ApplyBinary(NodeKind::Pow, x, y);
}

Value Parity(Evaluator& ev, Args a, bool even) {
    double x;
    FORMULA_TRY(ev.Num(a[0], x));
    // Sign and fraction are dropped first, so -3.7 is judged as 3 and is odd.
    bool isEven = std::fmod(std::trunc(std::fabs(x)), 2.0) == 0;
    return Value::Bool(isEven == even);
}
Value IsEven(Evaluator& ev, Args a) { return Parity(ev, a, true); }
Value IsOdd(Evaluator& ev, Args a) { return Parity(ev, a, false); }

const FunctionDef kMath[] = {
    {"ABS", 1, 1, false, Unary<Abs>},
    {"INT", 1, 1, false, Unary<Floor>},
    {"SIGN", 1, 1, false, Unary<Sign>},
    {"SQRT", 1, 1, false, Sqrt},
    {"MOD", 2, 2, false, Mod},
    {"POWER", 2, 2, false, Power},
    {"ROUND", 1, 2, false, Round},
    {"ROUNDUP", 1, 2, false, RoundUp},
    {"ROUNDDOWN", 1, 2, false, RoundDown},
    {"ISEVEN", 1, 1, false, IsEven},
    {"ISODD", 1, 1, false, IsOdd},
};

}  // namespace

std::span<const FunctionDef> MathFunctions() { return kMath; }

}  // namespace corvanel::formula
