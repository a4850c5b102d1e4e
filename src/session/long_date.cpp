/*
 * Builds today's long date text from the system clock and locale.
 */
#include "session/long_date.h"

#include <QDate>
#include <QLocale>

namespace corvanel {

std::string LongDateToday() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat).toStdString();
}

}  // namespace corvanel
