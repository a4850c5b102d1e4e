// maprochart.vts: the chart of a chart profile. The build copies each line's history rows
// onto the line's own sheet and writes the labels, month headings, data codes and reverse
// flags on the first; these formulas make the figures: each range's months added up over its
// rows, the two ranges joined by the line's operator, then turned into the month's movement,
// the year to date or the running sum of a budget's months as the data code says, and
// turned round when the reverse flag is set.
#include <string>

#include "platform/book.h"
#include "templates/maprochart.h"
#include "templates/session_templates.h"
#include "workbooks/maprochart.h"

namespace corvanel::templates {

namespace {

namespace mp = corvanel::maprochart;
using cells::Col;

std::string At(int col, int row) { return Col(col) + std::to_string(row); }

constexpr int kFirstMonthCol = 5;    // E: month 1 of a copied history row
constexpr int kSecondOffset = 26;    // AA..AP: the second range, 26 columns on

void LineSheet(Book& b, int i) {
    const int s = mp::RangeSheet(i);
    b.SetSheetName(s, "Line" + std::to_string(i));
    b.SetCellText(s, 1, 1, "LINE " + std::to_string(i));
    b.SetCellText(s, 2, 25, "Operator:");
    const std::string last = std::to_string(mp::kClearRow2);
    const std::string first = std::to_string(mp::kClearRow1);
    for (int m = 1; m <= 12; ++m) {
        const int c1 = kFirstMonthCol + m - 1, c2 = c1 + kSecondOffset;
        b.SetCellFormula(s, mp::kTotalsRow, c1, "SUM(" + Col(c1) + first + ":" + Col(c1) + last + ")");
        b.SetCellFormula(s, mp::kTotalsRow, c2, "SUM(" + Col(c2) + first + ":" + Col(c2) + last + ")");
        const std::string a = At(c1, mp::kTotalsRow), z = At(c2, mp::kTotalsRow);
        const std::string op = "$Z$2";
        b.SetCellFormula(s, mp::kJoinedRow, c1,
                         "IF(" + op + "=\"+\"," + a + "+" + z + ",IF(" + op + "=\"-\"," + a + "-" + z +
                             ",IF(" + op + "=\"*\"," + a + "*" + z + ",IF(" + op + "=\"/\",IF(" + z +
                             "=0,0," + a + "/" + z + ")," + a + "))))");
    }
}

// Line i's figure of month m on the chart sheet, from the joined totals of its sheet.
std::string Figure(int i, int m) {
    const std::string sheet = "Line" + std::to_string(i) + "!";
    const int row = mp::LineRow(i);
    const std::string code = "$" + At(mp::LineDataCode(i).col, row);
    const std::string reverse = "$" + At(mp::LineReverse(i).col, row);
    const std::string now = sheet + At(kFirstMonthCol + m - 1, mp::kJoinedRow);
    const std::string before = m > 1 ? sheet + At(kFirstMonthCol + m - 2, mp::kJoinedRow) : "0";
    const std::string toDate = "SUM(" + sheet + At(kFirstMonthCol, mp::kJoinedRow) + ":" +
                               At(kFirstMonthCol + m - 1, mp::kJoinedRow) + ")";
    const std::string value = "IF(" + code + "=" + std::to_string(mp::kCodeMonthly) + "," + now + "-" +
                              before + ",IF(" + code + "=" + std::to_string(mp::kCodeBudgetCumulative) +
                              "," + toDate + "," + now + "))";
    return "IF(" + reverse + "=1,-1,1)*(" + value + ")";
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
    b.SetCellText(s, mp::kMonthRow, 1, "Line");
    b.SetCellText(s, mp::kMonthRow, 16, "Code");
    b.SetCellText(s, mp::kMonthRow, 17, "Reverse");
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
        b.SetCellFormula(s, mp::kPlotRow + m, mp::kPlotCol, At(1 + m, mp::kMonthRow) + "&\"\"");
    b.SetSheetName(mp::kSheetCount, "Notes");
    b.SetActiveSheet(s);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
