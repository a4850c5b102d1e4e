#include "upgrade/open_form.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/commit_recovery.h"
#include "upgrade/main_window.h"
#include "upgrade/revision_check.h"
#include "upgrade/upgrade_state.h"

namespace corvanel::upgrade {

namespace {
// Twips of the window's design, 15 to a pixel.
constexpr int Px(int twips) { return twips / 15; }

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, double points,
                  bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font("Arial");
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    return label;
}
}  // namespace

StartWindow::StartWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("OpenForm");
    setWindowTitle("Corvanel Upgrade");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont font("Arial");
    font.setPointSizeF(8.25);
    setFont(font);

    auto* panel = new QFrame(this);
    panel->setObjectName("SSPanel1");
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* image = new QLabel(panel);
    image->setObjectName("Image1");
    image->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    auto* productLabel = MakeLabel(panel, "Label1", "Corvanel", 14.25, true);
    auto* subtitleLabel = MakeLabel(panel, "Label2", "Management Accounts Upgrade", 9.75, true);
    revisionLabel_ = MakeLabel(panel, "Label3", "Revision ", 8.25);
    telephoneLabel_ = MakeLabel(panel, "Label5", "Telephone - ", 6.75);
    auto* note = MakeLabel(this, "Label7",
                           "Note: This program will upgrade all companies             and "
                           "sites within your current version of             Corvanel ",
                           6.75);
    note->setWordWrap(true);

    auto* grid = new QGridLayout(panel);
    grid->addWidget(image, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(productLabel, 0, 1);
    grid->addWidget(subtitleLabel, 1, 1);
    grid->addWidget(revisionLabel_, 2, 1);
    grid->addWidget(telephoneLabel_, 3, 1);

    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    QFont buttonFont("Arial");
    buttonFont.setPointSizeF(9);
    okButton_->setFont(buttonFont);
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");

    auto* bottom = new QGridLayout;
    bottom->addWidget(note, 0, 0, 2, 1);
    bottom->addWidget(okButton_, 0, 1);
    bottom->addWidget(cancelButton_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(bottom);

    setFixedSize(Px(4725), Px(3480));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(okButton_, &QPushButton::clicked, this, &StartWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &StartWindow::OnCancelClicked);
}

void StartWindow::Load() {
    const UpgradeState& s = State();
    revisionLabel_->setText(
        QString::fromStdString("Revision " + s.UpgradeRevision + " - " + s.UpgradeRevisionDate));
    telephoneLabel_->setText(QString::fromStdString("Telephone - " + s.SupportTelephone));
}

void StartWindow::OnOkClicked() {
    // A run killed while it replaced the register and the catalogue is finished or undone
    // before the register's revision decides whether to upgrade.
    RecoverRootAndTell(State().RootFolder);
    if (!CheckRevision(State())) {
        hide();
        EndUpgradeProgram(0);
        return;
    }
    // The main window is shown before this window goes, so that the program never lacks a window.
    auto* main = new UpgradeMainWindow;
    main->Load();
    main->show();
    hide();
    deleteLater();
}

void StartWindow::OnCancelClicked() {
    hide();
    EndUpgradeProgram(0);
}

void StartWindow::reject() { OnCancelClicked(); }

}  // namespace corvanel::upgrade
