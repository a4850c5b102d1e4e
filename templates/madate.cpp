// madate.vts: the period workbook. The program writes C3 (current period), H5 (first
// calendar month of the financial year) and H6 (the year of that month); every other
// cell here is a formula of the workbook.
//
// Period p of the financial year is the month DATE(H6, H5 + p - 1, 1): DATE carries
// months beyond 12 into the next year, so period 13 (written briefly by the month end of
// period 12) gives the first month of the next year.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "workbooks/madate.h"

namespace corvanel::templates {

namespace {

using cells::Formula;
using cells::Number;
using cells::Ref;
using cells::Text;

using madate::kSheet;
constexpr int kDateCol = 27;  // AA: the first day of each month used below (hidden)

// AC1:AE12: month words, month names and short names, indexed by month number.
const std::string kWords = "$AC$1:$AC$12";
const std::string kNames = "$AD$1:$AD$12";
const std::string kShort = "$AE$1:$AE$12";

std::string Word(const std::string& date) { return "INDEX(" + kWords + ",MONTH(" + date + "))"; }
std::string Name(const std::string& date) { return "INDEX(" + kNames + ",MONTH(" + date + "))"; }
std::string Short(const std::string& date) { return "INDEX(" + kShort + ",MONTH(" + date + "))"; }
// "Jan-26"
std::string ShortLabel(const std::string& date) {
    return Short(date) + "&\"-\"&RIGHT(YEAR(" + date + "),2)";
}

void MonthNames(Book& b) {
    const char* words[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m) {
        SetCellText(b, madate::CalendarWord(m), words[m - 1]);
        SetCellText(b, madate::CalendarName(m), names[m - 1]);
        SetCellText(b, madate::CalendarShort(m), std::string(names[m - 1]).substr(0, 3));
    }
}

void PeriodCells(Book& b) {
    Text(b, kSheet, "A3", "Current Processing Period");
    SetCellNumber(b, madate::CurrentPeriod, 1);
    SetCellFormula(b, madate::CurrentDate, "DATE($H$6,$H$5+$C$3-1,1)");
    Text(b, kSheet, "A4", "Month");
    SetCellFormula(b, madate::MonthWord, Word("AA3"));
    // The caption ends in the four-digit year, so its last two characters are the year.
    Text(b, kSheet, "A5", "Period");
    SetCellFormula(b, madate::PeriodCaption, Name("AA3") + "&\" \"&YEAR(AA3)");
    // Dravel figures: days in the current month, days of the year to its end.
    Text(b, kSheet, "A6", "Days");
    SetCellFormula(b, madate::DaysInMonth, "DATE($H$6,$H$5+$C$3,1)-AA3");
    SetCellFormula(b, madate::DaysToMonthEnd, "DATE($H$6,$H$5+$C$3,1)-DATE($H$6,$H$5,1)");

    Text(b, kSheet, "G4", "Financial Year");
    SetCellFormula(b, madate::FinancialYear, "IF($H$5=1,$H$6&\"\",$H$6&\"/\"&RIGHT($H$6+1,2))");
    Text(b, kSheet, "G5", "First Period of Financial Year");
    SetCellNumber(b, madate::FirstMonth, 1);
    Text(b, kSheet, "G6", "First Processing Year");
    SetCellNumber(b, madate::FirstYear, 2026);
}

// Rows 9..20: period p at row 8 + p; N1:Y1 and N3:Y3 take period p in column 13 + p.
void MonthTable(Book& b) {
    const char* headers[] = {"Period", "Month", "", "Month No", "", "Label", "", "", "Caption"};
    for (int c = 1; c <= 9; ++c)
        if (*headers[c - 1]) b.SetCellText(kSheet, 8, c, headers[c - 1]);
    for (int p = 1; p <= 12; ++p) {
        const std::string date = Ref(madate::PeriodRow(p), kDateCol);
        const workbooks::Cell word = madate::PeriodWord(p);
        SetCellNumber(b, madate::PeriodNumber(p), p);
        SetCellFormula(b, madate::PeriodDate(p), "DATE($H$6,$H$5+" + std::to_string(p - 1) + ",1)");
        SetCellFormula(b, word, Word(date));
        SetCellFormula(b, madate::PeriodMonth(p), "MONTH(" + date + ")");
        SetCellFormula(b, madate::PeriodName(p), Name(date) + "&\" \"&YEAR(" + date + ")");
        SetCellFormula(b, madate::PeriodLabel(p), ShortLabel(date));
        SetCellFormula(b, madate::MonthHeader(p), Short(date));
        SetCellFormula(b, madate::MonthWordOf(p), Ref(word.row, word.col));
    }
    Text(b, kSheet, "M1", "Headers");
    Text(b, kSheet, "M3", "Months");
    Text(b, kSheet, "M4", "Budget figures");
}

// F24:F36: the thirteen months ending with the current one, oldest first (Dravel).
void RollingCaptions(Book& b) {
    Text(b, kSheet, "E23", "Rolling months");
    for (int i = 0; i < 13; ++i) {
        const int row = 24 + i;
        const std::string date = Ref(row, kDateCol);
        b.SetCellFormula(kSheet, row, kDateCol,
                         "DATE($H$6,$H$5+$C$3-" + std::to_string(13 - i) + ",1)");
        SetCellFormula(b, madate::RollingLabel(i), ShortLabel(date));
    }
}

}  // namespace

void BuildMadate(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetName(kSheet, "Periods");
    Text(b, kSheet, "A1", "PERIODS");
    MonthNames(b);
    PeriodCells(b);
    MonthTable(b);
    RollingCaptions(b);
    b.SetActiveSheet(kSheet);
    b.SetColWidth(1, 1, 26 * 256);
    b.SetColWidth(7, 7, 28 * 256);
    b.SetColsHidden(kDateCol, 31, true);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
