// maweek.vts: the weekly management controls report. Sheet 2 receives the values of the
// site's company summary (report sheet 25); sheet 3 picks each line's figures out of it for
// either report layout; sheet 1 divides the month's budget by the day counts the program
// writes (R2:R3 in style 1, W2:W3 in style 2) and sets the "H" markers of the lines to hide.
// Style 1 reports in A:L down to row 123, style 2 adds last year's figures in M:O down to
// row 170; which one the sheet shows follows the pair of day-count cells that is filled.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "workbooks/mareport.h"
#include "workbooks/maweek.h"

namespace corvanel::templates {

namespace {

using namespace corvanel::maweek;

const char* const kSource = "Summary!$A$1:$AJ$200";
constexpr int kFirstLine = 6;
constexpr int kLastLine = Style2.lastRow;

std::string R(const char* col, int row) { return col + std::to_string(row); }
std::string W(const char* col, int row) { return std::string("Workings!") + R(col, row); }

// Workings: B1 the layout (1: the Standard layout's columns), B2 the style, B3 the share of
// the month gone, B4 the report's last row, B5 the last row of page 1; per report row the
// source row and the line's figures.
void Workings(Book& b) {
    const int s = WorkSheet;
    b.SetCellText(s, 1, 1, "Standard layout");
    // The Standard layout's summary has its description column's heading in P3.
    b.SetCellFormula(s, 1, 2,
                     "IF(Summary!" +
                         cells::Ref(mareport::kHeadingRow, mareport::StandardColumns.text) +
                         "=\"Description\",1,0)");
    b.SetCellText(s, 2, 1, "Report style");
    b.SetCellFormula(s, 2, 2, "IF(COUNT(Report!W2:W3)>0,2,1)");
    b.SetCellText(s, 3, 1, "Days gone");
    b.SetCellFormula(s, 3, 2,
                     "IF(B2=2,IF(N(Report!W2)>0,N(Report!W3)/Report!W2,0),"
                     "IF(N(Report!R2)>0,N(Report!R3)/Report!R2,0))");
    b.SetCellText(s, 4, 1, "Last row");
    b.SetCellFormula(s, 4, 2, "IF(B2=2,170,123)");
    b.SetCellText(s, 5, 1, "Page 1 rows");
    b.SetCellFormula(s, 5, 2, "IF(B2=2,80,60)");
    // The company summary's columns on the Standard layout and on the others.
    const mareport::Columns& sc = mareport::StandardColumns;
    const mareport::Columns& oc = mareport::OtherColumns;
    struct Field { const char* col; int standard, other; };
    const Field figures[] = {{"D", sc.monthActual, oc.monthActual},
                             {"E", sc.monthBudget, oc.monthBudget},
                             {"F", sc.ytdActual, oc.ytdActual},
                             {"G", sc.ytdBudget, oc.ytdBudget},
                             {"H", sc.monthLy, oc.monthLy},
                             {"I", sc.ytdLy, oc.ytdLy}};
    for (int r = kFirstLine; r <= kLastLine; ++r) {
        const std::string n = std::to_string(r);
        // The report's page 2 lines come from the summary's page 2, which starts at row 101.
        b.SetCellFormula(s, r, 1, "IF(" + n + ">$B$4,0,IF(" + n + "<=$B$5," + n + "-1," + n +
                                      "-$B$5+" + std::to_string(mareport::kStandardSplitRow - 1) +
                                      "))");
        const std::string row = R("A", r);
        b.SetCellFormula(s, r, 3, "IF(" + row + "=0,\"\",INDEX(" + kSource + "," + row +
                                      ",IF($B$1=1," + std::to_string(sc.text) + "," +
                                      std::to_string(oc.text) + "))&\"\")");
        for (const Field& f : figures)
            b.SetCellFormula(s, r, f.col[0] - 'A' + 1,
                             "IF(" + row + "=0,0,N(INDEX(" + kSource + "," + row + ",IF($B$1=1," +
                                 std::to_string(f.standard) + "," + std::to_string(f.other) + "))))");
        // Both layouts' summaries carry the hide markers in the Standard marker columns.
        b.SetCellFormula(s, r, 10, "IF(" + row + "=0,\"H\",INDEX(" + kSource + "," + row + "," +
                                       std::to_string(sc.marker1) + ")&\"\")");
        b.SetCellFormula(s, r, 11, "IF(" + row + "=0,\"H\",INDEX(" + kSource + "," + row + "," +
                                       std::to_string(sc.marker2) + ")&\"\")");
        // A row without a line: the heading of the summary's page 2 (its title stands in the
        // description column of the layouts other than Standard), the summary's own column
        // headings, or nothing at all.
        const std::string split = std::to_string(mareport::kStandardSplitRow);
        b.SetCellFormula(s, r, 12,
                         "OR(AND(" + row + ">=" + split + "," + row + "<" + split + "+IF($B$1=1," +
                             std::to_string(mareport::SecondHeadingRows(true)) + "," +
                             std::to_string(mareport::SecondHeadingRows(false)) + ")),"
                             + R("C", r) + "=\"Description\",AND(" + R("C", r) + "=\"\"," + R("D", r) +
                             "=0," + R("E", r) + "=0," + R("F", r) + "=0," + R("G", r) + "=0))");
        b.SetCellFormula(s, r, 13, "IF(" + R("L", r) + ",\"H\"," + R("J", r) + ")");
        b.SetCellFormula(s, r, 14, "IF(" + R("L", r) + ",\"H\"," + R("K", r) + ")");
    }
}

void Report(Book& b) {
    const int s = ReportSheet;
    const std::string style2 = "Workings!$B$2=2";
    b.SetCellFormula(s, 1, 1, "Summary!A1&\"\"");
    b.SetCellText(s, 2, 1, "WEEKLY MANAGEMENT CONTROLS");
    const std::string ending =
        "IFERROR(MID(Summary!A2,FIND(\" - \",Summary!A2)+3,60),\"\")";
    b.SetCellFormula(s, Style1.noteRow, Style1.noteCol, ending);
    b.SetCellFormula(s, Style2.noteRow, Style2.noteCol, ending);
    b.SetCellFormula(s, 4, 1, "\"Month ending \"&K4");
    // Labels of the day counts, in the working columns of the style in use.
    b.SetCellFormula(s, 2, Style1.daysCol - 1, "IF(" + style2 + ",\"\",\"Total days\")");
    b.SetCellFormula(s, 3, Style1.daysCol - 1, "IF(" + style2 + ",\"\",\"Days to date\")");
    b.SetCellFormula(s, 2, Style2.daysCol - 1, "IF(" + style2 + ",\"Total days\",\"\")");
    b.SetCellFormula(s, 3, Style2.daysCol - 1, "IF(" + style2 + ",\"Days to date\",\"\")");

    const char* headings[] = {"Description", "Month Budget", "Budget to Date", "Actual to Date",
                              "Variance", "Var %", "Projected Month", "Projected Variance",
                              "YTD Budget to Date", "YTD Actual", "YTD Variance", "YTD Var %"};
    for (int c = 1; c <= 12; ++c) b.SetCellText(s, 5, c, headings[c - 1]);
    b.SetCellFormula(s, 5, 13, "IF(" + style2 + ",\"Last Year Month\",\"\")");
    b.SetCellFormula(s, 5, 14, "IF(" + style2 + ",\"Last Year YTD\",\"\")");
    b.SetCellFormula(s, 5, 15, "IF(" + style2 + ",\"YTD v Last Year\",\"\")");

    for (int r = kFirstLine; r <= kLastLine; ++r) {
        auto f = [&](int col, const std::string& formula) { b.SetCellFormula(s, r, col, formula); };
        const std::string n = std::to_string(r);
        f(1, W("C", r));
        f(2, W("E", r));
        f(3, "B" + n + "*Workings!$B$3");
        f(4, W("D", r));
        f(5, "D" + n + "-C" + n);
        f(6, "IFERROR(E" + n + "/ABS(C" + n + "),0)");
        f(7, "IF(Workings!$B$3>0,D" + n + "/Workings!$B$3,0)");
        f(8, "G" + n + "-B" + n);
        f(9, W("G", r) + "-" + W("E", r) + "+C" + n);
        f(10, W("F", r));
        f(11, "J" + n + "-I" + n);
        f(12, "IFERROR(K" + n + "/ABS(I" + n + "),0)");
        f(13, "IF(" + style2 + "," + W("H", r) + ",\"\")");
        f(14, "IF(" + style2 + "," + W("I", r) + "," + W("M", r) + ")");
        f(15, "IF(" + style2 + ",J" + n + "-" + W("I", r) + "," + W("N", r) + ")");
        f(Style2.marker1, "IF(" + style2 + "," + W("M", r) + ",\"\")");
        f(Style2.marker2, "IF(" + style2 + "," + W("N", r) + ",\"\")");
    }

    CellFormat title;
    title.bold = true;
    title.fontSize = 12;
    b.SetFormat(s, 1, 1, 2, 1, title);
    CellFormat heading;
    heading.bold = true;
    heading.wrap = true;
    heading.hAlign = HAlign::Centre;
    for (auto& side : heading.borders) side = 1;
    b.SetFormat(s, 5, 1, 5, 15, heading);
    CellFormat amount;
    amount.numberFormat = "#,##0;(#,##0);";
    for (auto& side : amount.borders) side = 1;
    b.SetFormat(s, kFirstLine, 2, kLastLine, 15, amount);
    CellFormat percent = amount;
    percent.numberFormat = "0.0%;-0.0%;";
    b.SetFormat(s, kFirstLine, 6, kLastLine, 6, percent);
    b.SetFormat(s, kFirstLine, 12, kLastLine, 12, percent);
    CellFormat text;
    for (auto& side : text.borders) side = 1;
    b.SetFormat(s, kFirstLine, 1, kLastLine, 1, text);

    b.SetActiveSheet(s);
    b.SetColWidth(1, 1, 32 * 256);
    b.SetColWidth(2, 15, 11 * 256);
    b.SetColWidth(16, 24, 6 * 256);
    b.SetRowHeight(5, 5, 2 * 255);
    PrintSettings& p = b.PrintOf(s);
    p.landscape = true;
    p.leftMargin = p.rightMargin = 0.4;
    p.topMargin = p.bottomMargin = 0.5;
    p.hCentre = true;
    p.footer = "&L&D &T&RWeekly Management Controls";
}

}  // namespace

void BuildMaweek(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(3);
    b.SetSheetName(ReportSheet, "Report");
    b.SetSheetName(SourceSheet, "Summary");
    b.SetSheetName(WorkSheet, "Workings");
    Workings(b);
    Report(b);
    b.SetActiveSheet(ReportSheet);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
