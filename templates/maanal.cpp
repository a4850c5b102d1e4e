// maanal.vts: one sheet per account analysis report. Each sheet reads the site's madata.vts
// and the company's madate.vts, which the print loads beside it: the monthly form (A1:Q65)
// shows each line's twelve month-end values and its total now, the cumulative form
// (U1:AK65) its ledger figure, manual entry and cumulative total.
#include <string>

#include "platform/book.h"
#include "templates/maanal.h"
#include "templates/session_templates.h"
#include "workbooks/maanal.h"
#include "workbooks/madata.h"

namespace corvanel::templates {

namespace {

using cells::Col;

std::string Data(int row, int col) { return "'[madata.vts]AccountsData'!" + cells::Ref(row, col); }
// Joining an empty string makes the result text, so an empty source cell shows as blank and not as
// 0.
std::string AsText(int row, int col) { return Data(row, col) + "&\"\""; }

namespace shcol = madata::sh;
namespace form = maanal::form;

// Serves both forms: first is the form's leftmost column, and the form constants are offsets added
// to it. The title is the row of AccountsData whose text names the report.
void Heading(Book& b, int sheet, int first, int title) {
    b.SetCellFormula(sheet, maanal::kCompanyRow, first, AsText(madata::Title.row, madata::Title.col));
    b.SetCellFormula(sheet, maanal::kTitleRow, first, "\"ACCOUNT ANALYSIS - \"&" + AsText(title, shcol::Text));
    b.SetCellFormula(sheet, maanal::kPeriodRow, first,
                     "\"MONTH ENDING \"&'[madate.vts]Periods'!C5&\"\"");
    b.SetCellText(sheet, maanal::kHeadingRow, first + form::Code, "CODE");
    b.SetCellText(sheet, maanal::kHeadingRow, first + form::Text, "DESCRIPTION");
}

void Sheet(Book& b, int r) {
    // The report's title stands in the data row directly above its first line, so moving the lines
    // there moves the title too.
    const int first = maanal::FirstShRow(r), title = first - 1;
    const int m = maanal::kMonthlyFirstCol, c = maanal::kCumulativeFirstCol;
    Heading(b, r, m, title);
    Heading(b, r, c, title);
    // k counts from 0 as a column offset, while the madata helpers number the months from 1, hence
    // k + 1.
    for (int k = 0; k < 12; ++k)
        b.SetCellFormula(r, maanal::kHeadingRow, m + form::FirstMonth + k,
                         AsText(madata::MonthCaption(k + 1).row, madata::MonthTotalCol(k + 1)));
    b.SetCellText(r, maanal::kHeadingRow, m + form::TotalNow, "TOTAL NOW");
    b.SetCellText(r, maanal::kHeadingRow, c + form::Ledger, "CUM NL ENTRY");
    b.SetCellText(r, maanal::kHeadingRow, c + form::Manual, "MANUAL ENTRY/ADJ");
    b.SetCellText(r, maanal::kHeadingRow, c + form::Total, "CUM TOTAL ENTRY");
    // Form lines and data rows advance together: the line at i = 3 stands in row kFirstLineRow + 3
    // and reads data row first + 3.
    for (int i = 0; i < maanal::kLines; ++i) {
        const int row = maanal::kFirstLineRow + i, sh = first + i;
        for (int left : {m, c}) {
            b.SetCellFormula(r, row, left + form::Code, AsText(sh, shcol::Code));
            b.SetCellFormula(r, row, left + form::Text, AsText(sh, shcol::Text));
        }
        // Amounts are read without the text conversion used for codes and captions, so they stay
        // numbers and the money format below can act on them.
        for (int k = 0; k < 12; ++k)
            b.SetCellFormula(r, row, m + form::FirstMonth + k, Data(sh, madata::MonthTotalCol(k + 1)));
        b.SetCellFormula(r, row, m + form::TotalNow, Data(sh, shcol::Total));
        b.SetCellFormula(r, row, c + form::Ledger, Data(sh, shcol::Ledger));
        b.SetCellFormula(r, row, c + form::Manual, Data(sh, shcol::Entry));
        // Reads the same data cell as TOTAL NOW on the monthly form, so the two forms agree on
        // each line's total.
        b.SetCellFormula(r, row, c + form::Total, Data(sh, shcol::Total));
    }

    CellFormat bold;
    bold.bold = true;
    b.SetFormat(r, 1, m, maanal::kHeadingRow, m + maanal::kFormCols - 1, bold);
    b.SetFormat(r, 1, c, maanal::kHeadingRow, c + maanal::kFormCols - 1, bold);
    CellFormat money;
    // The three sections are for positive, negative and zero values: 1234 prints as 1,234 and
    // -1234 as -1,234, and the empty third section hides a zero.
    money.numberFormat = "#,##0;-#,##0;";  // zero and empty lines print blank
    const int last = maanal::kFirstLineRow + maanal::kLines - 1;
    b.SetFormat(r, maanal::kFirstLineRow, m + form::FirstMonth, last, m + form::TotalNow, money);
    b.SetFormat(r, maanal::kFirstLineRow, c + form::Ledger, last, c + form::Total, money);

    // The column width and print setting calls below take no sheet number, so this sheet has to be
    // the active one before they run.
    b.SetActiveSheet(r);
    const int lastMonth = m + form::FirstMonth + 11, total = m + form::TotalNow;
    b.SetColWidth(m + form::Code, m + form::Code, 7 * 256);
    b.SetColWidth(m + form::Text, m + form::Text, 30 * 256);
    b.SetColWidth(m + form::FirstMonth, lastMonth, 10 * 256);
    // Narrows whatever columns lie between December's place and the total; the same is done below
    // for those between the two forms.
    b.SetColWidth(lastMonth + 1, total - 1, 2 * 256);
    b.SetColWidth(total, total, 11 * 256);
    b.SetColWidth(total + 1, c - 1, 2 * 256);
    b.SetColWidth(c + form::Code, c + form::Code, 7 * 256);
    b.SetColWidth(c + form::Text, c + form::Text, 30 * 256);
    b.SetColWidth(c + form::Ledger, c + form::Total, 16 * 256);
    PrintSettings& p = b.Print();
    p.landscape = true;
    // The sheet is set up to print the monthly form; the cumulative form lies outside this area.
    p.printArea = maanal::kMonthlyArea;
    p.header = "";
    // &L and &R start the left and right parts, &09 sets the type size, and &D, &T and &P give the
    // date, time and page number at printing.
    p.footer = "&L&09          Printed - &D @ &T&R&09Page - &P";
    b.SetSheetName(r, "Report " + std::to_string(r));
}

}  // namespace

void BuildMaanal(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    // The sheets must exist before the loop, because each report number is used directly as a
    // sheet number.
    b.SetSheetCount(maanal::kReports);
    for (int r = 1; r <= maanal::kReports; ++r) Sheet(b, r);
    // Each call of Sheet leaves its own sheet active, so without this the template would open on
    // the last report.
    b.SetActiveSheet(1);
    // Nothing is bound while the template is built: the print recalculates it beside the
    // site's workbooks.
    b.SetAutoRecalc(true);
}

}  // namespace corvanel::templates
