// The one cell painter of paper and screen: what a cell shows (format, zero display), the
// "#" fill of a number too wide for its cell, a text running over empty neighbours, and the
// same rules seen on a printed page and in the grid.
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/cell_paint.h"
#include "platform/grid_view.h"
#include "platform/print_sheet.h"
#include "support/pdf_prints.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace corvanel::test {
namespace {

// Checks cell painting from the rules up to the finished picture. The CellLook tests take a cell's
// displayed text and alignment from a Book, then try the width and spill rules on looks built by
// hand, with no book needed. The later tests run the same rules through a real print job, read
// back as PDF text, and through a grid window, judged by counting dark pixels. Number formats are
// applied to the current selection, so each SetSelection must come before its FormatNumbers.
TEST(CellLook, ShowsTheFormattedValueAndLeavesZerosBlankWhereTheSheetHidesThem) {
    Book b;
    b.NewBook();
    b.SetCellNumber(1, 1, 1, -2262366);
    b.SetCellNumber(1, 2, 1, 0);
    b.SetCellText(1, 3, 1, "TOTAL");
    b.SetCellNumber(1, 4, 1, 0.242);
    b.SetSelection(1, 1, 2, 1);
    b.FormatNumbers("#,##0;(#,##0)");
    b.SetSelection(4, 1, 4, 1);
    b.FormatNumbers("0.0%");
    struct Case {
        int row;
        bool showZeros;
        std::string text;
        bool number;
        HAlign align;
    };
    // Hiding zeros blanks only the cell whose value is 0: row 1 reads the same either way. The
    // blanked zero still counts as a number and keeps its right alignment.
    const Case cases[] = {
        {1, true, "(2,262,366)", true, HAlign::Right},
        {2, true, "0", true, HAlign::Right},
        {2, false, "", true, HAlign::Right},
        {1, false, "(2,262,366)", true, HAlign::Right},
        {3, false, "TOTAL", false, HAlign::Left},
        {4, true, "24.2%", true, HAlign::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + (c.showZeros ? " zeros shown" : " zeros hidden"));
        // The setting belongs to the book and the cases switch it back and forth, so it is set
        // before each look is taken.
        b.SetShowZeroCells(c.showZeros);
        const CellLook look = LookOfCell(b, 1, c.row, 1);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.number, c.number);
        EXPECT_EQ(int(look.align), int(c.align));
    }
}

TEST(CellLook, ANumberTooWideIsAHashFillNeverACutNumber) {
    CellLook look;
    look.text = "(2,262,366)";
    look.number = true;
    const QFont font = CellFont(look.format, 1.0);
    const QFontMetricsF m(font);
    // Measured rather than fixed, because text width depends on the fonts installed; the checks
    // then go one pixel to either side of it.
    const double whole = m.horizontalAdvance(QString::fromStdString(look.text));
    EXPECT_TRUE(NumberFits(look, m, whole + 1));
    EXPECT_EQ(FittedText(look, m, whole + 1).toStdString(), look.text);
    EXPECT_FALSE(NumberFits(look, m, whole - 1));
    const QString filled = FittedText(look, m, whole - 1);
    // Needed before the next check, which an empty string would pass with 0 equal to 0.
    EXPECT_FALSE(filled.isEmpty());
    EXPECT_EQ(filled.count('#'), filled.size()) << filled.toStdString();
    EXPECT_LE(m.horizontalAdvance(filled), whole - 1);
    // A text is never filled: it is cut at its neighbour instead.
    CellLook text = look;
    text.number = false;
    EXPECT_EQ(FittedText(text, m, 1).toStdString(), look.text);
}

TEST(CellLook, TextRunsOverEmptyNeighboursNumbersAndWrappedTextKeepTheirCell) {
    // Columns 0..5 shown; `filled` marks those holding something.
    struct Case {
        const char* name;
        HAlign align;
        bool number, wrap;
        std::vector<bool> filled;
        // All three are zero-based: j is the cell's own column, and first and last are the ends,
        // both included, of the span expected.
        std::size_t j, first, last;
    };
    // In "left text runs right" the text in column 1 passes over empty 2 and 3 and stops before
    // filled 4, giving 1 to 3. Centred text in column 2 spreads to 1 and to 4, held by the filled
    // columns 0 and 5.
    const Case cases[] = {
        {"left text runs right", HAlign::Left, false, false, {0, 1, 0, 0, 1, 0}, 1, 1, 3},
        {"to the last column", HAlign::Left, false, false, {0, 0, 0, 0, 1, 0}, 4, 4, 5},
        {"right text runs left", HAlign::Right, false, false, {1, 0, 0, 1, 0, 0}, 3, 1, 3},
        {"centred runs both ways", HAlign::Centre, false, false, {1, 0, 1, 0, 0, 1}, 2, 1, 4},
        {"a number keeps its cell", HAlign::Right, true, false, {0, 0, 1, 0, 0, 0}, 2, 2, 2},
        {"wrapped text keeps its cell", HAlign::Left, false, true, {0, 1, 0, 0, 0, 0}, 1, 1, 1},
        {"a full neighbour stops it", HAlign::Left, false, false, {1, 1, 0, 0, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellLook look;
        look.text = "ADMINISTRATION";
        look.number = c.number;
        look.align = c.align;
        look.format.wrap = c.wrap;
        // SpillSpan knows nothing of a book: it gets the number of columns and asks the callback
        // whether column k is empty.
        const ColumnSpan span = SpillSpan(look, c.j, c.filled.size(),
                                          [&](std::size_t k) { return !c.filled[k]; });
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.last, c.last);
    }
}

class PaperPainter : public ::testing::Test {
protected:
    PaperPainter() : folder(dir.Path()), prints(folder) {}
    // Declared before folder and prints, so it is constructed first and destroyed last; folder
    // takes its path from it, and prints takes folder.
    TempDir dir{"paint"};
    std::string folder;
    PdfPrints prints;
};

TEST_F(PaperPainter, APrintListsTheNumbersItFilledAndLeavesOutHiddenZeros) {
    Book b;
    b.NewBook();
    b.SetCellText(1, 1, 1, "VEHICLE FUNDING");
    // B1 and C1 hold the same number in the same format, so only the column widths set below
    // decide which one is filled.
    b.SetCellNumber(1, 1, 2, -2262366);
    b.SetCellNumber(1, 1, 3, -2262366);
    b.SetCellNumber(1, 2, 2, 0);
    b.SetSelection(1, 2, 2, 3);
    b.FormatNumbers("#,##0;(#,##0)");
    b.SetColWidth(2, 2, 5 * 256);   // too narrow
    b.SetColWidth(3, 3, 14 * 256);  // room enough
    b.SetPrintAreaRef("A1:C2");
    b.SetShowZeroCells(false);
    PrintJob job("Paint", folder + "/paint.pdf");
    job.Add(b);
    // The list gives sheet, cell and the full text that did not fit. C1 is missing because it
    // fits, and the hidden zero in B2 is missing too.
    EXPECT_EQ(job.NumbersFilled(), std::vector<std::string>{"Sheet1!B1 (2,262,366)"});
    const std::string path = job.Finish();
    // The check on the filled numbers has already run by now; only the reading of the page text
    // depends on pdftotext.
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    const std::vector<std::string> pages = PdfPageTexts(path);
    ASSERT_EQ(pages.size(), 1u);
    // One figure whole, the other shown as a fill and not as a cut "2,262,366)"; no zero.
    const std::size_t whole = pages[0].find("(2,262,366)");
    EXPECT_NE(whole, std::string::npos) << pages[0];
    // Starting at whole + 2 steps past the first digit of the figure already found, so a hit would
    // be a second one. The next check finds the first hit at whole + 1, just inside the bracket,
    // so none comes earlier either.
    EXPECT_EQ(pages[0].find("2,262,366", whole + 2), std::string::npos) << pages[0];
    EXPECT_EQ(pages[0].find("2,262,366"), whole + 1) << pages[0];
    EXPECT_NE(pages[0].find("###"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[0].find(" 0"), std::string::npos) << pages[0];
}

// Dark pixels in a rectangle of a grab.
int Ink(const QImage& image, const QRect& r) {
    int n = 0;
    // Clipped to the image, so a cell partly or wholly outside the grab never reads a pixel that
    // is not there. QRect's bottom and right are the last pixels inside it, hence the <=.
    for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), image.height() - 1); ++y)
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), image.width() - 1); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

TEST(ScreenPainter, TheGridRunsTextIntoEmptyNeighboursAndFillsNumbersTooWide) {
    ScriptedDialogs dialogs;
    Book b;
    b.NewBook();
    b.SetCellText(1, 1, 1, "ADMINISTRATION EXPENSES");
    b.SetCellNumber(1, 2, 1, -2262366);
    b.SetSelection(2, 1, 2, 1);
    b.FormatNumbers("#,##0;(#,##0)");
    b.SetColWidth(1, 3, 6 * 256);
    // Grid lines would count as ink in cells that should be blank, and the active cell is moved to
    // E5 to keep it away from the cells measured.
    b.SetShowGridLines(false);
    b.SetActiveCell(5, 5);
    GridView view;
    view.resize(600, 300);
    view.SetBook(&b);
    view.show();
    QTableView* t = view.Table();
    // The viewport is grabbed without the headers, so the section positions used below are
    // coordinates in this image.
    const QImage image = t->viewport()->grab().toImage();
    auto cell = [&](int row, int col) {
        // Sheet rows and columns start at 1, header sections at 0.
        return QRect(t->horizontalHeader()->sectionViewportPosition(col - 1),
                     t->verticalHeader()->sectionViewportPosition(row - 1),
                     t->horizontalHeader()->sectionSize(col - 1), t->verticalHeader()->sectionSize(row - 1));
    };
    EXPECT_GT(Ink(image, cell(1, 2)), 0) << "the title runs on over B1";
    EXPECT_GT(Ink(image, cell(1, 3)), 0) << "and C1";
    // The number keeps to A2: its neighbour stays blank, and A2 shows a fill, not digits.
    EXPECT_EQ(Ink(image, cell(2, 2)), 0);
    EXPECT_GT(Ink(image, cell(2, 1)), 0);
    // The fill belongs to painting alone: the model still gives the whole formatted number for A2,
    // which is index (1, 0).
    EXPECT_EQ(t->model()->data(t->model()->index(1, 0)).toString().toStdString(), "(2,262,366)");
}

}  // namespace
}  // namespace corvanel::test
