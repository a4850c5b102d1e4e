#pragma once
// UnmappedListWindow: the codes that a generation run could not map, shown from unmapped.vts in the
// company folder (which generation writes before and deletes after), with their number
// and total, and exported as an Excel workbook. Generation sets UnmappedCount,
// UnmappedTotal and UnmappedRow and shows the window modally; it hands nothing back.
#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

namespace corvanel {

class Book;

class UnmappedListWindow : public QDialog {
    Q_OBJECT
public:
    explicit UnmappedListWindow(QWidget* parent = nullptr);
    ~UnmappedListWindow() override;

    QLabel* summaryLabel_ = nullptr;
    QLabel* codeHeadingLabel_ = nullptr;
    QLabel* amountHeadingLabel_ = nullptr;
    QTableWidget* unmappedGrid_ = nullptr;  // the grid: sheet 2 of unmapped.vts, columns A to C
    QPushButton* printButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    // The workbook the grid shows.
    const Book& GridBook() const { return *grid_; }

protected:
    bool event(QEvent* e) override;

private:
    void Load();
    void OnActivated();
    void OnPrintClicked();
    void OnExportClicked();
    void OnCancelClicked();
    void FillGrid();

    std::unique_ptr<Book> grid_;
    std::unique_ptr<Book> maParam_;
    std::unique_ptr<Book> temp_;
    bool inReminder_ = false;       // the reminder's own box is open
    bool backFromReminder_ = false; // the next activation is the return from that box
};

}  // namespace corvanel
