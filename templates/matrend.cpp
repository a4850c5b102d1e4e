// matrend.vts: one report sheet per department with the twelve months of a year across,
// reading the data sheet that a report print fills from a year of the site's history (or
// that a trend profile fills). Lines follow the department plans of the report workbooks;
// a line that adds up (cumulative history) shows each month's movement, a line of month
// values ("M") and the balance sheet show the figures as they stand.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/matrend.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"
#include "workbooks/madata.h"
#include "workbooks/matrend.h"

namespace corvanel::templates {

namespace {

using cells::Col;
namespace mt = corvanel::matrend;

std::string At(int col, int row) { return Col(col) + std::to_string(row); }
std::string Abs(int col, int row) { return "$" + Col(col) + "$" + std::to_string(row); }

class TrendSheet {
public:
    TrendSheet(Book& b, int sheet, bool dravel)
        : b_(b), sheet_(sheet), dravel_(dravel), data_("'" + b.SheetName(mt::DataSheet(dravel)) + "'!") {}

    std::string DataAt(int col, int row) const { return data_ + At(col, row); }
    std::string MonthData(int m, int ma) const {
        return DataAt(mt::DataFirstMonthCol(dravel_) + m - 1, ma);
    }

    void Frame(const std::string& title) {
        if (dravel_) b_.SetCellText(sheet_, mt::kCaptionRow, mt::kCaptionCol, "COMPANY - SITE");
        b_.SetCellText(sheet_, mt::kTitleRow, mt::TitleCol(dravel_), "REPORT");
        b_.SetCellText(sheet_, mt::kDepartmentRow, mt::kTextCol, title);
        b_.SetCellNumber(sheet_, mt::kMonthCountRow, mt::kMonthCountCol, 12);
        if (sheet_ != mt::kMonthHeaderSheet)
            b_.SetCellNumber(sheet_, mt::kModeRow, mt::kModeCol, 1);
        Headings(mt::kHeadingRow);
    }

    // Column headings: the month names the data sheet carries in row 1.
    void Headings(int row) {
        b_.SetCellText(sheet_, row, mt::kTextCol, "Description");
        b_.SetCellText(sheet_, row, mt::kMaCodeCol, "MA Code");
        b_.SetCellText(sheet_, row, mt::kLineNoCol, "Line No");
        for (int m = 1; m <= 12; ++m)
            b_.SetCellFormula(sheet_, row, mt::kFirstMonthCol + m - 1,
                              "UPPER(" + MonthData(m, mt::kDataMonthRow) + "&\"\")");
        b_.SetCellFormula(sheet_, row, mt::kYearCol,
                          "IF(" + Abs(mt::kModeCol, mt::kModeRow) + "=12,\"YEAR TO DATE\",\"YEAR\")");
        b_.SetCellText(sheet_, row, mt::kAverageCol, "AVERAGE");
        headingRows_.push_back(row);
    }

    // Line `ma`: movements of an adding-up line (balances when `balances`), blank after the
    // months shown.
    void Line(int row, int ma, int lineNo, bool balances) {
        b_.SetCellFormula(sheet_, row, mt::kTextCol, DataAt(mt::kDataTextCol, ma) + "&\"\"");
        b_.SetCellNumber(sheet_, row, mt::kMaCodeCol, ma);
        b_.SetCellNumber(sheet_, row, mt::kLineNoCol, lineNo);
        const std::string shown = Abs(mt::kMonthCountCol, mt::kMonthCountRow);
        const std::string monthly = DataAt(mt::kFlagCol, ma) + "=\"M\"";
        for (int m = 1; m <= 12; ++m) {
            std::string value = MonthData(m, ma);
            // The history files the ledger's lines, which total zero: the balance sheet's
            // current year profit carries the profit and loss to date, as the accounts do.
            if (balances && ma == madata::kCurrentYearProfitRow) {
                const int col = mt::DataFirstMonthCol(dravel_) + m - 1;
                value += "+SUM(" + DataAt(col, madata::kFirstMaRow) + ":" + At(col, madata::kLastProfitRow) + ")";
            }
            if (!balances && m > 1) value += "-IF(" + monthly + ",0," + MonthData(m - 1, ma) + ")";
            if (!balances) value = "-(" + value + ")";
            b_.SetCellFormula(sheet_, row, mt::kFirstMonthCol + m - 1,
                              "IF(" + std::to_string(m) + ">" + shown + ",\"\"," + value + ")");
        }
        Year(row, balances);
        rows_.push_back(row);
    }

    void Total(int row, int ma, const std::vector<int>& parts, int lineNo, bool balances) {
        b_.SetCellFormula(sheet_, row, mt::kTextCol, DataAt(mt::kDataTextCol, ma) + "&\"\"");
        b_.SetCellNumber(sheet_, row, mt::kMaCodeCol, ma);
        b_.SetCellNumber(sheet_, row, mt::kLineNoCol, lineNo);
        const std::string shown = Abs(mt::kMonthCountCol, mt::kMonthCountRow);
        for (int m = 1; m <= 12; ++m) {
            const int col = mt::kFirstMonthCol + m - 1;
            std::string sum = "SUM(";
            for (std::size_t i = 0; i < parts.size(); ++i) sum += (i ? "," : "") + At(col, parts[i]);
            b_.SetCellFormula(sheet_, row, col,
                              "IF(" + std::to_string(m) + ">" + shown + ",\"\"," + sum + "))");
        }
        Year(row, balances);
        rows_.push_back(row);
        totals_.push_back(row);
    }

    void Finish(int lastRow) {
        CellFormat amount;
        amount.numberFormat = "#,##0;(#,##0)";
        CellFormat total = amount;
        total.bold = true;
        total.borders[int(BorderSide::Top)] = 1;
        for (int row : rows_) b_.SetFormat(sheet_, row, mt::kFirstMonthCol, row, mt::kAverageCol, amount);
        for (int row : totals_) {
            b_.SetFormat(sheet_, row, mt::kFirstMonthCol, row, mt::kAverageCol, total);
            CellFormat bold;
            bold.bold = true;
            b_.SetFormat(sheet_, row, mt::kTextCol, row, mt::kTextCol, bold);
        }
        CellFormat heading;
        heading.bold = true;
        heading.hAlign = HAlign::Centre;
        heading.borders[int(BorderSide::Bottom)] = 1;
        for (int row : headingRows_) b_.SetFormat(sheet_, row, mt::kTextCol, row, mt::kAverageCol, heading);
        CellFormat title;
        title.bold = true;
        title.fontSize = 12;
        b_.SetFormat(sheet_, mt::kCaptionRow, mt::kCaptionCol, mt::kDepartmentRow, mt::kTextCol, title);
        b_.SetFormat(sheet_, mt::kTitleRow, mt::TitleCol(dravel_), mt::kTitleRow,
                     mt::TitleCol(dravel_), title);
        b_.SetActiveSheet(sheet_);
        b_.SetColWidth(mt::kTextCol, mt::kTextCol, report::kDescriptionWidth * 256);
        b_.SetColWidth(mt::kMaCodeCol, mt::kLineNoCol, 7 * 256);
        // A seven-digit negative month whole in bold at 12 points, an eight-digit year.
        b_.SetColWidth(mt::kFirstMonthCol, mt::kAverageCol, 12 * 256);
        b_.SetColWidth(mt::kYearCol, mt::kYearCol, 14 * 256);
        // The room between the figures and the title stays narrow; the title runs on over
        // the columns after it up to the last printed one.
        b_.SetColWidth(mt::kAverageCol + 1, mt::kTitleCol - 1, 1 * 256);
        b_.SetColWidth(mt::kTitleCol, mt::kLastPrintedCol, 9 * 256);
        PrintSettings& p = b_.PrintOf(sheet_);
        p.printArea = "A1:" + Col(mt::kLastPrintedCol) + std::to_string(lastRow);
        p.landscape = true;
        p.fitPagesWide = p.fitPagesTall = 1;
        p.leftMargin = p.rightMargin = 0.4;
        p.topMargin = p.bottomMargin = 0.5;
    }

private:
    void Year(int row, bool balances) {
        const std::string months = At(mt::kFirstMonthCol, row) + ":" + At(mt::kFirstMonthCol + 11, row);
        // A balance's year is its latest month shown; movements add up.
        b_.SetCellFormula(sheet_, row, mt::kYearCol,
                          balances ? "IFERROR(INDEX(" + months + ",MATCH(9.99E+307," + months + ")),0)"
                                   : "SUM(" + months + ")");
        b_.SetCellFormula(sheet_, row, mt::kAverageCol,
                          "IF(COUNT(" + months + ")=0,0," +
                              (balances ? "SUM(" + months + ")" : At(mt::kYearCol, row)) + "/COUNT(" +
                              months + "))");
        const std::string figures = At(mt::kFirstMonthCol, row) + ":" + At(mt::kYearCol, row);
        b_.SetCellFormula(sheet_, row, mt::kHideCol,
                          "IF(OR(" + At(mt::kTextCol, row) + "=\"\",AND(MAX(" + figures +
                              ")=0,MIN(" + figures + ")=0)),\"H\",\"\")");
    }

    Book& b_;
    int sheet_;
    bool dravel_;
    std::string data_;
    std::vector<int> rows_, totals_, headingRows_;
};

void DepartmentTrend(Book& b, int d, bool dravel) {
    TrendSheet t(b, d, dravel);
    t.Frame(b.SheetName(d));
    if (d > mt::kReportSheets) {  // Dravel's further sheets: a frame the site's own lines fill
        t.Finish(mt::kFirstLineRow + 40);
        return;
    }
    const report::DepartmentPlan& plan = report::PlanOf(d);
    const bool balances = d == 21;
    // The second page's heading: four rows from the split row, as the accounts have it.
    std::vector<int> gaps;
    const report::Placement place = report::PlaceTrendDepartment(d, mt::kFirstLineRow, mt::kHideRows, gaps);
    const int split = place.secondHeading;
    const std::vector<int>& rowOf = place.rowOf;
    for (int row : gaps) b.SetCellText(d, row, mt::kHideCol, "H");
    b.SetCellText(d, split, mt::kTextCol, std::string(layout::DepartmentAt(d).caption) + " (continued)");
    t.Headings(split + mareport::kSecondHeadingOffset);
    for (int i = 0; i < int(plan.lines.size()); ++i) {
        const report::PlanLine& line = plan.lines[i];
        if (!line.total) {
            t.Line(rowOf[i], line.ma, i + 1, balances);
            continue;
        }
        std::vector<int> parts;
        for (int part : line.parts) parts.push_back(rowOf[part]);
        t.Total(rowOf[i], line.ma, parts, i + 1, balances);
    }
    t.Finish(rowOf.empty() ? mt::kFirstLineRow : rowOf.back());
}

// The month headers of sheet 1 that the configuration keeps: the template's own months.
void MonthHeaders(Book& b) {
    static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 0; m < 12; ++m)
        b.SetCellText(mt::kMonthHeaderSheet, mt::kMonthHeaderRow, mt::kMonthHeaderCol + m, kMonths[m]);
}

void Build(Book& b, bool dravel) {
    b.NewBook();
    b.SetAutoRecalc(false);
    const int reports = mt::ReportSheets(dravel), data = mt::DataSheet(dravel);
    b.SetSheetCount(data);
    for (int d = 1; d <= reports; ++d)
        b.SetSheetName(d, d <= layout::kDepartments ? std::string(layout::DepartmentAt(d).caption)
                                                    : "Department " + std::to_string(d));
    b.SetSheetName(data, "Data");
    MonthHeaders(b);
    // The data sheet's month names follow the configuration's headers until a print fills
    // the sheet.
    for (int m = 1; m <= 12; ++m)
        b.SetCellFormula(data, mt::kDataMonthRow, mt::DataFirstMonthCol(dravel) + m - 1,
                         Abs(mt::kMonthHeaderCol + m - 1, mt::kMonthHeaderRow).insert(0, "'" + b.SheetName(1) + "'!"));
    for (int d = 1; d <= reports; ++d) DepartmentTrend(b, d, dravel);
    b.SetActiveSheet(1);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace

void BuildMatrend(Book& b) { Build(b, false); }
void BuildMatrendDravel(Book& b) { Build(b, true); }

}  // namespace corvanel::templates
