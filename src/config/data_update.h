#pragma once
// The in-program data update, run once when the installation asks for it (mafiles.vts D2
// "Update"): every active company is switched to the accounting system "IR" with nominal
// codes of 11 characters, and every active site of it receives a fresh nominal database
// from the template, filled with the site's own line lists. The request is then cleared and
// the program ends.
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QStatusBar;

namespace corvanel {
struct SessionState;

// The update itself, without a window: status (may be empty) receives panel 1 or 2 and its
// text. Each site's madbase.vts is built in memory and written once, so a failure never
// leaves a site with the template's database and without its line lists. Clears the
// request last. Throws on any failure; the session's company and site are restored on
// every exit.
void RunDataUpdate(SessionState& s, const std::function<void(int, const std::string&)>& status);

// UpDate: the window of the update, modeless, with the status bar that shows the company
// and site being updated and the step. Its load tells the user, runs SystemUpdate and so
// ends the program.
class UpDate : public QDialog {
    Q_OBJECT
public:
    explicit UpDate(QWidget* parent = nullptr);
    ~UpDate() override;

    // Shows the window and the opening message, then runs SystemUpdate.
    void Load();
    // Runs the update and ends the program, after success and after a failure.
    void SystemUpdate();

    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panel(int index) const { return panels_[index - 1]; }

private:
    QLabel* panels_[2] = {nullptr, nullptr};
};

// The in-program data update (modeless); it runs at once and ends the program.
void OpenDataUpdate();

}  // namespace corvanel
