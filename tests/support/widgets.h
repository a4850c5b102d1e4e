#pragma once
// Driving a window as a user would: find a control by its objectName, click it, type into
// it, press keys. Each helper fails the test (and does nothing) when the control is missing,
// is not unique, or could not be used by a user (hidden or disabled).
#include <QWidget>

#include <string>

namespace corvanel::test {

// The one descendant of root named `name`; nullptr (and a failure) when there is none or
// more than one.
QWidget* FindWidget(QWidget& root, const std::string& name);

void ReportWrongKind(const QWidget& w, const std::string& name, const char* wanted);

// The control named `name` as a T (QLineEdit, QPushButton ...); nullptr and a failure when
// it is missing or of another kind.
template <class T>
T* Find(QWidget& root, const std::string& name) {
    QWidget* w = FindWidget(root, name);
    T* t = qobject_cast<T*>(w);
    if (w && !t) ReportWrongKind(*w, name, T::staticMetaObject.className());
    return t;
}

// Clicks a button (QAbstractButton).
void Click(QWidget& root, const std::string& name);
// Sets the text of a line edit, text edit or editable combo box, as a paste would.
void SetText(QWidget& root, const std::string& name, const std::string& text);
// The text of a line edit, label, button, text edit or combo box.
std::string TextOf(QWidget& root, const std::string& name);
// Gives the control the focus and sends one key press and release per character.
void TypeKeys(QWidget& root, const std::string& name, const std::string& text);
// Sends one key (Qt::Key_Return, Qt::Key_Tab ...) to the control.
void PressKey(QWidget& root, const std::string& name, int key);
// The objectName of the window's focus widget ("" when none).
std::string FocusName(QWidget& window);

}  // namespace corvanel::test
