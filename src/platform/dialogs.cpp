#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>
#include <utility>
#include <vector>

namespace corvanel {

namespace {

struct ButtonDef {
    QMessageBox::StandardButton qt;
    int answer;
};

// The buttons of each kind in the order the program counts them for the default button.
std::vector<ButtonDef> ButtonsOf(Buttons b) {
    using B = QMessageBox;
    switch (b) {
    case Buttons::OK: return {{B::Ok, AnswerOK}};
    case Buttons::OKCancel: return {{B::Ok, AnswerOK}, {B::Cancel, AnswerCancel}};
    case Buttons::AbortRetryIgnore:
        return {{B::Abort, AnswerAbort}, {B::Retry, AnswerRetry}, {B::Ignore, AnswerIgnore}};
    case Buttons::YesNoCancel:
        return {{B::Yes, AnswerYes}, {B::No, AnswerNo}, {B::Cancel, AnswerCancel}};
    case Buttons::YesNo: return {{B::Yes, AnswerYes}, {B::No, AnswerNo}};
    case Buttons::RetryCancel: return {{B::Retry, AnswerRetry}, {B::Cancel, AnswerCancel}};
    }
    return {{B::Ok, AnswerOK}};
}

QMessageBox::Icon QtIcon(Icon i) {
    switch (i) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QtDialogs& QtService() {
    static QtDialogs service;
    return service;
}

Dialogs* installed = nullptr;

// The caller usually goes straight on to a long operation on this thread: let what the
// closed window covered repaint now, or the window stays painted over it until the end.
// User input waits, so nothing else can start meanwhile.
void RepaintUncovered(QWidget& closed) {
    closed.hide();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void SetUpMessageBox(QMessageBox& box, const MessageInfo& info) {
    box.setWindowTitle(QString::fromStdString(info.title));
    box.setText(QString::fromStdString(info.text));
    box.setIcon(QtIcon(info.icon));
    const std::vector<ButtonDef> defs = ButtonsOf(info.buttons);
    QMessageBox::StandardButtons set;
    for (const ButtonDef& d : defs) set |= d.qt;
    box.setStandardButtons(set);
    const size_t defaultIndex =
        info.defaultButton >= 1 && static_cast<size_t>(info.defaultButton) <= defs.size()
            ? static_cast<size_t>(info.defaultButton - 1) : 0;
    box.setDefaultButton(defs[defaultIndex].qt);
    // Qt sizes the box for its text; a title wider than that is cut by the window manager
    // ("Generate M...nt Accounts"). A spacer as wide as the title and the title bar's buttons
    // keeps it whole.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont bold = box.font();
        bold.setBold(true);
        const int title = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 160;
        grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

int QtDialogs::Message(const MessageInfo& info) {
    QMessageBox box(QApplication::activeWindow());
    SetUpMessageBox(box, info);
    box.exec();
    RepaintUncovered(box);
    // Closing the box without a button (Escape, close box) counts as its escape button,
    // which Qt picks; fall back to the last button, the cautious one in every set.
    QAbstractButton* clicked = box.clickedButton();
    const std::vector<ButtonDef> defs = ButtonsOf(info.buttons);
    for (const ButtonDef& d : defs)
        if (clicked && box.button(d.qt) == clicked) return d.answer;
    return defs.back().answer;
}

void SetUpInputBox(QInputDialog& box, const std::string& prompt, const std::string& title,
                   const std::string& defaultText) {
    box.setWindowTitle(QString::fromStdString(title));
    box.setLabelText(QString::fromStdString(prompt));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(QLineEdit::Normal);
    box.setTextValue(QString::fromStdString(defaultText));
    // The box is as wide as the answer offered (a PDF file's whole path), up to most of the
    // screen: Qt's own width shows a path's last 30 characters.
    if (auto* edit = box.findChild<QLineEdit*>()) {
        const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
        const int room = screen ? screen->availableGeometry().width() * 3 / 4 : 960;
        const int need = edit->fontMetrics().horizontalAdvance(box.textValue()) + 24;
        edit->setMinimumWidth(std::min(need, room));
    }
}

std::optional<std::string> QtDialogs::Input(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText) {
    QInputDialog box(QApplication::activeWindow());
    SetUpInputBox(box, prompt, title, defaultText);
    const bool ok = box.exec() == QDialog::Accepted;
    RepaintUncovered(box);
    if (!ok) return std::nullopt;
    return box.textValue().toStdString();
}

int QtDialogs::ShowModal(QDialog& window) {
    const int result = window.exec();
    RepaintUncovered(window);
    return result;
}

Dialogs& TheDialogs() { return installed ? *installed : QtService(); }

void SetDialogs(Dialogs* d) { installed = d; }

}  // namespace corvanel
