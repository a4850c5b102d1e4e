/*
 * Asks for an earlier month of the year and starts its re-print. The window lists the months
 * before the current period from madate.vts; OK puts the chosen month's number and name into the
 * session, and ShowReprint then opens the print dialog with the reprint flag. PrintSubject carries
 * only that flag, so the session must hold the month before ShowPrintcopies is called.
 */
#include "printing/reprint_window.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "workbooks/madate.h"

namespace corvanel::printing {

namespace {

class ReprintWindow : public QDialog {
public:
    ReprintWindow() {
        setObjectName("RePrint");
        setWindowTitle("Re-Print Accounts");
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        monthLabel_ = new QLabel("Select month to re-print", this);
        monthLabel_->setObjectName("Label1");
        monthCombo_ = new QComboBox(this);
        monthCombo_->setObjectName("Combo1");
        monthCombo_->setEditable(false);
        okButton_ = new QPushButton("OK", this);
        okButton_->setObjectName("OK");
        okButton_->setDefault(true);
        cancelButton_ = new QPushButton("Cancel", this);
        cancelButton_->setObjectName("Cancel");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(monthLabel_);
        layout->addWidget(monthCombo_);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(okButton_);
        buttons->addWidget(cancelButton_);
        layout->addLayout(buttons);
        connect(okButton_, &QPushButton::clicked, this, [this] { OnOkClicked(); });
        connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
        Load();
    }

    // ShowReprint reads this after the window has closed; Cancel and the close box leave it false.
    bool chosen = false;

private:
    void Load() {
        SessionState& s = Session();
        maDate_.ReadFile(s.CompanyFolder + "madate.vts");
        s.PeriodNumber = static_cast<int>(CellNumber(maDate_, madate::CurrentPeriod));
        // Period 5 lists months 1 to 4; period 1 lists none, which disables OK below. The cap of
        // 11 matches the range RebuildReprintData accepts.
        for (int i = 1; i <= s.PeriodNumber - 1 && i <= 11; ++i)
            monthCombo_->addItem(QString::fromStdString(CellText(maDate_, madate::PeriodName(i))));
        if (monthCombo_->count() > 0) monthCombo_->setCurrentIndex(0);
        okButton_->setEnabled(monthCombo_->count() > 0);
    }

    void OnOkClicked() {
        if (monthCombo_->currentIndex() < 0) return;
        SessionState& s = Session();
        // Load adds the months from 1 upwards without gaps, so the item at index 0 is month 1.
        s.ReprintMonth = monthCombo_->currentIndex() + 1;
        s.ReprintMonthText = monthCombo_->currentText().toStdString();
        chosen = true;
        accept();
    }

    Book maDate_;
    QLabel* monthLabel_;
    QComboBox* monthCombo_;
    QPushButton *okButton_, *cancelButton_;
};

}  // namespace

void ShowReprint() {
    // The inner block destroys the window and its copy of madate.vts before the print dialog
    // opens.
    bool chosen = false;
    {
        ReprintWindow window;
        TheDialogs().ShowModal(window);
        chosen = window.chosen;
    }
    if (chosen) ShowPrintcopies({.kind = PrintKind::Accounts, .reprint = true});
}

}  // namespace corvanel::printing
