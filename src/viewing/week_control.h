#pragma once
// WeeklyControlsWindow: "Print Weekly Management Controls". The site's company summary (report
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

class WeeklyControlsWindow : public QDialog {
    Q_OBJECT
public:
    explicit WeeklyControlsWindow(QWidget* parent = nullptr);

    // Reads the workbooks and fills the template. False, after a message, when one cannot be
    // read; the window must not open then.
    bool Load();

    QLineEdit* totalDaysEdit_ = nullptr;  // total days in the month
    QLineEdit* cumulativeDaysEdit_ = nullptr;
    QLineEdit* copiesEdit_ = nullptr;
    QLabel* monthEndingLabel_ = nullptr;  // the month-ending note
    QPushButton* printButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    // maparam.vts, madata.vts, mareport.vts, the filled maweek.vts and madate.vts.
    Book params_, siteData_, report_, weeklyReport_, dates_;

    int Style() const { return style_; }

private:
    // Day counts saved and written into the report, the report recalculated and its marked
    // rows hidden. False, after a message, when a count is not a number or maparam.vts
    // cannot be saved.
    bool PrepareReport();
    void OnPrintClicked();
    void OnExportClicked();
    void OnCancelClicked();

    int style_ = 1;
    ReadStamps read_;  // maparam.vts as read, for the day counts' save
};

// Process > Weekly Controls: the window, modal.
void ShowWeekControls(QWidget* parent);

}  // namespace corvanel
