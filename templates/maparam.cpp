// maparam.vts: the company parameter workbook as a new company gets it. Sheet 1 only.
// This file: page setup, company options, margin lists, column widths, site bookkeeping,
// the site table and site 1's settings column. The numbered tables are in
// maparam_tables.cpp.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"

namespace corvanel::templates {

void MaparamTables(Book& b);  // maparam_tables.cpp

namespace {

using cells::Entry;
using cells::Formula;
using cells::Number;
using cells::Text;

constexpr int kSheet = 1;

void PageSetupTable(Book& b) {
    const char* kinds[] = {"Accounts", "Schedules", "Reports", "AccountsMap", "AcctAnal"};
    // Margins must be quarter inches from 0 to 2: the page-setup window selects the list
    // entry at position 4 x margin.
    const double margins[] = {0.5, 0.5, 0.25, 0.25, 0.25};  // top, bottom, left, right, footer
    for (int k = 0; k < 5; ++k) {
        int col = 6 + k;
        b.SetCellText(kSheet, 1, col, kinds[k]);
        for (int i = 0; i < 5; ++i) b.SetCellNumber(kSheet, 2 + i, col, margins[i]);
        b.SetCellText(kSheet, 7, col, "Y");  // centre horizontally
        b.SetCellText(kSheet, 8, col, "N");  // centre vertically
        b.SetCellText(kSheet, 9, col, k == 4 ? "N" : "Y");  // revision in footer
    }
}

// Column B of rows 3..43 (and C4, C22, D22, D42): caption in A, default in B.
void CompanyOptions(Book& b) {
    struct Option { const char* cell; const char* caption; const char* value; };
    const Option options[] = {
        {"B3", "Group Name", ""},
        {"B4", "Layout Group", "Standard"},
        {"B7", "Report Style", "1"},
        {"B8", "Company Name", "New Company"},
        {"B9", "Font Size for Accounts/Schedule Prints", "10"},
        {"B10", "Font Size for Nominal Balance Prints", "9"},
        {"B11", "Import file -  path and name (incl.file extension)", "c:\\import\\tb.txt"},
        {"B13", "Enable Account Analysis", "N"},
        {"B14", "Main Frame System", "A"},
        // Empty: the installed parser's own rule for the system, until the settings set one.
        {"B15", "Nominal code length", ""},
        {"B16", "NL Code to balance TB", "9999"},
        {"B17", "MA Code for rounding", "2386"},
        {"B18", "Customer text file", ""},
        {"B19", "MA Code for Inter-Site Balances", "2382"},
        {"B20", "Year End Due", "N"},
        {"B21", "Allow Schedule Printing if Difference", "Y"},
        {"B22", "Allow Backup to Hard Disk", "Y"},
        {"B23", "Allow Journal Processing", "N"},
        {"B24", "Show Variance Month", "Y"},
        {"B25", "Show Variance YTD", "Y"},
        {"B26", "Show Month Previous YTD", "Y"},
        {"B27", "Show YTD Previous Year", "Y"},
        {"B28", "Show Zero Value", "N"},
        {"B29", "Hide Rows with Zero Values", "Y"},
        {"B30", "Stand Alone from Pelgrave", "Y"},
        {"B31", "Move Headings to System Menu", "N"},
        {"B32", "Move N/L Records Option to System Menu", "N"},
        {"B33", "Remove Backup from Month End", "N"},
        {"B34", "Show MA Code", "N"},
        {"B35", "Show Line No", "N"},
        {"B36", "Use Non-UK Number Format (0.000,00)", "N"},
        {"B37", "Enable Composite Reporting", "N"},
        {"B38", "Enable 2-Page Printing", "Y"},
        {"B39", "Show Month Balances", "N"},
        {"B40", "Print Landscape", "N"},
        {"B41", "Default Backup Folder", "c:\\corvanel backup\\"},
        {"B42", "Hide Parts SPL Lines ", "N"},
        {"B43", "Disable Printer Selection", "N"},
    };
    for (const Option& o : options) {
        int r, c;
        cells::Parse(o.cell, r, c);
        b.SetCellText(kSheet, r, 1, o.caption);
        if (*o.value == 0) continue;
        Entry(b, kSheet, o.cell, o.value);  // as typed: numbers become numbers
    }
    // C4 (customer word) stays empty: no customer-specific behaviour. C22, D22 (backup
    // dates) stay empty until the first backup.
    Text(b, kSheet, "C42", "Hide Fast-Fit SPH Lines");
    Text(b, kSheet, "D42", "N");
}

// I14:I22 with a decimal point, J14:J22 with a decimal comma; entry p holds p/4.
void MarginLists(Book& b) {
    Text(b, kSheet, "I13", "Margins");
    Text(b, kSheet, "J13", "Margins (0.000,00)");
    const char* comma[] = {"0", "0,25", "0,5", "0,75", "1", "1,25", "1,5", "1,75", "2"};
    for (int p = 0; p < 9; ++p) {
        b.SetCellNumber(kSheet, 14 + p, 9, p / 4.0);
        b.SetCellText(kSheet, 14 + p, 10, comma[p]);
    }
}

// F14:F26: Description, MA Code, Line No, then the month and year-to-date columns.
void ReportColumnWidths(Book& b) {
    Text(b, kSheet, "F13", "Report Column Widths");
    const int widths[13] = {35, 8, 6, 11, 11, 7, 11, 7, 11, 11, 7, 11, 7};
    for (int i = 0; i < 13; ++i) b.SetCellNumber(kSheet, 14 + i, 6, widths[i]);
    Text(b, kSheet, "E30", "Total Days in Month");
    Text(b, kSheet, "E31", "Cumulative Days in Month");
    Number(b, kSheet, "F30", 0);
    Number(b, kSheet, "F31", 0);
}

// E90 takes a site name; E91 and E92 give that site's folder text and number. The match is
// exact, so it holds whether or not the callers have sorted the rows by name first.
// B93 counts the active sites, so a company with one site reads 1.
void SiteBookkeeping(Book& b) {
    const std::string last = std::to_string(layout::kLastSiteRow);
    const std::string names = "$B$96:$B$" + last;
    Text(b, kSheet, "D90", "Site name");
    Text(b, kSheet, "D91", "Site folder");
    Text(b, kSheet, "D92", "Site number");
    Formula(b, kSheet, "E91",
            "IF(E90=\"\",\"\",IFERROR(INDEX($C$96:$C$" + last + ",MATCH(" + cells::MatchLiteral("E90") + "," +
                names + ",0))&\"\",\"\"))");
    Formula(b, kSheet, "E92",
            "IF(E90=\"\",0,IFERROR(INDEX($E$96:$E$" + last + ",MATCH(" + cells::MatchLiteral("E90") + "," +
                names + ",0)),0))");
    Text(b, kSheet, "A91", "Site rows");
    Number(b, kSheet, "B91", 1);
    Text(b, kSheet, "A93", "Sites");
    Formula(b, kSheet, "B93", "COUNTIF($D$96:$D$" + last + ",\"Y\")");

    const char* headers[] = {"Site", "Name", "Folder", "Active", "Number"};
    for (int c = 1; c <= 5; ++c) b.SetCellText(kSheet, 95, c, headers[c - 1]);
    // Site 1 as a new company has it, written as site creation writes a site.
    Entry(b, kSheet, "A96", "Site 1");
    Entry(b, kSheet, "B96", "New Site 1");
    Entry(b, kSheet, "C96", "site1\\");
    Entry(b, kSheet, "D96", "Y");
    Entry(b, kSheet, "E96", "1");
}

// Site 1's settings column H, rows 34..44. Captions sit in the template column G.
void SiteOneSettings(Book& b) {
    const int col = 8;
    const char* captions[] = {"Dealer composite code", "No of leading digits to remove from nominal code",
                              "", "Backup Company/Site Code", "Registered mapping file",
                              "Export name format nnnmmmyy", "Filename (excl. file extension)",
                              "Site/Franchise Name", "Site folder", "Site Number/ID",
                              "File path (eg - c:\\my documents)"};
    for (int i = 0; i < 11; ++i)
        if (*captions[i]) b.SetCellText(kSheet, 34 + i, 7, captions[i]);
    b.SetCellNumber(kSheet, 35, col, 0);
    b.SetCellText(kSheet, 39, col, "N");
    b.SetCellEntry(kSheet, 41, col, "New Site 1");
    b.SetCellEntry(kSheet, 42, col, "site1\\");
    b.SetCellEntry(kSheet, 44, col, "c:\\site1\\");
}

}  // namespace

void BuildMaparam(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetName(kSheet, "Parameters");
    Text(b, kSheet, "A1", "COMPANY PARAMETERS");
    PageSetupTable(b);
    CompanyOptions(b);
    MarginLists(b);
    ReportColumnWidths(b);
    SiteBookkeeping(b);
    SiteOneSettings(b);
    MaparamTables(b);
    b.SetActiveSheet(kSheet);
    b.SetColWidth(1, 1, 45 * 256);
    b.SetColWidth(2, 2, 28 * 256);
    b.SetColWidth(7, 7, 30 * 256);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
