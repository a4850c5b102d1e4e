// madata.vts: the site data workbook. Sheet 1 carries the line data by MA row (columns
// 1-25) and SH row (27-45) with the formula template rows that generation copies down;
// sheet 2 the schedule controls and sheet 3 the validation checks, both worked out from
// sheet 1; sheet 4 is empty.
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "templates/template_sources.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/schedule_lines.h"

namespace corvanel::templates {

namespace {

using cells::Formula;
using cells::Number;
using cells::Text;

using madata::kChecks;
using madata::kControls;
using madata::kData;
namespace ma = madata::ma;
namespace sh = madata::sh;

std::string R(const char* col, int row) { return col + std::to_string(row); }
std::string Absolute(workbooks::Cell c) { return "$" + cells::Col(c.col) + "$" + std::to_string(c.row); }

// Work cells below the trial-balance block (rows 2401-2403 carry no line, and no writer
// of the workbook touches column M there): the ledger difference of the account lines,
// its pence, which the rounding line (MA code in Y2) takes, and the rest, which the
// inter-site line (Y3) takes. So the account lines of a site always total zero.
const std::string kDifference = Absolute(madata::LedgerDifference);
const std::string kRoundingShare = Absolute(madata::RoundingShare);
const std::string kInterSiteShare = Absolute(madata::InterSiteShare);

// The formulas of one template row. N the cumulative total (manual + ledger + direct
// values; SUM, so that a text typed as a manual value counts as nothing); P the month's
// value: N itself on an "M" line, whose values are month values, else N less last month's
// N (on a balance-sheet line that is the month's movement); Q the budget to date (the
// month's budget alone on an "M" line); M and V the month and year-to-date variances.
void TemplateRow(Book& b, int row, bool accountLines) {
    std::string total = "SUM(" + R("J", row) + ":" + R("L", row) + ")";
    if (accountLines)
        total += "-IF(ROW()=" + Absolute(madata::RoundingCode) + "," + kRoundingShare +
                 ",0)-IF(ROW()=" + Absolute(madata::InterSiteCode) + "," + kInterSiteShare + ",0)";
    SetCellFormula(b, madata::MaCell(row, ma::Total), total);
    SetCellFormula(b, madata::MaCell(row, ma::Month),
            "IF(" + R("$D", row) + "=\"M\"," + R("N", row) + "," + R("N", row) + "-" + R("O", row) + ")");
    SetCellFormula(b, madata::MaCell(row, ma::BudgetToDate),
            "IF(" + R("$D", row) + "=\"M\"," + R("S", row) + "," + R("R", row) + "+" + R("S", row) + ")");
    SetCellFormula(b, madata::MaCell(row, ma::MonthVariance), R("P", row) + "-" + R("S", row));
    SetCellFormula(b, madata::MaCell(row, ma::YtdVariance), R("N", row) + "-" + R("Q", row));
}

void AccountsData(Book& b) {
    const Book& head = TemplateHeadings();
    // The line definitions A:G by MA row, and the schedule lines' text, marker and code by
    // SH row, from the same rows of the headings.
    namespace hm = mahead::ma_col;
    namespace hs = mahead::sh_col;
    cells::CopyValues(b, kData, mahead::kFirstMaRow, ma::Text, head, mahead::kLines,
                      mahead::kFirstMaRow, hm::Text, madata::kLastMaRow, hm::TradingCode);
    cells::CopyValues(b, kData, 1, sh::Text, head, mahead::kSchedules, 1, hs::Text,
                      madata::kLastShRow, hs::Text);  // line text
    cells::CopyValues(b, kData, 1, sh::Use, head, mahead::kSchedules, 1, hs::Used,
                      madata::kLastShRow, hs::Used);  // "Not Used" marker
    cells::CopyValues(b, kData, 1, sh::Code, head, mahead::kSchedules, 1, hs::Code,
                      madata::kLastShRow, hs::Code);  // SH code

    TemplateRow(b, madata::kMaTemplateRow, true);
    TemplateRow(b, madata::kStatisticsTemplateRow, false);
    SetCellFormula(b, madata::ShCell(madata::kShTemplateRow, sh::Total), "SUM(AD4:AE4)");

    SetCellFormula(b, madata::LedgerDifference, "ROUND(SUM(J5:L2399),2)");
    SetCellFormula(b, madata::RoundingShare, "IF($Y$2>0,ROUND(M2401-ROUNDDOWN(M2401,0),2),0)");
    SetCellFormula(b, madata::InterSiteShare, "M2401-M2402");

    // The personnel lines keep the template's formulas: no writer refills them.
    for (int j = 1; j <= madata::kPersonnelBlocks; ++j) {
        const int title = madata::PersonnelTitleRow(j);
        const int last = j == madata::kPersonnelBlocks ? madata::kLastPersonnelRow
                                                       : title + madata::kPersonnelBlockRows - 1;
        const int from = madata::kStatisticsTemplateRow;
        b.SetActiveSheet(kData);
        b.CopyRange(title + 1, ma::MonthVariance, last, ma::YtdVariance, from, ma::MonthVariance,
                    from, ma::YtdVariance);
    }

    SetCellNumber(b, madata::RoundingCode, 2386);
    SetCellNumber(b, madata::InterSiteCode, 2382);
    SetCellNumber(b, madata::Period, 1);
    const Book& dates = TemplatePeriods();
    SetCellText(b, madata::PeriodCaption, CellText(dates, madate::PeriodCaption));
    // Captions of the schedule month columns: the months of the financial year.
    for (int m = 1; m <= 12; ++m) SetCellText(b, madata::MonthCaption(m), CellText(dates, madate::MonthWordOf(m)));
}

// A schedule control: the schedules whose totals make it up and the ledger lines whose
// balances they must equal (the balance-sheet lines of the template headings).
struct Control {
    std::vector<int> schedules;  // heading schedules 1..30
    int firstLine, lastLine;     // MA rows
    const char* caption;         // nullptr: the ledger line's own text
};

const std::vector<Control>& Controls() {
    static const std::vector<Control> controls = {
        {{1, 2, 3}, 2293, 2293, nullptr},     // new vehicle stock
        {{4}, 2294, 2294, nullptr},           // used vehicle stock
        {{5}, 2295, 2295, nullptr},           // demonstrators
        {{9}, 2298, 2298, nullptr},           // trade debtors
        {{16}, 2305, 2305, nullptr},          // trade creditors
        {{17}, 2307, 2307, nullptr},          // accruals
        {{18}, 2302, 2302, nullptr},          // prepayments
        {{19}, 2285, 2290, "FIXED ASSETS"},   // cost less depreciation
        {{20}, 2315, 2315, nullptr},          // loans
    };
    return controls;
}

using madata::ControlTable;
using madata::kControlTotalRow;
using madata::kFirstControlRow;

std::string Data(const char* col, int row) { return "AccountsData!" + R(col, row); }

// The closing line of the headings' schedules, which the headings editor cannot change.
const std::string kClosingLine =
    "\"" + std::string(mahead::kScheduleMovementLines[mahead::kClosingScheduleLine]) + "\"";

// Per control: C the schedules' total (their SH lines' column AF), D the ledger balance
// (column N of the line), E the difference, 0 while none of its schedules is in use.
// E105 adds the differences without their signs, so that two cannot cancel out.
void ScheduleControls(Book& b) {
    SetCellText(b, madata::ControlsTitle, "SCHEDULE CONTROLS:");
    Text(b, kControls, "B3", "CONTROL");
    Text(b, kControls, "C3", "SCHEDULES");
    Text(b, kControls, "D3", "LEDGER");
    Text(b, kControls, "E3", "DIFFERENCE");
    int k = kFirstControlRow - ControlTable.headRow;
    for (const Control& c : Controls()) {
        std::string schedules, unused;
        for (int s : c.schedules) {
            const int section = layout::SectionOfSchedule(s);
            if (!schedules.empty()) schedules += ",";
            // A schedule of movements (brought forward, additions, deductions) closes on its
            // carried-forward line, which is the one to agree with the ledger; any other adds
            // up its lines.
            const std::string last = std::to_string(madata::ScheduleLastRow(section));
            const std::string texts = Data("AA", madata::ScheduleFirstRow(section)) + ":AA" + last;
            const std::string totals = Data("AF", madata::ScheduleFirstRow(section)) + ":AF" + last;
            schedules += "IF(COUNTIF(" + texts + "," + kClosingLine + ")>0,SUMIF(" + texts + "," +
                         kClosingLine + "," + totals + "),SUM(" + totals + "))";
            if (!unused.empty()) unused += ",";
            unused += Data("AB", madata::ScheduleUseRow(section)) + "=\"Not Used\"";
        }
        const std::string r = std::to_string(ControlTable.Row(k));
        if (c.caption) SetCellText(b, ControlTable.Caption(k), c.caption);
        else SetCellFormula(b, ControlTable.Caption(k), Data("A", c.firstLine) + "&\"\"");
        SetCellFormula(b, ControlTable.Schedules(k), "SUM(" + schedules + ")");
        SetCellFormula(b, ControlTable.Ledger(k),
                       "SUM(" + Data("N", c.firstLine) + ":N" + std::to_string(c.lastLine) + ")");
        SetCellFormula(b, ControlTable.Difference(k),
                       "IF(AND(" + unused + "),0,ROUND(C" + r + "-D" + r + ",2))");
        ++k;
    }
    const std::string total = std::to_string(kControlTotalRow);
    Text(b, kControls, "B" + total, "TOTAL DIFFERENCES");
    const std::string rows = "E" + std::to_string(kFirstControlRow) + ":E" +
                             std::to_string(kControlTotalRow - 1);
    SetCellFormula(b, madata::ControlTotal,
                   "ROUND(SUMIF(" + rows + ",\">0\")-SUMIF(" + rows + ",\"<0\"),2)");
    SetCellText(b, madata::ControlsPrintArea, "A1:F" + total);
    SetCellNumber(b, madata::ControlTotalRow, kControlTotalRow);

    b.SetActiveSheet(kControls);
    const int caption = ControlTable.Caption(0).col;
    b.SetColWidth(caption - 1, caption - 1, 256);
    b.SetColWidth(caption, caption, 30 * 256);
    b.SetColWidth(ControlTable.Schedules(0).col, ControlTable.Difference(0).col, 11 * 256);
    CellFormat money;
    money.numberFormat = "#,##0.00";
    b.SetFormat(kControls, kFirstControlRow, ControlTable.Schedules(0).col, kControlTotalRow,
                ControlTable.Difference(0).col, money);
}

// One validation check: B what is checked, C the figure of the accounts, D what it must
// equal, E the difference; G 1 when they disagree (I2 counts them), F "H" hides a row that
// agrees from the view, A the row's print text.
struct Check {
    std::string text, amount, mustEqual, difference;  // formulas; difference "" = C - D
};

std::vector<Check> Checks() {
    std::vector<Check> checks = {
        // The ledger and manual values as the site mapped them, before the rounding and
        // inter-site lines take the difference (column N always balances after that).
        {"\"PROFIT PER PROFIT AND LOSS = PROFIT PER BALANCE SHEET\"",
         "-ROUND(SUM(AccountsData!J5:L2284),2)", "ROUND(SUM(AccountsData!J2285:L2399),2)", ""},
        {"\"BALANCES ON ACCOUNT LINES NOT IN USE\"",
         "ROUND(SUMPRODUCT((AccountsData!E5:E2399=\"Not Used\")*(AccountsData!N5:N2399>0)*"
         "AccountsData!N5:N2399)-SUMPRODUCT((AccountsData!E5:E2399=\"Not Used\")*"
         "(AccountsData!N5:N2399<0)*AccountsData!N5:N2399),2)",
         "0", ""},
        {"\"SCHEDULE CONTROLS TOTAL\"", "ScheduleControls!E" + std::to_string(kControlTotalRow),
         "0", ""},
    };
    int row = kFirstControlRow;
    for (std::size_t i = 0; i < Controls().size(); ++i, ++row) {
        const std::string r = std::to_string(row);  // control row of sheet 2
        checks.push_back({"\"SCHEDULE - \"&ScheduleControls!B" + r, "ScheduleControls!C" + r,
                          "ScheduleControls!D" + r, "ScheduleControls!E" + r});
    }
    return checks;
}

void ValidationControls(Book& b) {
    Text(b, kChecks, "A1", "DATA VALIDATION");
    Text(b, kChecks, "B1", "DATA VALIDATION");
    Text(b, kChecks, "A2", "CHECK / ACCOUNTS / SHOULD BE / DIFFERENCE");
    Text(b, kChecks, "B2", "CHECK");
    Text(b, kChecks, "C2", "ACCOUNTS");
    Text(b, kChecks, "D2", "SHOULD BE");
    Text(b, kChecks, "E2", "DIFFERENCE");
    const std::vector<Check> checks = Checks();
    const madata::Checks& t = madata::CheckTable;
    const int first = madata::kFirstCheckRow, last = first + int(checks.size()) - 1;
    for (int i = 0; i < int(checks.size()); ++i) {
        const Check& c = checks[i];
        const int n = first - t.headRow + i;
        const std::string r = std::to_string(t.Row(n));
        SetCellFormula(b, t.Text(n), c.text);
        SetCellFormula(b, t.Amount(n), c.amount);
        SetCellFormula(b, t.MustEqual(n), c.mustEqual);
        SetCellFormula(b, t.Difference(n), c.difference.empty() ? "ROUND(C" + r + "-D" + r + ",2)"
                                                                : c.difference);
        SetCellFormula(b, t.Disagrees(n), "IF(E" + r + "=0,0,1)");
        SetCellFormula(b, t.Hide(n), "IF(G" + r + "=0,\"H\",\"\")");
        SetCellFormula(b, t.PrintText(n),
                         "B" + r + "&\"  \"&TEXT(C" + r + ",\"#,##0.00\")&\"  \"&TEXT(D" + r +
                             ",\"#,##0.00\")&IF(G" + r + "=0,\"  AGREED\",\"  DOES NOT AGREE - \"&TEXT(E" +
                             r + ",\"#,##0.00\"))");
    }
    SetCellFormula(b, madata::ChecksFailing, "SUM(G3:G150)");
    SetCellText(b, madata::ChecksPrintArea, "B1:E" + std::to_string(last));
    SetCellNumber(b, madata::LastCheckRow, last);
    CellFormat money;
    money.numberFormat = "#,##0.00";
    b.SetFormat(kChecks, first, t.Amount(0).col, last, t.Difference(0).col, money);
}

}  // namespace

void BuildMadata(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(4);
    b.SetSheetName(kData, "AccountsData");
    b.SetSheetName(kControls, "ScheduleControls");
    b.SetSheetName(kChecks, "ValidationControls");
    b.SetSheetName(madata::kExport, "Export");
    AccountsData(b);
    ScheduleControls(b);
    ValidationControls(b);
    b.SetActiveSheet(kData);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
