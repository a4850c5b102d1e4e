#pragma once
#include <string>

namespace corvanel {

// Today as the long date that the backup dates are written in (the user's own format).
std::string LongDateToday();

}  // namespace corvanel
