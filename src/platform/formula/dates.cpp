/*
 * Converts between calendar dates and serial day numbers by counting in 400-year eras of 146097
 * days. Both directions start the year in March, which puts the leap day at its end, and both
 * apply kEpoch, with opposite signs, so that they stay inverse. SerialFromDate brings the month
 * into 1 to 12 before it calls DaysFromCivil, which relies on that range.
 */
#include "platform/formula/dates.h"

#include <cmath>

namespace corvanel::formula {

namespace {
constexpr long kEpoch = -25569;  // 1899-12-30 in days from 1970-01-01
}

// Howard Hinnant's days_from_civil / civil_from_days, proleptic Gregorian.
long DaysFromCivil(long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + long(doe) - 719468 - kEpoch;
}

void CivilFromDays(long z, long& y, unsigned& m, unsigned& d) {
    z += 719468 + kEpoch;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = long(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

double SerialFromDate(long year, long month, long day) {
    // Months roll into years first; days then roll as plain day counts.
    long m0 = month - 1;
    // The negative branch rounds down: month 0 gives m0 = -1, so the year drops by 1 and m0
    // becomes 11, December.
    year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 -= 12 * (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    return double(DaysFromCivil(year, unsigned(m0 + 1), 1) + day - 1);
}

int DaysInMonth(long year, unsigned month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    // Needs month in 1 to 12, as it indexes the table.
    return kDays[month - 1];
}

}  // namespace corvanel::formula
