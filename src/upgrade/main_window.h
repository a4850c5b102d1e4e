#pragma once
// Main: the upgrade program's main window. Its Upgrade menu item runs the upgrade of every
// active company and site and ends the program; Exit ends it at once.
#include <QMainWindow>

class QAction;
class QLabel;
class QStatusBar;

namespace corvanel::upgrade {

class Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);

    // Caption with the revision; status panels hidden.
    void Load();
    void mnuExit_Click();
    void mnuUpgrade_Click();

    QAction* mnuExit = nullptr;
    QAction* mnuUpgrade = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panel(int index) const { return panels_[index - 1]; }

private:
    QLabel* panels_[2] = {nullptr, nullptr};
};

}  // namespace corvanel::upgrade
