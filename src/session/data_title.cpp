/*
 * Upper-cases both names through QString, so accented UTF-8 letters change too, then joins them.
 */
#include "session/data_title.h"

#include <QString>

namespace corvanel {

std::string DataTitle(const std::string& company, const std::string& site) {
    return QString::fromStdString(company).toUpper().toStdString() + " - " +
           QString::fromStdString(site).toUpper().toStdString();
}

}  // namespace corvanel
