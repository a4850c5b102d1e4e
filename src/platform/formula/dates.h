#pragma once
// Serial date numbers: days since 1899-12-30 (1 is 1899-12-31, 2 is 1900-01-01).
namespace corvanel::formula {

long DaysFromCivil(long y, unsigned m, unsigned d);
void CivilFromDays(long z, long& y, unsigned& m, unsigned& d);
// Serial number of a date; month and day out of range roll over (month 13 = next January).
double SerialFromDate(long year, long month, long day);
int DaysInMonth(long year, unsigned month);

}  // namespace corvanel::formula
