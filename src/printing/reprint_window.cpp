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

class RePrint : public QDialog {
public:
    RePrint() {
        setObjectName("RePrint");
        setWindowTitle("Re-Print Accounts");
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        Label1 = new QLabel("Select month to re-print", this);
        Label1->setObjectName("Label1");
        Combo1 = new QComboBox(this);
        Combo1->setObjectName("Combo1");
        Combo1->setEditable(false);
        OK = new QPushButton("OK", this);
        OK->setObjectName("OK");
        OK->setDefault(true);
        Cancel = new QPushButton("Cancel", this);
        Cancel->setObjectName("Cancel");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Label1);
        layout->addWidget(Combo1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(OK);
        buttons->addWidget(Cancel);
        layout->addLayout(buttons);
        connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
        connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
        Load();
    }

    bool chosen = false;

private:
    void Load() {
        SessionState& s = Session();
        MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        s.PeriodNumber = static_cast<int>(CellNumber(MaDate, madate::CurrentPeriod));
        for (int i = 1; i <= s.PeriodNumber - 1 && i <= 11; ++i)
            Combo1->addItem(QString::fromStdString(CellText(MaDate, madate::PeriodName(i))));
        if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
        OK->setEnabled(Combo1->count() > 0);
    }

    void OK_Click() {
        if (Combo1->currentIndex() < 0) return;
        SessionState& s = Session();
        s.ReprintMonth = Combo1->currentIndex() + 1;
        s.ReprintMonthText = Combo1->currentText().toStdString();
        s.FormMode = "Accounts";
        s.SubMode = "Reprint Accounts";
        chosen = true;
        accept();
    }

    Book MaDate;
    QLabel* Label1;
    QComboBox* Combo1;
    QPushButton *OK, *Cancel;
};

}  // namespace

void ShowRePrint() {
    bool chosen = false;
    {
        RePrint window;
        TheDialogs().ShowModal(window);
        chosen = window.chosen;
    }
    if (chosen) ShowPrintcopies();
}

}  // namespace corvanel::printing
