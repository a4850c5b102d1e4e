// The multi-sheet viewers of the generated demo as drawn: every sheet's tab laid out where a
// user can click it, and each sheet, reached from any other, drawn with exactly the rows and
// columns, widths and heights its book gives it.
#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QHeaderView>
#include <QTabBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/grid_view.h"
#include "sitting.h"

namespace corvanel::test {
namespace {

// What the table draws of the sheet against what the book holds: the hidden rows and
// columns against the book's, the sizes against a grid that opened on this sheet first.
std::string Differences(GridView& grid) {
    Book& book = *grid.ShownBook();
    QTableView* table = grid.Table();
    GridView fresh;
    fresh.SetBook(&book);  // opens on the book's active sheet, the one shown
    QTableView* first = fresh.Table();
    std::string out;
    auto note = [&](const char* what, int index) {
        if (out.size() < 600) out += std::string(" ") + what + std::to_string(index);
    };
    const QAbstractItemModel* model = table->model();
    for (int r = 1; r <= model->rowCount(); ++r) {
        if (table->isRowHidden(r - 1) != book.RowHidden(r)) note(book.RowHidden(r) ? "shown row " : "hidden row ", r);
        else if (!book.RowHidden(r) && table->rowHeight(r - 1) != first->rowHeight(r - 1)) note("height of row ", r);
    }
    for (int c = 1; c <= model->columnCount(); ++c) {
        if (table->isColumnHidden(c - 1) != book.ColHidden(c)) note(book.ColHidden(c) ? "shown column " : "hidden column ", c);
        else if (!book.ColHidden(c) && table->columnWidth(c - 1) != first->columnWidth(c - 1)) note("width of column ", c);
    }
    fresh.SetBook(nullptr);
    return out;
}

// The tall-row marker "W" is the program's own: the print leaves its column out, and so does
// the screen.
std::string MarkersDrawn(GridView& grid) {
    QTableView* table = grid.Table();
    const QAbstractItemModel* model = table->model();
    const int rows = std::min(model->rowCount(), grid.ShownBook()->LastRow(grid.Sheet()));
    std::string out;
    for (int c = 1; c <= model->columnCount(); ++c) {
        if (table->isColumnHidden(c - 1)) continue;
        for (int r = 1; r <= rows; ++r)
            if (!table->isRowHidden(r - 1) && model->index(r - 1, c - 1).data().toString() == "W") {
                out += " column " + std::to_string(c);
                break;
            }
    }
    return out;
}

// Every sheet after the one before it, from the first to the last and back again. A view of
// the accounts leaves the marker out; the maintenance view shows the file's every column.
void CheckEverySheetBothWays(QDialog& window, GridView& grid, int& sheetsSeen, bool accounts = true) {
    QTabBar* tabs = grid.Tabs();
    ASSERT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->count(), grid.ShownBook()->SheetCount());
    // Laid out where a user can see and click it.
    EXPECT_GE(tabs->height(), tabs->sizeHint().height()) << window.objectName().toStdString();
    EXPECT_GT(tabs->height(), 0);
    sheetsSeen = 0;
    std::vector<int> order;
    for (int i = 0; i < tabs->count(); ++i) order.push_back(i);
    for (int i = tabs->count() - 2; i >= 0; --i) order.push_back(i);
    for (int i : order) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        EXPECT_EQ(grid.Sheet(), i + 1);
        EXPECT_EQ(Differences(grid), "");
        if (accounts && sheetsSeen < tabs->count()) {
            EXPECT_EQ(MarkersDrawn(grid), "");
        }
        ++sheetsSeen;
    }
}

class SheetTabs : public SittingTest {};

TEST_F(SheetTabs, EverySheetOfTheViewersDrawnAsItsBookSaysAfterAnyOther) {
    ASSERT_NE(Open(), nullptr);
    for (const char* item : {"mnuViewAccounts", "mnuViewCons"}) {
        SCOPED_TRACE(item);
        int sheetsSeen = 0, viewers = 0;
        user.onViewer = [&](QDialog& window, GridView& grid) {
            ++viewers;
            CheckEverySheetBothWays(window, grid, sheetsSeen);
        };
        Run(item);
        EXPECT_EQ(viewers, 1) << user.All();
        EXPECT_GT(sheetsSeen, 20) << user.All();
    }
}

// File Maintenance's "Open File" shows a workbook of the site in its own viewer, beside the
// main window: the report's every sheet, after any other, as its book says.
TEST_F(SheetTabs, FileMaintenanceOpensEverySheetOfTheReportAsItsBookSays) {
    ASSERT_NE(Open(), nullptr);
    Run("mnuFileMaintenenace");
    QDialog* maintenance = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FileMaint" && w->isVisible()) maintenance = qobject_cast<QDialog*>(w);
    ASSERT_NE(maintenance, nullptr) << user.All();
    maintenance->findChild<QAbstractButton*>("SiteFiles")->click();
    QListWidget* files = maintenance->findChild<QListWidget*>("FileList");
    const QList<QListWidgetItem*> report = files->findItems("mareport", Qt::MatchExactly);
    ASSERT_EQ(report.size(), 1);
    files->setCurrentItem(report.front());
    ASSERT_TRUE(maintenance->findChild<QRadioButton*>("Option2")->isChecked());
    maintenance->findChild<QAbstractButton*>("OK")->click();
    QApplication::processEvents();
    QDialog* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ViewFile" && w->isVisible()) viewer = qobject_cast<QDialog*>(w);
    ASSERT_NE(viewer, nullptr) << user.All();
    GridView* grid = viewer->findChild<GridView*>();
    int sheetsSeen = 0;
    CheckEverySheetBothWays(*viewer, *grid, sheetsSeen, false);
    EXPECT_GT(sheetsSeen, 30);
    viewer->close();
    maintenance->close();
}

}  // namespace
}  // namespace corvanel::test
