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
    setAttribute(Qt::WA_DeleteOnClose);
    Guide = new QTextBrowser(this);
    Guide->setObjectName("Guide");
    // Links inside the guide move within it; links to the web go to the desktop's browser.
    Guide->setOpenLinks(true);
    Guide->setOpenExternalLinks(true);
    Guide->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    OpenBrowser = new QPushButton("Open in Browser", this);
    OpenBrowser->setObjectName("OpenBrowser");
    OpenBrowser->setToolTip("Show the guide in the desktop's web browser");
    Close = new QPushButton("Close", this);
    Close->setObjectName("Close");
    Close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OpenBrowser);
    buttons->addStretch(1);
    buttons->addWidget(Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Guide, 1);
    layout->addLayout(buttons);
    OpenLarge(*this, 0.7);

    connect(OpenBrowser, &QPushButton::clicked, this, &HelpWindow::OpenBrowser_Click);
    connect(Close, &QPushButton::clicked, this, &QWidget::close);
}

void HelpWindow::OpenBrowser_Click() {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path_))))
        TheDialogs().Msg("No web browser could be started for " + path_ + " - the guide stays in this window.",
                         kCaption, Buttons::OK, Icon::Information);
}

}  // namespace corvanel
