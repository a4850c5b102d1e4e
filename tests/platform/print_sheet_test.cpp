// Printing a sheet: what reaches the page (read back from the PDF printer's file), how the
// rows and columns split into pages, and the errors that leave nothing printed.
#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "support/pdf_prints.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;


// The number is padded to three digits because RowsOf and ColumnsOf match exactly three: row 7 of
// column A gives "A007". Rows must stay within 1 to 999 for the labels to be found again.
std::string Label(char col, int row) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%c%03d", col, row);
    return buf;
}

// Columns A to F of rows 1 to `rows` labelled by column and row: "A007".
void FillLabels(Book& b, int rows, int cols = 3) {
    b.NewBook();
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) b.SetCellText(1, r, c, Label(char('A' + c - 1), r));
}

// The labels of one column found on a page, in order.
std::vector<int> RowsOf(const std::string& page, char col) {
    // Repeats are kept, so a row printed twice on a page shows up twice: "A001 B001 A002" read for
    // column A gives 1, 2.
    std::vector<int> rows;
    const QRegularExpression re(QString("\\b%1(\\d{3})\\b").arg(col));
    for (auto it = re.globalMatch(QString::fromStdString(page)); it.hasNext();)
        rows.push_back(it.next().captured(1).toInt());
    return rows;
}

// The set drops repeats and sorts the letters, so the result tells which columns a page holds, not
// the order they were printed in.
std::string ColumnsOf(const std::string& page) {
    std::set<char> cols;
    const QRegularExpression re("\\b([A-F])\\d{3}\\b");
    for (auto it = re.globalMatch(QString::fromStdString(page)); it.hasNext();)
        cols.insert(it.next().captured(1).at(0).toLatin1());
    return std::string(cols.begin(), cols.end());
}

// The members are built in the order they are declared: the temporary folder, its path, then the
// printer set up on that path. They are destroyed in reverse, so the printer goes before the
// folder it writes to.
class PrintFolder : public ::testing::Test {
protected:
    PrintFolder() : folder(dir.Path()), prints(folder) {}
    TempDir dir{"print"};
    std::string folder;
    PdfPrints prints;
};

// Base for the tests that read the PDF text back. A skip in SetUp keeps the test body from
// running, so a machine without pdftotext reports these tests as skipped rather than failed.
class PrintReadBack : public PrintFolder {
protected:
    void SetUp() override {
        if (!CanReadPdf()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    // Prints the book and returns the text of each page. The checks are EXPECT and not ASSERT
    // because a fatal assertion can only stand in a function that returns void.
    std::vector<std::string> Pages(const Book& b) {
        const std::string path = PrintSheet(b, "Test Sheet");
        EXPECT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder));
        return PdfPageTexts(path);
    }
};

TEST_F(PrintReadBack, AreaRowsFlowOverPagesOnceEachUnderRepeatedTitles) {
    Book b;
    FillLabels(b, 160);
    // The area starts below the title rows and ends before the filled rows do, so labels 1 and 2
    // can only come from the titles, and rows 151 to 160 or column C would show up as strays.
    b.SetPrintAreaRef("A3:B150");
    b.SetPrintTitles("$1:$2");
    b.SetRowsHidden(5, 5, true);
    b.SetPrintFooter("&L&09          Printed - &D @ &T&RPage &P of &N");
    // The time is taken on both sides of the print, because the minute or the day may turn while
    // it runs.
    const QDateTime before = QDateTime::currentDateTime();
    const std::vector<std::string> pages = Pages(b);
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_GE(pages.size(), 2u);

    std::vector<int> body;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        SCOPED_TRACE("page " + std::to_string(n + 1));
        const std::vector<int> rows = RowsOf(pages[n], 'A');
        // Two title rows and at least one body row; this also guards the indexing and the begin()
        // + 2 below.
        ASSERT_GE(rows.size(), 3u);
        // The titles head every page, the body follows in order.
        EXPECT_EQ(rows[0], 1);
        EXPECT_EQ(rows[1], 2);
        // The two title rows are left out, so body gathers the area's own rows across the pages in
        // print order.
        body.insert(body.end(), rows.begin() + 2, rows.end());
        EXPECT_EQ(RowsOf(pages[n], 'B').size(), rows.size());
        EXPECT_EQ(RowsOf(pages[n], 'C'), std::vector<int>{}) << "column C lies outside the area";
        EXPECT_NE(pages[n].find("Page " + std::to_string(n + 1) + " of " +
                                std::to_string(pages.size())),
                  std::string::npos)
            << pages[n];
    }
    // Rows 3 to 150 without the hidden row 5, 147 in all. Comparing the whole list catches a row
    // lost, repeated or out of order where two pages meet.
    std::vector<int> expected;
    for (int r = 3; r <= 150; ++r)
        if (r != 5) expected.push_back(r);
    EXPECT_EQ(body, expected);

    const auto m = QRegularExpression(R"(Printed - (\d\d/\d\d/\d{4}) @ (\d\d:\d\d))")
                       .match(QString::fromStdString(pages[0]));
    ASSERT_TRUE(m.hasMatch()) << pages[0];
    // Either moment is accepted, so a print that starts at 10:59 and ends at 11:00 passes with
    // both times.
    const std::set<QString> dates{before.toString("dd/MM/yyyy"), after.toString("dd/MM/yyyy")};
    const std::set<QString> times{before.toString("HH:mm"), after.toString("HH:mm")};
    EXPECT_TRUE(dates.count(m.captured(1))) << m.captured(1).toStdString();
    EXPECT_TRUE(times.count(m.captured(2))) << m.captured(2).toStdString();
}

TEST_F(PrintReadBack, BreaksAndFittingDecideWhereRowsStartAPage) {
    struct Case {
        const char* name;
        std::string area;
        std::vector<int> breaks;
        bool fit;
        std::vector<int> firstRows;  // of each page
        // First and last hidden row; a first of 0 means none are hidden.
        std::pair<int, int> hidden{0, 0};
    };
    // A break names the row that starts the new page: 20 leaves rows 1 to 19 on the first page.
    // With rows 18 to 22 hidden, the same break takes effect at row 23, the next one shown.
    const Case cases[] = {
        {"one page holds forty rows", "A1:A40", {}, false, {1}},
        {"a break on a hidden row starts the page at the next row shown", "A1:A40", {20}, false, {1, 23}, {18, 22}},
        {"a break starts a page", "A1:A40", {20}, false, {1, 20}},
        {"two breaks", "A1:A40", {10, 30}, false, {1, 10, 30}},
        {"fitting to one page ignores breaks", "A1:A40", {20}, true, {1}},
        {"each area starts its own page", "A1:A5,$A$20:$A$25", {}, false, {1, 20}},
        {"a break inside the second area", "A1:A5,A20:A25", {22}, false, {1, 20, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        FillLabels(b, 40, 1);
        b.SetPrintAreaRef(c.area);
        for (int r : c.breaks) b.AddRowPageBreak(r);
        if (c.hidden.first) b.SetRowsHidden(c.hidden.first, c.hidden.second, true);
        if (c.fit) b.SetPrintScale(100, true, 1, 1);
        const std::vector<std::string> pages = Pages(b);
        std::vector<int> firstRows;
        for (const std::string& p : pages) {
            const std::vector<int> rows = RowsOf(p, 'A');
            // A page without labels counts as 0, so a stray blank page makes the comparison fail
            // instead of going unseen.
            firstRows.push_back(rows.empty() ? 0 : rows.front());
        }
        EXPECT_EQ(firstRows, c.firstRows);
    }
}

TEST_F(PrintReadBack, FittingShrinksALongSheetOntoOnePage) {
    Book b;
    FillLabels(b, 300, 2);
    b.SetPrintAreaRef("A1:B300");
    // The same book is printed unscaled first, to prove that its 300 rows need several pages;
    // otherwise the single page after fitting would show nothing.
    const std::size_t unscaled = Pages(b).size();
    EXPECT_GE(unscaled, 5u);
    b.SetPrintScale(100, true, 1, 1);
    const std::vector<std::string> pages = Pages(b);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(RowsOf(pages[0], 'A').size(), 300u);
}

// Pages run down the rows before moving across the columns: the portrait case gives ABC twice, for
// the two halves of the 80 rows, and only then DEF twice.
TEST_F(PrintReadBack, WideAreasGoDownThenAcrossWithTitleColumnsAndHiddenColumns) {
    struct Case {
        const char* name;
        std::string titles;
        int hiddenCol;  // 0 none
        bool landscape;
        std::string size;
        std::vector<std::string> columns;  // letters on each page, in page order
    };
    // Columns of 30 characters: three fit across a portrait page, four across a landscape one;
    // 80 rows take two portrait pages, three landscape ones.
    const Case cases[] = {
        {"portrait", "", 0, false, "595 x 842", {"ABC", "ABC", "DEF", "DEF"}},
        {"landscape", "", 0, true, "842 x 595", {"ABCD", "ABCD", "ABCD", "EF", "EF", "EF"}},
        {"a hidden column takes no room", "", 2, false, "595 x 842", {"ACD", "ACD", "EF", "EF"}},
        {"a title column repeats", "$A:$A", 0, false, "595 x 842",
         {"ABC", "ABC", "ADE", "ADE", "AF", "AF"}},
    };
    // A repeated title column uses up room on each page. With three columns to a page and A
    // repeated, the bands are A B C, then A D E, then A F, and two pages of rows for each band
    // make six.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        FillLabels(b, 80, 6);
        // Widths are given in 1/256 of a character, so 30 * 256 is 30 characters.
        b.SetColWidth(1, 6, 30 * 256);
        b.SetPrintAreaRef("A1:F80");
        b.SetPrintTitles(c.titles);
        if (c.hiddenCol) b.SetColsHidden(c.hiddenCol, c.hiddenCol, true);
        b.Print().landscape = c.landscape;
        const std::string path = PrintSheet(b, "Wide");
        const std::vector<std::string> pages = PdfPageTexts(path);
        std::vector<std::string> columns;
        for (const std::string& p : pages) columns.push_back(ColumnsOf(p));
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(PdfPageSize(path), c.size);
    }
}

// No print area is set, so the page must take in the cells in use, from A1 to the formula in D3.
// B1 holds 1234.5 and D3 doubles it to 2469, and both must appear in their number format. In the
// header &A becomes the sheet's name and && a single ampersand.
TEST_F(PrintReadBack, CellsPrintAsDisplayedAndTheUsedAreaWithoutAPrintArea) {
    Book b;
    b.NewBook();
    b.SetSheetName(1, "Summary");
    b.SetCellText(1, 1, 1, "Sales total");
    b.SetCellNumber(1, 1, 2, 1234.5);
    CellFormat money;
    money.numberFormat = "#,##0.00";
    b.SetFormat(1, 1, 2, 1, 2, money);
    b.SetCellFormula(1, 3, 4, "=B1*2");
    b.SetFormat(1, 3, 4, 3, 4, money);
    b.SetPrintHeader("&CMonthly &A && more");
    const std::vector<std::string> pages = Pages(b);
    ASSERT_EQ(pages.size(), 1u);
    for (const char* text : {"Sales total", "1,234.50", "2,469.00", "Monthly Summary & more"})
        EXPECT_NE(pages[0].find(text), std::string::npos) << text << " in\n" << pages[0];
}

// Where one centred cell lands on the paper (A4, 595 x 842 points), by margins, centring
// and scale; and where the header and footer sections sit.
TEST_F(PrintReadBack, MarginsCentringAndScalePlaceTheCells) {
    struct Case {
        const char* name;
        // Margins are in inches and positions in points, 72 to the inch: a left margin of 0.75 is
        // 54 points, and half the column's 51.7 puts the word's centre at 54 + 25.85. A right
        // margin of 0.5 ends the printable width at 595.3 - 36 = 559.3.
        double left, right, top;
        bool hCentre, vCentre;
        int scale;
        double x, y;  // centre of the word, points from the top left
    };
    // Column A is 51.7 points wide, row 1 12.75 high.
    const Case cases[] = {
        {"default margins", 0.75, 0.75, 1, false, false, 100, 54 + 25.85, 72 + 6.4},
        {"wide margins", 2, 0.75, 2, false, false, 100, 144 + 25.85, 144 + 6.4},
        {"centred both ways", 0.75, 0.75, 1, true, true, 100, 297.6, 420.9},
        {"centred between unequal margins", 2, 0.5, 1, true, false, 100, (144 + 559.3) / 2, 72 + 6.4},
        {"twice the size", 0.75, 0.75, 1, false, false, 200, 54 + 51.7, 72 + 12.75},
    };
    // Height of the word at scale 100, kept for the scaled case to compare with, so that case has
    // to come after an unscaled one.
    double plainHeight = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        b.NewBook();
        b.SetCellText(1, 1, 1, "Mid");
        // Centring the word in its cell makes the middle of the word the middle of the cell,
        // whatever the width of the text in the font used.
        CellFormat centred;
        centred.hAlign = HAlign::Centre;
        centred.vAlign = VAlign::Centre;
        b.SetFormat(1, 1, 1, 1, 1, centred);
        PrintSettings& ps = b.Print();
        ps.leftMargin = c.left;
        ps.rightMargin = c.right;
        ps.topMargin = c.top;
        ps.hCentre = c.hCentre;
        ps.vCentre = c.vCentre;
        ps.scale = c.scale;
        const std::vector<PdfWord> words = PdfWords(PrintSheet(b, "Geometry"));
        ASSERT_EQ(words.size(), 1u);
        const PdfWord& w = words[0];
        EXPECT_EQ(w.text, "Mid");
        EXPECT_NEAR((w.xMin + w.xMax) / 2, c.x, 1.5);
        EXPECT_NEAR((w.yMin + w.yMax) / 2, c.y, 2.0);
        if (c.scale == 100) plainHeight = w.yMax - w.yMin;
        else EXPECT_NEAR(w.yMax - w.yMin, plainHeight * c.scale / 100, 1.0);
    }

    Book b;
    FillLabels(b, 1, 1);
    b.SetPrintHeader("&LTopLeft&RTopRight");
    b.SetPrintFooter("&CBottomCentre");
    std::map<std::string, PdfWord> at;
    for (const PdfWord& w : PdfWords(PrintSheet(b, "Sections"))) at[w.text] = w;
    // The three header and footer words and the label A001. Checked first because at[] would
    // insert an empty word for a missing name, and the positions below would then be compared with
    // that.
    ASSERT_EQ(at.size(), 4u);
    EXPECT_NEAR(at["TopLeft"].xMin, 54, 1.5);                  // the left margin
    EXPECT_NEAR(at["TopRight"].xMax, 595.3 - 54, 1.5);         // the right margin
    // 36 points is half an inch from the top edge; the footer is measured the same way from the
    // bottom, at 841.9 - 36 = 805.9.
    EXPECT_NEAR(at["TopLeft"].yMin, 36, 3);                    // the header margin
    EXPECT_NEAR((at["BottomCentre"].xMin + at["BottomCentre"].xMax) / 2, 297.6, 1.5);
    EXPECT_NEAR(at["BottomCentre"].yMax, 841.9 - 36, 3);       // the footer margin
}

TEST_F(PrintFolder, NothingIsPrintedWhenTheSheetCannotBeLaidOut) {
    struct Case {
        const char* name;
        std::function<void(Book&)> set;
        std::string message;
    };
    // Each change is made to a sheet with labels in A1 to C10, so clearing rows 1 to 10 of columns
    // 1 to 3 leaves nothing on it. Margins of 5 and 4 inches add up to 9, more than the 8.27
    // inches of A4's width.
    const Case cases[] = {
        {"an empty sheet", [](Book& b) { b.ClearRange(1, 1, 10, 3, ClearKind::All); },
         "There is nothing to print on the sheet \"Sheet1\""},
        {"every row of the area hidden", [](Book& b) { b.SetRowsHidden(1, 10, true); },
         "There is nothing to print on the sheet \"Sheet1\""},
        {"an area that is no range", [](Book& b) { b.SetPrintAreaRef("A1:Total"); },
         "The print area \"A1:Total\" of the sheet \"Sheet1\" is not a range of cells"},
        {"titles that are no rows", [](Book& b) { b.SetPrintTitles("B2:C3"); },
         "The print titles \"B2:C3\" of the sheet \"Sheet1\" are not whole rows or columns"},
        {"margins wider than the paper", [](Book& b) { b.Print().leftMargin = 5; b.Print().rightMargin = 4; },
         "The margins of the sheet \"Sheet1\" leave no room to print"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        FillLabels(b, 10);
        c.set(b);
        // Caught by hand so that the message can be compared as well as the type; an exception of
        // another type still fails the test.
        try {
            PrintSheet(b, "Broken");
            ADD_FAILURE() << "printed";
        } catch (const PrintError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Looked at once, after all the cases: none of the failed prints may have left a file behind.
    EXPECT_EQ(prints.Files(), std::vector<std::string>{});
}

TEST_F(PrintFolder, TheUserIsToldWhereThePdfWentOrWhyNothingWasPrinted) {
    ScriptedDialogs dialogs;
    Book b;
    FillLabels(b, 3);
    // The message is expected before the print that shows it. Only its beginning is given, as the
    // file name goes on after "April ". The colon of "Codes: April" has become a dash in it.
    dialogs.ExpectMessageContaining({"The print has been saved as - " + folder + "/Codes- April ",
                                     "Codes", Buttons::OK, Icon::Information, 1},
                                    AnswerOK);
    // A separator in the document's name cannot send the file elsewhere.
    EXPECT_TRUE(PrintSheetAndTell(b, "Codes: April", "Codes"));
    dialogs.Verify();
    ASSERT_EQ(prints.Files().size(), 1u);
    // rfind with position 0 looks for the text at the very start only, so this is a test of the
    // prefix.
    EXPECT_EQ(prints.Files()[0].rfind(folder + "/Codes- April ", 0), 0u) << prints.Files()[0];

    // A second print of the same moment gets a file of its own.
    dialogs.ExpectMessageContaining({"The print has been saved as - ", "Codes", Buttons::OK,
                                     Icon::Information, 1}, AnswerOK);
    EXPECT_TRUE(PrintSheetAndTell(b, "Codes", "Codes"));
    dialogs.ExpectMessageContaining({"The print has been saved as - ", "Codes", Buttons::OK,
                                     Icon::Information, 1}, AnswerOK);
    EXPECT_TRUE(PrintSheetAndTell(b, "Codes", "Codes"));
    dialogs.Verify();
    // One file from the first print and one from each of the two under the same name; had the
    // later one overwritten the earlier, there would be 2.
    EXPECT_EQ(prints.Files().size(), 3u);

    b.SetPrintAreaRef("nowhere");
    dialogs.ExpectMessage({"Nothing was printed - The print area \"nowhere\" of the sheet \"Sheet1\" "
                           "is not a range of cells",
                           "Codes", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    // The error reaches the user as a message and the caller as false, not as an exception, and
    // the count of files stays at 3.
    EXPECT_FALSE(PrintSheetAndTell(b, "Codes", "Codes"));
    dialogs.Verify();
    EXPECT_EQ(prints.Files().size(), 3u);
}

TEST(PdfPrinter, AFolderThatCannotBeMadeIsAnError) {
    const TempDir base("print");
    // An ordinary file stands where a parent folder would be needed, so making the folder below it
    // fails whatever rights the user running the tests has.
    const std::string blocker = base.File("file");
    { std::FILE* f = std::fopen(blocker.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    {
        // Set up outside the try block: the error is expected from PrintSheet, not from naming the
        // folder.
        PdfPrints prints(blocker + "/prints");
        Book b;
        FillLabels(b, 3);
        try {
            PrintSheet(b, "Blocked");
            ADD_FAILURE() << "printed";
        } catch (const PrintError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The folder " + blocker + "/prints for PDF prints could not be made");
        }
    }
}

}  // namespace
}  // namespace corvanel::test
