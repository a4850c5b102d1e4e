/*
 * Builds a small fixed-size dialog from the session's revision data and one telephone cell of a
 * workbook. The constructor does nearly all the work: it fills the labels, takes the window's size
 * from the finished layout, centres it and connects the button. The telephone lookup is a free
 * function that reads the workbook afresh on each call.
 */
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
        // A read that throws ends here, so the window still opens, with nothing after "Support: ".
        return {};
    }
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutApp");
    setWindowTitle("About Corvanel");
    // CustomizeWindowHint drops the default title bar hints, so the ones wanted have to be listed.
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
    revisionLabel_ = new QLabel(
        QString::fromStdString("Revision " + s.RevisionNumber + " - " + s.RevisionDate), this);
    revisionLabel_->setObjectName("Revision");
    auto* notice = new QLabel(
        "Copyright \u00A9 Corvanel. All rights reserved.\n"
        "This program is protected by copyright law. Unauthorised copying or distribution of "
        "this program, or any part of it, is prohibited.",
        this);
    notice->setWordWrap(true);
    auto* support = new QLabel(QString::fromStdString("Support: " + SupportTelephone()), this);
    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    okButton_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(product), static_cast<QWidget*>(line),
                       static_cast<QWidget*>(revisionLabel_), static_cast<QWidget*>(notice),
                       static_cast<QWidget*>(support)})
        layout->addWidget(w);
    layout->addWidget(okButton_, 0, Qt::AlignRight);
    // Must follow the addWidget calls, because sizeHint() comes from the layout. A hint 300 pixels
    // wide becomes 360; the height stays as hinted.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(okButton_, &QPushButton::clicked, this, &AboutWindow::OnOkClicked);
}

void AboutWindow::OnOkClicked() { accept(); }

}  // namespace corvanel
