#pragma once
// Text from data shown on a widget that reads '&' as a mnemonic marker (check boxes, radio
// buttons, tabs, menu items): the marker is doubled so that "Finance & Insurance" shows as
// typed instead of underlining the next letter.
#include <QString>
#include <string>

namespace corvanel {

inline QString LiteralText(const QString& s) {
    QString out = s;
    return out.replace(QLatin1Char('&'), QLatin1String("&&"));
}
inline QString LiteralText(const std::string& s) { return LiteralText(QString::fromStdString(s)); }

}  // namespace corvanel
