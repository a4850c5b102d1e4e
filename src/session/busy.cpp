// The busy state acts on the open main window: wait pointer, panels, progress bar. The
// operation stays on the one thread, so each change is painted at once instead of waiting
// for the event loop (which would also let input through).
#include "session/busy.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>

#include "session/main_window.h"
#include "session/windows.h"

namespace corvanel {

namespace {
// Twips of the screen, as the bar's placement is given.
int Pixels(int twips, const QWidget& w) {
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<int>(twips * dpi / 1440.0 + 0.5);
}

int ScreenWidth(const QWidget& w) {
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : w.width();
}
}  // namespace

void BeginBusy() {
    // One pointer for the application, not a stack: a second BeginBusy changes nothing.
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::WaitCursor);
    else QApplication::setOverrideCursor(Qt::WaitCursor);

    Corvanel* main = MainWindow();
    if (!main) return;
    main->ArrangeStatusBar(true);

    // The right half of the screen, inside the status bar: a bar taller than the status bar
    // or wider than the window would hang below or beyond the window's edge.
    QProgressBar* bar = main->progressBar_;
    const QRect status = main->statusBar_->geometry();
    const int margin = Pixels(60, *main);
    const int x = std::min(ScreenWidth(*main) / 2, main->width() / 2);
    const int width = std::min(ScreenWidth(*main) / 2 - Pixels(200, *main), main->width() - x - margin);
    const int height = std::max(1, status.height() - 2 * margin);
    bar->setGeometry(x, status.y() + (status.height() - height) / 2, std::max(1, width), height);
    bar->show();
    bar->raise();
    main->statusBar_->repaint();
    bar->repaint();
}

void EndBusy() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();

    Corvanel* main = MainWindow();
    if (!main) return;
    main->ArrangeStatusBar(false);
    main->Panel(3)->clear();
    main->progressBar_->hide();
    main->statusBar_->repaint();
}

void SetBusyText(const std::string& text) {
    Corvanel* main = MainWindow();
    if (!main) return;
    main->Panel(3)->setText(QString::fromStdString(text));
    main->Panel(3)->repaint();
}

void SetBusyProgress(int percent) {
    Corvanel* main = MainWindow();
    if (!main) return;
    main->progressBar_->setValue(percent);
    main->progressBar_->repaint();
}

}  // namespace corvanel
