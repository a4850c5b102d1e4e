#include "session/about.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/book.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"

namespace corvanel {

// The installation keeps the number in the company register, AZ2.
std::string SupportTelephone() {
    try {
        Book register_;
        register_.ReadFile(Session().RootFolder + "macomp.vts");
        return CellText(register_, macomp::SupportPhone);
    } catch (const std::exception&) {
        return {};
    }
}

AboutApp::AboutApp(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutApp");
    setWindowTitle("About Corvanel");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    auto* product = new QLabel("Corvanel", this);
    QFont big = product->font();
    big.setBold(true);
    big.setPointSizeF(13.5);
    product->setFont(big);
    auto* line = new QLabel("Management Accounts Application", this);
    QFont bold = line->font();
    bold.setBold(true);
    line->setFont(bold);
    const SessionState& s = Session();
    Revision = new QLabel(
        QString::fromStdString("Revision " + s.RevisionNumber + " - " + s.RevisionDate), this);
    Revision->setObjectName("Revision");
    auto* notice = new QLabel(
        "Copyright \u00A9 Corvanel. All rights reserved.\n"
        "This program is protected by copyright law. Unauthorised copying or distribution of "
        "this program, or any part of it, is prohibited.",
        this);
    notice->setWordWrap(true);
    auto* support = new QLabel(QString::fromStdString("Support: " + SupportTelephone()), this);
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(product), static_cast<QWidget*>(line),
                       static_cast<QWidget*>(Revision), static_cast<QWidget*>(notice),
                       static_cast<QWidget*>(support)})
        layout->addWidget(w);
    layout->addWidget(OK, 0, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(OK, &QPushButton::clicked, this, &AboutApp::OK_Click);
}

void AboutApp::OK_Click() { accept(); }

}  // namespace corvanel
