#include "consolidation/cons_print_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "session/session_state.h"

namespace corvanel {

ConsPrin::ConsPrin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName("ConsPrin");
    setWindowTitle("Consolidation Print Options");

    Label1 = new QLabel("Select Print Option", this);
    Label1->setObjectName("Label1");
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Label2 = new QLabel("Print consolidated reports only", Frame1);
    Label2->setObjectName("Label2");
    Label3 = new QLabel("Print all reports including\nindividual site reports", Frame1);
    Label3->setObjectName("Label3");
    Option1 = new QRadioButton(Frame1);
    Option1->setObjectName("Option1");
    Option1->setChecked(true);
    Option2 = new QRadioButton(Frame1);
    Option2->setObjectName("Option2");
    Label2->setBuddy(Option1);
    Label3->setBuddy(Option2);
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");

    // Each option with its label on the right, as radio buttons read everywhere else; OK
    // above Cancel on the right.
    auto* options = new QGridLayout(Frame1);
    options->addWidget(Option1, 0, 0, Qt::AlignTop);
    options->addWidget(Label2, 0, 1);
    options->addWidget(Option2, 1, 0, Qt::AlignTop);
    options->addWidget(Label3, 1, 1);
    options->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    buttons->addStretch();
    auto* body = new QHBoxLayout();
    body->addWidget(Frame1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OK, &QPushButton::clicked, this, &ConsPrin::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &ConsPrin::Cancel_Click);
}

void ConsPrin::OK_Click() {
    Session().ListChoice = Option1->isChecked() ? "PrintCons" : "";
    accept();
}

void ConsPrin::Cancel_Click() { reject(); }

// The close box and Esc count as Cancel: printing must not start on a choice nobody made.
void ConsPrin::reject() {
    Session().FormMode = "ConsQuit";
    QDialog::reject();
}

}  // namespace corvanel
