/*
 * Lays out a dialog that asks for one of two report styles, with a sample button beside each, and
 * keeps the answer in style_. The constructor creates the widgets and connects the buttons. OK
 * stores 1 or 2 and accepts, while Cancel runs through reject(), which empties the answer. A
 * caller reads Style() after the window has closed and takes an empty value as no choice made.
 */
#include "session/sel_report.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "session/command_table.h"

namespace corvanel {

ReportStyleWindow::ReportStyleWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName("SelReport");
    setWindowTitle("Select Standard Report Style");
    // Both divisions are exact: 424 by 165 pixels.
    setFixedSize(6360 / 15, 2475 / 15);

    auto* label = new QLabel("Select Report Style:", this);
    label->setObjectName("Label2");
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);

    style1Option_ = new QRadioButton("Standard 1 - square borders - no colour", this);
    style1Option_->setObjectName("Option1");
    // One style is checked from the start, so OK always has an answer. The two radio buttons
    // exclude each other because they share this window as parent.
    style1Option_->setChecked(true);
    style2Option_ = new QRadioButton("Standard 2 - coloured areas - no borders", this);
    style2Option_->setObjectName("Option2");
    style1SampleButton_ = new QPushButton("Sample...", this);
    style1SampleButton_->setObjectName("Sample1");
    style2SampleButton_ = new QPushButton("Sample...", this);
    style2SampleButton_->setObjectName("Sample2");
    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");

    auto* options = new QGridLayout();
    options->addWidget(style1Option_, 0, 0);
    options->addWidget(style1SampleButton_, 0, 1);
    options->addWidget(style2Option_, 1, 0);
    options->addWidget(style2SampleButton_, 1, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(options);
    layout->addLayout(buttons);

    // The samples are shown by the viewer, when the program has one.
    for (QPushButton* sample : {style1SampleButton_, style2SampleButton_})
        sample->setEnabled(bool(Hooks().ShowReportSample));
    // The hook is called here without a test; disabling the buttons above is what keeps an unset
    // hook from being called.
    connect(style1SampleButton_, &QPushButton::clicked, this,
            [this] { Hooks().ShowReportSample(1, this); });
    connect(style2SampleButton_, &QPushButton::clicked, this,
            [this] { Hooks().ShowReportSample(2, this); });
    connect(okButton_, &QPushButton::clicked, this, &ReportStyleWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ReportStyleWindow::OnCancelClicked);
}

void ReportStyleWindow::OnOkClicked() {
    // Set before accept(), so that the style is in place when the caller gets control back.
    style_ = style2Option_->isChecked() ? 2 : 1;
    accept();
}

void ReportStyleWindow::OnCancelClicked() { reject(); }

// Closing the window any other way than OK is a cancel: the creation must not go on with
// a style nobody chose.
void ReportStyleWindow::reject() {
    style_.reset();
    QDialog::reject();
}

}  // namespace corvanel
