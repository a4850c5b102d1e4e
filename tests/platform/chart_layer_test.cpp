// The chart control: the figures it reads from a range of a book, the data book it takes
// them from, its dialog, and its print on the PDF printer.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/chart.h"
#include "platform/printers.h"
#include "support/harness.h"
#include "support/pdf_prints.h"

namespace corvanel::test {
namespace {

using Figures = std::vector<std::optional<double>>;

// Sheet "Sheet5" (sheet 2): series names in row 5, months in column A, figures below; a
// missing month (empty) and a text figure.
void ChartBook(Book& b) {
    b.NewBook();
    b.SetSheetCount(2);
    b.SetSheetName(1, "Chart Data");
    b.SetSheetName(2, "Sheet5");
    // Sheet, row and column count from 1, so (2, 5, 1) is Sheet5!A5, the corner of the range. Its
    // "Month" is expected in neither the categories nor the series.
    b.SetCellText(2, 5, 1, "Month");
    b.SetCellText(2, 5, 2, "Actual");
    b.SetCellText(2, 5, 3, "Budget");
    const char* months[] = {"Jan", "Feb", "Mar"};
    for (int m = 0; m < 3; ++m) b.SetCellText(2, 6 + m, 1, months[m]);
    b.SetCellNumber(2, 6, 2, 100);
    b.SetCellNumber(2, 7, 2, -40);
    // Text where a figure belongs reads as a gap, std::nullopt, and keeps its place, so the later
    // figures stay under their own months.
    b.SetCellText(2, 8, 2, "n/a");
    b.SetCellNumber(2, 6, 3, 80);
    b.SetCellNumber(2, 7, 3, 80);
    // C7 holds 80, so this cell counts as 90: the expected figures take a formula's result, not
    // its text.
    b.SetCellFormula(2, 8, 3, "C7+10");
    // Sheet 1 puts a number in the heading row. Read as A1:B2, the 7 in B1 becomes the series name
    // "7" and only the 3 in B2 is a figure.
    b.SetCellNumber(1, 1, 2, 7);
    b.SetCellText(1, 1, 1, "Only");
    b.SetCellText(1, 2, 1, "X");
    b.SetCellNumber(1, 2, 2, 3);
}

// The first row gives the series names and the first column the categories. Quotes, dollar signs
// and corners given in reverse make no difference: C8:A5 reads the same as A5:C8.
TEST(ChartFiguresTest, RangesThatNameCells) {
    Book b;
    ChartBook(b);
    struct Case {
        const char* range;
        const char* bookName;
        std::vector<std::string> categories, series;
        // One inner list per series, with one entry per category: A5:C8 gives two lists of three.
        std::vector<Figures> values;
    };
    const Case cases[] = {
        {"Sheet5!A5:C8", "", {"Jan", "Feb", "Mar"}, {"Actual", "Budget"},
         {{100.0, -40.0, std::nullopt}, {80.0, 80.0, 90.0}}},
        {"'Sheet5'!$A$5:$B$7", "", {"Jan", "Feb"}, {"Actual"}, {{100.0, -40.0}}},
        {"Sheet5!C8:A5", "", {"Jan", "Feb", "Mar"}, {"Actual", "Budget"},
         {{100.0, -40.0, std::nullopt}, {80.0, 80.0, 90.0}}},
        // The data book's own name stands for its active sheet (sheet 1 here).
        {"data!A1:B2", "data", {"X"}, {"7"}, {{3.0}}},
        {"Chart Data!A1:B2", "machart", {"X"}, {"7"}, {{3.0}}},
        // Column D has neither a name nor a figure: no series.
        {"Sheet5!A5:D8", "", {"Jan", "Feb", "Mar"}, {"Actual", "Budget"},
         {{100.0, -40.0, std::nullopt}, {80.0, 80.0, 90.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        ChartFigures f;
        std::string error;
        // ASSERT_TRUE leaves the whole test, so the ranges after a failing one are not tried; the
        // trace names the range it stopped at.
        ASSERT_TRUE(ReadChartFigures(b, c.range, c.bookName, f, error)) << error;
        EXPECT_EQ(f.categories, c.categories);
        EXPECT_EQ(f.series, c.series);
        EXPECT_EQ(f.values, c.values);
        EXPECT_EQ(error, "");
    }
}

TEST(ChartFiguresTest, RangesThatNameNoCells) {
    Book b;
    ChartBook(b);
    struct Case { const char* range; const char* bookName; const char* reason; };
    // A book's name serves as a sheet name only when it is the name passed in: "data!" is refused
    // here under "machart". A5:A8 holds just the months and A5:C5 just the headings, so neither
    // has a figure left.
    const Case cases[] = {
        {"A5:C8", "", "names no sheet"},
        {"Sheet9!A5:C8", "", "names no sheet of the workbook"},
        {"data!A1:B2", "machart", "names no sheet of the workbook"},
        {"Sheet5!A5:", "", "is not a range of cells"},
        {"Sheet5!#REF!", "", "is not a range of cells"},
        {"Sheet5!A5:A8", "", "holds no figures"},
        {"Sheet5!A5:C5", "", "holds no figures"},
        {"", "", "names no sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        ChartFigures f;
        std::string error;
        EXPECT_FALSE(ReadChartFigures(b, c.range, c.bookName, f, error));
        // Only part of the message is compared. "names no sheet" also begins "names no sheet of
        // the workbook", so the cases with the shorter text accept either message.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(f.series.empty());
    }
}

// Both books have the same layout and differ only in Sheet5!B6, 100 in machart and 555 in data, so
// that one figure tells which book the chart has read.
class ChartControlTest : public RootTest {
protected:
    ChartControlTest() : chart(&parent, "VtChart1", "machart") {
        ChartBook(machart);
        ChartBook(data);
        data.SetCellNumber(2, 6, 2, 555);
        chart.AddDataBook("machart", &machart);
        chart.AddDataBook("data", &data);
    }
    // The order of these members matters: the chart is handed the addresses of the parent and the
    // books, so it is declared last, built after them and destroyed before them.
    QWidget parent;
    Book machart, data;
    Chart chart;
};

TEST_F(ChartControlTest, TakesItsFiguresFromTheDataBookInForce) {
    EXPECT_EQ(chart.Widget()->objectName().toStdString(), "VtChart1");
    chart.SetChartDataRange("Sheet5!A5:C8");
    EXPECT_EQ(chart.DataError(), "");
    // Stops here if the range was not read, as the next lines index into the figures.
    ASSERT_EQ(chart.Figures().values.size(), 2u);
    EXPECT_EQ(chart.Figures().values[0][0], 100.0);  // the design book, machart
    // The range is not set again: changing the book alone must read the same cells anew.
    chart.SetChartDataBook("data");
    EXPECT_EQ(chart.Figures().values[0][0], 555.0);
    chart.SetChartDataBook("nothing");
    EXPECT_TRUE(chart.Figures().series.empty());
    EXPECT_NE(chart.DataError().find("nothing"), std::string::npos);
    // Back to a known book first, so that the error below comes from the range and not from the
    // book's name.
    chart.SetChartDataBook("machart");
    chart.SetChartDataRange("Sheet5!A5:A8");
    EXPECT_TRUE(chart.Figures().series.empty());
    EXPECT_NE(chart.DataError(), "");
}

TEST_F(ChartControlTest, TypesOutsideTheFourKeepTheTypeInForce) {
    EXPECT_EQ(chart.ChartType(), kChartBar2D);
    // The round ends on kChartBar2D, which is therefore the type the two refused values below must
    // leave in force.
    for (int type : {kChartBar3D, kChartLine3D, kChartLine2D, kChartBar2D}) {
        chart.SetChartType(type);
        EXPECT_EQ(chart.ChartType(), type);
    }
    chart.SetChartType(4);
    chart.SetChartType(-1);
    EXPECT_EQ(chart.ChartType(), kChartBar2D);
}

TEST_F(ChartControlTest, ItsDialogChangesTheLookOnOkOnly) {
    // A copy, so it keeps the old look whatever the dialog does to the chart's own.
    const ChartLook before = chart.Look();
    // The handler is registered before EditChart opens the dialog. It changes all three settings
    // before cancelling, so one that slipped through would show in the comparison.
    dialogs.ExpectModal("EditChart", [](QDialog& w) {
        Find<QCheckBox>(w, "Legend")->setChecked(false);
        Find<QCheckBox>(w, "Labels")->setChecked(true);
        Find<QComboBox>(w, "Theme")->setCurrentIndex(2);
        Click(w, "Cancel");
        return w.result();
    });
    chart.EditChart();
    EXPECT_EQ(chart.Look(), before);

    dialogs.ExpectModal("EditChart", [](QDialog& w) {
        // Still checked although the cancelled dialog cleared it: the box is set from the chart's
        // look, not from the last dialog.
        EXPECT_TRUE(Find<QCheckBox>(w, "Legend")->isChecked());
        Find<QCheckBox>(w, "Legend")->setChecked(false);
        Find<QCheckBox>(w, "Labels")->setChecked(true);
        Find<QComboBox>(w, "Theme")->setCurrentIndex(2);
        Click(w, "OK");
        return w.result();
    });
    chart.EditChart();
    EXPECT_EQ(chart.Look(), (ChartLook{false, true, 2}));

    // The dialog opens on the look in force.
    dialogs.ExpectModal("EditChart", [](QDialog& w) {
        EXPECT_FALSE(Find<QCheckBox>(w, "Legend")->isChecked());
        EXPECT_EQ(Find<QComboBox>(w, "Theme")->currentIndex(), 2);
        Click(w, "Cancel");
        return w.result();
    });
    chart.EditChart();
}

// The leftmost word of the first page, in points from the page's left edge.
double LeftmostWord(const std::string& pdf) {
    // A first page without words leaves 1e9, which would pass a check for a minimum; the caller
    // also looks for the title on the page.
    double left = 1e9;
    for (const PdfWord& w : PdfWords(pdf))
        if (w.page == 1) left = std::min(left, w.xMin);
    return left;
}

TEST_F(ChartControlTest, PrintsTheChartWithItsTitleInsideTheMargins) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    PdfPrints prints(root.File("prints"));
    chart.SetChartTitle("New Cars - Monthly Profit v Budget");
    chart.SetChartDataRange("Sheet5!A5:C8");
    struct Case { int type; double margin; };
    for (const Case c : {Case{kChartBar2D, 1000}, Case{kChartLine3D, 3000}, Case{kChartBar3D, 1300},
                         Case{kChartLine2D, 1000}}) {
        SCOPED_TRACE(c.type);
        chart.SetChartType(c.type);
        // A reference to the chart's own settings, which last from one print to the next, so each
        // pass sets all four margins again.
        ChartPrintSettings& p = chart.PrintSettings();
        p.fillPage = true;
        p.leftMargin = p.topMargin = p.rightMargin = p.bottomMargin = c.margin;
        const std::string pdf = chart.PrintOutChart();
        ASSERT_FALSE(pdf.empty());
        const std::vector<std::string> pages = PdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NE(pages[0].find("New Cars - Monthly Profit v Budget"), std::string::npos) << pages[0];
        EXPECT_NE(pages[0].find("Budget"), std::string::npos);
        EXPECT_NE(pages[0].find("Feb"), std::string::npos);
        // Margins are in twentieths of a point and word positions in points: a margin of 3000
        // means no word starts left of 150.
        EXPECT_GE(LeftmostWord(pdf), c.margin / 20.0);
    }
    // Four prints, four files: a later print does not overwrite an earlier one.
    EXPECT_EQ(prints.Files().size(), 4u);
}

// The status bar names a chart's PDF as it names a sheet's.
TEST_F(ChartControlTest, APrintedChartsPdfIsAnnounced) {
    PdfPrints prints(root.File("prints"));
    std::vector<std::string> announced;
    SetPdfWrittenNotice([&](const std::string& path) { announced.push_back(path); });
    chart.SetChartDataRange("Sheet5!A5:C8");
    const std::string pdf = chart.PrintOutChart();
    // Taken back before the assertion, which may leave the test: the notice holds a reference to
    // the local list and must not outlive it.
    SetPdfWrittenNotice(nullptr);
    ASSERT_FALSE(pdf.empty());
    // Exactly one notice, carrying the same path that the print returned.
    EXPECT_EQ(announced, std::vector<std::string>{pdf});
}

TEST_F(ChartControlTest, APrintWhoseMarginsLeaveNoRoomWritesNothing) {
    PdfPrints prints(root.File("prints"));
    chart.SetChartDataRange("Sheet5!A5:C8");
    // 9000 on either side makes 18000 twentieths, or 900 points, more than A4 or Letter measures
    // even on its long side.
    chart.PrintSettings().leftMargin = 9000;
    chart.PrintSettings().rightMargin = 9000;
    EXPECT_THROW(chart.PrintOutChart(), std::exception);
    // The failed print must leave no file behind, not even an empty one.
    EXPECT_TRUE(prints.Files().empty());
}

}  // namespace
}  // namespace corvanel::test
