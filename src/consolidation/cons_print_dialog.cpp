/*
 * Asks how much of a consolidation to print and holds the answer for the caller to collect once
 * the modal run has ended. The constructor builds the controls and wires the two buttons; both
 * ways of closing settle choice_ before the base class ends the dialog. The window prints nothing
 * itself.
 */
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

ConsolidationPrintWindow::ConsolidationPrintWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName("ConsPrin");
    setWindowTitle("Consolidation Print Options");

    titleLabel_ = new QLabel("Select Print Option", this);
    titleLabel_->setObjectName("Label1");
    optionsGroup_ = new QGroupBox(this);
    optionsGroup_->setObjectName("Frame1");
    consolidatedOnlyLabel_ = new QLabel("Print consolidated reports only", optionsGroup_);
    consolidatedOnlyLabel_->setObjectName("Label2");
    allReportsLabel_ = new QLabel("Print all reports including\nindividual site reports", optionsGroup_);
    allReportsLabel_->setObjectName("Label3");
    // The radio buttons carry no text of their own. Sharing optionsGroup_ as parent makes them
    // exclusive: checking one clears the other.
    consolidatedOnlyOption_ = new QRadioButton(optionsGroup_);
    consolidatedOnlyOption_->setObjectName("Option1");
    // One option is checked from the start, so OK has an answer even when the user touches
    // nothing.
    consolidatedOnlyOption_->setChecked(true);
    allReportsOption_ = new QRadioButton(optionsGroup_);
    allReportsOption_->setObjectName("Option2");
    consolidatedOnlyLabel_->setBuddy(consolidatedOnlyOption_);
    allReportsLabel_->setBuddy(allReportsOption_);
    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");

    // Each option with its label on the right, as radio buttons read everywhere else; OK
    // above Cancel on the right.
    auto* options = new QGridLayout(optionsGroup_);
    options->addWidget(consolidatedOnlyOption_, 0, 0, Qt::AlignTop);
    options->addWidget(consolidatedOnlyLabel_, 0, 1);
    options->addWidget(allReportsOption_, 1, 0, Qt::AlignTop);
    options->addWidget(allReportsLabel_, 1, 1);
    options->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    auto* body = new QHBoxLayout();
    body->addWidget(optionsGroup_);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel_);
    layout->addLayout(body);
    // Ties the window to its layout's size hint, so it cannot be resized and still fits if a
    // label's text changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(okButton_, &QPushButton::clicked, this, &ConsolidationPrintWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ConsolidationPrintWindow::OnCancelClicked);
}

void ConsolidationPrintWindow::OnOkClicked() {
    // Set before accept(), which ends the modal run. With two exclusive options, the first one
    // unchecked means the second is chosen.
    choice_ = consolidatedOnlyOption_->isChecked() ? ConsolidationPrintChoice::ConsolidatedOnly : ConsolidationPrintChoice::EverySite;
    accept();
}

void ConsolidationPrintWindow::OnCancelClicked() { reject(); }

// The close box and Esc count as Cancel: printing must not start on a choice nobody made.
void ConsolidationPrintWindow::reject() {
    // Overwrites an answer left by an earlier OK, should the same window be shown again.
    choice_ = ConsolidationPrintChoice::Quit;
    // The base class must be named here: a plain reject() would call this override again without
    // end.
    QDialog::reject();
}

}  // namespace corvanel
