/*
 * Gives a line edit its own proxy style that answers the two password hints and passes the others
 * on.
 */
#include "session/password_box.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace corvanel {

namespace {

class StarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

}  // namespace

void MaskWithStars(QLineEdit* box) {
    auto* style = new StarStyle;
    // setStyle does not take ownership, so the box is made the parent and deletes the style with
    // itself.
    style->setParent(box);
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
}

}  // namespace corvanel
