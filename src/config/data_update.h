#pragma once
// The in-program data update, run once when the installation asks for it (mafiles.vts D2
// "Update"): every active company is switched to the accounting system "IR" with nominal
// codes of 11 characters, and every active site of it receives a fresh nominal database
// from the template, filled with the site's own line lists. The request is then cleared and
// the program ends.
#include <QDialog>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

class QLabel;
class QStatusBar;

namespace corvanel {
struct SessionState;

// A failed update: the company and the site it failed in (empty outside any) and, in
// what(), the cause, which names the file where there is one.
struct DataUpdateError : std::runtime_error {
    DataUpdateError(std::string companyName, std::string siteName, const std::string& cause)
        : std::runtime_error(cause), company(std::move(companyName)), site(std::move(siteName)) {}
    std::string company, site;
};

// The update itself, without a window: status (may be empty) receives panel 1 or 2 and its
// text. Each company's settings and its sites' nominal databases are built in memory and
// replaced together (FileSet), so a company whose update fails keeps its files as they
// were. Clears the request last. Throws DataUpdateError on any failure; the session's
// company and site are restored on every exit.
void RunDataUpdate(SessionState& s, const std::function<void(int, const std::string&)>& status);

// The message of a failed update: where it failed, the cause, that the company was left as
// it was; the support telephone number only when the installation keeps one.
std::string DataUpdateFailureText(const DataUpdateError& error, const std::string& supportPhone);

// UpDate: the window of the update, modeless, with the status bar that shows the company
// and site being updated and the step. Its load tells the user, runs SystemUpdate and so
// ends the program.
class DataUpdateWindow : public QDialog {
    Q_OBJECT
public:
    explicit DataUpdateWindow(QWidget* parent = nullptr);
    ~DataUpdateWindow() override;

    // Shows the window and the opening message, then runs SystemUpdate.
    void Load();
    // Runs the update and ends the program, after success and after a failure.
    void SystemUpdate();

    QStatusBar* statusBar_ = nullptr;
    QLabel* Panel(int index) const { return panels_[index - 1]; }

private:
    QLabel* panels_[2] = {nullptr, nullptr};
};

// The in-program data update (modeless); it runs at once and ends the program.
void OpenDataUpdate();

}  // namespace corvanel
