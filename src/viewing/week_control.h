#pragma once
// WeekControl: "Print Weekly Management Controls". The site's company summary (report
// sheet 25) goes into the maweek.vts template, which divides the month's budget by the two
// day counts typed here; Print prints the report on one page, Export saves it as an Excel
// workbook of one sheet, values only. The day counts are kept in maparam.vts.
#include <QDialog>

#include <string>

#include "platform/book.h"
#include "platform/read_stamps.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

class WeekControl : public QDialog {
    Q_OBJECT
public:
    explicit WeekControl(QWidget* parent = nullptr);

    // Reads the workbooks and fills the template. False, after a message, when one cannot be
    // read; the window must not open then.
    bool Load();

    QLineEdit* Text1 = nullptr;   // total days in the month
    QLineEdit* Text2 = nullptr;   // cumulative days
    QLineEdit* Text3 = nullptr;   // copies
    QLabel* Label4 = nullptr;     // the month-ending note
    QPushButton* PrintWeek = nullptr;
    QPushButton* ExportWeek = nullptr;
    QPushButton* Cancel = nullptr;

    Book MaParam, MaData, MaReport, MaWeek, MaDate;

    int Style() const { return style_; }

private:
    // Day counts saved and written into the report, the report recalculated and its marked
    // rows hidden. False, after a message, when a count is not a number or maparam.vts
    // cannot be saved.
    bool PrepareReport();
    void PrintWeek_Click();
    void ExportWeek_Click();
    void Cancel_Click();

    int style_ = 1;
    ReadStamps read_;  // maparam.vts as read, for the day counts' save
};

// Process > Weekly Controls: the window, modal.
void ShowWeekControls(QWidget* parent);

}  // namespace corvanel
