#pragma once
// UpgradeMainWindow: the upgrade program's main window. Its Upgrade menu item runs the upgrade of
// every active company and site and ends the program; Exit ends it at once.
#include <QMainWindow>

class QAction;
class QLabel;
class QStatusBar;

namespace corvanel::upgrade {

class UpgradeMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit UpgradeMainWindow(QWidget* parent = nullptr);

    // Caption with the revision; status panels hidden.
    void Load();
    void OnExitTriggered();
    void OnUpgradeTriggered();

    QAction* exitAction_ = nullptr;
    QAction* upgradeAction_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* Panel(int index) const { return panels_[index - 1]; }

private:
    QLabel* panels_[2] = {nullptr, nullptr};
};

}  // namespace corvanel::upgrade
