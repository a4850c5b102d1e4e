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

}  // namespace
}  // namespace corvanel::templates
