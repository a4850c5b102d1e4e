// TODAY, NOW, DATE, YEAR, MONTH, DAY, WEEKDAY, EOMONTH, EDATE on serial date numbers.
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/formula/dates.h"
#include "platform/formula/eval.h"
#include "platform/formula/functions.h"

namespace corvanel::formula {

namespace {

using Args = std::span<const Node>;
constexpr double kMaxSerial = 2958465;  // 9999-12-31

// A date argument as a whole serial day; negative or beyond 9999 is #NUM!.
ErrorCode Day(Evaluator& ev, const Node& n, long& out) {
    double x;
    if (ErrorCode e = ev.Num(n, x); e != ErrorCode::None) return e;
    // The fraction goes before the range check, so 2958465.75 still counts as the last day, while
    // -0.5 floors to -1 and is #NUM!.
    x = std::floor(x);
    if (x < 0 || x > kMaxSerial) return ErrorCode::Num;
    out = long(x);
    return ErrorCode::None;
}

// The outgoing counterpart of Day: DATE, EOMONTH and EDATE send their computed serial through
// here, so a result outside 0 to kMaxSerial becomes #NUM!.
Value DateResult(double serial) {
    if (serial < 0 || serial > kMaxSerial) return Value::Error(ErrorCode::Num);
    return Value::Number(serial);
}

Value Today(Evaluator& ev, Args) { return Value::Number(std::floor(ev.ctx.Today())); }

Value Now(Evaluator& ev, Args) {
    // The day comes from the context as in TODAY, and only the time of day from the system clock.
    // 18:00:00 local time gives 64800 / 86400 = 0.75.
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    double fraction = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
    return Value::Number(std::floor(ev.ctx.Today()) + fraction);
}

Value Date(Evaluator& ev, Args a) {
    double y, m, d;
    FORMULA_TRY(ev.Num(a[0], y));
    FORMULA_TRY(ev.Num(a[1], m));
    FORMULA_TRY(ev.Num(a[2], d));
    y = std::trunc(y), m = std::trunc(m), d = std::trunc(d);
    // 99 becomes 1999 and 1899 becomes 3799, while 1900 and above are taken as given.
    if (y >= 0 && y < 1900) y += 1900;  // two-digit and short years, as spreadsheets read them
    // Month and day may lie outside the calendar and go to SerialFromDate as they are. These
    // limits are tested on the doubles, before the casts to long.
    if (y < 0 || y > 9999 || std::fabs(m) > 1e6 || std::fabs(d) > 1e8) return Value::Error(ErrorCode::Num);
    return DateResult(SerialFromDate(long(y), long(m), long(d)));
}

// Part picks the field at compile time: 0 year, 1 month, otherwise day. The table has one instance
// for each.
template <int Part>
Value DatePart(Evaluator& ev, Args a) {
    long serial, y;
    unsigned m, d;
    FORMULA_TRY(Day(ev, a[0], serial));
    CivilFromDays(serial, y, m, d);
    return Value::Number(Part == 0 ? double(y) : Part == 1 ? double(m) : double(d));
}

Value Weekday(Evaluator& ev, Args a) {
    long serial;
    FORMULA_TRY(Day(ev, a[0], serial));
    double type = 1;
    if (a.size() > 1) FORMULA_TRY(ev.Num(a[1], type));
    // Adding 6 instead of subtracting 1 keeps the operand of % non-negative for serial 0, which
    // gives 6.
    int sunday0 = int((serial + 6) % 7);  // 0 Sunday .. 6 Saturday (serial 1 was a Sunday)
    int t = int(type);
    switch (t) {
    case 1: case 17: return Value::Number(sunday0 + 1);
    // Turns the count so that Monday is 0 and Sunday 6, then adds 1: Sunday is 7. Type 3 is the
    // same without the 1.
    case 2: case 11: return Value::Number((sunday0 + 6) % 7 + 1);
    case 3: return Value::Number((sunday0 + 6) % 7);
    case 12: case 13: case 14: case 15: case 16:  // week starting Tuesday .. Saturday
        // t - 10 is the first day of the week in sunday0 numbering. For type 12 (Tuesday, 2) a
        // Sunday gives (0 - 2 + 7) % 7 + 1 = 6; the + 7 avoids a negative remainder.
        return Value::Number((sunday0 - (t - 10) + 7) % 7 + 1);
    default: return Value::Error(ErrorCode::Num);
    }
}

Value MonthShift(Evaluator& ev, Args a, bool endOfMonth) {
    long serial, y;
    unsigned m, d;
    double months;
    FORMULA_TRY(Day(ev, a[0], serial));
    FORMULA_TRY(ev.Num(a[1], months));
    months = std::trunc(months);
    if (std::fabs(months) > 120000) return Value::Error(ErrorCode::Num);
    CivilFromDays(serial, y, m, d);
    // Months are counted from January of year 0, so year borrow and carry come out of one
    // division. January 2024 is 24288; one month back is 24287, which splits into year 2023 and
    // remainder 11, December.
    long total = y * 12 + long(m) - 1 + long(months);
    long ny = total >= 0 ? total / 12 : -1;
    if (total < 0) return Value::Error(ErrorCode::Num);
    unsigned nm = unsigned(total % 12) + 1;
    int last = DaysInMonth(ny, nm);
    // EDATE keeps the day unless the target month is shorter: January 31, 2023 plus one month is
    // February 28.
    unsigned nd = endOfMonth ? unsigned(last) : std::min(d, unsigned(last));
    return DateResult(double(DaysFromCivil(ny, nm, nd)));
}
Value EoMonth(Evaluator& ev, Args a) { return MonthShift(ev, a, true); }
Value EDate(Evaluator& ev, Args a) { return MonthShift(ev, a, false); }

// Handlers index their required arguments without looking at the size, so the count must be
// checked against minArgs before the call.
const FunctionDef kDate[] = {
    {"TODAY", 0, 0, true, Today},
    {"NOW", 0, 0, true, Now},
    {"DATE", 3, 3, false, Date},
    {"YEAR", 1, 1, false, DatePart<0>},
    {"MONTH", 1, 1, false, DatePart<1>},
    {"DAY", 1, 1, false, DatePart<2>},
    {"WEEKDAY", 1, 2, false, Weekday},
    {"EOMONTH", 2, 2, false, EoMonth},
    {"EDATE", 2, 2, false, EDate},
};

}  // namespace

std::span<const FunctionDef> DateFunctions() { return kDate; }

}  // namespace corvanel::formula
