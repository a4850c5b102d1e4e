#include "upgrade/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include <cstdio>
#include <exception>

#include "platform/dialogs.h"
#include "upgrade/upgrade_log.h"
#include "upgrade/upgrade_run.h"
#include "upgrade/upgrade_state.h"

namespace corvanel::upgrade {

UpgradeMainWindow::UpgradeMainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Main");
    setWindowTitle("Corvanel Upgrade");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    exitAction_ = menuBar()->addAction("E&xit");
    exitAction_->setObjectName("mnuExit");
    upgradeAction_ = menuBar()->addAction("&Upgrade");
    upgradeAction_->setObjectName("mnuUpgrade");
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar1");
    statusBar_->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("Panel%1").arg(i + 1));
        statusBar_->addWidget(panels_[i], 1);
    }
    setStatusBar(statusBar_);
    setCentralWidget(new QWidget(this));
    setFixedSize(10815 / 15, 6375 / 15);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(exitAction_, &QAction::triggered, this, &UpgradeMainWindow::OnExitTriggered);
    connect(upgradeAction_, &QAction::triggered, this, &UpgradeMainWindow::OnUpgradeTriggered);
}

void UpgradeMainWindow::Load() {
    setWindowTitle(QString::fromStdString("Corvanel " + State().UpgradeRevision + " Upgrade"));
    for (QLabel* panel : panels_) panel->hide();
}

void UpgradeMainWindow::OnExitTriggered() { EndUpgradeProgram(0); }

void UpgradeMainWindow::OnUpgradeTriggered() {
    UpgradeState& s = State();
    s.Answer = TheDialogs().Msg("Are you sure you want to upgrade your system at this time?",
                                "Corvanel Upgrade", Buttons::OKCancel, Icon::Question, 2);
    if (s.Answer != AnswerOK) return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QLabel* panel : panels_) panel->show();
    const auto restore = [this] {
        QApplication::restoreOverrideCursor();
        for (QLabel* panel : panels_) panel->hide();
    };
    bool busy = true;
    const UpgradeLog log(s.RootFolder + kLogName);
    log.Line("Upgrade to revision " + s.UpgradeRevision + " started in " + s.RootFolder);
    UpgradeRun run(s, [this](int panel, const std::string& text) {
        Panel(panel)->setText(QString::fromStdString(text));
        Panel(panel)->repaint();
    }, &log);
    try {
        run.UpgradeAll();
        restore();
        busy = false;
        s.Answer = TheDialogs().Msg(
            "The upgrade of all companies and sites has been successfully completed - when you "
            "run Corvanel the opening screen should show the version number " +
                s.UpgradeRevision + " - " + s.UpgradeRevisionDate +
                " - if it does not please contact Support on " + s.SupportTelephone,
            "Upgrade Complete", Buttons::OK, Icon::Information);
        run.MarkUpgraded();
        log.Line("Completed: the data set is at revision " + s.UpgradeRevision);
    } catch (const std::exception& e) {
        if (busy) restore();
        // Company selection starts the program with nowhere for standard error to go: the
        // cause is shown, and kept in the log for support.
        const std::string cause = (run.Where().empty() ? "" : run.Where() + " - ") + e.what();
        log.Line("Failed: " + cause);
        std::fprintf(stderr, "corvanel-upgrade: %s\n", cause.c_str());
        s.Answer = TheDialogs().Msg(
            "The upgrade program has encountered a problem - please contact Support on " +
                s.SupportTelephone + "\n\nWhat failed: " + cause + "\n\nThe upgrade is recorded in " +
                log.Path(),
            "Upgrade Error", Buttons::OK, Icon::Critical);
        hide();
        EndUpgradeProgram(1);
        return;
    }
    hide();
    EndUpgradeProgram(0);
}

}  // namespace corvanel::upgrade
