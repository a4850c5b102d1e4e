// The column maps of the report templates, the line plans of the departments derived from
// the template headings, and the writers of report rows.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/mahead_internal.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"
#include "workbooks/maparam.h"

namespace corvanel::templates::report {

namespace {

using cells::Col;

// Turns the template headings into line plans, gives the plan lines their report rows and writes
// the formulas of those rows. MakePlan works out which lines a total adds up, PlanOf keeps the
// finished plans, and the two placing functions turn plan indices into sheet rows. Line, Total and
// Linked fill the text and the six base figure columns, then pass through Derived to Markers for
// the variances and hide marks. The style decides the column map and the first row. The plans are
// the only state kept between calls, so placing a department twice gives the same rows.
std::string At(int col, int row) { return Col(col) + std::to_string(row); }

// "SUM(A5:A11,A14)" over the rows given (ascending), one range per unbroken run.
std::string SumOf(int col, const std::vector<int>& rows) {
    std::string s = "SUM(";
    // Rows 5, 6, 7 and 9 in column A give "SUM(A5:A7,A9)": j runs to the end of the unbroken run
    // and i restarts after it. A row listed twice would be added twice.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        if (i) s += ",";
        s += At(col, rows[i]);
        if (j > i) s += ":" + At(col, rows[j]);
        i = j + 1;
    }
    return s + ")";
}

// The range is half-open, so two totals on adjacent lines give an empty range and false. MakePlan
// relies on this to recognise a grand total.
bool HasText(const std::vector<HeadingLine>& lines, int from, int to) {
    for (int j = from; j < to; ++j)
        if (!lines[j].text.empty()) return true;
    return false;
}

// How many of the totals still open a grand total adds up: all of them, except where the
// template's balance sheet nets only the two latest (current assets and liabilities).
std::size_t GrandParts(const std::string& text, std::size_t pending) {
    // The cap at `pending` keeps the caller's step back from the end of the open list inside that
    // list. With three totals open, the net current assets take the latest two and leave the first
    // for a later total.
    return text == "NET CURRENT ASSETS" ? std::min<std::size_t>(2, pending) : pending;
}

// Reorders the plan's lines: `moved` (ascending) go just before line `before`, the rest keep
// their order; the indices the plan holds follow their lines.
void MoveAbove(DepartmentPlan& plan, const std::vector<int>& moved, int before) {
    // `before` must be an existing index, otherwise the moved lines are never inserted and `order`
    // comes out shorter than the plan. With five lines, moved {3,4} and before 2, the new order is
    // 0,1,3,4,2.
    const int n = int(plan.lines.size());
    std::vector<int> order;  // old index of each new position
    for (int i = 0; i < n; ++i) {
        if (i == before) order.insert(order.end(), moved.begin(), moved.end());
        if (std::find(moved.begin(), moved.end(), i) == moved.end()) order.push_back(i);
    }
    std::vector<int> newIndex(n);
    for (int k = 0; k < n; ++k) newIndex[order[k]] = k;
    std::vector<PlanLine> lines(n);
    for (int k = 0; k < n; ++k) {
        lines[k] = plan.lines[order[k]];
        // The parts still hold old indices here, so they are translated, then sorted again because
        // the move can break their ascending order.
        for (int& part : lines[k].parts) part = newIndex[part];
        std::sort(lines[k].parts.begin(), lines[k].parts.end());
    }
    plan.lines = std::move(lines);
    // A key total of -1 means there is none, and it has to stay -1 rather than be used as an
    // index.
    auto follow = [&](int& index) {
        if (index >= 0 && index < n) index = newIndex[index];
    };
    // The split stays after the line it followed.
    if (plan.splitIndex > 0 && plan.splitIndex <= n) plan.splitIndex = newIndex[plan.splitIndex - 1] + 1;
    follow(plan.salesTotal);
    follow(plan.grossProfit);
    follow(plan.netProfit);
}

// Example: lines A and B, total T, line C, total U, total V are indices 0 to 5. T adds {0,1} and U
// adds {3}. V has no text line before it, so it adds the open totals {2,4} and becomes the only
// open one. For a department from 3 to 20, T is then the sales total and V the gross profit.
DepartmentPlan MakePlan(int d) {
    DepartmentPlan plan;
    const std::vector<HeadingLine> lines = DepartmentLines(d);
    const int first = layout::DepartmentFirstRow(d);
    // The block's title is the heading row directly above its first line.
    plan.titleMa = layout::MaRowOfHeading(d, first - 1);
    const int n = int(lines.size());
    plan.lines.resize(n);
    // A total adds the lines since the previous total; one that follows a total with no
    // line of text between is a grand total of the open totals.
    int sectionStart = 0;
    // Totals not yet taken into a grand total, oldest first. A total leaves the list when a later
    // one adds it, so no amount reaches the same grand total by two ways.
    std::vector<int> open;
    int lastTotalInFirstHalf = -1;
    for (int i = 0; i < n; ++i) {
        PlanLine& line = plan.lines[i];
        line.ma = layout::MaRowOfHeading(d, first + i);
        if (!lines[i].total) continue;
        line.total = true;
        if (HasText(lines, sectionStart, i)) {
            // Lines without text are added as well, so an amount posted to an unnamed row still
            // reaches the total.
            for (int j = sectionStart; j < i; ++j) line.parts.push_back(j);
            // The first total over text lines counts as sales, in departments 3 to 20 only.
            // Elsewhere the index stays -1, which the road map reads as a department without sales
            // and gross profit.
            if (plan.salesTotal < 0 && d >= 3 && d <= 20) plan.salesTotal = i;
        } else {
            const std::size_t take = GrandParts(lines[i].text, open.size());
            // The totals are taken from the end of the list, the latest ones, and removed at once
            // so that the next grand total does not add them again.
            line.parts.assign(open.end() - take, open.end());
            open.erase(open.end() - take, open.end());
            // Blank lines between the previous total and this one belong to no other total, so
            // they are added here. Sorting then brings them into order with the totals taken.
            for (int j = sectionStart; j < i; ++j) line.parts.push_back(j);
            std::sort(line.parts.begin(), line.parts.end());
            if (plan.grossProfit < 0 && d >= 3 && d <= 20) plan.grossProfit = i;
        }
        open.push_back(i);
        // Overwritten at each total, so that after the loop it holds the last one, whatever the
        // department.
        plan.netProfit = i;
        if (i <= n / 2) lastTotalInFirstHalf = i;
        sectionStart = i + 1;
    }
    // The page breaks after the last total in the first half. With 40 lines and totals at 8, 18
    // and 30, the split index is 19; without a total up to index 20 it would be 20.
    plan.splitIndex = lastTotalInFirstHalf >= 0 ? lastTotalInFirstHalf + 1 : n / 2;
    // The balance sheet's lines after its last total (the bank overdraft, the inter-site,
    // balancing and rounding lines) count in its net assets, so that every balance is in
    // the balance.
    if (d == mareport::kDepartments) {
        // A total puts itself on the open list when it is finished, so the back of the list is the
        // last total of the sheet.
        const int last = open.empty() ? -1 : open.back();
        for (int i = 0; i < n; ++i)
            if (lines[i].text == "NET ASSETS" && plan.lines[i].total) {
                std::vector<int> after;
                for (int j = last + 1; j < n; ++j)
                    if (!lines[j].text.empty()) after.push_back(j);
                // The parts must be extended before MoveAbove runs, since it translates old
                // indices to new ones. The split is set after it, because MoveAbove adjusts the
                // split too and would otherwise change the value chosen here.
                plan.lines[i].parts.insert(plan.lines[i].parts.end(), after.begin(), after.end());
                // They print where they count: above net assets, so that the page adds up.
                MoveAbove(plan, after, i);
                // On two pages the net assets end the first and capital and reserves fill
                // the second; the split after the last total would leave the second empty.
                plan.splitIndex = i + int(after.size()) + 1;
            }
    }
    return plan;
}

}  // namespace

const Columns& ColumnsOf(Style style) {
    return style == Style::Other ? mareport::OtherColumns : mareport::StandardColumns;
}
bool IsStandard(Style style) { return style != Style::Other; }

// The references are relative, without dollar signs, and the quotes enclose both workbook and
// sheet name.
std::string Data(int col, int row) {
    return "'[madata.vts]AccountsData'!" + At(col, row);
}
std::string Data(workbooks::Cell c) { return Data(c.col, c.row); }

const DepartmentPlan& PlanOf(int d) {
    // Built once, at the first call, and unchanged afterwards, so references handed out stay
    // valid. The department number is not checked: d must be 1 to 21.
    static const std::array<DepartmentPlan, mareport::kDepartments> plans = [] {
        std::array<DepartmentPlan, mareport::kDepartments> all;
        for (int i = 1; i <= mareport::kDepartments; ++i) all[i - 1] = MakePlan(i);
        return all;
    }();
    return plans[d - 1];
}

std::vector<int> LeafRows(int d, int index) {
    const DepartmentPlan& plan = PlanOf(d);
    std::vector<int> rows;
    // A work list instead of recursion: a total is replaced by its parts until only lines remain.
    // Totals can nest to any depth.
    std::vector<int> pending = {index};
    while (!pending.empty()) {
        const PlanLine& line = plan.lines[pending.back()];
        pending.pop_back();
        if (!line.total) {
            rows.push_back(line.ma);
            continue;
        }
        pending.insert(pending.end(), line.parts.begin(), line.parts.end());
    }
    std::sort(rows.begin(), rows.end());
    // unique drops only adjacent duplicates, so it depends on the sort before it.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int SwitchRow(Style style) { return mareport::SwitchRow(StyleNumber(style)); }
int BlockEnd(Style style) { return mareport::BlockEnd(StyleNumber(style)); }

bool HasPartsBlock(Style style, int d) {
    return IsStandard(style) && d >= mareport::kFastFitSheet && d <= mareport::kLastPartsSheet;
}

int FirstLineRow(Style style, int d) {
    // The lines start below the parts block, with one row between the block and the first line.
    if (HasPartsBlock(style, d)) return BlockEnd(style) + 2;
    return mareport::kFirstLineRow;
}

int SplitRowOf(Style style, int sheet) {
    (void)sheet;
    // The sheet number has no effect on the result: the sheets of one style share one split row.
    return IsStandard(style) ? mareport::kStandardSplitRow : kTemplateSplitRow;
}

Placement PlaceDepartment(Style style, int d) {
    const DepartmentPlan& plan = PlanOf(d);
    Placement p;
    p.secondHeading = SplitRowOf(style, d);
    const int secondLines = p.secondHeading + mareport::SecondHeadingRows(IsStandard(style));
    int row = FirstLineRow(style, d);
    for (int i = 0; i < int(plan.lines.size()); ++i) {
        if (i == plan.splitIndex || (row >= p.secondHeading && row < secondLines))
            row = std::max(row, secondLines);
        p.rowOf.push_back(row++);
    }
    p.lastRow = row - 1;
    return p;
}

Placement PlaceTrendDepartment(int d, int firstRow, int lastRow, std::vector<int>& gaps) {
    const DepartmentPlan& plan = PlanOf(d);
    Placement p;
    p.secondHeading = SplitRowOf(Style::Other, d);
    const int secondLines = p.secondHeading + mareport::SecondHeadingRows(false);
    const int lines = static_cast<int>(plan.lines.size());
    const int firstPageRoom = p.secondHeading - firstRow, secondPageRoom = lastRow - secondLines + 1;
    // With 60 lines, a split index of 20 and room for 30 on the second page, 30 lines go on the
    // first page. The first page's room is applied last, so that the lines stop short of the
    // second heading.
    const int onFirst = std::min(std::max(plan.splitIndex, lines - secondPageRoom), firstPageRoom);
    for (int i = 0; i < lines; ++i) p.rowOf.push_back(i < onFirst ? firstRow + i : secondLines + i - onFirst);
    p.lastRow = p.rowOf.empty() ? firstRow : p.rowOf.back();
    // The caller's vector is emptied first, so it can be reused from one department to the next.
    gaps.clear();
    for (int row = firstRow; row <= lastRow; ++row)
        if ((row < p.secondHeading || row >= secondLines) &&
            std::find(p.rowOf.begin(), p.rowOf.end(), row) == p.rowOf.end())
            gaps.push_back(row);
    return p;
}

std::string LineNo(int n) { return std::to_string(n); }

// ---- Row writers ------------------------------------------------------------------------

void RowWriter::Line(int row, int ma, int sign, const std::string& lineNo) {
    // Appending "" turns an empty source cell into empty text instead of 0. The out-of-use test at
    // the end of this method depends on that.
    b.SetCellFormula(sheet, row, c.text, Data(macol::Text, ma) + "&\"\"");
    b.SetCellNumber(sheet, row, c.maCode, ma);
    b.SetCellEntry(sheet, row, c.lineNo, lineNo);
    // Column 0 means that the template has no second pair of code and line number columns.
    if (c.maCode2) {
        b.SetCellNumber(sheet, row, c.maCode2, ma);
        b.SetCellEntry(sheet, row, c.lineNo2, lineNo);
    }
    const std::string minus = sign < 0 ? "-" : "";
    b.SetCellFormula(sheet, row, c.monthActual, minus + Data(macol::Month, ma));
    b.SetCellFormula(sheet, row, c.monthBudget, minus + Data(macol::Budget, ma));
    b.SetCellFormula(sheet, row, c.ytdActual, minus + Data(macol::Total, ma));
    b.SetCellFormula(sheet, row, c.ytdBudget, minus + Data(macol::BudgetToDate, ma));
    b.SetCellFormula(sheet, row, c.ytdLy, minus + Data(macol::LastYear, ma));
    // Last year's month is the difference of two cumulative figures. With credits stored as -500
    // and -420, sign -1 gives -420 - -500 = 80. The operands are swapped because a leading minus
    // would apply to the first one only.
    b.SetCellFormula(sheet, row, c.monthLy,
                     sign < 0 ? Data(macol::LastYearBefore, ma) + "-" + Data(macol::LastYear, ma)
                              : Data(macol::LastYear, ma) + "-" + Data(macol::LastYearBefore, ma));
    Derived(row, "OR(" + Data(macol::Use, ma) + "=\"Not Used\"," + At(c.text, row) + "=\"\")");
}

void RowWriter::Total(int row, int ma, const std::vector<int>& rows, const std::string& lineNo,
                      const std::string& text) {
    // With an empty text the caption comes from the MA row, so a total without an MA row (ma 0)
    // needs its text passed in.
    if (text.empty()) b.SetCellFormula(sheet, row, c.text, Data(macol::Text, ma) + "&\"\"");
    else b.SetCellText(sheet, row, c.text, text);
    if (ma) {
        b.SetCellNumber(sheet, row, c.maCode, ma);
        if (c.maCode2) b.SetCellNumber(sheet, row, c.maCode2, ma);
    }
    b.SetCellEntry(sheet, row, c.lineNo, lineNo);
    if (c.lineNo2) b.SetCellEntry(sheet, row, c.lineNo2, lineNo);
    // The sums read this sheet's own cells, which already carry the sign chosen by Line, so none
    // is applied here. Variances and percentages are recomputed from the sums, since percentages
    // cannot be added.
    for (int col : {c.monthActual, c.monthBudget, c.monthLy, c.ytdActual, c.ytdBudget, c.ytdLy})
        b.SetCellFormula(sheet, row, col, SumOf(col, rows));
    // Without an MA row there is no use flag to read; "FALSE" leaves the second marker empty, so
    // the total hides only as a zero line.
    Derived(row, ma ? Data(macol::Use, ma) + "=\"Not Used\"" : "FALSE");
}

void RowWriter::Linked(int row, int ma, const std::vector<std::pair<int, int>>& sources,
                       const std::string& lineNo, const std::string& textEntry,
                       const std::string& unused) {
    b.SetCellEntry(sheet, row, c.text, textEntry);
    if (ma) {
        b.SetCellNumber(sheet, row, c.maCode, ma);
        if (c.maCode2) b.SetCellNumber(sheet, row, c.maCode2, ma);
    }
    b.SetCellEntry(sheet, row, c.lineNo, lineNo);
    if (c.lineNo2) b.SetCellEntry(sheet, row, c.lineNo2, lineNo);
    for (int col : {c.monthActual, c.monthBudget, c.monthLy, c.ytdActual, c.ytdBudget, c.ytdLy}) {
        std::string f;
        // Gives for example 'A'!F12+'B'!F30. The same column is read on each source, so the source
        // sheets must use this column map, and they must have their final names before this runs.
        for (const auto& [src, srcRow] : sources)
            f += (f.empty() ? "'" : "+'") + b.SheetName(src) + "'!" + At(col, srcRow);
        b.SetCellFormula(sheet, row, col, f);
    }
    Derived(row, unused);
}

void RowWriter::Derived(int row, const std::string& unused) {
    auto f = [&](int col) { return At(col, row); };
    b.SetCellFormula(sheet, row, c.monthVar, f(c.monthActual) + "-" + f(c.monthBudget));
    // Dividing by the absolute budget keeps the sign of the variance: actual 90 against budget
    // -100 gives 190/100, not -190%. A zero budget shows 0 instead of an error.
    b.SetCellFormula(sheet, row, c.monthVarPct,
                     "IFERROR(" + f(c.monthVar) + "/ABS(" + f(c.monthBudget) + "),0)");
    b.SetCellFormula(sheet, row, c.monthLyDiff, f(c.monthActual) + "-" + f(c.monthLy));
    b.SetCellFormula(sheet, row, c.ytdVar, f(c.ytdActual) + "-" + f(c.ytdBudget));
    b.SetCellFormula(sheet, row, c.ytdVarPct,
                     "IFERROR(" + f(c.ytdVar) + "/ABS(" + f(c.ytdBudget) + "),0)");
    b.SetCellFormula(sheet, row, c.ytdLyDiff, f(c.ytdActual) + "-" + f(c.ytdLy));
    // The six base figures are enough for the zero test, because the other figures are computed
    // from them.
    std::string any;
    for (int col : {c.monthActual, c.monthBudget, c.monthLy, c.ytdActual, c.ytdBudget, c.ytdLy})
        any += (any.empty() ? "" : ",") + f(col);
    Markers(row, any, unused);
}

// First marker: every figure of the line is zero; second: the line is also out of use,
// so it hides even while zero lines are shown.
void RowWriter::Markers(int row, const std::string& figures, const std::string& unused) {
    // OR takes a non-zero number as true, so amounts that cancel out, such as 500 and -500, still
    // keep the line visible.
    b.SetCellFormula(sheet, row, c.marker1, "IF(OR(" + figures + "),\"\",\"H\")");
    b.SetCellFormula(sheet, row, c.marker2, "IF(" + unused + "," + At(c.marker1, row) + ",\"\")");
    // Only the first extra column is tested, so the two must be set together.
    if (extraMarker1) {
        b.SetCellFormula(sheet, row, extraMarker1, At(c.marker1, row));
        b.SetCellFormula(sheet, row, extraMarker2, At(c.marker2, row));
    }
}

void RowWriter::MarkEmptyRows(int first, int last, const std::vector<int>& rows, int second, bool standard) {
    const int secondEnd = second + mareport::SecondHeadingRows(standard);
    for (int row = first; row <= last; ++row) {
        if (row >= second && row < secondEnd) continue;
        if (std::find(rows.begin(), rows.end(), row) != rows.end()) continue;
        // Column 0 stands for an absent extra marker and is skipped. The marks are constants,
        // since these rows have no figures to test.
        for (int col : {c.marker1, c.marker2, extraMarker1, extraMarker2})
            if (col) b.SetCellText(sheet, row, col, "H");
    }
}

void RowWriter::Headings(int row, const char* monthTitle, const char* ytdTitle) {
    const std::string month = monthTitle, ytd = ytdTitle;
    struct Caption { int col; std::string text; };
    const Caption captions[] = {
        {c.monthActual, month + " Actual"}, {c.monthBudget, month + " Budget"},
        {c.monthVar, "Variance"},           {c.monthVarPct, "Var %"},
        {c.monthLy, "Last Year"},           {c.monthLyDiff, "Change"},
        {c.text, "Description"},
        {c.maCode, "MA Code"},              {c.lineNo, "Line No"},
        {c.ytdActual, ytd + " Actual"},     {c.ytdBudget, ytd + " Budget"},
        {c.ytdVar, "Variance"},             {c.ytdVarPct, "Var %"},
        {c.ytdLy, "Last Year " + ytd},      {c.ytdLyDiff, "Change"},
    };
    for (const Caption& cap : captions) b.SetCellText(sheet, row, cap.col, cap.text);
    if (c.maCode2) {
        b.SetCellText(sheet, row, c.maCode2, "MA Code");
        b.SetCellText(sheet, row, c.lineNo2, "Line No");
    }
    b.SetCellText(sheet, row, c.tall, "W");
}

}  // namespace corvanel::templates::report
