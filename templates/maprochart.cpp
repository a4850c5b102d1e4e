// maprochart.vts: the chart of a chart profile. The build copies each line's history rows
// onto the line's own sheet and writes the labels, month headings, data codes, reverse flags
// and the months each line has figures for; these formulas make the figures: each range's
// months added up over its rows by kind of line (year to date, balance, "M" month amount),
// the two ranges joined by the line's operator, taken as the month's figure, the figure to
// date or a budget's months as the data code says, turned round when the reverse flag is
// set, and left empty (no data) after the line's last month.
#include <string>

#include "platform/book.h"
#include "templates/maprochart.h"
#include "templates/session_templates.h"
#include "workbooks/mahist.h"
#include "workbooks/maprochart.h"

namespace corvanel::templates {

namespace {

namespace mp = corvanel::maprochart;
using cells::Col;

std::string At(int col, int row) { return Col(col) + std::to_string(row); }
std::string Rows(int col, int first, int last) { return At(col, first) + ":" + At(col, last); }

constexpr int kFirstMonthCol = 5;  // E: month 1 of a copied history row
constexpr int kFlagCol = 4;        // D: "M" on a line of month amounts
constexpr int kFirstBalance = mahist::kFirstBalanceRow, kLastBalance = mahist::kLastBalanceCode;

int WorkCol(int m) { return mp::kWorkFirstCol + m - 1; }

// Month m's sums of one range (its columns start at `first`) into rows top..top+2.
void RangeSums(Book& b, int s, int first, int top, int m) {
    const int month = first + kFirstMonthCol - 1 + m - 1, flag = first + kFlagCol - 1;
    auto sumIf = [&](int r1, int r2, const std::string& test) {
        return "SUMIF(" + Rows(flag, r1, r2) + ",\"" + test + "\"," + Rows(month, r1, r2) + ")";
    };
    const int r1 = mp::kClearRow1, r2 = mp::kClearRow2;
    b.SetCellFormula(s, top, WorkCol(m),
                     sumIf(r1, kFirstBalance - 1, "<>M") + "+" + sumIf(kLastBalance + 1, r2, "<>M"));
    b.SetCellFormula(s, top + 1, WorkCol(m), sumIf(kFirstBalance, kLastBalance, "<>M"));
    b.SetCellFormula(s, top + 2, WorkCol(m), sumIf(r1, r2, "M"));
}

std::string Joined(const std::string& a, const std::string& z) {
    const std::string op = "$Z$2";
    return "IF(" + op + "=\"+\"," + a + "+" + z + ",IF(" + op + "=\"-\"," + a + "-" + z + ",IF(" + op +
           "=\"*\"," + a + "*" + z + ",IF(" + op + "=\"/\",IF(" + z + "=0,0," + a + "/" + z + ")," + a + "))))";
}

// The month's figure, the figure to date and the months as stored, of the range whose sums
// are in rows top..top+2.
std::string RangeMonth(int top, int m) {
    const std::string ytd = At(WorkCol(m), top), bal = At(WorkCol(m), top + 1), am = At(WorkCol(m), top + 2);
    return "(" + ytd + (m > 1 ? "-" + At(WorkCol(m - 1), top) : "") + "+" + bal + "+" + am + ")";
}
std::string RangeToDate(int top, int m) {
    return "(" + At(WorkCol(m), top) + "+" + At(WorkCol(m), top + 1) + "+SUM(" + At(WorkCol(1), top + 2) +
           ":" + At(WorkCol(m), top + 2) + "))";
}
std::string RangeStored(int top, int m) {
    return "(" + At(WorkCol(m), top) + "+" + At(WorkCol(m), top + 1) + "+" + At(WorkCol(m), top + 2) + ")";
}

void LineSheet(Book& b, int i) {
    const int s = mp::RangeSheet(i);
    b.SetSheetName(s, "Line" + std::to_string(i));
    b.SetCellText(s, 1, 1, "LINE " + std::to_string(i));
    b.SetCellText(s, 2, 25, "Operator:");
    b.SetCellText(s, 3, 25, "Months:");
    SetCellNumber(b, mp::LineMonths(i), 12);
    for (int m = 1; m <= 12; ++m) {
        RangeSums(b, s, mp::kFirstRangeCol, 1, m);
        RangeSums(b, s, mp::kSecondRangeCol, 4, m);
        b.SetCellFormula(s, mp::kWorkMonthRow, WorkCol(m), Joined(RangeMonth(1, m), RangeMonth(4, m)));
        b.SetCellFormula(s, mp::kWorkToDateRow, WorkCol(m), Joined(RangeToDate(1, m), RangeToDate(4, m)));
        b.SetCellFormula(s, mp::kWorkAsStoredRow, WorkCol(m), Joined(RangeStored(1, m), RangeStored(4, m)));
    }
}

// Line i's figure of month m on the chart sheet, from the work rows of its sheet.
std::string Figure(int i, int m) {
    const std::string sheet = "Line" + std::to_string(i) + "!";
    const int row = mp::LineRow(i);
    const std::string code = "$" + At(mp::LineDataCode(i).col, row);
    const std::string reverse = "$" + At(mp::LineReverse(i).col, row);
    const std::string months = sheet + "$Z$3";
    auto work = [&](int r) { return sheet + At(WorkCol(m), r); };
    const std::string budgetToDate = "SUM(" + sheet + At(WorkCol(1), mp::kWorkAsStoredRow) + ":" +
                                     At(WorkCol(m), mp::kWorkAsStoredRow) + ")";
    const std::string value =
        "IF(" + code + "=" + std::to_string(mp::kCodeMonthly) + "," + work(mp::kWorkMonthRow) + ",IF(" + code +
        "=" + std::to_string(mp::kCodeCumulative) + "," + work(mp::kWorkToDateRow) + ",IF(" + code + "=" +
        std::to_string(mp::kCodeBudgetCumulative) + "," + budgetToDate + "," + work(mp::kWorkAsStoredRow) + ")))";
    return "IF(" + std::to_string(m) + ">" + months + ",\"\",IF(" + reverse + "=1,-1,1)*(" + value + "))";
}

}  // namespace

void BuildMaprochart(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(mp::kSheetCount);
    b.SetSheetName(mp::kChartSheet, mp::kChartSheetName);
    const int s = mp::kChartSheet;
    b.SetCellText(s, 1, 1, "CHART DATA");
    b.SetCellText(s, 3, 1, "Profile:");
    b.SetCellText(s, 4, 1, "Chart range:");
    const int plotLastRow = mp::kPlotRow + 12;
    const int plotLastCol = mp::kPlotCol + mp::kLines;
    SetCellText(b, mp::ChartRange, At(mp::kPlotCol, mp::kPlotRow) + ":" + At(plotLastCol, plotLastRow));
    b.SetCellText(s, mp::kHeadingRow, 1, "Line");
    b.SetCellText(s, mp::kHeadingRow, 16, "Code");
    b.SetCellText(s, mp::kHeadingRow, 17, "Reverse");
    for (int i = 1; i <= mp::kLines; ++i) {
        LineSheet(b, i);
        const int row = mp::LineRow(i);
        for (int m = 1; m <= 12; ++m) b.SetCellFormula(s, row, 1 + m, Figure(i, m));
        // The plotted block: the line's label as its series name, its figures when labelled.
        const int col = mp::kPlotCol + i;
        const std::string label = "$A$" + std::to_string(row);
        b.SetCellFormula(s, mp::kPlotRow, col, label + "&\"\"");
        for (int m = 1; m <= 12; ++m)
            b.SetCellFormula(s, mp::kPlotRow + m, col,
                             "IF(" + label + "=\"\",\"\"," + At(1 + m, row) + ")");
    }
    for (int m = 1; m <= 12; ++m)
        b.SetCellFormula(s, mp::kPlotRow + m, mp::kPlotCol, At(1 + m, mp::kHeadingRow) + "&\"\"");
    b.SetSheetName(mp::kSheetCount, "Notes");
    b.SetActiveSheet(s);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
