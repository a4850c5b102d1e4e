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

OpenForm::OpenForm(QWidget* parent) : QDialog(parent) {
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
    auto* label1 = MakeLabel(panel, "Label1", "Corvanel", 14.25, true);
    auto* label2 = MakeLabel(panel, "Label2", "Management Accounts Upgrade", 9.75, true);
    Label3 = MakeLabel(panel, "Label3", "Revision ", 8.25);
    Label5 = MakeLabel(panel, "Label5", "Telephone - ", 6.75);
    auto* note = MakeLabel(this, "Label7",
                           "Note: This program will upgrade all companies             and "
                           "sites within your current version of             Corvanel ",
                           6.75);
    note->setWordWrap(true);

    auto* grid = new QGridLayout(panel);
    grid->addWidget(image, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(label1, 0, 1);
    grid->addWidget(label2, 1, 1);
    grid->addWidget(Label3, 2, 1);
    grid->addWidget(Label5, 3, 1);

    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    QFont buttonFont("Arial");
    buttonFont.setPointSizeF(9);
    OK->setFont(buttonFont);
    OK->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");

    auto* bottom = new QGridLayout;
    bottom->addWidget(note, 0, 0, 2, 1);
    bottom->addWidget(OK, 0, 1);
    bottom->addWidget(Cancel, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(bottom);

    setFixedSize(Px(4725), Px(3480));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(OK, &QPushButton::clicked, this, &OpenForm::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &OpenForm::Cancel_Click);
}

void OpenForm::Load() {
    const UpgradeState& s = State();
    Label3->setText(QString::fromStdString("Revision " + s.UpgradeRevision + " - " +
                                           s.UpgradeRevisionDate));
    Label5->setText(QString::fromStdString("Telephone - " + s.SupportTelephone));
}

void OpenForm::OK_Click() {
    // A run killed while it replaced the register and the catalogue is finished or undone
    // before the register's revision decides whether to upgrade.
    RecoverRootAndTell(State().RootFolder);
    if (!CheckRevision(State())) {
        hide();
        EndUpgradeProgram(0);
        return;
    }
    // Main is shown before this window goes, so that the program never lacks a window.
    auto* main = new Main;
    main->Load();
    main->show();
    hide();
    deleteLater();
}

void OpenForm::Cancel_Click() {
    hide();
    EndUpgradeProgram(0);
}

void OpenForm::reject() { Cancel_Click(); }

}  // namespace corvanel::upgrade
