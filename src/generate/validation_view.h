#pragma once
// Validation: the data validation sheet of the current site (madata.vts sheet 3) as a
// locked, read-only grid of columns A to D, with the rows the sheet marks "H" in column F
// hidden and column A (the text of the separate validation-controls print) emptied. The
// window reads madata.vts itself, so it shows the sheet as last saved; it writes nothing.
#include <QDialog>

#include <memory>

class QPushButton;
class QTableWidget;

namespace corvanel {

class Book;

class Validation : public QDialog {
    Q_OBJECT
public:
    explicit Validation(QWidget* parent = nullptr);
    ~Validation() override;

    // Reads SiteFolder's madata.vts and fills the grid. False, after a message, when the
    // workbook cannot be read or has no validation sheet; the window must not open then.
    bool Load();

    QTableWidget* MaData = nullptr;
    QPushButton* Close = nullptr;
    QPushButton* PrintVal = nullptr;

    // The window's own copy of madata.vts, as the load left it.
    const Book& GridBook() const { return *book_; }

private:
    void FillGrid();
    void Close_Click();
    void PrintVal_Click();

    std::unique_ptr<Book> book_;
};

// Opens the window modally over the current site (the schedule entry's "View Validation...").
void ShowValidation(QWidget* parent);

// Process > Data Validation: reads the current site's madata.vts into data and opens the
// window only while some validation entries do not agree; otherwise says so.
void ValidationCommand(Book& data, QWidget* parent);

}  // namespace corvanel
