// The site templates as their callers use them: the record counts, totals and error flag
// of madbase.vts, and the line definitions and schedule structure of mahead.vts following
// its headings sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "templates/session_templates.h"

namespace corvanel::templates {
namespace {

constexpr int kLists = 1, kRecords = 2, kVehicles = 4;

struct Record {
    std::string code;  // as typed
    double ma, sh, bm, balance, journal;
};

// Writes records from row 5 and gives them the record formulas as the mapping import does:
// U2:V2 into L5:M5, then down to the last record.
void WriteRecords(Book& b, const std::vector<Record>& records) {
    int row = 5;
    for (const Record& r : records) {
        if (!r.code.empty() && r.code[0] == '0') b.SetCellText(kRecords, row, 5, r.code);
        else b.SetCellEntry(kRecords, row, 5, r.code);
        b.SetCellText(kRecords, row, 6, "Account " + r.code);
        if (r.ma) b.SetCellNumber(kRecords, row, 7, r.ma);
        if (r.sh) b.SetCellNumber(kRecords, row, 8, r.sh);
        if (r.bm) b.SetCellNumber(kRecords, row, 9, r.bm);
        b.SetCellNumber(kRecords, row, 10, r.balance);
        b.SetCellNumber(kRecords, row, 11, r.journal);
        ++row;
    }
    b.SetActiveSheet(kRecords);
    b.CopyRange(5, 12, row - 1, 13, 2, 21, 2, 22);
    b.SetCellNumber(kRecords, 1, 19, b.CellNumber(kRecords, 1, 20));  // S1 := T1
}

class MadbaseRecords : public ::testing::Test {
protected:
    void SetUp() override {
        BuildMadbase(book);
        WriteRecords(book, {
            {"0123", 100, 5, 7, 250.5, 10},
            {"200", 100, 0, 0, -40, 0},
            {"300", 2300, 5, 7, 1000, -25},
            {"400", 0, 0, 0, 12, 0},
        });
    }
    Book book;
};

TEST_F(MadbaseRecords, CountsAndRecordFormulas) {
    EXPECT_EQ(book.CellNumber(kRecords, 1, 20), 4);  // T1
    EXPECT_EQ(book.CellNumber(kRecords, 1, 19), 4);  // S1
    EXPECT_EQ(book.CellText(kRecords, 5, 5), "0123");
    struct Row { int row; double balanceToDate, check; };
    for (const Row& r : {Row{5, 260.5, 0}, Row{6, -40, 0}, Row{7, 975, 0}, Row{8, 12, 1}}) {
        EXPECT_EQ(book.CellNumber(kRecords, r.row, 12), r.balanceToDate) << r.row;
        EXPECT_EQ(book.CellNumber(kRecords, r.row, 13), r.check) << r.row;
    }
    struct Total { int row; double value; };
    for (const Total& t : {Total{4, 1222.5}, Total{5, -15}, Total{6, 1207.5}, Total{7, 1}})
        EXPECT_EQ(book.CellNumber(kRecords, t.row, 19), t.value) << "S" << t.row;
    EXPECT_EQ(book.CellText(kRecords, 1, 21), "");
}

TEST_F(MadbaseRecords, LineTotalsByMaShAndBmCode) {
    struct Cell { int row, col; double value; };
    const std::vector<Cell> cells = {
        {100, 6, 220.5},   // MA 100: records 1 and 2
        {2300, 6, 975},    // MA 2300: record 3
        {101, 6, 0},
        {5, 16, 1235.5},   // SH 5: records 1 and 3
        {6, 16, 0},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(book.CellNumber(kLists, c.row, c.col), c.value) << c.row << "," << c.col;

    // A new composite row receives AI2 in AC; it totals the records of its own BM code.
    book.SetCellText(kLists, 5, 27, "7");
    book.CopyRangeFrom(kLists, 5, 29, 5, 29, book, kLists, 2, 35, 2, 35);
    EXPECT_EQ(book.CellNumber(kLists, 5, 29), 1235.5);
    book.SetCellNumber(kRecords, 6, 9, 7);
    EXPECT_EQ(book.CellNumber(kLists, 5, 29), 1195.5);
}

// Imports keep source text as text: a code that spells a number totals and checks as that
// number, whichever way it arrived; a code that is no number is flagged.
TEST(MadbaseTextCodes, CodesSpellingNumbersCountAsThoseNumbers) {
    Book b;
    BuildMadbase(b);
    WriteRecords(b, {
        {"1000", 0, 0, 0, 100, 0},  // MA "10", SH "20", BM "30" as text
        {"1001", 10, 20, 30, 7, 0},
        {"1002", 0, 0, 0, 50, 0},   // MA "X10": no number
        {"1003", 0, 0, 0, 4, 0},    // MA " 10 " as text, with blanks
    });
    b.SetCellText(kRecords, 5, 7, "10");
    b.SetCellText(kRecords, 5, 8, "20");
    b.SetCellText(kRecords, 5, 9, "30");
    b.SetCellText(kRecords, 7, 7, "X10");
    b.SetCellText(kRecords, 8, 7, " 10 ");
    EXPECT_EQ(b.CellNumber(kLists, 10, 6), 111);   // MA 10
    EXPECT_EQ(b.CellNumber(kLists, 20, 16), 107);  // SH 20
    b.SetCellNumber(kLists, 5, 27, 30);            // a composite of BM code 30
    b.CopyRangeFrom(kLists, 5, 29, 5, 29, b, kLists, 2, 35, 2, 35);
    EXPECT_EQ(b.CellNumber(kLists, 5, 29), 107);
    struct Check { int row; double flag; };
    for (const Check& c : {Check{5, 0}, Check{6, 0}, Check{7, 1}, Check{8, 0}})
        EXPECT_EQ(b.CellNumber(kRecords, c.row, 13), c.flag) << c.row;
    EXPECT_EQ(b.CellNumber(kRecords, 7, 19), 1);  // S7: one record to check
    // Moving the text code on moves its balance.
    b.SetCellText(kRecords, 5, 7, "11");
    EXPECT_EQ(b.CellNumber(kLists, 10, 6), 11);
    EXPECT_EQ(b.CellNumber(kLists, 11, 6), 100);
}

// T1 counts the records whatever order their codes sort in.
TEST(MadbaseTextCodes, RecordCountDoesNotStopAtCodesSortingLate) {
    const std::vector<std::vector<std::string>> lists = {
        {"A1", "~X", "B2"}, {"A1", "ÉX", "B2"}, {"~X", "{Y", "|Z", "A"}, {"B2", "A1"}};
    for (const auto& codes : lists) {
        Book b;
        BuildMadbase(b);
        for (std::size_t i = 0; i < codes.size(); ++i) b.SetCellText(kRecords, 5 + int(i), 5, codes[i]);
        EXPECT_EQ(b.CellNumber(kRecords, 1, 20), double(codes.size())) << codes[0] << codes[1];
    }
}

TEST_F(MadbaseRecords, ErrorFlagFollowsFailingFormulas) {
    EXPECT_EQ(book.CellText(kRecords, 1, 21), "");
    book.SetCellText(kRecords, 6, 10, "forty");  // a balance that is no number
    EXPECT_EQ(book.CellText(kRecords, 1, 21), "Error");
    book.SetCellNumber(kRecords, 6, 10, -40);
    EXPECT_EQ(book.CellText(kRecords, 1, 21), "");
}

TEST_F(MadbaseRecords, UnmappedWorkListTotals) {
    book.SetCellText(kRecords, 5, 1, "999");
    book.SetCellNumber(kRecords, 5, 2, 12.5);
    book.SetCellText(kRecords, 6, 1, "998");
    book.SetCellNumber(kRecords, 6, 2, -2.5);
    EXPECT_EQ(book.CellNumber(kRecords, 3, 19), 10);  // S3
    EXPECT_EQ(book.CellNumber(kRecords, 8, 19), 2);   // S8
}

TEST(MadbaseTemplate, EmptyDatabaseAndVehicleRecordCounts) {
    Book b;
    BuildMadbase(b);
    ASSERT_EQ(b.SheetCount(), 4);
    EXPECT_EQ(b.CellNumber(kRecords, 1, 19), 0);
    EXPECT_EQ(b.CellNumber(kRecords, 1, 20), 0);
    EXPECT_EQ(b.CellText(kRecords, 1, 21), "");
    EXPECT_EQ(b.CellNumber(kVehicles, 1, 19), 0);
    EXPECT_EQ(b.CellNumber(kVehicles, 1, 20), 4);
    b.SetCellText(kVehicles, 5, 5, "11000101");
    b.SetCellText(kVehicles, 6, 5, "11000102");
    EXPECT_EQ(b.CellNumber(kVehicles, 1, 19), 2);
    EXPECT_EQ(b.CellNumber(kVehicles, 1, 20), 6);  // generation scans rows 5 to T1
}

TEST(MadbaseTemplate, LookupListsAreTheTemplateHeadings) {
    Book base, head;
    BuildMadbase(base);
    BuildMahead(head);
    for (int row : {4, 5, 121, 122, 2300, 2405, 3010}) {
        for (int col = 1; col <= 4; ++col)
            EXPECT_EQ(base.CellText(kLists, row, col), head.CellText(2, row, col)) << row << "," << col;
    }
    for (int row : {3, 4, 5, 4004, 4005})
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(base.CellText(kLists, row, 11 + col), head.CellText(3, row, col)) << row;
}

// ---- mahead.vts ----------------------------------------------------------------------

class Mahead : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildMahead(shared); }
    void SetUp() override {
        // Each test works on its own copy of the built template.
        BookData copy = shared.Data();
        book.ReplaceData(std::move(copy));
    }
    static Book shared;
    Book book;
};
Book Mahead::shared;

TEST_F(Mahead, DepartmentHeadingWritesReachTheLineDefinitions) {
    struct Case { int department, offset, maRow; std::string usedAfter; };
    const std::vector<Case> cases = {
        {1, 21, 26, ""},          // a blank line of department 1 comes into use
        {3, 0, 122, ""},
        {20, 5, 1657, "Not Used"},  // department 20 is not in use in a new site
        {21, 15, 2300, ""},       // the balance sheet lands on rows 2285 onwards
    };
    for (const Case& c : cases) {
        const int k = layout::DepartmentFirstRow(c.department) + c.offset;
        ASSERT_EQ(layout::MaRowOfHeading(c.department, k), c.maRow);
        book.SetCellText(1, k, 1, "TEST LINE");
        book.SetCellText(1, k, 5, "EX9");
        book.SetCellText(1, k, 6, "TR9");
        EXPECT_EQ(book.CellText(2, c.maRow, 1), "TEST LINE") << c.maRow;
        EXPECT_EQ(book.CellNumber(2, c.maRow, 3), c.maRow);
        EXPECT_EQ(book.CellText(2, c.maRow, 5), c.usedAfter) << c.maRow;
        EXPECT_EQ(book.CellText(2, c.maRow, 6), "EX9") << c.maRow;
        EXPECT_EQ(book.CellText(2, c.maRow, 7), "TR9") << c.maRow;
        EXPECT_EQ(book.CellNumber(1, k, 4), c.maRow);  // the code the editor shows
    }
}

TEST_F(Mahead, SwitchesAndFlagsOfSheetOneReachSheetTwo) {
    const int line = layout::DepartmentFirstRow(3);  // "RETAIL SALES" of department 3
    ASSERT_EQ(book.CellText(2, line, 5), "");
    ASSERT_EQ(book.CellText(2, line, 2), "SALES");
    book.SetCellText(1, 7, 8, "N");  // department 3 out of use
    EXPECT_EQ(book.CellText(2, line, 5), "Not Used");
    EXPECT_EQ(book.CellText(2, 2405, 5), "Not Used");  // its statistics section
    book.SetCellText(1, 7, 8, "Y");
    EXPECT_EQ(book.CellText(2, line, 5), "");

    book.SetCellText(1, line, 3, "N");
    EXPECT_EQ(book.CellText(2, line, 4), "Hidden");
    book.SetCellText(1, line, 1, "");
    EXPECT_EQ(book.CellText(2, line, 1), "");
    EXPECT_EQ(book.CellText(2, line, 5), "Not Used");

    // The block title is the section title the code picker shows.
    const int title = static_cast<int>(book.CellNumber(2, line, 8));
    EXPECT_EQ(title, line - 1);
    book.SetCellText(1, line - 1, 1, "NEW CAR SALES");
    EXPECT_EQ(book.CellText(2, title, 1), "NEW CAR SALES");
}

TEST_F(Mahead, ScheduleAndAnalysisLinesReachTheScheduleStructure) {
    struct Case { int sheetOneRow, shRow, titleRow; const char* usedFlagCell; };
    const std::vector<Case> cases = {
        {2005, 5, 4, "N5"},        // schedule 1, section 1
        {2275, 1895, 1894, "N14"}, // schedule 10, the first vehicle schedule section (64)
        {3075, 4075, 4074, "R6"},  // analysis report 2: SH row is sheet-1 row + 1000
    };
    for (const Case& c : cases) {
        int flagRow, flagCol;
        cells::Parse(c.usedFlagCell, flagRow, flagCol);
        book.SetCellText(1, flagRow, flagCol, "Y");
        book.SetCellText(1, c.sheetOneRow, 1, "CHECK LINE");
        EXPECT_EQ(book.CellText(3, c.shRow, 1), "CHECK LINE") << c.shRow;
        EXPECT_EQ(book.CellNumber(3, c.shRow, 3), c.shRow);
        EXPECT_EQ(book.CellText(3, c.shRow, 5), "Used") << c.shRow;
        EXPECT_EQ(book.CellNumber(3, c.shRow, 6), c.titleRow) << c.shRow;
        book.SetCellText(1, c.sheetOneRow - (c.shRow - c.titleRow), 1, "BLOCK TITLE");
        EXPECT_EQ(book.CellText(3, c.titleRow, 1), "BLOCK TITLE") << c.shRow;
        book.SetCellText(1, flagRow, flagCol, "N");
        EXPECT_EQ(book.CellText(3, c.shRow, 5), "Not Used") << c.shRow;
    }
}

// Every line the code picker would offer names a section title row that has a title.
TEST_F(Mahead, OfferedLinesHaveSectionTitles) {
    int offered = 0;
    for (int r = 5; r <= 3160; ++r) {
        if (book.CellText(2, r, 4) == "Hidden" || book.CellText(2, r, 5) == "Not Used" ||
            book.CellNumber(2, r, 3) == 0)
            continue;
        ++offered;
        const int p = static_cast<int>(book.CellNumber(2, r, 8));
        EXPECT_NE(book.CellText(2, p, 1), "") << "MA row " << r;
    }
    EXPECT_GT(offered, 100);
    offered = 0;
    for (int r = 5; r <= 6100; ++r) {
        if (book.CellText(3, r, 5) == "Not Used" || book.CellNumber(3, r, 3) == 0) continue;
        ++offered;
        const int p = static_cast<int>(book.CellNumber(3, r, 6));
        EXPECT_NE(book.CellText(3, p, 1), "") << "SH row " << r;
    }
    EXPECT_GT(offered, 10);
}

TEST(MaheadTemplate, BlockRowsOfTheOrdinaryLayout) {
    struct Case { int d, first, last; };
    for (const Case& c : {Case{1, 5, 27}, Case{2, 42, 105}, Case{3, 122, 202},
                          Case{20, 1652, 1732}, Case{21, 1742, 1843}}) {
        EXPECT_EQ(layout::DepartmentFirstRow(c.d), c.first) << c.d;
        EXPECT_EQ(layout::DepartmentLastRow(c.d), c.last) << c.d;
    }
}

// mahead95.vts: the department blocks 95 rows apart, each line feeding the MA row of the
// same line of the ordinary layout, so madata, the history and the reports stay as they are.
TEST(Mahead95Template, BlocksOfThe95RowLayoutFeedTheOrdinaryMaRows) {
    Book b;
    BuildMahead95(b);
    struct Block { int d, first, last; const char* title; };
    for (const Block& c : {Block{1, 5, 27, "ADMINISTRATION"}, Block{2, 42, 105, "OVERHEADS"},
                           Block{3, 127, 215, "NEW CARS"}, Block{9, 697, 786, "MOTABILITY"},
                           Block{20, 1742, 1822, "OTHER TRADING"},
                           Block{21, 1837, 1938, "BALANCE SHEET"}}) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(layout::DepartmentFirstRow(c.d, true), c.first);
        EXPECT_EQ(layout::DepartmentLastRow(c.d, true), c.last);
        EXPECT_EQ(b.CellText(1, c.first - 1, 1), c.title);
    }
    struct Line { int row, ma; const char* text; };
    for (const Line& l : {Line{127, 122, "RETAIL SALES"}, Line{163, 158, "SALARIES"},
                          Line{207, 202, "NET PROFIT"}, Line{697 + 36, 698, "SALARIES"},
                          Line{1837 + 15, 2300, "BANK ACCOUNT"}}) {
        SCOPED_TRACE(l.row);
        EXPECT_EQ(b.CellText(1, l.row, 1), l.text);
        EXPECT_EQ(b.CellNumber(1, l.row, 4), l.ma);  // the code the editor shows
        EXPECT_EQ(b.CellText(2, l.ma, 1), l.text);
        b.SetCellText(1, l.row, 1, "EDITED");
        b.SetCellText(1, l.row, 6, "TR9");
        EXPECT_EQ(b.CellText(2, l.ma, 1), "EDITED");
        EXPECT_EQ(b.CellText(2, l.ma, 7), "TR9");
    }
    // Rows of a 95-row block past the template's lines feed nothing and are not listed.
    EXPECT_EQ(b.CellText(1, 127 + 81, 3), "N");
    EXPECT_EQ(b.CellText(1, 786, 3), "N");
    EXPECT_EQ(layout::MaRowOfHeading(9, 786, true), 0);
    EXPECT_EQ(b.CellText(2, 126 - 5 * 1, 1), "NEW CARS");  // the title feeds MA row 121
    // The line definitions match the ordinary template's, MA row for MA row.
    Book ordinary;
    BuildMahead(ordinary);
    Book fresh;
    BuildMahead95(fresh);
    for (int m = 3; m <= 3160; ++m)
        for (int c = 1; c <= 8; ++c)
            ASSERT_EQ(fresh.CellText(2, m, c), ordinary.CellText(2, m, c)) << m << "," << c;
}

// "Import expense headings only" takes each trading block from its 37th row (ordinary:
// to three rows past its end; 95-row: to row 95i + 125): every expense line of the template
// lies there, in both layouts.
TEST(MaheadTemplate, ExpenseLinesLieWhereTheExpenseImportTakesThem) {
    for (bool tolverin : {false, true}) {
        Book b;
        if (tolverin) BuildMahead95(b);
        else BuildMahead(b);
        int expenses = 0;
        for (int d = 3; d <= 20; ++d) {
            const int first = layout::DepartmentFirstRow(d, tolverin), i = d - 2;
            const int from = first + 36, to = tolverin ? 95 * i + 125 : 90 * i + 115;
            for (int r = first; r <= layout::DepartmentLastRow(d, tolverin); ++r) {
                if (!b.CellText(1, r, 5).starts_with("E")) continue;
                ++expenses;
                EXPECT_TRUE(r >= from && r <= to) << (tolverin ? "95-row " : "") << "row " << r;
            }
        }
        EXPECT_EQ(expenses, 18 * 28);
    }
}

// macons.vts sheet 22 is read by the headings editor as mahead.vts sheet 1 is: the entry
// numbers and the schedule and report lists stand where the headings layout has them.
TEST(MaconsHeadings, ListColumnsOfTheHeadingsLayout) {
    Book cons, head;
    BuildMacons(cons);
    BuildMahead(head);
    for (int r = 5; r <= 25; ++r) EXPECT_EQ(cons.CellNumber(22, r, 12), r - 4) << "L" << r;
    for (int r = 4; r <= 34; ++r)
        for (int c : {12, 13, 14, 16, 17, 18})
            EXPECT_EQ(cons.CellText(22, r, c), head.CellText(1, r, c)) << r << "," << c;
    EXPECT_EQ(cons.CellText(22, 5, 8), "Y");
}

}  // namespace
}  // namespace corvanel::templates
