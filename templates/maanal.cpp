// maanal.vts: one sheet per account analysis report. Each sheet reads the site's madata.vts
// and the company's madate.vts, which the print loads beside it: the monthly form (A1:Q65)
// shows each line's twelve month-end values and its total now, the cumulative form
// (U1:AK65) its ledger figure, manual entry and cumulative total.
#include <string>

#include "platform/book.h"
#include "templates/maanal.h"
#include "templates/session_templates.h"
#include "workbooks/maanal.h"

namespace corvanel::templates {

namespace {

using cells::Col;

std::string Data(int row, int col) { return "'[madata.vts]AccountsData'!" + cells::Ref(row, col); }
std::string AsText(int row, int col) { return Data(row, col) + "&\"\""; }

constexpr int kShText = 27, kShCode = 29, kShLedger = 30, kShManual = 31, kShTotal = 32;
constexpr int kFirstMonthCol = 34;

void Heading(Book& b, int sheet, int first, int title) {
    b.SetCellFormula(sheet, maanal::kCompanyRow, first, AsText(1, 1));
    b.SetCellFormula(sheet, maanal::kTitleRow, first, "\"ACCOUNT ANALYSIS - \"&" + AsText(title, kShText));
    b.SetCellFormula(sheet, maanal::kPeriodRow, first,
                     "\"MONTH ENDING \"&'[madate.vts]Periods'!C5&\"\"");
    b.SetCellText(sheet, maanal::kHeadingRow, first, "CODE");
    b.SetCellText(sheet, maanal::kHeadingRow, first + 1, "DESCRIPTION");
}

void Sheet(Book& b, int r) {
    const int first = maanal::FirstShRow(r), title = first - 1;
    const int m = maanal::kMonthlyFirstCol, c = maanal::kCumulativeFirstCol;
    Heading(b, r, m, title);
    Heading(b, r, c, title);
    for (int k = 0; k < 12; ++k)
        b.SetCellFormula(r, maanal::kHeadingRow, m + 2 + k, AsText(3, kFirstMonthCol + k));
    b.SetCellText(r, maanal::kHeadingRow, m + 16, "TOTAL NOW");
    b.SetCellText(r, maanal::kHeadingRow, c + 2, "CUM NL ENTRY");
    b.SetCellText(r, maanal::kHeadingRow, c + 3, "MANUAL ENTRY/ADJ");
    b.SetCellText(r, maanal::kHeadingRow, c + 4, "CUM TOTAL ENTRY");
    for (int i = 0; i < maanal::kLines; ++i) {
        const int row = maanal::kFirstLineRow + i, sh = first + i;
        for (int left : {m, c}) {
            b.SetCellFormula(r, row, left, AsText(sh, kShCode));
            b.SetCellFormula(r, row, left + 1, AsText(sh, kShText));
        }
        for (int k = 0; k < 12; ++k) b.SetCellFormula(r, row, m + 2 + k, Data(sh, kFirstMonthCol + k));
        b.SetCellFormula(r, row, m + 16, Data(sh, kShTotal));
        b.SetCellFormula(r, row, c + 2, Data(sh, kShLedger));
        b.SetCellFormula(r, row, c + 3, Data(sh, kShManual));
        b.SetCellFormula(r, row, c + 4, Data(sh, kShTotal));
    }

    CellFormat bold;
    bold.bold = true;
    b.SetFormat(r, 1, m, maanal::kHeadingRow, m + maanal::kFormCols - 1, bold);
    b.SetFormat(r, 1, c, maanal::kHeadingRow, c + maanal::kFormCols - 1, bold);
    CellFormat money;
    money.numberFormat = "#,##0;-#,##0;";  // zero and empty lines print blank
    const int last = maanal::kFirstLineRow + maanal::kLines - 1;
    b.SetFormat(r, maanal::kFirstLineRow, m + 2, last, m + 16, money);
    b.SetFormat(r, maanal::kFirstLineRow, c + 2, last, c + 4, money);

    b.SetActiveSheet(r);
    b.SetColWidth(m, m, 7 * 256);
    b.SetColWidth(m + 1, m + 1, 30 * 256);
    b.SetColWidth(m + 2, m + 13, 10 * 256);
    b.SetColWidth(m + 14, m + 15, 2 * 256);
    b.SetColWidth(m + 16, m + 16, 11 * 256);
    b.SetColWidth(m + 17, c - 1, 2 * 256);
    b.SetColWidth(c, c, 7 * 256);
    b.SetColWidth(c + 1, c + 1, 30 * 256);
    b.SetColWidth(c + 2, c + 4, 16 * 256);
    PrintSettings& p = b.Print();
    p.landscape = true;
    p.printArea = maanal::kMonthlyArea;
    p.header = "";
    p.footer = "&L&09          Printed - &D @ &T&R&09Page - &P";
    b.SetSheetName(r, "Report " + std::to_string(r));
}

}  // namespace

void BuildMaanal(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(maanal::kReports);
    for (int r = 1; r <= maanal::kReports; ++r) Sheet(b, r);
    b.SetActiveSheet(1);
    // Nothing is bound while the template is built: the print recalculates it beside the
    // site's workbooks.
    b.SetAutoRecalc(true);
}

}  // namespace corvanel::templates
