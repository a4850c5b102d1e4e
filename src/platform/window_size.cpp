#include "platform/window_size.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace corvanel {

void OpenLarge(QWidget& window, double fraction) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QSize size(static_cast<int>(available.width() * fraction), static_cast<int>(available.height() * fraction));
    window.resize(size.expandedTo(window.minimumSizeHint()).boundedTo(available.size()));
    window.move(available.center() - window.rect().center());
}

}  // namespace corvanel
