/*
 * Measures a window and describes in words whatever does not fit: texts wider than their widgets,
 * widgets outside the window, items drawn over each other. ScreenFaults checks the window itself,
 * then walks its visible descendants and hands each to the checks for its kind, which append to
 * one shared list; an empty list means no fault was found. Sizes come from the widgets' present
 * geometry and fonts, so the window must have been laid out, which MessageBoxFaults sees to by
 * showing its box and processing events first.
 */
#include "support/screen_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <climits>

namespace corvanel::test {

namespace {

// A widget without an object name is called by its class, such as "QLabel", so that a fault still
// points at something.
std::string Name(const QWidget& w) {
    std::string n = w.objectName().toStdString();
    return n.empty() ? w.metaObject()->className() : n;
}

std::string Str(int n) { return std::to_string(n); }

int TextWidth(const QWidget& w, const QString& text) {
    QString shown = text;
    shown.remove(QLatin1Char('&'));  // a mnemonic marker takes no room ("&&" shows one '&')
    return w.fontMetrics().horizontalAdvance(shown);
}

// Inside what a scroll area scrolls: placed in its content, not in the window.
bool Scrolled(const QWidget& w, const QWidget& window) {
    // Looks for an ancestor that is the viewport of a scroll area. Comparing with viewport() keeps
    // the area itself and its scroll bars among the checked widgets, since they are not below the
    // viewport.
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

// In window coordinates, so that rectangles of widgets with different parents can be compared.
QRect InWindow(const QWidget& w, const QWidget& window) { return QRect(w.mapTo(&window, QPoint(0, 0)), w.size()); }

void LabelFaults(const QLabel& label, const std::string& where, std::vector<std::string>& faults) {
    // Rich text is left out because its markup would be measured as if it were shown.
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText || Qt::mightBeRichText(label.text())) return;
    QRect room = label.contentsRect();
    // QLabel's margin lies inside the contents rectangle, on all four sides: 100 px of contents
    // with a margin of 4 leave 92.
    room.adjust(label.margin(), label.margin(), -label.margin(), -label.margin());
    const std::string what = where + "label " + Name(label) + " \"" + label.text().toStdString() + "\" ";
    if (!label.wordWrap()) {
        const QStringList lines = label.text().split('\n');
        int need = 0;
        // The widest line decides, as each is drawn on its own.
        for (const QString& line : lines) need = std::max(need, TextWidth(label, line));
        if (need > room.width())
            faults.push_back(what + "needs " + Str(need) + " px, has " + Str(room.width()));
        const int high = label.fontMetrics().lineSpacing() * static_cast<int>(lines.size());
        // Height is checked only from two lines up: three lines with a spacing of 15 need 45 px.
        if (lines.size() > 1 && high > room.height())
            faults.push_back(what + "needs " + Str(high) + " px high, has " + Str(room.height()));
        return;
    }
    // Wrapped: every word within the width, every line within the height.
    const QRect laid = label.fontMetrics().boundingRect(QRect(0, 0, room.width(), INT_MAX),
                                                        Qt::TextWordWrap | Qt::AlignLeft, label.text());
    // Wrapping breaks only between words, so a laid-out width beyond the room means one word is
    // too long. The INT_MAX height lets the text grow as far as it needs, which gives the height
    // to compare.
    if (laid.width() > room.width() || laid.height() > room.height())
        faults.push_back(what + "wrapped needs " + Str(laid.width()) + "x" + Str(laid.height()) + " px, has " +
                         Str(room.width()) + "x" + Str(room.height()));
}

void ButtonFaults(QAbstractButton& button, const std::string& where, std::vector<std::string>& faults) {
    // Buttons that show only an icon have no text to measure.
    if (button.text().isEmpty()) return;
    // A push button's text needs its width and the frame's margins; check boxes and radio
    // buttons their indicator besides (their size hint).
    const int need = qobject_cast<QPushButton*>(&button)
                         ? TextWidth(button, button.text()) +
                               2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button)
                         : button.sizeHint().width();
    if (need > button.width())
        faults.push_back(where + "button " + Name(button) + " \"" + button.text().toStdString() + "\" needs " +
                         Str(need) + " px, has " + Str(button.width()));
    if (auto* radio = qobject_cast<QRadioButton*>(&button); radio && radio->layoutDirection() == Qt::RightToLeft)
        faults.push_back(where + "radio button " + Name(button) + " has its label on the left");
}

// A box the user cannot type in must show its whole text: nobody scrolls through it.
void BoxFaults(const QLineEdit& box, const std::string& where, std::vector<std::string>& faults) {
    if (box.text().isEmpty() || (!box.isReadOnly() && box.isEnabled())) return;
    // In the other echo modes the box does not show its text as it is, so the text's width would
    // say nothing.
    if (box.echoMode() != QLineEdit::Normal) return;
    const int frame = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) : 0;
    const QMargins m = box.textMargins();
    // A box 120 px wide with a 2 px frame and no text margins has 120 - 4 - 4 = 112 px of room.
    const int room = box.width() - 2 * frame - m.left() - m.right() - 4;
    const int need = box.fontMetrics().horizontalAdvance(box.text());
    if (need > room)
        faults.push_back(where + "box " + Name(box) + " \"" + box.text().toStdString() + "\" needs " + Str(need) +
                         " px, has " + Str(room));
}

void ComboFaults(const QComboBox& combo, const std::string& where, std::vector<std::string>& faults) {
    const QString text = combo.currentText();
    if (text.isEmpty()) return;
    int room = 0;
    if (combo.isEditable() && combo.lineEdit()) {
        // An editable combo box shows its text in an inner line edit, so that widget's width
        // counts. ScreenFaults keeps this line edit away from BoxFaults.
        room = combo.lineEdit()->width() - 4;
    } else {
        // Without a line edit the style draws the text, so the style is asked for the text's
        // rectangle, which leaves out the arrow.
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = false;
        option.frame = combo.hasFrame();
        room = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
    }
    const int need = combo.fontMetrics().horizontalAdvance(text);
    if (need > room)
        faults.push_back(where + "combo box " + Name(combo) + " \"" + text.toStdString() + "\" needs " + Str(need) +
                         " px, has " + Str(room));
}

// Every text of the bar in a place of its own; nothing of the window laid over them.
void StatusBarFaults(QStatusBar& bar, QWidget& window, const std::string& where, std::vector<std::string>& faults) {
    // Holds the bar's own visible children first; further down, widgets from elsewhere in the
    // window that reach into the bar join them, and all are compared together.
    std::vector<QWidget*> shown;
    for (QWidget* w : bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&window) && !w->isWindow()) shown.push_back(w);
    // The bar paints its temporary message itself, so a label still visible meanwhile competes for
    // the same room. Empty labels draw no text and are let pass.
    if (!bar.currentMessage().isEmpty())
        for (QWidget* w : shown)
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty())
                faults.push_back(where + "status bar message \"" + bar.currentMessage().toStdString() +
                                 "\" drawn over " + Name(*w));
    const QRect barRect = InWindow(bar, window);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // The bar's descendants and ancestors overlap it by nature, so they are no intruders.
        if (!w->isVisibleTo(&window) || w->isWindow() || w == &bar || bar.isAncestorOf(w) || w->isAncestorOf(&bar))
            continue;
        if (InWindow(*w, window).intersects(barRect)) shown.push_back(w);
    }
    // Starting j at i + 1 reports each pair once and compares no widget with itself. A widget from
    // outside the bar is a fault only where it meets another in the list, not over an empty
    // stretch.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (InWindow(*shown[i], window).intersects(InWindow(*shown[j], window)))
                faults.push_back(where + "status bar: " + Name(*shown[i]) + " and " + Name(*shown[j]) +
                                 " are drawn over each other");
}

}  // namespace

std::vector<std::string> ScreenFaults(QWidget& window) {
    std::vector<std::string> faults;
    // Every fault starts with the window's name and title, so that lists from several windows can
    // be joined and still be told apart.
    const std::string where = Name(window) + " \"" + window.windowTitle().toStdString() + "\": ";
    // The offscreen platform's screen is smaller than any user's: the bound is the smallest
    // screen the program is laid out for.
    const QSize frame = window.frameGeometry().size();
    if (frame.width() > kScreenWidth || frame.height() > kScreenHeight)
        faults.push_back(where + "window " + Str(frame.width()) + "x" + Str(frame.height()) +
                         " is larger than the screen");
    // A title bar shows about the window's width less its buttons.
    const int titleRoom = window.width() - 100;
    if (TextWidth(window, window.windowTitle()) > titleRoom)
        faults.push_back(where + "title needs " + Str(TextWidth(window, window.windowTitle())) + " px, the window gives " +
                         Str(titleRoom));

    for (QWidget* w : window.findChildren<QWidget*>()) {
        // isVisibleTo holds even while the window itself is hidden, but not for widgets on a tab
        // page that is not in front. Child windows have a frame of their own and are not bound by
        // this one's area.
        if (!w->isVisibleTo(&window) || w->isWindow() || Scrolled(*w, window)) continue;
        const QRect r = InWindow(*w, window);
        // A widget without area is reported for that alone, not for its position as well.
        if (w->width() <= 0 || w->height() <= 0)
            faults.push_back(where + Name(*w) + " is " + Str(w->width()) + "x" + Str(w->height()) + " px");
        else if (!window.rect().contains(r))
            faults.push_back(where + Name(*w) + " at " + Str(r.x()) + "," + Str(r.y()) + " " + Str(r.width()) + "x" +
                             Str(r.height()) + " reaches outside the window " + Str(window.width()) + "x" +
                             Str(window.height()));
        if (auto* bar = qobject_cast<QTabBar*>(w); bar && bar->count() > 0 && bar->height() < bar->sizeHint().height())
            faults.push_back(where + "tab bar " + Name(*w) + " is " + Str(bar->height()) + " px tall, needs " +
                             Str(bar->sizeHint().height()));
        if (auto* label = qobject_cast<QLabel*>(w)) LabelFaults(*label, where, faults);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) ButtonFaults(*button, where, faults);
        // The line edit inside a combo box is measured by ComboFaults instead.
        if (auto* box = qobject_cast<QLineEdit*>(w); box && !qobject_cast<QComboBox*>(box->parentWidget()))
            BoxFaults(*box, where, faults);
        if (auto* combo = qobject_cast<QComboBox*>(w)) ComboFaults(*combo, where, faults);
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            int need = 0;
            // The tabs must fit side by side: five of 90 px need 450 px and are a fault in a
            // widget of 400.
            for (int i = 0; i < tabs->tabBar()->count(); ++i) need += tabs->tabBar()->tabRect(i).width();
            if (need > tabs->width())
                faults.push_back(where + "tabs " + Name(*tabs) + " need " + Str(need) + " px, have " +
                                 Str(tabs->width()));
        }
        if (auto* bar = qobject_cast<QStatusBar*>(w)) StatusBarFaults(*bar, window, where, faults);
    }
    return faults;
}

std::vector<std::string> MessageBoxFaults(const MessageInfo& info) {
    QMessageBox box(QApplication::activeWindow());
    SetUpMessageBox(box, info);
    // show() returns at once where exec() would wait for an answer; processEvents then lets the
    // pending layout happen, so that the sizes measured are the real ones.
    box.show();
    QApplication::processEvents();
    std::vector<std::string> faults = ScreenFaults(box);
    box.hide();
    return faults;
}

// One fault a line for a test's failure message; no faults give an empty string.
std::string Lines(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
}

}  // namespace corvanel::test
