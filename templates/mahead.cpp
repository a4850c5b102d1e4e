// mahead.vts sheet 1, the headings sheet: department, schedule and analysis lists with
// their switches, and the heading blocks (the ordinary 90-row department layout, or in
// mahead95.vts the 95-row "Tolverin" one). Sheets 2 and 3 follow this sheet through
// formulas (mahead_lines.cpp).
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/mahead_internal.h"
#include "templates/session_templates.h"
#include "workbooks/mahead.h"
#include "workbooks/schedule_lines.h"

namespace corvanel::templates {

using namespace mahead;

namespace {


// The order of the names is data: Expenses turns a name's position into its summary code, so
// SALARIES is E1 and SUNDRY EXPENSES, the 28th, is E28. Inserting a name in the middle renumbers
// those after it and also changes department 1, which takes the first 20 names, down to INSURANCE.
const char* const kExpenses[] = {
    "SALARIES", "NATIONAL INSURANCE", "PENSIONS", "BONUSES AND COMMISSIONS", "TRAINING",
    "STAFF WELFARE", "ADVERTISING", "DEMONSTRATOR COSTS", "VEHICLE RUNNING COSTS", "FUEL",
    "TELEPHONE", "POSTAGE", "PRINTING AND STATIONERY", "COMPUTER COSTS", "RENT", "RATES",
    "LIGHT AND HEAT", "REPAIRS AND RENEWALS", "CLEANING", "INSURANCE", "DEPRECIATION",
    "BANK CHARGES", "INTEREST", "PROFESSIONAL FEES", "SUBSCRIPTIONS", "TRAVEL", "BAD DEBTS",
    "SUNDRY EXPENSES",
};
constexpr int kExpenseCount = sizeof(kExpenses) / sizeof(kExpenses[0]);

// Assigns to existing elements, so the caller must size lines to hold every entry written from
// position from onwards. A count above the table's length stops at its 28 names. The code number
// ignores from: PENSIONS is E3 in an overhead block and in a trading block alike.
void Expenses(std::vector<HeadingLine>& lines, int from, int count) {
    for (int i = 0; i < count && i < kExpenseCount; ++i)
        lines[from + i] = {kExpenses[i], false, "", "E" + std::to_string(i + 1), ""};
}

std::vector<HeadingLine> TradingLines() {
    // The entries start as unused lines with empty text, and the assignments below fill fixed
    // offsets. Offsets 7 to 9 and 17 to 20 stay unused.
    std::vector<HeadingLine> lines(81);
    const char* sales[] = {"RETAIL SALES", "TRADE SALES", "FLEET SALES", "INTERNAL SALES",
                           "BONUSES", "COMMISSIONS", "OTHER SALES"};
    // WriteLine does not put the second text, SALES, on sheet 1; DepartmentRows reads it from this
    // list for sheet 2.
    for (int i = 0; i < 7; ++i) lines[i] = {sales[i], false, "SALES", "", "S" + std::to_string(i + 1)};
    lines[10] = {"TOTAL SALES", true, "", "", ""};
    const char* costs[] = {"COST OF RETAIL SALES", "COST OF TRADE SALES", "COST OF FLEET SALES",
                           "COST OF INTERNAL SALES", "STOCK ADJUSTMENTS", "OTHER COSTS"};
    // The code counts from the first cost line, not from the top of the block: COST OF TRADE SALES
    // at offset 12 has code C2.
    for (int i = 0; i < 6; ++i) lines[11 + i] = {costs[i], false, "", "", "C" + std::to_string(i + 1)};
    lines[21] = {"TOTAL COST OF SALES", true, "", "", ""};
    lines[22] = {"GROSS PROFIT", true, "", "", ""};
    // "Import expense headings only" takes a trading block from its 37th row: the
    // expenses start there.
    Expenses(lines, kFirstExpenseLine, kExpenseCount);
    // The expenses must end before this offset, or the total would replace one of them:
    // kFirstExpenseLine plus 28 may be at most 78.
    lines[78] = {"TOTAL EXPENSES", true, "", "", ""};
    lines[80] = {"NET PROFIT", true, "", "", ""};
    return lines;
}

// MA rows 2285 onwards: the bank lines are the template's switch-code pair, the last
// lines the rounding and inter-site codes of the company options.
std::vector<HeadingLine> BalanceSheetLines() {
    // Offsets count from 0, so with the block starting at MA row 2285 the bank pair at offsets 15
    // and 65 falls on rows 2300 and 2350. Offsets missing from items stay unused.
    std::vector<HeadingLine> lines(102);
    struct At { int offset; const char* text; bool total; };
    const At items[] = {
        {0, "FREEHOLD PROPERTY", false}, {1, "LEASEHOLD IMPROVEMENTS", false},
        {2, "PLANT AND EQUIPMENT", false}, {3, "FIXTURES AND FITTINGS", false},
        {4, "MOTOR VEHICLES", false}, {5, "ACCUMULATED DEPRECIATION", false},
        {6, "TOTAL FIXED ASSETS", true}, {8, "NEW VEHICLE STOCK", false},
        {9, "USED VEHICLE STOCK", false}, {10, "DEMONSTRATOR STOCK", false},
        {11, "PARTS STOCK", false}, {12, "WORK IN PROGRESS", false},
        {13, "TRADE DEBTORS", false}, {14, "OTHER DEBTORS", false},
        {15, "BANK ACCOUNT", false}, {16, "CASH IN HAND", false}, {17, "PREPAYMENTS", false},
        {18, "TOTAL CURRENT ASSETS", true}, {20, "TRADE CREDITORS", false},
        {21, "VEHICLE FUNDING", false}, {22, "ACCRUALS", false}, {23, "VAT", false},
        {24, "PAYE AND NATIONAL INSURANCE", false}, {25, "CORPORATION TAX", false},
        {26, "TOTAL CURRENT LIABILITIES", true}, {28, "NET CURRENT ASSETS", true},
        {30, "LOANS", false}, {31, "HIRE PURCHASE", false},
        {32, "TOTAL LONG TERM LIABILITIES", true}, {34, "NET ASSETS", true},
        {36, "SHARE CAPITAL", false}, {37, "RESERVES", false},
        {38, "PROFIT AND LOSS ACCOUNT B/F", false}, {39, "CURRENT YEAR PROFIT", false},
        {40, "TOTAL CAPITAL AND RESERVES", true}, {65, "BANK OVERDRAFT", false},
        {97, "INTER-SITE BALANCES", false}, {99, "YEAR END BALANCING", false},
        {100, "BALANCING LINE", false}, {101, "ROUNDING", false},
    };
    // Balance sheet lines carry neither an expense nor a trading code. Offsets must be distinct
    // and below 102, as a repeated one would replace the earlier line.
    for (const At& a : items) lines[a.offset] = {a.text, a.total, "", "", ""};
    return lines;
}

}  // namespace

// Sheets 1 and 2 both rest on this list: DepartmentBlocks writes its texts as headings, and
// DepartmentRows takes its length and second texts for the line definitions. A change of length
// therefore affects both.
std::vector<HeadingLine> DepartmentLines(int d) {
    const int count = DepartmentLastRow(d) - DepartmentFirstRow(d) + 1;
    // The last department also meets d >= 3, so it must be tested first or it would get trading
    // lines.
    if (d == kDepartments) return BalanceSheetLines();
    if (d >= 3) return TradingLines();
    std::vector<HeadingLine> lines(count);
    // Department 1 gets E1 to E20, department 2 all 28. The total goes into the last entry, so the
    // blocks need at least 21 and 29 rows; rows between the expenses and the total stay unused.
    Expenses(lines, 0, d == 1 ? 20 : kExpenseCount);
    lines[count - 1] = {d == 1 ? "TOTAL ADMINISTRATION" : "TOTAL OVERHEADS", true, "", "", ""};
    return lines;
}

namespace {

// An unused line still gets its MA code, so typing a heading into it is enough for sheet 2 to take
// it into use, provided its department is switched on. Empty fields are skipped and leave their
// cells alone.
void WriteLine(Book& b, int row, const HeadingLine& line, int code) {
    if (!line.text.empty()) SetCellText(b, HeadingCell(row, line_col::Text), line.text);
    if (line.total) SetCellText(b, HeadingCell(row, line_col::Listed), "N");
    SetCellNumber(b, HeadingCell(row, line_col::Code), code);
    if (!line.expenseCode.empty()) SetCellText(b, HeadingCell(row, line_col::ExpenseCode), line.expenseCode);
    if (!line.tradingCode.empty()) SetCellText(b, HeadingCell(row, line_col::TradingCode), line.tradingCode);
}

// Converts a to z and passes other bytes through unchanged, accented letters included, whatever
// the locale.
std::string Upper(std::string s) {
    for (char& c : s) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return s;
}

void HeadingLists(Book& b) {
    const char* headers[] = {"DEPARTMENT", "USED", "", "", "", "NO", "SCHEDULE", "USED", "",
                             "NO", "ANALYSIS REPORT", "USED"};
    // The loop follows the list columns, so headers must have an entry for each column from First
    // to Last; it holds 12. An empty string marks a column without a caption.
    for (int i = 0; i <= list_col::Last - list_col::First; ++i)
        if (*headers[i]) b.SetCellText(kHeadings, kListHeadRow, list_col::First + i, headers[i]);
    for (int d = 1; d <= kDepartments; ++d) {
        const layout::Department& dep = layout::DepartmentAt(d);
        // A disabled department has no name in the list, which makes TextFileDepartmentRows name
        // it by number. Its heading block is still written, title included.
        if (dep.enabled) SetCellText(b, ListTable.DepartmentName(d), dep.caption);
        SetCellText(b, ListTable.DepartmentUsed(d), dep.enabled ? "Y" : "N");
    }
    for (int n = 1; n <= kHeadingSchedules; ++n) {
        SetCellNumber(b, ListTable.Number(n), n);
        // The name is dereferenced to test for emptiness, so a schedule without a name must give
        // an empty string and not null.
        if (*layout::HeadingScheduleName(n)) SetCellText(b, ListTable.ScheduleName(n), layout::HeadingScheduleName(n));
        SetCellText(b, ListTable.ScheduleUsed(n), layout::HeadingScheduleUsed(n) ? "Y" : "N");
        SetCellNumber(b, ListTable.AnalysisNumber(n), n);
        // Analysis reports start switched off, and sheet 3 shows them as "Not Used" until this
        // becomes "Y".
        SetCellText(b, ListTable.AnalysisUsed(n), "N");
    }
    // Configuration switches: parts and fast-fit lines shown, named vehicle sections in
    // use with the first one named.
    SetCellText(b, HidePartsLines, "N");
    SetCellText(b, HideFastFitLines, "N");
    SetCellText(b, NamedVehicleSections, "Y");
    SetCellText(b, VehicleSectionName(1), "New Cars");
    SetCellText(b, VehicleSectionUsed(1), "Y");
    for (int k = 2; k <= kVehicleSections; ++k) SetCellText(b, VehicleSectionUsed(k), "N");
}

// A 95-row block is longer than the ordinary one; its rows past the template's lines feed
// no MA row, so they are marked not to be listed.
void DepartmentBlocks(Book& b, bool tolverin) {
    for (int d = 1; d <= kDepartments; ++d) {
        const Block block = DepartmentBlock(d, tolverin);
        SetCellText(b, HeadingCell(block.TitleRow(), line_col::Text), Upper(layout::DepartmentAt(d).caption));
        // The list must not be longer than the block, or its last lines would be written over the
        // rows after it. Where the two are equally long, the marking loop at the end does nothing.
        const std::vector<HeadingLine> lines = DepartmentLines(d);
        for (int i = 0; i < int(lines.size()); ++i)
            WriteLine(b, block.first + i, lines[i], MaRowOfHeading(d, block.first + i, tolverin));
        for (int k = block.first + int(lines.size()); k <= block.last; ++k)
            SetCellText(b, HeadingCell(k, line_col::Listed), "N");
    }
}

void ScheduleBlocks(Book& b) {
    for (int s = 1; s <= kHeadingSchedules; ++s) {
        const Block block = ScheduleBlock(s);
        const std::string name = layout::HeadingScheduleName(s);
        SetCellText(b, HeadingCell(block.TitleRow(), line_col::Text),
                    name.empty() ? "SCHEDULE " + std::to_string(s) : name);
        // The codes below count up from the section's first line, which relies on its lines being
        // consecutive SH rows. ScheduleRows asks SectionLineRow for each line, and the two must
        // agree.
        const int sh = SectionLineRow(SectionOfSchedule(s), 0);
        for (int i = 0; i < kScheduleLines; ++i)
            SetCellNumber(b, HeadingCell(block.first + i, line_col::Code), sh + i);
        // An unused schedule keeps its title and codes but gets no line texts.
        if (!layout::HeadingScheduleUsed(s)) continue;
        // The bound is inclusive, so kScheduleMovementLines needs kClosingScheduleLine + 1 texts.
        // The closing line gets its text here and is then marked as not listed.
        for (int i = 0; i <= kClosingScheduleLine; ++i)
            SetCellText(b, HeadingCell(block.first + i, line_col::Text), kScheduleMovementLines[i]);
        SetCellText(b, HeadingCell(block.first + kClosingScheduleLine, line_col::Listed), "N");
    }
}

void AnalysisBlocks(Book& b) {
    for (int r = 1; r <= kAnalysisReports; ++r) {
        const Block block = AnalysisBlock(r);
        SetCellText(b, HeadingCell(block.TitleRow(), line_col::Text), "ANALYSIS REPORT " + std::to_string(r));
        // The lines get codes but no text, so switching a report on does not bring its lines into
        // use until they are given headings.
        for (int i = 0; i < kAnalysisLines; ++i)
            SetCellNumber(b, HeadingCell(block.first + i, line_col::Code), AnalysisShRow(block.first + i));
    }
}

// The departments of the group text file, by row of its working layout: account rows as in
// madata.vts (the same MA rows in either block layout), schedule row s at 3124 + s. Every
// numbered line falls in one entry, so every line of the file names its department; a
// department's text follows its name in the list, and an unnamed one is named by number.
void TextFileDepartmentRows(Book& b) {
    constexpr int kScheduleBase = 3124;
    int n = 0;
    // Each call fills the next row of the table through the shared counter n, so the order of the
    // calls below is the order of the entries.
    auto entry = [&](const std::string& text, int first, int last) {
        ++n;
        // A leading "=" marks a formula, which is stored without that sign; "GENERAL" goes in as
        // plain text.
        if (text.size() > 1 && text[0] == '=') SetCellFormula(b, TextFileDepartmentTable.Text(n), text.substr(1));
        else SetCellText(b, TextFileDepartmentTable.Text(n), text);
        SetCellNumber(b, TextFileDepartmentTable.FirstRow(n), first);
        SetCellNumber(b, TextFileDepartmentTable.LastRow(n), last);
    };
    auto name = [](int d) {
        // Column G is spelled out here, so the department names must stay in that column. For
        // department 4 an empty cell gives DEPARTMENT 4 and "Used Cars" gives USED CARS, and the
        // result follows later renaming.
        const std::string g = "G" + std::to_string(ListTable.DepartmentName(d).row);
        return "=IF(" + g + "=\"\",\"DEPARTMENT " + std::to_string(d) + "\",UPPER(" + g + "))";
    };
    // Starting one row before the first line includes the department's title row.
    for (int d = 1; d < kDepartments; ++d) entry(name(d), DepartmentFirstRow(d) - 1, DepartmentLastRow(d));
    // The balance sheet takes only its length from the heading block, because its MA rows start
    // elsewhere: 102 rows from 2285 end at 2386.
    entry(name(kDepartments), kFirstBalanceSheetMaRow,
          kFirstBalanceSheetMaRow + DepartmentLastRow(kDepartments) - DepartmentFirstRow(kDepartments));
    for (int k = 1; k <= kStatisticsSections; ++k)
        entry(k <= kDepartmentStatistics ? name(DepartmentOfStatistics(k)) : "GENERAL", StatisticsTitleRow(k),
              StatisticsTitleRow(k) + kStatisticsLines);
    // The last three ranges join without gap or overlap: personnel ends at 3124, schedules start
    // at 3125, and analysis starts on the row after the schedules end.
    entry("PERSONNEL", kPersonnelRow, kScheduleBase);
    entry("SCHEDULES", kScheduleBase + 1, kScheduleBase + kFirstAnalysisPrintRow - 1);
    entry("ANALYSIS", kScheduleBase + kFirstAnalysisPrintRow, kScheduleBase + kLastShRow);
}

}  // namespace

namespace {

// The same layout flag must reach DepartmentBlocks and MaheadLineDefinitions, or the formulas of
// sheet 2 would point at the wrong heading rows.
void BuildHeadings(Book& b, bool tolverin) {
    b.NewBook();
    // Recalculation stays off while the cells are filled, so the formulas are worked out together
    // by the closing Recalc, when the headings they refer to are in place.
    b.SetAutoRecalc(false);
    b.SetSheetCount(3);
    // H and Abs in mahead_lines.cpp spell this sheet name in their references, so it must be
    // changed there too.
    b.SetSheetName(kHeadings, "Headings");
    b.SetSheetName(kLines, "LineDefinitions");
    b.SetSheetName(kSchedules, "ScheduleStructure");
    SetCellText(b, HeadingsTitle, "HEADINGS");
    HeadingLists(b);
    DepartmentBlocks(b, tolverin);
    ScheduleBlocks(b);
    AnalysisBlocks(b);
    TextFileDepartmentRows(b);
    MaheadLineDefinitions(b, tolverin);
    MaheadScheduleStructure(b);
    b.SetActiveSheet(kHeadings);
    b.SetColWidth(line_col::Text, line_col::Text, 40 * 256);
    b.SetColWidth(list_col::DepartmentName, list_col::DepartmentName, 22 * 256);
    b.SetColWidth(list_col::ScheduleName, list_col::ScheduleName, 30 * 256);
    b.SetColWidth(list_col::AnalysisHeading, list_col::AnalysisHeading, 30 * 256);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace

void BuildMahead(Book& b) { BuildHeadings(b, false); }
void BuildMahead95(Book& b) { BuildHeadings(b, true); }

}  // namespace corvanel::templates
