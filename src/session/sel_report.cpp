#include "session/sel_report.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "session/command_table.h"
#include "session/session_state.h"

namespace corvanel {

SelReport::SelReport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName("SelReport");
    setWindowTitle("Select Standard Report Style");
    setFixedSize(6360 / 15, 2475 / 15);

    auto* label = new QLabel("Select Report Style:", this);
    label->setObjectName("Label2");
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);

    Option1 = new QRadioButton("Standard 1 - square borders - no colour", this);
    Option1->setObjectName("Option1");
    Option1->setChecked(true);
    Option2 = new QRadioButton("Standard 2 - coloured areas - no borders", this);
    Option2->setObjectName("Option2");
    Sample1 = new QPushButton("Sample...", this);
    Sample1->setObjectName("Sample1");
    Sample2 = new QPushButton("Sample...", this);
    Sample2->setObjectName("Sample2");
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");

    auto* options = new QGridLayout();
    options->addWidget(Option1, 0, 0);
    options->addWidget(Sample1, 0, 1);
    options->addWidget(Option2, 1, 0);
    options->addWidget(Sample2, 1, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(options);
    layout->addLayout(buttons);

    // The samples are shown by the viewer, when the program has one.
    for (QPushButton* sample : {Sample1, Sample2}) sample->setEnabled(bool(Hooks().ShowReportSample));
    connect(Sample1, &QPushButton::clicked, this, [this] { Hooks().ShowReportSample(1, this); });
    connect(Sample2, &QPushButton::clicked, this, [this] { Hooks().ShowReportSample(2, this); });
    connect(OK, &QPushButton::clicked, this, &SelReport::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &SelReport::CancelClick);
}

void SelReport::OKClick() {
    Session().ReportStyle = Option2->isChecked() ? 2 : 1;
    accept();
}

void SelReport::CancelClick() { reject(); }

// Closing the window any other way than OK is a cancel: the creation must not go on with
// a style nobody chose.
void SelReport::reject() {
    Session().FormMode = "Abort";
    QDialog::reject();
}

}  // namespace corvanel
