// The site templates as their callers use them: the record counts, totals and error flag
// of madbase.vts, and the line definitions and schedule structure of mahead.vts following
// its headings sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "templates/session_templates.h"
#include "workbooks/macons.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"

namespace corvanel::templates {
namespace {

using madbase::kLists, madbase::kRecords, madbase::kVehicles;
namespace rec = madbase::rec;

struct Record {
    std::string code;  // as typed
    double ma, sh, bm, balance, journal;
};

// Writes records from row 5 and gives them the record formulas as the mapping import does:
// U2:V2 into L5:M5, then down to the last record.
void WriteRecords(Book& b, const std::vector<Record>& records) {
    int row = madbase::kFirstRecordRow;
    for (const Record& r : records) {
        if (!r.code.empty() && r.code[0] == '0') b.SetCellText(kRecords, row, rec::Code, r.code);
        else b.SetCellEntry(kRecords, row, rec::Code, r.code);
        b.SetCellText(kRecords, row, rec::Description, "Account " + r.code);
        if (r.ma) b.SetCellNumber(kRecords, row, rec::MaCode, r.ma);
        if (r.sh) b.SetCellNumber(kRecords, row, rec::ShCode, r.sh);
        if (r.bm) b.SetCellNumber(kRecords, row, rec::BmCode, r.bm);
        b.SetCellNumber(kRecords, row, rec::Balance, r.balance);
        b.SetCellNumber(kRecords, row, rec::Journal, r.journal);
        ++row;
    }
    b.SetActiveSheet(kRecords);
    const workbooks::Cell from = madbase::RecordTemplate(rec::BalanceToDate),
                          to = madbase::RecordTemplate(rec::Check);
    b.CopyRange(madbase::kFirstRecordRow, rec::BalanceToDate, row - 1, rec::Check, from.row, from.col,
                to.row, to.col);
    SetCellNumber(b, madbase::RecordCount, CellNumber(b, madbase::LastRecord));  // S1 := T1
}

// The first composite row, and AI2 copied into its AC as a new composite receives it.
constexpr int kComposite = madbase::kFirstListRow;
void AddCompositeFormula(Book& b) {
    const workbooks::Cell f = madbase::CompositeFormula;
    b.CopyRangeFrom(kLists, kComposite, madbase::kBmBalanceCol, kComposite, madbase::kBmBalanceCol, b,
                    f.sheet, f.row, f.col, f.row, f.col);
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
    EXPECT_EQ(CellNumber(book, madbase::LastRecord), 4);
    EXPECT_EQ(CellNumber(book, madbase::RecordCount), 4);
    EXPECT_EQ(book.CellText(kRecords, 5, rec::Code), "0123");
    struct Row { int row; double balanceToDate, check; };
    for (const Row& r : {Row{5, 260.5, 0}, Row{6, -40, 0}, Row{7, 975, 0}, Row{8, 12, 1}}) {
        EXPECT_EQ(book.CellNumber(kRecords, r.row, rec::BalanceToDate), r.balanceToDate) << r.row;
        EXPECT_EQ(book.CellNumber(kRecords, r.row, rec::Check), r.check) << r.row;
    }
    struct Total { workbooks::Cell cell; double value; };
    for (const Total& t : {Total{madbase::BalancesTotal, 1222.5}, Total{madbase::JournalsTotal, -15},
                           Total{madbase::ToDateTotal, 1207.5}, Total{madbase::ChecksTotal, 1}})
        EXPECT_EQ(CellNumber(book, t.cell), t.value) << "S" << t.cell.row;
    EXPECT_EQ(CellText(book, madbase::ErrorFlag), "");
}

TEST_F(MadbaseRecords, LineTotalsByMaShAndBmCode) {
    struct Total { workbooks::Cell cell; double value; };
    const std::vector<Total> cells = {
        {madbase::MaTotal(100), 220.5},   // MA 100: records 1 and 2
        {madbase::MaTotal(2300), 975},    // MA 2300: record 3
        {madbase::MaTotal(101), 0},
        {madbase::ShTotal(5), 1235.5},    // SH 5: records 1 and 3
        {madbase::ShTotal(6), 0},
    };
    for (const Total& c : cells)
        EXPECT_EQ(CellNumber(book, c.cell), c.value) << c.cell.row << "," << c.cell.col;

    // A new composite row receives AI2 in AC; it totals the records of its own BM code.
    book.SetCellText(kLists, kComposite, madbase::kBmCodeCol, "7");
    AddCompositeFormula(book);
    EXPECT_EQ(book.CellNumber(kLists, kComposite, madbase::kBmBalanceCol), 1235.5);
    book.SetCellNumber(kRecords, 6, rec::BmCode, 7);
    EXPECT_EQ(book.CellNumber(kLists, kComposite, madbase::kBmBalanceCol), 1195.5);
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
    b.SetCellText(kRecords, 5, rec::MaCode, "10");
    b.SetCellText(kRecords, 5, rec::ShCode, "20");
    b.SetCellText(kRecords, 5, rec::BmCode, "30");
    b.SetCellText(kRecords, 7, rec::MaCode, "X10");
    b.SetCellText(kRecords, 8, rec::MaCode, " 10 ");
    EXPECT_EQ(CellNumber(b, madbase::MaTotal(10)), 111);  // MA 10
    EXPECT_EQ(CellNumber(b, madbase::ShTotal(20)), 107);  // SH 20
    b.SetCellNumber(kLists, kComposite, madbase::kBmCodeCol, 30);  // a composite of BM code 30
    AddCompositeFormula(b);
    EXPECT_EQ(b.CellNumber(kLists, kComposite, madbase::kBmBalanceCol), 107);
    struct Check { int row; double flag; };
    for (const Check& c : {Check{5, 0}, Check{6, 0}, Check{7, 1}, Check{8, 0}})
        EXPECT_EQ(b.CellNumber(kRecords, c.row, rec::Check), c.flag) << c.row;
    EXPECT_EQ(CellNumber(b, madbase::ChecksTotal), 1);  // one record to check
    // Moving the text code on moves its balance.
    b.SetCellText(kRecords, 5, rec::MaCode, "11");
    EXPECT_EQ(CellNumber(b, madbase::MaTotal(10)), 11);
    EXPECT_EQ(CellNumber(b, madbase::MaTotal(11)), 100);
}

// T1 counts the records whatever order their codes sort in.
TEST(MadbaseTextCodes, RecordCountDoesNotStopAtCodesSortingLate) {
    const std::vector<std::vector<std::string>> lists = {
        {"A1", "~X", "B2"}, {"A1", "ÉX", "B2"}, {"~X", "{Y", "|Z", "A"}, {"B2", "A1"}};
    for (const auto& codes : lists) {
        Book b;
        BuildMadbase(b);
        for (std::size_t i = 0; i < codes.size(); ++i)
            b.SetCellText(kRecords, madbase::kFirstRecordRow + int(i), rec::Code, codes[i]);
        EXPECT_EQ(CellNumber(b, madbase::LastRecord), double(codes.size())) << codes[0] << codes[1];
    }
}

TEST_F(MadbaseRecords, ErrorFlagFollowsFailingFormulas) {
    EXPECT_EQ(CellText(book, madbase::ErrorFlag), "");
    book.SetCellText(kRecords, 6, rec::Balance, "forty");  // a balance that is no number
    EXPECT_EQ(CellText(book, madbase::ErrorFlag), "Error");
    book.SetCellNumber(kRecords, 6, rec::Balance, -40);
    EXPECT_EQ(CellText(book, madbase::ErrorFlag), "");
}

TEST_F(MadbaseRecords, UnmappedWorkListTotals) {
    book.SetCellText(kRecords, 5, rec::UnmappedCode, "999");
    book.SetCellNumber(kRecords, 5, rec::UnmappedBalance, 12.5);
    book.SetCellText(kRecords, 6, rec::UnmappedCode, "998");
    book.SetCellNumber(kRecords, 6, rec::UnmappedBalance, -2.5);
    EXPECT_EQ(CellNumber(book, madbase::UnmappedTotal), 10);
    EXPECT_EQ(CellNumber(book, madbase::UnmappedCount), 2);
}

TEST(MadbaseTemplate, EmptyDatabaseAndVehicleRecordCounts) {
    Book b;
    BuildMadbase(b);
    ASSERT_EQ(b.SheetCount(), 4);
    EXPECT_EQ(CellNumber(b, madbase::RecordCount), 0);
    EXPECT_EQ(CellNumber(b, madbase::LastRecord), 0);
    EXPECT_EQ(CellText(b, madbase::ErrorFlag), "");
    EXPECT_EQ(CellNumber(b, madbase::VehicleRecordCount), 0);
    EXPECT_EQ(CellNumber(b, madbase::VehicleLastRow), 4);
    b.SetCellText(kVehicles, 5, madbase::veh::Code, "11000101");
    b.SetCellText(kVehicles, 6, madbase::veh::Code, "11000102");
    EXPECT_EQ(CellNumber(b, madbase::VehicleRecordCount), 2);
    EXPECT_EQ(CellNumber(b, madbase::VehicleLastRow), 6);  // generation scans rows 5 to T1
}

TEST(MadbaseTemplate, LookupListsAreTheTemplateHeadings) {
    Book base, head;
    BuildMadbase(base);
    BuildMahead(head);
    for (int row : {4, 5, 121, 122, 2300, 2405, 3010}) {
        for (int col = madbase::kMaTextCol; col <= madbase::kMaFlagCol; ++col)
            EXPECT_EQ(base.CellText(kLists, row, col), CellText(head, mahead::MaLines.At(row, col)))
                << row << "," << col;
    }
    // The SH list from L holds the schedule structure's A:C.
    for (int row : {3, 4, 5, 4004, 4005})
        for (int col = mahead::sh_col::Text; col <= mahead::sh_col::Code; ++col)
            EXPECT_EQ(base.CellText(kLists, row, madbase::kShListCol - 1 + col),
                      CellText(head, mahead::ShLines.At(row, col))) << row;
}

// ---- mahead.vts ----------------------------------------------------------------------

namespace line_col = mahead::line_col;
namespace ma_col = mahead::ma_col;
namespace sh_col = mahead::sh_col;
constexpr workbooks::Cell Heading(int row, int col) { return mahead::HeadingCell(row, col); }
constexpr workbooks::Cell MaLine(int row, int col) { return mahead::MaLines.At(row, col); }
constexpr workbooks::Cell ShLine(int row, int col) { return mahead::ShLines.At(row, col); }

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
        SetCellText(book, Heading(k, line_col::Text), "TEST LINE");
        SetCellText(book, Heading(k, line_col::ExpenseCode), "EX9");
        SetCellText(book, Heading(k, line_col::TradingCode), "TR9");
        EXPECT_EQ(CellText(book, MaLine(c.maRow, ma_col::Text)), "TEST LINE") << c.maRow;
        EXPECT_EQ(CellNumber(book, MaLine(c.maRow, ma_col::Code)), c.maRow);
        EXPECT_EQ(CellText(book, MaLine(c.maRow, ma_col::Used)), c.usedAfter) << c.maRow;
        EXPECT_EQ(CellText(book, MaLine(c.maRow, ma_col::ExpenseCode)), "EX9") << c.maRow;
        EXPECT_EQ(CellText(book, MaLine(c.maRow, ma_col::TradingCode)), "TR9") << c.maRow;
        // the code the editor shows
        EXPECT_EQ(CellNumber(book, Heading(k, line_col::Code)), c.maRow);
    }
}

TEST_F(Mahead, SwitchesAndFlagsOfSheetOneReachSheetTwo) {
    const int line = layout::DepartmentFirstRow(3);  // "RETAIL SALES" of department 3
    ASSERT_EQ(CellText(book, MaLine(line, ma_col::Used)), "");
    ASSERT_EQ(CellText(book, MaLine(line, ma_col::Second)), "SALES");
    SetCellText(book, mahead::ListTable.DepartmentUsed(3), "N");  // department 3 out of use
    EXPECT_EQ(CellText(book, MaLine(line, ma_col::Used)), "Not Used");
    // its statistics section
    const int statistics = mahead::StatisticsTitleRow(mahead::StatisticsOfDepartment(3)) + 1;
    EXPECT_EQ(CellText(book, MaLine(statistics, ma_col::Used)), "Not Used");
    SetCellText(book, mahead::ListTable.DepartmentUsed(3), "Y");
    EXPECT_EQ(CellText(book, MaLine(line, ma_col::Used)), "");

    SetCellText(book, Heading(line, line_col::Listed), "N");
    EXPECT_EQ(CellText(book, MaLine(line, ma_col::Flag)), "Hidden");
    SetCellText(book, Heading(line, line_col::Text), "");
    EXPECT_EQ(CellText(book, MaLine(line, ma_col::Text)), "");
    EXPECT_EQ(CellText(book, MaLine(line, ma_col::Used)), "Not Used");

    // The block title is the section title the code picker shows.
    const int title = static_cast<int>(CellNumber(book, MaLine(line, ma_col::Section)));
    EXPECT_EQ(title, line - 1);
    SetCellText(book, Heading(line - 1, line_col::Text), "NEW CAR SALES");
    EXPECT_EQ(CellText(book, MaLine(title, ma_col::Text)), "NEW CAR SALES");
}

TEST_F(Mahead, ScheduleAndAnalysisLinesReachTheScheduleStructure) {
    struct Case { int sheetOneRow, shRow, titleRow; workbooks::Cell usedFlag; };
    const std::vector<Case> cases = {
        {2005, 5, 4, mahead::ListTable.ScheduleUsed(1)},         // schedule 1, section 1
        // schedule 10, the first vehicle schedule section (64)
        {2275, 1895, 1894, mahead::ListTable.ScheduleUsed(10)},
        // analysis report 2: SH row is sheet-1 row + 1000
        {3075, 4075, 4074, mahead::ListTable.AnalysisUsed(2)},
    };
    for (const Case& c : cases) {
        SetCellText(book, c.usedFlag, "Y");
        SetCellText(book, Heading(c.sheetOneRow, line_col::Text), "CHECK LINE");
        EXPECT_EQ(CellText(book, ShLine(c.shRow, sh_col::Text)), "CHECK LINE") << c.shRow;
        EXPECT_EQ(CellNumber(book, ShLine(c.shRow, sh_col::Code)), c.shRow);
        EXPECT_EQ(CellText(book, ShLine(c.shRow, sh_col::Used)), "Used") << c.shRow;
        EXPECT_EQ(CellNumber(book, ShLine(c.shRow, sh_col::Section)), c.titleRow) << c.shRow;
        SetCellText(book, Heading(c.sheetOneRow - (c.shRow - c.titleRow), line_col::Text), "BLOCK TITLE");
        EXPECT_EQ(CellText(book, ShLine(c.titleRow, sh_col::Text)), "BLOCK TITLE") << c.shRow;
        SetCellText(book, c.usedFlag, "N");
        EXPECT_EQ(CellText(book, ShLine(c.shRow, sh_col::Used)), "Not Used") << c.shRow;
    }
}

// Every line the code picker would offer names a section title row that has a title.
TEST_F(Mahead, OfferedLinesHaveSectionTitles) {
    int offered = 0;
    for (int r = madata::kFirstMaRow; r <= mahead::kLastMaRow; ++r) {
        if (CellText(book, MaLine(r, ma_col::Flag)) == "Hidden" ||
            CellText(book, MaLine(r, ma_col::Used)) == "Not Used" ||
            CellNumber(book, MaLine(r, ma_col::Code)) == 0)
            continue;
        ++offered;
        const int p = static_cast<int>(CellNumber(book, MaLine(r, ma_col::Section)));
        EXPECT_NE(CellText(book, MaLine(p, ma_col::Text)), "") << "MA row " << r;
    }
    EXPECT_GT(offered, 100);
    offered = 0;
    for (int r = madata::kFirstShRow; r <= mahead::kLastShRow; ++r) {
        if (CellText(book, ShLine(r, sh_col::Used)) == "Not Used" ||
            CellNumber(book, ShLine(r, sh_col::Code)) == 0)
            continue;
        ++offered;
        const int p = static_cast<int>(CellNumber(book, ShLine(r, sh_col::Section)));
        EXPECT_NE(CellText(book, ShLine(p, sh_col::Text)), "") << "SH row " << r;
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
        EXPECT_EQ(CellText(b, Heading(c.first - 1, line_col::Text)), c.title);
    }
    struct Line { int row, ma; const char* text; };
    for (const Line& l : {Line{127, 122, "RETAIL SALES"}, Line{163, 158, "SALARIES"},
                          Line{207, 202, "NET PROFIT"}, Line{697 + 36, 698, "SALARIES"},
                          Line{1837 + 15, 2300, "BANK ACCOUNT"}}) {
        SCOPED_TRACE(l.row);
        EXPECT_EQ(CellText(b, Heading(l.row, line_col::Text)), l.text);
        EXPECT_EQ(CellNumber(b, Heading(l.row, line_col::Code)), l.ma);  // the code the editor shows
        EXPECT_EQ(CellText(b, MaLine(l.ma, ma_col::Text)), l.text);
        SetCellText(b, Heading(l.row, line_col::Text), "EDITED");
        SetCellText(b, Heading(l.row, line_col::TradingCode), "TR9");
        EXPECT_EQ(CellText(b, MaLine(l.ma, ma_col::Text)), "EDITED");
        EXPECT_EQ(CellText(b, MaLine(l.ma, ma_col::TradingCode)), "TR9");
    }
    // Rows of a 95-row block past the template's lines feed nothing and are not listed.
    EXPECT_EQ(CellText(b, Heading(127 + 81, line_col::Listed)), "N");
    EXPECT_EQ(CellText(b, Heading(786, line_col::Listed)), "N");
    EXPECT_EQ(layout::MaRowOfHeading(9, 786, true), 0);
    EXPECT_EQ(CellText(b, MaLine(126 - 5 * 1, ma_col::Text)), "NEW CARS");  // the title feeds MA row 121
    // The line definitions match the ordinary template's, MA row for MA row.
    Book ordinary;
    BuildMahead(ordinary);
    Book fresh;
    BuildMahead95(fresh);
    for (int m = mahead::kFirstMaRow; m <= mahead::kLastMaRow; ++m)
        for (int c = ma_col::Text; c <= ma_col::Last; ++c)
            ASSERT_EQ(CellText(fresh, MaLine(m, c)), CellText(ordinary, MaLine(m, c))) << m << "," << c;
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
            const int from = first + mahead::kFirstExpenseLine;
            const int to = tolverin ? 95 * i + 125 : 90 * i + 115;
            for (int r = first; r <= layout::DepartmentLastRow(d, tolverin); ++r) {
                if (!CellText(b, Heading(r, line_col::ExpenseCode)).starts_with("E")) continue;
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
    for (int n = 1; n <= 21; ++n)
        EXPECT_EQ(CellNumber(cons, macons::ListTable.Number(n)), n) << "L" << macons::ListTable.Row(n);
    namespace list_col = mahead::list_col;
    for (int r = mahead::kListHeadRow; r <= mahead::kLastListRow; ++r)
        for (int c : {list_col::Number, list_col::ScheduleName, list_col::ScheduleUsed,
                      list_col::AnalysisNumber, list_col::AnalysisHeading, list_col::AnalysisUsed})
            EXPECT_EQ(CellText(cons, macons::HeadingCell(r, c)), CellText(head, mahead::HeadingCell(r, c)))
                << r << "," << c;
    EXPECT_EQ(CellText(cons, macons::ListTable.DepartmentUsed(1)), "Y");
}

}  // namespace
}  // namespace corvanel::templates
