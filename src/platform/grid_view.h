#pragma once
// GridView: the spreadsheet grid of a Book, as the workbook component showed it. A Qt
// model/view over the book's own cells (nothing is copied into widgets): each cell's stored
// value shown with its number format, font, bold, colours, borders and alignment; the
// sheet's column widths, row heights, hidden rows and columns, grid lines, zero display and
// zoom (ViewScale); the sheet tabs when the book shows them; the rows and columns of a
// sheet's print titles frozen at the top and left. A book whose view is locked (LockView)
// cannot be changed from the grid, though its cells can be selected, its sheets changed and
// its cells double-clicked; otherwise a typed entry goes into the book as CellEntry would
// (F2 or typing edits; a double-click is the double-click event, as in a locked view).
//
// The book is not owned and must outlive the view, or be taken away with SetBook(nullptr).
// After changing the book outside the grid (sheets, sizes, view settings), call Refresh.
#include <QWidget>

#include <functional>
#include <memory>

class QTabBar;
class QTableView;

namespace corvanel {

class Book;
class GridModel;

class GridView : public QWidget {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    void SetBook(Book* book);
    Book* ShownBook() const { return book_; }
    // Everything read again from the book: sheets, tabs, sizes, hidden rows, zoom, cells.
    void Refresh();

    // The sheet shown (the book's active sheet), from 1.
    int Sheet() const;
    void ShowSheet(int sheet);

    // The active cell, as the book keeps it.
    void ActiveCell(int& row, int& col) const;
    void SetActiveCell(int row, int col);

    // Runs on a double-click of a cell after it has become the active cell, before the
    // book's own OnGridDblClick.
    std::function<void(int row, int col)> OnDoubleClick;

    QTableView* Table() const { return table_; }
    QTabBar* Tabs() const { return tabs_; }

private:
    void ApplySheet();
    void ApplySizes();
    void DecideFrozen();
    void ApplyFrozen();
    void UpdateFrozenGeometry();
    void OnTabChanged(int index);
    void OnCurrentChanged(int row, int col);
    void OnDoubleClicked(int row, int col);
    void resizeEvent(QResizeEvent* event) override;

    Book* book_ = nullptr;
    std::unique_ptr<GridModel> model_;
    QTableView* table_ = nullptr;
    QTableView* frozenTop_ = nullptr;
    QTableView* frozenLeft_ = nullptr;
    QTabBar* tabs_ = nullptr;
    int frozenRows_ = 0, frozenCols_ = 0;
    bool applying_ = false;
};

}  // namespace corvanel
