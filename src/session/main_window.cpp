#include "session/main_window.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>

#include <exception>

#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/command_table.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "session/windows.h"

namespace corvanel {

namespace {
QPointer<Corvanel>& Current() {
    static QPointer<Corvanel> window;
    return window;
}
}  // namespace

// ---- Opening and closing -----------------------------------------------------------------

bool OpenMainWindow() {
    CloseMainWindow();
    auto* window = new Corvanel;
    window->setAttribute(Qt::WA_DeleteOnClose);
    Current() = window;
    if (!window->Load()) {
        Current() = nullptr;
        delete window;
        EndProgram(1);
        return false;
    }
    // Without a window manager showMaximized() alone leaves the window at its minimum size.
    if (QScreen* screen = window->screen()) window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    return true;
}

void CloseMainWindow() {
    Corvanel* window = Current();
    if (!window) return;
    Current() = nullptr;
    // The command that closes the window may still be running inside one of its handlers.
    window->hide();
    window->deleteLater();
}

Corvanel* MainWindow() { return Current(); }

// ---- The window --------------------------------------------------------------------------

Corvanel::Corvanel(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Corvanel");
    setWindowTitle("Corvanel Application - Main-Menu");
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    DisableUnhandled();
}

Corvanel::~Corvanel() = default;

QLabel* Corvanel::Panel(int index) const {
    return index >= 1 && index <= 3 ? panels_[index - 1] : nullptr;
}

void Corvanel::ShowActiveCompany() {
    const SessionState& s = Session();
    panels_[0]->setText(
        QString::fromStdString("   Active Company : " + s.CompanyName + " - " + s.SiteName + "   "));
}

void Corvanel::ShowPeriod(bool yearEndDue) {
    const std::string period = yearEndDue ? "RUN YEAR END" : Session().PeriodText;
    panels_[1]->setText(QString::fromStdString("   Current Processing Period : " + period + "   "));
}

QAction* Corvanel::Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

QAction* Corvanel::Button(const std::string& key) const {
    auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second;
}

// ---- Dispatch ----------------------------------------------------------------------------

bool Corvanel::RefuseReadOnly() const {
    SessionState& s = Session();
    if (s.CompanyAccess != AccessLevel::ReadOnly) return false;
    const int answer = TheDialogs().Msg(
        "You have read-only access to " + s.CompanyName +
            " - this option is not available to you.",
        "Read-Only Access", Buttons::OK, Icon::Exclamation);
    s.Answer = AsAnswer(answer);
    return true;
}

// No exception leaves a command: it ends the busy state the command may have left on and
// says what failed.
void Corvanel::RunGuarded(bool restricted, const std::function<void()>& body) {
    std::string failure;
    try {
        if (restricted && RefuseReadOnly()) return;
        body();
        return;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "The command could not be completed.";
    }
    if (progressBar_->isVisible() || Panel(3)->isVisible()) EndBusy();
    Session().Answer =
        AsAnswer(TheDialogs().Msg(failure, "Corvanel - Error", Buttons::OK, Icon::Critical));
}

bool Corvanel::RunCommand(const std::string& name, bool restricted) {
    const CommandTable::Handler* handler = Commands().Find(name);
    if (!handler) return false;
    // The handler is copied: a command that closes this window must not pull its own
    // function out from under itself.
    const CommandTable::Handler run = *handler;
    RunGuarded(restricted, [this, &run] { run(*this); });
    return true;
}

}  // namespace corvanel
