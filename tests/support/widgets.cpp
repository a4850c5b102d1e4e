/*
 * Finds controls by objectName under a root widget and drives them directly, without a real mouse
 * or keyboard. An action first looks up its control, then passes it through Usable, and touches it
 * only if both succeed. Reading with TextOf needs only the lookup, so it also works on hidden or
 * disabled controls. Failures are recorded with ADD_FAILURE, which does not stop the test, so the
 * caller carries on with null or an empty string.
 */
#include "support/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace corvanel::test {

namespace {

// A null widget gets no failure here, because the lookup has already reported it.
bool Usable(QWidget& root, QWidget* w, const std::string& name) {
    if (!w) return false;
    if (!w->isEnabled()) {
        ADD_FAILURE() << "\"" << name << "\" is disabled";
        return false;
    }
    // isVisibleTo asks whether w would show once the window does, so a window that was never shown
    // can still be driven. The window itself counts as hidden until shown, hence its exemption.
    if (!w->isVisibleTo(root.window()) && w != root.window()) {
        ADD_FAILURE() << "\"" << name << "\" is hidden";
        return false;
    }
    return true;
}

// sendEvent delivers at once, so the handlers have run by the time this returns.
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

}  // namespace

QWidget* FindWidget(QWidget& root, const std::string& name) {
    const QString qname = QString::fromStdString(name);
    const QList<QWidget*> found = root.findChildren<QWidget*>(qname);
    if (found.isEmpty()) {
        ADD_FAILURE() << "No control \"" << name << "\" in " << root.objectName().toStdString();
        return nullptr;
    }
    if (found.size() > 1) {
        ADD_FAILURE() << found.size() << " controls named \"" << name << "\"";
        return nullptr;
    }
    return found.front();
}

void ReportWrongKind(const QWidget& w, const std::string& name, const char* wanted) {
    ADD_FAILURE() << "\"" << name << "\" is a " << w.metaObject()->className() << ", not a "
                  << wanted;
}

void Click(QWidget& root, const std::string& name) {
    auto* b = Find<QAbstractButton>(root, name);
    if (b && Usable(root, b, name)) b->click();
}

void SetText(QWidget& root, const std::string& name, const std::string& text) {
    QWidget* w = FindWidget(root, name);
    if (!Usable(root, w, name)) return;
    const QString t = QString::fromStdString(text);
    // setText emits textChanged but not textEdited; code that listens for the latter needs
    // TypeKeys.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* te = qobject_cast<QTextEdit*>(w)) te->setPlainText(t);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->setPlainText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) c->setEditText(t);
    else ADD_FAILURE() << "\"" << name << "\" takes no text (" << w->metaObject()->className() << ")";
}

std::string TextOf(QWidget& root, const std::string& name) {
    QWidget* w = FindWidget(root, name);
    if (!w) return {};
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    // A mnemonic's ampersand is kept: a button set up as "&Save" gives "&Save".
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* te = qobject_cast<QTextEdit*>(w)) return te->toPlainText().toStdString();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) return pe->toPlainText().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
    ADD_FAILURE() << "\"" << name << "\" has no text (" << w->metaObject()->className() << ")";
    return {};
}

void TypeKeys(QWidget& root, const std::string& name, const std::string& text) {
    QWidget* w = FindWidget(root, name);
    if (!Usable(root, w, name)) return;
    w->setFocus(Qt::OtherFocusReason);
    for (const QChar c : QString::fromStdString(text)) {
        const bool upper = c.isUpper();
        // Qt numbers letter keys by their capitals: 'a' sends key 65 with text "a", 'A' sends key
        // 65 with Shift and text "A".
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        SendKey(w, key, upper ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

void PressKey(QWidget& root, const std::string& name, int key) {
    QWidget* w = FindWidget(root, name);
    if (!Usable(root, w, name)) return;
    // Other keys, such as the arrows, carry no text.
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                         : key == Qt::Key_Tab ? QStringLiteral("\t") : QString();
    SendKey(w, key, Qt::NoModifier, text);
}

// The window remembers its focus widget even while inactive, so this works without activating it.
std::string FocusName(QWidget& window) {
    QWidget* f = window.focusWidget();
    return f ? f->objectName().toStdString() : std::string();
}

}  // namespace corvanel::test
