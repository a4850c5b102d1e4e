// The drill-down as drawn on the generated demo: whole figures in its boxes and its grid,
// column captions over their columns, a caption that says each word once, and a window the
// user can enlarge.
#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/book.h"
#include "platform/grid_view.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/screen_check.h"
#include "viewing/drill_down.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

class DrillScreenTest : public RootTest {
protected:
    DrillScreenTest() {
        CopyGeneratedDemo(root);
        dbase_.ReadFile(Session().SiteFolder + "madbase.vts");
    }
    // The line of the given kind (a "SALES" line or not) whose year-to-date total is largest:
    // the widest figures the demo shows.
    int WidestLine(bool sales) const {
        const int records = static_cast<int>(CellNumber(dbase_, madbase::RecordCount));
        std::map<int, double> ytd;
        for (int r = madbase::kFirstRecordRow; r < madbase::kFirstRecordRow + records; ++r)
            ytd[static_cast<int>(dbase_.CellNumber(madbase::kRecords, r, madbase::rec::MaCode))] +=
                dbase_.CellNumber(madbase::kRecords, r, madbase::rec::BalanceToDate);
        int best = 0;
        for (const auto& [ma, total] : ytd) {
            if (ma < 1 || (CellText(dbase_, madbase::MaSecondText(ma)) == "SALES") != sales) continue;
            if (!best || std::fabs(total) > std::fabs(ytd.at(best))) best = ma;
        }
        return best;
    }
    Book dbase_;
};

// The global span of a column of the grid, and of a control.
std::pair<int, int> ColumnSpan(const GridView& grid, int col) {
    const QTableView* t = grid.Table();
    const int left = t->viewport()->mapToGlobal(QPoint(t->columnViewportPosition(col), 0)).x();
    return {left, left + t->columnWidth(col)};
}
std::pair<int, int> Span(const QWidget& w) {
    const int left = w.mapToGlobal(QPoint(0, 0)).x();
    return {left, left + w.width()};
}

// Each caption stands over its column, and each figure of the grid shows whole.
void ExpectColumnsAsDrawn(QWidget& window, const GridView& grid, const char* const captions[4]) {
    for (int col = 0; col < 4; ++col) {
        SCOPED_TRACE(captions[col]);
        auto* label = Find<QLabel>(window, captions[col]);
        ASSERT_NE(label, nullptr);
        const auto [left, right] = ColumnSpan(grid, col);
        const auto [from, to] = Span(*label);
        const int middle = (from + to) / 2;
        EXPECT_TRUE(middle >= left && middle <= right)
            << "caption " << from << "-" << to << ", column " << left << "-" << right;
        // The balances' captions end where their right-aligned figures end.
        if (col >= 2) {
            EXPECT_LE(std::abs(to - right), 8) << "caption ends " << to << ", column " << right;
        }
    }
    const QTableView* t = grid.Table();
    const QAbstractItemModel* model = t->model();
    int figures = 0;
    for (int row = 0; row < model->rowCount() && !model->index(row, 0).data().toString().isEmpty(); ++row)
        for (int col : {2, 3}) {
            const QModelIndex cell = model->index(row, col);
            const QString text = cell.data().toString();
            const QVariant font = cell.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : t->font());
            EXPECT_LE(metrics.horizontalAdvance(text), t->columnWidth(col) - 2) << text.toStdString();
            ++figures;
        }
    EXPECT_GT(figures, 0);
}

TEST_F(DrillScreenTest, ShowsWholeFiguresUnderTheirCaptionsAndCanBeEnlarged) {
    const char* const upper[4] = {"Label2", "Label3", "Label5", "Label4"};
    const char* const lower[4] = {"Label11", "Label10", "Label8", "Label9"};
    for (bool sales : {false, true}) {
        const int line = WidestLine(sales);
        SCOPED_TRACE("MA " + std::to_string(line) + " " + CellText(dbase_, madbase::MaText(line)));
        ASSERT_GT(line, 0);
        Session().DrillLine = line;
        DrillDownWindow drill;
        ASSERT_TRUE(drill.Load());
        ASSERT_EQ(drill.IsSales(), sales);
        drill.show();
        QApplication::processEvents();
        EXPECT_TRUE(ScreenFaults(drill).empty()) << Lines(ScreenFaults(drill));
        ExpectColumnsAsDrawn(drill, *drill.upperGrid_, upper);
        if (sales) ExpectColumnsAsDrawn(drill, *drill.lowerGrid_, lower);

        // The line's text says its type once: "RETAIL SALES", not "RETAIL SALES SALES".
        const std::string caption = drill.upperCaptionEdit_->text().toStdString();
        EXPECT_EQ(caption.rfind(std::to_string(line) + " - " + CellText(dbase_, madbase::MaText(line)), 0), 0u)
            << caption;
        for (const std::string doubled : {"SALES SALES", "COST COST", "  "})
            EXPECT_EQ(caption.find(doubled), std::string::npos) << caption;

        // The user can make it larger, and the grid and captions go with it.
        EXPECT_LT(drill.minimumWidth(), drill.maximumWidth());
        EXPECT_LT(drill.minimumHeight(), drill.maximumHeight());
        EXPECT_FALSE(drill.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        const QSize before = drill.size(), grid = drill.upperGrid_->size();
        drill.resize(before + QSize(160, 120));
        QApplication::processEvents();
        EXPECT_EQ(drill.size(), before + QSize(160, 120));
        EXPECT_GT(drill.upperGrid_->width(), grid.width());
        EXPECT_GT(drill.upperGrid_->height(), grid.height());
        EXPECT_TRUE(ScreenFaults(drill).empty()) << Lines(ScreenFaults(drill));
        ExpectColumnsAsDrawn(drill, *drill.upperGrid_, upper);
    }
}

}  // namespace
}  // namespace corvanel::test
