/*
 * Fits windows to the screen and widens controls whose captions the font in use would cut.
 * FitCaptions measures the visible children through NeededWidth, widens the narrow ones by way of
 * their layout or directly, and then grows the window to hold them. An event filter on the
 * application runs it as windows are shown. UseInterfaceFont changes the application's font, on
 * which these widths depend.
 */
#include "platform/window_size.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace corvanel {

namespace {

int TextWidth(const QWidget& w, QString text) {
    text.remove(QLatin1Char('&'));  // a mnemonic marker takes no room
    int widest = 0;
    // A caption with line breaks needs the width of its longest line, not of all of them together.
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, w.fontMetrics().horizontalAdvance(line));
    return widest;
}

// The width the widget's caption needs; 0 where the widget sizes itself (wrapped or rich text).
int NeededWidth(QWidget& w) {
    if (auto* label = qobject_cast<QLabel*>(&w)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(label->text()))
            return 0;
        const QMargins m = label->contentsMargins();
        // indent() is -1 unless set, and a negative value must not shorten the result.
        return TextWidth(*label, label->text()) + m.left() + m.right() + 2 * label->margin() +
               std::max(0, label->indent());
    }
    // A tool button is a QAbstractButton too, so it has to leave here, before the general case
    // below asks for its size hint.
    if (qobject_cast<QToolButton*>(&w)) return 0;
    if (auto* button = qobject_cast<QPushButton*>(&w)) {
        if (button->text().isEmpty()) return 0;
        // The icon takes its own width and a 4 px gap: one of 16 px adds 20.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return TextWidth(*button, button->text()) + icon +
               2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&w))  // check boxes, radio buttons
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    return 0;
}

class CaptionFitter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Show events come for child widgets as well; only windows are fitted, each with all
            // its children at once.
            if (w->isWindow()) FitCaptions(*w);
        }
        // False passes the event on, so that the window still handles its own show.
        return false;
    }
};

}  // namespace

void OpenLarge(QWidget& window, double fraction) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QSize size(static_cast<int>(available.width() * fraction), static_cast<int>(available.height() * fraction));
    // The minimum size hint outranks the fraction, and the screen outranks both: on 1920 x 1000,
    // 0.9 asks for 1728 x 900, a hint 1800 wide raises the width to 1800, and whatever exceeds
    // 1920 x 1000 is cut to it.
    window.resize(size.expandedTo(window.minimumSizeHint()).boundedTo(available.size()));
    // Centres by the size just set, so the resize has to come first.
    window.move(available.center() - window.rect().center());
}

void FitCaptions(QWidget& window) {
    bool widened = false;
    // A message box wraps its texts to the width it chooses as it is shown; a label widened to
    // its one-line width here would be cut at the box's edge instead.
    const bool messageBox = qobject_cast<QMessageBox*>(&window) != nullptr;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Asks whether the child would show once the window does; isVisible() is still false in a
        // window not yet shown.
        if (!w->isVisibleTo(&window)) continue;
        if (messageBox && qobject_cast<QLabel*>(w)) continue;
        const int need = NeededWidth(*w);
        if (need <= w->width()) continue;
        widened = true;
        if (w->parentWidget() && w->parentWidget()->layout()) {
            // The layout gives it the room, and the window grows with the layout.
            w->setMaximumWidth(std::max(w->maximumWidth(), need));
            // The maximum has just been raised where it was too low: a control fixed at 60 px that
            // needs 80 would otherwise get a minimum above its maximum.
            w->setMinimumWidth(need);
        } else {
            w->resize(need, w->height());
        }
    }
    if (!widened) return;
    // Applies the new minimum widths at once, because the geometry read below must be the widened
    // one.
    if (QLayout* layout = window.layout()) layout->activate();
    // A window whose controls are placed by position grows to hold them.
    QRect held;
    for (QWidget* w : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&window) && !w->isWindow()) held |= w->geometry();
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->parentWidget() == &window || w->isWindow()) continue;
        QWidget* parent = w->parentWidget();
        const QRect inParent = w->geometry();
        // right() is left + width - 1, so a value equal to the parent's width already means one
        // pixel cut off. A parent with a layout is sized by that layout instead.
        if (inParent.right() >= parent->width() && !parent->layout())
            parent->resize(inParent.right() + 4, parent->height());
        held |= QRect(parent->mapTo(&window, inParent.topLeft()), inParent.size());
    }
    const QSize need(std::max(window.width(), held.right() + 8), window.height());
    if (need.width() > window.width()) {
        // Equal minimum and maximum mean a fixed width, which a plain resize could not exceed.
        if (window.minimumWidth() == window.maximumWidth()) window.setFixedWidth(need.width());
        else window.resize(need);
    }
}

int LineEditWidth(const QLineEdit& box, const QString& text) {
    // Qt keeps 2 px inside the frame on each side besides the text margins.
    const int frame = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) : 0;
    const QMargins m = box.textMargins();
    // A 50 px text in a 2 px frame without text margins gives 50 + 4 + 4 + 1 = 59.
    return box.fontMetrics().horizontalAdvance(text) + 2 * frame + m.left() + m.right() + 2 * 2 + 1;
}

const char* const kInterfaceFamilies[2] = {"DejaVu Sans", "Liberation Sans"};

const char* UseInterfaceFont(QApplication& app) {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : kInterfaceFamilies) {
        if (!installed.contains(QString::fromLatin1(family))) continue;
        QFont font = QApplication::font();
        font.setFamilies({QString::fromLatin1(family)});
        font.setStyleHint(QFont::SansSerif);
        app.setFont(font);
        return family;
    }
    return "";
}

// The application is the filter's parent and deletes it. Call this once: a second call would
// install a second filter.
void FitCaptionsOfEveryWindow(QApplication& app) { app.installEventFilter(new CaptionFitter(&app)); }

}  // namespace corvanel
