#pragma once
// DrillDownWindow: the nominal records of the current site mapped to one MA line
// (DrillLine), with their month and year-to-date balances and totals; for a "SALES" line also
// its cost of sales line, where the headings place it, and the gross profit of the two. Print
// writes both lists into a print block beside the upper list and prints it. The window reads
// madbase.vts only.
#include <QDialog>

#include <string>

#include "platform/book.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

class GridView;

namespace drill {
// The records of MA code ma in the database (sheet 2, records 1 to N) into sheet 1 of list:
// A code, B description, C month balance, D year-to-date balance, sorted by code; J1 and K1
// the totals. Gives the number of records.
int FillList(Book& list, const Book& dbase, int ma);
// The cost of sales line of a sales line, as a trading block places it (retail with retail,
// trade with trade ...); 0 when the sales line has none.
int CostLineOf(const Book& dbase, int salesLine);
// "120 - NEW CAR SALES": the code, its line text and its line type, unless the text already
// ends with the type.
std::string Caption(const Book& dbase, int ma);
// The print block in AX:BA of drill's sheet 1 (one section, or two for a sales line), left
// selected, as the print area.
void WritePrintBlock(Book& drill, int n, const std::string& caption, const Book* drill2, int m,
                     const std::string& caption2);
}  // namespace drill

class DrillDownWindow : public QDialog {
    Q_OBJECT
public:
    explicit DrillDownWindow(QWidget* parent = nullptr);
    ~DrillDownWindow() override;

    // Reads the site's madbase.vts and fills both lists. False, after a message, when it
    // cannot be read.
    bool Load();

    // The upper list is the line's records, the lower one its cost of sales line's.
    QLineEdit* upperCaptionEdit_ = nullptr;
    QLineEdit *upperMonthTotalEdit_ = nullptr, *upperYtdTotalEdit_ = nullptr;
    QLineEdit* lowerCaptionEdit_ = nullptr;
    QLineEdit *lowerMonthTotalEdit_ = nullptr, *lowerYtdTotalEdit_ = nullptr;
    QLineEdit *grossProfitMonthEdit_ = nullptr, *grossProfitYtdEdit_ = nullptr;
    QLabel* upperTotalLabel_ = nullptr;  // "Total", or "Total Sales" for a sales line
    GridView* upperGrid_ = nullptr;      // shows upperRecords_
    GridView* lowerGrid_ = nullptr;      // shows lowerRecords_
    QPushButton* printButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;

    Book database_, upperRecords_, lowerRecords_;  // madbase.vts and the two lists

    bool IsSales() const { return sales_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnPrintClicked();
    void OnCloseClicked();
    void PlaceAllHeadings();
    void OpenWideEnough();

    QWidget* lowerHalf_ = nullptr;
    QWidget* upperHeadings_ = nullptr;
    QWidget* lowerHeadings_ = nullptr;
    bool sales_ = false;
    int upperCount_ = 0, lowerCount_ = 0;
};

// Opens the window modally for DrillLine.
void ShowDrillDown(QWidget* parent);

}  // namespace corvanel
