/*
 * Shows a local HTML guide in a text browser inside a window of its own, with a button that opens
 * the same file in the desktop's web browser. The path is kept after the page is loaded because
 * the button needs it again.
 */
#include "session/help_window.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/window_size.h"

namespace corvanel {

namespace {
constexpr const char* kCaption = "Corvanel Help";
}

HelpWindow::HelpWindow(const std::string& path, QWidget* parent) : QWidget(parent, Qt::Window), path_(path) {
    setObjectName("HelpWindow");
    setWindowTitle(kCaption);
    // Qt deletes the window once it is closed, so it must be created with new, and a pointer to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    guideBrowser_ = new QTextBrowser(this);
    guideBrowser_->setObjectName("Guide");
    // Links inside the guide move within it; links to the web go to the desktop's browser.
    guideBrowser_->setOpenLinks(true);
    guideBrowser_->setOpenExternalLinks(true);
    // Loading the guide by a file URL gives its relative links and pictures a folder to be
    // resolved against.
    guideBrowser_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    openBrowserButton_ = new QPushButton("Open in Browser", this);
    openBrowserButton_->setObjectName("OpenBrowser");
    openBrowserButton_->setToolTip("Show the guide in the desktop's web browser");
    closeButton_ = new QPushButton("Close", this);
    closeButton_->setObjectName("Close");
    closeButton_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openBrowserButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(guideBrowser_, 1);
    layout->addLayout(buttons);
    OpenLarge(*this, 0.7);

    connect(openBrowserButton_, &QPushButton::clicked, this, &HelpWindow::OnOpenBrowserClicked);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
}

void HelpWindow::OnOpenBrowserClicked() {
    // False means that the desktop did not take the request. True means only that it was passed
    // on, so a browser that fails later brings no message here.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path_))))
        TheDialogs().Msg("No web browser could be started for " + path_ + " - the guide stays in this window.",
                         kCaption, Buttons::OK, Icon::Information);
}

}  // namespace corvanel
