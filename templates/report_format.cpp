// Formats, column widths and page setup of the department and summary sheets: square
// borders for style 1 and the other groups, coloured bands without borders for style 2.
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"

namespace corvanel::templates::report {

namespace {

constexpr std::uint32_t kHeadingFill = 0x1F4E79, kMonthFill = 0xDDEBF7, kYtdFill = 0xE2EFDA;

// The fill counts on Standard2 only; the other styles draw borders and ignore it. With two number
// sections -1234 shows as (1,234) and zero as 0, unlike the weekly report, whose empty third
// section blanks zeros.
CellFormat Amount(Style style, std::uint32_t fill) {
    CellFormat f;
    f.numberFormat = "#,##0;(#,##0)";
    if (style == Style::Standard2) f.fillColour = fill;
    else for (auto& side : f.borders) side = 1;
    return f;
}

// Starts from Amount to take over its fill or borders; 0.125 shows as 12.5%.
CellFormat Percent(Style style, std::uint32_t fill) {
    CellFormat f = Amount(style, fill);
    f.numberFormat = "0.0%";
    return f;
}

CellFormat Heading(Style style) {
    CellFormat f;
    f.bold = true;
    f.wrap = true;
    f.hAlign = HAlign::Centre;
    f.vAlign = VAlign::Centre;
    if (style == Style::Standard2) {
        f.fillColour = kHeadingFill;
        f.fontColour = 0xFFFFFF;
    } else {
        for (auto& side : f.borders) side = 1;
    }
    return f;
}

// Formats one unbroken run of rows, both ends included. On Standard2 the month and year-to-date
// columns get their own fills, while the description and code columns stay plain.
void FormatBody(Book& b, int sheet, Style style, int firstRow, int lastRow) {
    const Columns& c = ColumnsOf(style);
    const int monthAmounts[] = {c.monthActual, c.monthBudget, c.monthVar, c.monthLy, c.monthLyDiff};
    const int ytdAmounts[] = {c.ytdActual, c.ytdBudget, c.ytdVar, c.ytdLy, c.ytdLyDiff};
    for (int col : monthAmounts) b.SetFormat(sheet, firstRow, col, lastRow, col, Amount(style, kMonthFill));
    for (int col : ytdAmounts) b.SetFormat(sheet, firstRow, col, lastRow, col, Amount(style, kYtdFill));
    b.SetFormat(sheet, firstRow, c.monthVarPct, lastRow, c.monthVarPct, Percent(style, kMonthFill));
    b.SetFormat(sheet, firstRow, c.ytdVarPct, lastRow, c.ytdVarPct, Percent(style, kYtdFill));
    CellFormat text;
    if (style != Style::Standard2)
        for (auto& side : text.borders) side = 1;
    b.SetFormat(sheet, firstRow, c.text, lastRow, c.text, text);
    CellFormat code = text;
    code.hAlign = HAlign::Centre;
    // A column number of 0 means that the style has no such column.
    for (int col : {c.maCode, c.lineNo, c.maCode2, c.lineNo2})
        if (col) b.SetFormat(sheet, firstRow, col, lastRow, col, code);
}

// Column widths in characters of the default type (figures: kAmountWidth, kPercentWidth).
constexpr int kTextWidth = kDescriptionWidth, kCodeWidth = 6;
// The summary-code column takes its wrapped heading "Summary Code" word by word in bold.
constexpr int kEmptyWidth = 1, kMarkerWidth = 3, kSummaryCodeWidth = 10;

// Works from the general to the particular: every printed column first gets the amount width, then
// later calls override it, so their order matters. SetColWidth takes no sheet, hence the sheet is
// made active first. Widths are in 1/256 of a character.
void Widths(Book& b, int sheet, Style style) {
    const Columns& c = ColumnsOf(style);
    b.SetActiveSheet(sheet);
    b.SetColWidth(1, c.lastPrinted, kAmountWidth * 256);
    b.SetColWidth(c.text, c.text, kTextWidth * 256);
    for (int col : {c.maCode, c.lineNo, c.maCode2, c.lineNo2})
        if (col) b.SetColWidth(col, col, kCodeWidth * 256);
    for (int col : {c.monthVarPct, c.ytdVarPct}) b.SetColWidth(col, col, kPercentWidth * 256);
    // Columns of a group that carry nothing stay narrow.
    std::vector<bool> used(c.lastPrinted + 1, false);
    // Indexed by column number, with slot 0 idle: a last printed column of 20 needs 21 entries.
    // Every column listed here must therefore lie within the printed range.
    for (int col : {c.text, c.maCode, c.lineNo, c.maCode2, c.lineNo2, c.monthActual,
                    c.monthBudget, c.monthVar, c.monthVarPct, c.monthLy, c.monthLyDiff,
                    c.ytdActual, c.ytdBudget, c.ytdVar, c.ytdVarPct, c.ytdLy, c.ytdLyDiff})
        if (col) used[col] = true;
    for (int col = 1; col <= c.lastPrinted; ++col)
        if (!used[col]) b.SetColWidth(col, col, kEmptyWidth * 256);
    if (style == Style::Standard1)
        for (int col : mareport::kStandardSpacers) b.SetColWidth(col, col, 1 * 256);
    // The marker columns are narrow; the summary-code view among them keeps its own widths.
    for (int col : {c.marker1, c.marker2, c.tall}) b.SetColWidth(col, col, kMarkerWidth * 256);
    const mareport::CodeColumns& cc =
        IsStandard(style) ? mareport::StandardCodeColumns : mareport::OtherCodeColumns;
    b.SetColWidth(cc.code, cc.code, kSummaryCodeWidth * 256);
    for (int col : {cc.monthActual, cc.monthBudget, cc.ytdActual, cc.ytdBudget})
        b.SetColWidth(col, col, kAmountWidth * 256);
}

}  // namespace

// The rows must come in ascending order, because neighbours are joined into runs: 6, 7, 8, 101,
// 102 gives FormatBody 6 to 8 and then 101 to 102. An empty list formats no body rows, but titles,
// headings and widths are still set.
void FormatReportSheet(Book& b, int sheet, Style style, const std::vector<int>& rows,
                       const std::vector<int>& headingRows) {
    const Columns& c = ColumnsOf(style);
    CellFormat title;
    title.bold = true;
    title.fontSize = 12;
    const workbooks::Cell first = mareport::Caption(sheet), last = mareport::Title(sheet);
    b.SetFormat(sheet, first.row, first.col, last.row, last.col, title);
    // Only the rows that hold lines: the gap before the second page stays unformatted.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        FormatBody(b, sheet, style, rows[i], rows[j]);
        i = j + 1;
    }
    for (int row : headingRows) b.SetFormat(sheet, row, 1, row, c.lastPrinted, Heading(style));
    Widths(b, sheet, style);
    // Comes after Widths, which has made this sheet the active one; SetRowHeight takes no sheet
    // either. The extra height gives the wrapped headings room.
    for (int row : headingRows) b.SetRowHeight(row, row, mareport::kTallRowHeight);
}

// The area runs from A1 to the last printed column, so column 20 and last row 95 give "A1:T95".
// TemplatePrintArea reads this text back from the built templates, so a change here also changes
// what it returns. Fitting to one page each way scales the whole area, second heading included,
// onto a single sheet of paper.
void ReportPageSetup(Book& b, int sheet, Style style, int lastRow) {
    PrintSettings& p = b.PrintOf(sheet);
    p.printArea = "A1:" + cells::Col(ColumnsOf(style).lastPrinted) + std::to_string(lastRow);
    p.landscape = true;
    p.fitPagesWide = 1;
    p.fitPagesTall = 1;
    p.leftMargin = p.rightMargin = 0.4;
    p.topMargin = p.bottomMargin = 0.5;
    p.hCentre = true;
    p.footer = "&L&F&R&D &T";
}

}  // namespace corvanel::templates::report
