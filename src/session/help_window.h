#pragma once
// HelpWindow: the user guide (help/corvanel.html of the installation) in a window of the
// program, so that help needs no desktop launcher; the desktop's browser is offered besides.
#include <QWidget>

#include <string>

class QPushButton;
class QTextBrowser;

namespace corvanel {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own beside `parent`, showing the guide at `path`.
    HelpWindow(const std::string& path, QWidget* parent);

    QTextBrowser* guideBrowser_ = nullptr;
    QPushButton* openBrowserButton_ = nullptr;  // "Open in Browser"
    QPushButton* closeButton_ = nullptr;

private:
    void OnOpenBrowserClicked();
    std::string path_;
};

}  // namespace corvanel
