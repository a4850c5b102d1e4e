// The history workbook's layout as the period end and generation use it, and the cells of
// the nominal database that generation reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"

namespace corvanel::templates {
namespace {

using mahist::kBudget;
using mahist::kCurrentYear;
using mahist::kLastYear;
using mahist::kPrev1;
using mahist::kMonths;
using mahist::kWork;

class History : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        book = new Book;
        BuildMahist(*book);
    }
    static void TearDownTestSuite() {
        delete book;
        book = nullptr;
    }
    static Book* book;
};
Book* History::book = nullptr;

TEST_F(History, SheetsAndHeaderRow) {
    ASSERT_EQ(book->SheetCount(), mahist::kSheetCount);
    Book dates;
    BuildMadate(dates);
    for (int s = kCurrentYear; s <= kMonths; ++s)
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(CellText(*book, mahist::MonthHeader(s, m)), CellText(dates, madate::MonthWordOf(m)))
                << s << "," << m;
    EXPECT_FALSE(CellText(*book, mahist::MonthHeader(mahist::kCurrentYear, 1)).empty());
    EXPECT_EQ(book->LastRow(kMonths), mahist::kHeaderRow);
    EXPECT_EQ(book->LastRow(kWork), 0);
}

TEST_F(History, LineDefinitionsOnEveryYearSheet) {
    Book head;
    BuildMahead(head);
    for (int s = kCurrentYear; s <= kBudget; ++s)
        for (int row : {5, 122, 2298, 2405, 2410, 3006})
            for (int c = mahist::line::Text; c <= mahist::line::Flag; ++c)
                EXPECT_EQ(book->CellText(s, row, c), CellText(head, mahead::MaLines.At(row, c)))
                    << s << "," << row << "," << c;
}

TEST_F(History, WorkRowsStayEmpty) {
    for (int s = kCurrentYear; s <= kBudget; ++s)
        for (int row : {mahist::kBalancingRow, mahist::kCheckRow, mahist::kTotalRow})
            for (int c = mahist::kFirstMonthCol;
                 c <= (row == mahist::kBalancingRow ? mahist::kLastMonthCol : mahist::kYearCol); ++c)
                EXPECT_TRUE(book->CellIsEmpty(s, row, c)) << s << "," << row << "," << c;
}

// Column Q, the year's figure: the budget's months and an "M" line's months are month
// amounts, so the year is their sum; a cumulative line or a balance has its latest month.
TEST(HistoryYearColumn, YearFigureByKindOfLine) {
    Book b;
    BuildMahist(b);
    struct Case {
        int sheet, row;
        std::vector<double> months;  // from month firstMonth on
        int firstMonth;
        double year;
    };
    const Case cases[] = {
        {kCurrentYear, 122, {100, 250, 400}, 1, 400}, // cumulative sales to month 3
        {kLastYear, 2298, {900, 850, 1200}, 1, 1200}, // debtors balance
        {kCurrentYear, 2410, {12, 13, 11}, 1, 36},    // "M" line: month values
        {kLastYear, 2410, {5, 0, 7}, 3, 12},          // "M" line from month 3, last year
        {kCurrentYear, 122, {50, 75}, 5, 75},         // months 5 and 6 only
        {kBudget, 122, {10, 20, 30}, 1, 60},          // budget months
        {kBudget, 2298, {1000, -100, 50}, 1, 950},    // budget balance and its changes
        {kPrev1, 5, {}, 1, 0},                        // nothing filed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sheet) + "," + std::to_string(c.row));
        for (int m = 1; m <= 12; ++m) ClearCell(b, mahist::Month(c.sheet, c.row, m));
        for (std::size_t i = 0; i < c.months.size(); ++i)
            SetCellNumber(b, mahist::Month(c.sheet, c.row, c.firstMonth + int(i)), c.months[i]);
        EXPECT_EQ(b.CellNumber(c.sheet, c.row, mahist::kYearCol), c.year);
    }
}

using madbase::Record;
namespace rec = madbase::rec;

// The unmapped-codes report writes "Total" and the list's total two rows below the list;
// the list's count and total must not take that row in.
TEST(MadbaseUnmappedList, TotalRowLeftOut) {
    Book b;
    BuildMadbase(b);
    const std::vector<std::pair<std::string, double>> list = {{"0150", 12.5}, {"7100", -40}, {"AB9", 3}};
    int row = madbase::kFirstRecordRow;
    for (const auto& [code, balance] : list) {
        SetCellText(b, Record(row, rec::UnmappedCode), code);
        SetCellNumber(b, Record(row, rec::UnmappedBalance), balance);
        ++row;
    }
    EXPECT_EQ(CellNumber(b, madbase::UnmappedTotal), -24.5);
    EXPECT_EQ(CellNumber(b, madbase::UnmappedCount), 3);
    SetCellEntry(b, Record(row + 2, rec::UnmappedCode), "Total");
    SetCellNumber(b, Record(row + 2, rec::UnmappedBalance), CellNumber(b, madbase::UnmappedTotal));
    EXPECT_EQ(CellNumber(b, madbase::UnmappedTotal), -24.5);
    EXPECT_EQ(CellNumber(b, madbase::UnmappedCount), 3);
}

// T1 bounds the records: the mapping-workbook road leaves a row empty for every line it
// lists, so T1 follows the last record row rather than the number of codes.
TEST(MadbaseRecordBound, FollowsTheLastRecordRow) {
    struct Case {
        std::vector<int> rows;  // record rows holding a code
        bool textCodes;
        double t1;
    };
    const Case cases[] = {
        {{}, false, 0},
        {{5, 6, 7}, false, 3},
        {{5, 7, 10}, false, 6},
        {{5, 9}, true, 5},
    };
    for (const Case& c : cases) {
        Book b;
        BuildMadbase(b);
        for (int r : c.rows) {
            if (c.textCodes) SetCellText(b, Record(r, rec::Code), "0" + std::to_string(r));
            else SetCellNumber(b, Record(r, rec::Code), 1000 + r);
        }
        EXPECT_EQ(CellNumber(b, madbase::LastRecord), c.t1) << c.rows.size();
    }
}

}  // namespace
}  // namespace corvanel::templates
