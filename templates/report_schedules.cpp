// The schedule sheets 26-37: each shows the SH lines of its schedule sections (ledger
// balance, adjustment, total, last year and the twelve month-ends), and the road map
// gives every trading department's sales, gross profit and net profit on one page.
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"

namespace corvanel::templates::report {

namespace {

using cells::Col;
using namespace mareport::schedule;
namespace rm = mareport::roadmap;

// The heading schedules (mahead.vts sheet 1 blocks) each report shows, in order.
std::vector<int> SchedulesOf(const std::string& name) {
    // The names must match layout::ScheduleReportName exactly; an unknown one gives no sections.
    // The numbers are heading schedules, which ScheduleSheet turns into SH sections. A schedule
    // may appear in several reports: the stock schedule repeats 1 to 5 of the retail, fleet,
    // agency and used sheets.
    if (name == "New Retail Schedule") return {1};
    if (name == "New Fleet Schedule") return {2};
    if (name == "New Agency Schedule") return {3};
    if (name == "New Vehicle Schedule") return {10, 11, 12, 13, 14, 15};
    if (name == "Used Retail Schedule") return {4, 5};
    if (name == "Service Labour Schedule") return {6};
    if (name == "Parts Turnover Schedule") return {7};
    if (name == "Personnel Schedule") return {8};
    if (name == "Debtors Schedule") return {9, 18};
    if (name == "Creditors Schedule") return {16, 17, 20};
    if (name == "Stock Schedule") return {1, 2, 3, 4, 5};
    return {};
}

// Sheets whose zero lines the schedule print hides by the marker columns.
bool Marked(const std::string& name, Style style) {
    // The personnel sheet carries markers in the Standard styles only. Names not listed here get
    // none, and their zero lines stay visible.
    if (name == "Personnel Schedule") return IsStandard(style);
    return name == "New Retail Schedule" || name == "New Fleet Schedule" ||
           name == "Used Retail Schedule" || name == "Service Labour Schedule" ||
           name == "Parts Turnover Schedule";
}

std::string At(int col, int row) { return Col(col) + std::to_string(row); }

// Writes one schedule sheet from top to bottom. Section is called once per section with the row
// the last call returned, and Finish comes last because it formats the heading and title rows
// gathered on the way. The book is held by reference and must outlive the writer.
class ScheduleWriter {
public:
    ScheduleWriter(Book& b, int sheet, bool marked, int tall)
        : b_(b), sheet_(sheet), marked_(marked), tall_(tall) {}

    void Headings(int row) {
        const char* captions[] = {"Description", "SH Code", "NL Balance", "Adjustment",
                                  "Total", "Last Year"};
        // The captions are picked by their distance from kText, so the columns from kText to
        // kLastYear must stay consecutive and in this order.
        for (int c = kText; c <= kLastYear; ++c) b_.SetCellText(sheet_, row, c, captions[c - kText]);
        // The month-end captions of the data workbook's history columns (row 3).
        for (int m = 0; m < 12; ++m)
            b_.SetCellFormula(sheet_, row, kFirstMonth + m,
                              Data(madata::MonthCaption(m + 1)) + "&\"\"");
        b_.SetCellText(sheet_, row, tall_, "W");
        // Kept for Finish, which gives these rows their bold format and greater height.
        headingRows_.push_back(row);
    }

    // Section of SH section `section`: its name, headings and 25 lines. Returns the next row.
    int Section(int row, int section) {
        // One SH row holds both the section's name and its use flag, so the title and the hiding
        // of the section read the same place.
        const int name = madata::ScheduleUseRow(section);
        const std::string unusedSection = Data(shcol::Use, name) + "=\"Not Used\"";
        b_.SetCellFormula(sheet_, row, kText, Data(shcol::Text, name) + "&\"\"");
        SectionMarkers(row, unusedSection);
        titleRows_.push_back(row);
        ++row;
        Headings(row);
        // The heading row gets the same markers as the title, so that an unused section does not
        // leave its column headings behind.
        SectionMarkers(row, unusedSection);
        ++row;
        // Both ends are included. A section starting at row 5 has its title in row 5, its headings
        // in row 6 and its 25 lines in rows 7 to 31, and returns 32, where the next section
        // starts.
        for (int sh = madata::ScheduleFirstRow(section); sh <= madata::ScheduleLastRow(section);
             ++sh, ++row)
            Line(row, sh);
        return row;
    }

    void Finish(int lastRow, bool landscape) {
        CellFormat amount;
        amount.numberFormat = "#,##0;(#,##0)";
        for (auto& side : amount.borders) side = 1;
        // The amount format covers the whole block, title and heading rows included, so it has to
        // be set before the formats of those rows.
        b_.SetFormat(sheet_, kFirstSectionRow, kLedger, lastRow, kLastCol, amount);
        CellFormat heading;
        heading.bold = true;
        heading.wrap = true;
        heading.hAlign = HAlign::Centre;
        for (auto& side : heading.borders) side = 1;
        for (int row : headingRows_) b_.SetFormat(sheet_, row, 1, row, kLastCol, heading);
        CellFormat title;
        title.bold = true;
        const workbooks::Cell first = mareport::Caption(sheet_), last = mareport::Title(sheet_);
        // The caption and title cells are the two corners of one range, which is made bold in a
        // single call.
        b_.SetFormat(sheet_, first.row, first.col, last.row, last.col, title);
        for (int row : titleRows_) b_.SetFormat(sheet_, row, kText, row, kText, title);
        // Row heights and column widths take no sheet argument and act on the active sheet, so
        // this one must be activated first.
        b_.SetActiveSheet(sheet_);
        for (int row : headingRows_) b_.SetRowHeight(row, row, mareport::kTallRowHeight);
        b_.SetColWidth(kText, kText, kDescriptionWidth * 256);
        // Widths are given in 1/256 of a character, hence the factor.
        b_.SetColWidth(kCode, kCode, 7 * 256);
        // A seven-digit negative amount, and the heading "Adjustment", whole in bold at 12 points.
        b_.SetColWidth(kLedger, kLastCol, (kAmountWidth + 1) * 256);
        PrintSettings& p = b_.PrintOf(sheet_);
        p.printArea = "A1:" + Col(kLastCol) + std::to_string(lastRow);
        p.landscape = landscape;
        // One page wide whatever the width of the twelve months; the number of pages down is not
        // set here.
        p.fitPagesWide = 1;
        p.leftMargin = p.rightMargin = 0.4;
        p.topMargin = p.bottomMargin = 0.5;
        // The file name prints on the left, the date and time on the right.
        p.footer = "&L&F&R&D &T";
    }

private:
    void Line(int row, int sh) {
        b_.SetCellFormula(sheet_, row, kText, Data(shcol::Text, sh) + "&\"\"");
        b_.SetCellNumber(sheet_, row, kCode, sh);
        b_.SetCellFormula(sheet_, row, kLedger, Data(shcol::Ledger, sh));
        b_.SetCellFormula(sheet_, row, kAdjust, Data(shcol::Entry, sh));
        b_.SetCellFormula(sheet_, row, kTotal, Data(shcol::Total, sh));
        b_.SetCellFormula(sheet_, row, kLastYear, Data(shcol::LastYear, sh));
        // m counts from 0 for the column offset, while MonthTotalCol counts months from 1.
        for (int m = 0; m < 12; ++m)
            b_.SetCellFormula(sheet_, row, kFirstMonth + m, Data(madata::MonthTotalCol(m + 1), sh));
        if (!marked_) return;
        // Testing both maximum and minimum finds rows where all figures are zero. A sum would also
        // hide a row holding 500 and -500.
        const std::string range = At(kLedger, row) + ":" + At(kLastCol, row);
        b_.SetCellFormula(sheet_, row, kMarker1,
                          "IF(AND(MAX(" + range + ")=0,MIN(" + range + ")=0),\"H\",\"\")");
        // The second marker needs the first, so a line marked "Not Used" that still has an amount
        // is not hidden by it. The blank-text test works because the description formula yields
        // empty text, not 0.
        b_.SetCellFormula(sheet_, row, kMarker2,
                          "IF(AND(" + At(kMarker1, row) + "=\"H\",OR(" + Data(shcol::Use, sh) +
                              "=\"Not Used\"," + At(kText, row) + "=\"\")),\"H\",\"\")");
    }

    // Title and heading rows hold no amounts to test, so both markers carry the same condition,
    // the use flag of the section alone.
    void SectionMarkers(int row, const std::string& unused) {
        if (!marked_) return;
        const std::string f = "IF(" + unused + ",\"H\",\"\")";
        b_.SetCellFormula(sheet_, row, kMarker1, f);
        b_.SetCellFormula(sheet_, row, kMarker2, f);
    }

    Book& b_;
    int sheet_;
    bool marked_;
    // The column that takes the "W" of heading rows. It comes from the style's report column map,
    // not from the schedule columns.
    int tall_;
    // Filled by Headings and Section, read by Finish.
    std::vector<int> headingRows_, titleRows_;
};

// One line per trading department, administration and overheads, and the total: the
// month's and the year's sales, gross profit and net profit against budget.
void RoadMap(Book& b, Style style, int sheet) {
    const Columns& c = ColumnsOf(style);
    SetCellFormula(b, mareport::Caption(sheet), Data(madata::Title) + "&\"\"");
    SetCellFormula(b, mareport::Title(sheet),
                   "\"ROAD MAP - \"&" + Data(madata::PeriodCaption) + "&\"\"");
    const char* captions[] = {"Department", "Month Sales", "Month Gross Profit", "GP %",
                              "Month Net Profit", "Month Budget", "Variance", "",
                              "YTD Sales", "YTD Gross Profit", "GP %", "YTD Net Profit",
                              "YTD Budget", "Variance"};
    // The empty caption stands for the spacer column and is not written. The loop runs to
    // kLastCol, so the array needs at least that many entries.
    for (int i = 0; i < rm::kLastCol; ++i)
        if (*captions[i]) b.SetCellText(sheet, rm::kHeadingRow, rm::kDepartment + i, captions[i]);
    b.SetCellText(sheet, rm::kHeadingRow, c.tall, "W");
    int row = rm::kFirstLineRow;
    // Finds the row through the same placement as the department sheet, so the links follow when a
    // plan or split changes. `index` must be a real plan index, not -1, and the department sheets
    // must already have their names.
    auto ref = [&](int d, int index, int col) {
        const int source = PlaceDepartment(style, d).rowOf[index];
        return "'" + b.SheetName(d) + "'!" + At(col, source);
    };
    // The trading departments 3 to 20 come first, then 1 and 2. Department 21, the balance sheet,
    // is left out because it has no profit for the total.
    for (int d : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 1, 2}) {
        const DepartmentPlan& plan = PlanOf(d);
        b.SetCellFormula(sheet, row, rm::kDepartment, Data(macol::Text, plan.titleMa) + "&\"\"");
        // Only departments 3 to 20 can have a sales total. Where one is found, the gross profit
        // index is used as well, so the plan must hold both.
        const bool trading = plan.salesTotal >= 0;
        // The first pass writes the month's half, the second the year to date. Both halves share
        // the same column offsets from their base.
        for (int half = 0; half < 2; ++half) {
            const int base = half ? rm::kYtdFirst : rm::kMonthFirst;
            const int actual = half ? c.ytdActual : c.monthActual;
            const int budget = half ? c.ytdBudget : c.monthBudget;
            const int sales = base + rm::kSales, gross = base + rm::kGrossProfit;
            const int net = base + rm::kNetProfit, netBudget = base + rm::kBudget;
            if (trading) {
                b.SetCellFormula(sheet, row, sales, ref(d, plan.salesTotal, actual));
                b.SetCellFormula(sheet, row, gross, ref(d, plan.grossProfit, actual));
                // Without sales the percentage is 0 instead of a division error. Sales of 200 with
                // a gross profit of 30 give 0.15, shown as 15.0%.
                b.SetCellFormula(sheet, row, base + rm::kGpPercent,
                                 "IF(" + At(sales, row) + "=0,0," + At(gross, row) + "/" +
                                     At(sales, row) + ")");
            }
            // Net profit is written for departments 1 and 2 too: their costs have to reach the
            // total row although their sales cells stay empty.
            b.SetCellFormula(sheet, row, net, ref(d, plan.netProfit, actual));
            b.SetCellFormula(sheet, row, netBudget, ref(d, plan.netProfit, budget));
            b.SetCellFormula(sheet, row, base + rm::kVariance,
                             At(net, row) + "-" + At(netBudget, row));
        }
        ++row;
    }
    b.SetCellText(sheet, row, rm::kDepartment, "TOTAL");
    const int halves[] = {rm::kMonthFirst, rm::kYtdFirst};
    for (int base : halves)
        for (int offset :
             {rm::kSales, rm::kGrossProfit, rm::kNetProfit, rm::kBudget, rm::kVariance}) {
            const int col = base + offset;
            // `row` is now the row below the last department, so the sum ends one row above it.
            // SUM ignores the empty sales and gross cells of the departments without sales.
            b.SetCellFormula(sheet, row, col,
                             "SUM(" + At(col, rm::kFirstLineRow) + ":" + At(col, row - 1) + ")");
        }
    // The total's percentage is worked out from the summed amounts, not averaged. Sales of 100 and
    // 900 with gross profits of 50 and 90 give 140/1000 = 14%, while the average of 50% and 10%
    // would be 30%.
    for (int base : halves) {
        const int sales = base + rm::kSales, gross = base + rm::kGrossProfit;
        b.SetCellFormula(sheet, row, base + rm::kGpPercent,
                         "IF(" + At(sales, row) + "=0,0," + At(gross, row) + "/" + At(sales, row) +
                             ")");
    }

    CellFormat amount;
    amount.numberFormat = "#,##0;(#,##0)";
    for (auto& side : amount.borders) side = 1;
    b.SetFormat(sheet, rm::kFirstLineRow, rm::kMonthFirst, row, rm::kLastCol, amount);
    CellFormat pct = amount;
    pct.numberFormat = "0.0%";
    for (int base : halves) {
        const int col = base + rm::kGpPercent;
        // The percentage columns lie inside the amount block, so their format must come after it.
        b.SetFormat(sheet, rm::kFirstLineRow, col, row, col, pct);
    }
    CellFormat heading;
    heading.bold = true;
    heading.wrap = true;
    heading.hAlign = HAlign::Centre;
    for (auto& side : heading.borders) side = 1;
    b.SetFormat(sheet, rm::kHeadingRow, rm::kDepartment, rm::kHeadingRow, rm::kLastCol, heading);
    // The total row keeps its figures' formats, in bold.
    CellFormat totalText = heading;
    totalText.wrap = false;
    totalText.hAlign = HAlign::Left;
    b.SetFormat(sheet, row, rm::kDepartment, row, rm::kDepartment, totalText);
    // Copies of the amount and percentage formats, so that the total row differs from the lines
    // above only by its bold type. The percentage cells are again set after the amounts that cover
    // them.
    CellFormat totalAmount = amount, totalPct = pct;
    totalAmount.bold = totalPct.bold = true;
    b.SetFormat(sheet, row, rm::kMonthFirst, row, rm::kLastCol, totalAmount);
    for (int base : halves) b.SetFormat(sheet, row, base + rm::kGpPercent, row, base + rm::kGpPercent, totalPct);
    // The height and width calls below act on the active sheet.
    b.SetActiveSheet(sheet);
    b.SetRowHeight(rm::kHeadingRow, rm::kHeadingRow, mareport::kTallRowHeight);
    b.SetColWidth(rm::kDepartment, rm::kDepartment, 28 * 256);
    // A general width for all figure columns; the gross profit and spacer columns inside this
    // range get their own widths afterwards, so the order matters.
    b.SetColWidth(rm::kMonthFirst, rm::kLastCol, kAmountWidth * 256);
    // "Month Gross" whole in bold at 12 points, its heading in two lines.
    b.SetColWidth(rm::kMonthFirst + rm::kGrossProfit, rm::kMonthFirst + rm::kGrossProfit, 14 * 256);
    b.SetColWidth(rm::kSpacer, rm::kSpacer, 2 * 256);
    PrintSettings& p = b.PrintOf(sheet);
    p.printArea = "A1:" + Col(rm::kLastCol) + std::to_string(row);
    p.landscape = true;
    p.scale = 75;
}

}  // namespace

void ScheduleSheet(Book& b, Style style, int k) {
    const int sheet = mareport::ScheduleSheet(k);
    const std::string name = layout::ScheduleReportName(k);
    // The road map has its own layout and takes nothing from the section writer, so it leaves
    // before one is set up.
    if (name == "Road Map") return RoadMap(b, style, sheet);
    ScheduleWriter w(b, sheet, Marked(name, style), ColumnsOf(style).tall);
    SetCellFormula(b, mareport::Caption(sheet), Data(madata::Title) + "&\"\"");
    std::string upper = name;
    // Only a to z are changed, so the result does not depend on the locale. The capitals go into
    // the title as constant text, followed by the period read from the data workbook.
    for (char& ch : upper) ch = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
    SetCellFormula(b, mareport::Title(sheet),
                   "\"" + upper + " - \"&" + Data(madata::PeriodCaption) + "&\"\"");
    // Each section's bold name parts it from the one before: no empty row between them.
    int row = kFirstSectionRow;
    // The returned row is fed into the next section, so the sections follow one another directly.
    // After the loop `row` is the first free row, which is why the last row passed to Finish is
    // one less.
    for (int s : SchedulesOf(name)) row = w.Section(row, layout::SectionOfSchedule(s));
    // The personnel schedule prints upright in the Standard styles.
    w.Finish(row - 1, !(name == "Personnel Schedule" && IsStandard(style)));
}

}  // namespace corvanel::templates::report
