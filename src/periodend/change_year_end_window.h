#pragma once
// ChangeYEnd: the change-of-year-end window. On opening it takes the new first period of
// the financial year from the month of the current processing period, writes the prepared
// periods workbook newmadate.vts and shows both periods; OK asks for confirmation and hands
// the change over (ColumnNumber, PeriodShift, YearEndMode "ChangeYearEnd"). While the
// current month is not found in the month table nothing is written and OK stays disabled.
#include <QDialog>

#include "platform/book.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

class ChangeYEnd : public QDialog {
    Q_OBJECT
public:
    explicit ChangeYEnd(QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

private:
    void Load();
    void OK_Click();
    void Cancel_Click();

    Book MaDate;
    int newFirstPeriod_ = 0;
    int shift_ = 0;
};

}  // namespace corvanel
