#pragma once
// ChangeYearEndWindow: the change-of-year-end window. On opening it takes the new first period of
// the financial year from the month of the current processing period, writes the prepared
// periods workbook newmadate.vts and shows both periods; OK asks for confirmation and hands
// the change over (ColumnNumber, PeriodShift, ChangingYearEnd). While the
// current month is not found in the month table nothing is written and OK stays disabled.
#include <QDialog>

#include "platform/book.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

class ChangeYearEndWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChangeYearEndWindow(QWidget* parent = nullptr);

    QLineEdit* currentFirstPeriodEdit_ = nullptr;
    QLineEdit* newFirstPeriodEdit_ = nullptr;
    QLabel* warningLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

private:
    void Load();
    void OnOkClicked();
    void OnCancelClicked();

    Book MaDate;
    int newFirstPeriod_ = 0;
    int shift_ = 0;
};

}  // namespace corvanel
