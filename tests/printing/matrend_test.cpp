// The trend report template computing a department's months from a year of history poured
// into its data sheet.
#include <gtest/gtest.h>

#include <string>

#include "platform/book.h"
#include "templates/matrend.h"
#include "workbooks/matrend.h"

namespace corvanel::test {
namespace {

namespace mt = corvanel::matrend;

// New Cars (sheet 3): retail sales MA 122, trade sales 123, fleet sales 124, total 132.
constexpr int kNewCars = 3, kRetail = 122, kTrade = 123, kFleet = 124, kTotalSales = 132;

// Finds a line by its code, not by a fixed row, so the checks hold wherever the template prints
// it. The code cell is compared as text with the decimal form of `ma`. If no row matches, the
// failure is recorded without stopping the test and row 1 is returned, which keeps the caller's
// later reads on a valid row.
int RowOfMa(const Book& b, int sheet, int ma) {
    for (int r = 1; r <= mt::kPrintedRows; ++r)
        if (b.CellText(sheet, r, mt::kMaCodeCol) == std::to_string(ma)) return r;
    ADD_FAILURE() << "MA " << ma << " not on sheet " << sheet;
    return 1;
}

// The three-month case runs on the non-Dravel template. It is the one that reaches the blank-month
// check and a year total that stops short.
struct Case {
    bool dravel;
    int shown;  // AP2
};

TEST(MatrendTemplate, MonthsFromCumulativeAndMonthlyHistory) {
    for (const Case& c : {Case{false, 12}, Case{false, 3}, Case{true, 12}}) {
        SCOPED_TRACE(c.dravel ? "Dravel" : "other");
        Book b;
        if (c.dravel) templates::BuildMatrendDravel(b);
        else templates::BuildMatrend(b);
        ASSERT_EQ(b.SheetCount(), mt::DataSheet(c.dravel));
        const int data = mt::DataSheet(c.dravel);
        const int first = mt::DataFirstMonthCol(c.dravel);
        // Retail sales: cumulative credits 1000, 2500, 2500, ...; trade sales: month values.
        const double cumulative[] = {-1000, -2500, -2500, -4000};
        // Both arrays hold four values and the filling loop repeats the fourth through month 12.
        // For the cumulative line a repeated -4000 means no further movement, so months 5 to 12
        // add nothing to its year.
        const double monthly[] = {-10, -20, -30, -40};
        b.SetCellText(data, kRetail, mt::kDataTextCol, "RETAIL SALES");
        b.SetCellText(data, kTrade, mt::kDataTextCol, "TRADE SALES");
        // The flag makes the template take this line's values as month figures. The retail line
        // has no flag and is differenced instead: month 2 is 2500 - 1000 = 1500. Both come out
        // with the sign turned, credits showing as positive.
        b.SetCellText(data, kTrade, mt::kFlagCol, "M");
        b.SetCellText(data, kFleet, mt::kDataTextCol, "FLEET SALES");
        for (int m = 1; m <= 12; ++m) {
            b.SetCellNumber(data, kRetail, first + m - 1, cumulative[std::min(m, 4) - 1]);
            b.SetCellNumber(data, kTrade, first + m - 1, monthly[std::min(m, 4) - 1]);
        }
        b.SetCellText(data, mt::kDataMonthRow, first, "April");
        b.SetCellNumber(kNewCars, mt::kMonthCountRow, mt::kMonthCountCol, c.shown);
        b.Recalc();

        const int retail = RowOfMa(b, kNewCars, kRetail), trade = RowOfMa(b, kNewCars, kTrade);
        const int fleet = RowOfMa(b, kNewCars, kFleet), total = RowOfMa(b, kNewCars, kTotalSales);
        const double retailMonths[] = {1000, 1500, 0, 1500};
        const double tradeMonths[] = {10, 20, 30, 40};
        for (int m = 1; m <= 4; ++m) {
            const int col = mt::kFirstMonthCol + m - 1;
            // Past the shown months a cell must be empty text, not a zero. With 3 shown, month 4
            // is blank although the data sheet holds -4000 for it.
            if (m > c.shown) {
                EXPECT_EQ(b.CellText(kNewCars, retail, col), "") << m;
                continue;
            }
            EXPECT_EQ(b.CellNumber(kNewCars, retail, col), retailMonths[m - 1]) << m;
            EXPECT_EQ(b.CellNumber(kNewCars, trade, col), tradeMonths[m - 1]) << m;
            EXPECT_EQ(b.CellNumber(kNewCars, total, col), retailMonths[m - 1] + tradeMonths[m - 1]) << m;
        }
        // The year adds up just the months shown: 1000 + 1500 + 0 = 2500 for three, and another
        // 1500 for twelve.
        const double retailYear = c.shown == 3 ? 2500 : 4000;
        EXPECT_EQ(b.CellNumber(kNewCars, retail, mt::kYearCol), retailYear);
        EXPECT_EQ(b.CellText(kNewCars, retail, mt::kTextCol), "RETAIL SALES");
        EXPECT_EQ(b.CellText(kNewCars, mt::kHeadingRow, mt::kFirstMonthCol), "APRIL");
        // A line with no figures is marked for hiding; lines with figures are not.
        EXPECT_EQ(b.CellText(kNewCars, fleet, mt::kHideCol), "H");
        EXPECT_EQ(b.CellText(kNewCars, retail, mt::kHideCol), "");
        // The print area ends at AC and covers the lines.
        const std::string area = b.PrintOf(kNewCars).printArea;
        EXPECT_EQ(area.substr(0, 5), "A1:AC") << area;
        // "A1:AC" is five characters long, so what follows is the area's last row.
        EXPECT_GE(std::stoi(area.substr(5)), total);
    }
}

// Follows one heading through two links: typed on the header sheet, picked up by the data sheet,
// then shown on a report sheet. The second month is used, so each column is its sheet's first
// month column plus one.
TEST(MatrendTemplate, MonthHeadersOfSheetOneFeedTheDataSheet) {
    Book b;
    templates::BuildMatrend(b);
    b.SetCellText(mt::kMonthHeaderSheet, mt::kMonthHeaderRow, mt::kMonthHeaderCol + 1, "MAY");
    b.Recalc();
    EXPECT_EQ(b.CellText(mt::kDataSheet, mt::kDataMonthRow, mt::kDataFirstMonthCol + 1), "MAY");
    const int fleetSales = 5;
    EXPECT_EQ(b.CellText(fleetSales, mt::kHeadingRow, mt::kFirstMonthCol + 1), "MAY");
}

}  // namespace
}  // namespace corvanel::test
