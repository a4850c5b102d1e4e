// maparam.vts: the company parameter workbook as a new company gets it. Sheet 1 only.
// This file: page setup, company options, margin lists, column widths, site bookkeeping,
// the site table and site 1's settings column. The numbered tables are in
// maparam_tables.cpp.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "workbooks/maparam.h"

namespace corvanel::templates {

void MaparamTables(Book& b);  // maparam_tables.cpp

namespace {

using cells::Entry;
using cells::Formula;
using cells::Number;
using cells::Text;

using maparam::kSheet;
using workbooks::Cell;

void PageSetupTable(Book& b) {
    const char* kinds[] = {"Accounts", "Schedules", "Reports", "AccountsMap", "AcctAnal"};
    // Margins must be quarter inches from 0 to 2: the page-setup window selects the list
    // entry at position 4 x margin.
    const double margins[] = {0.5, 0.5, 0.25, 0.25, 0.25};  // top, bottom, left, right, footer
    namespace page = maparam::page;
    for (int k = 0; k < 5; ++k) {
        const int kind = page::Accounts + k;
        SetCellText(b, page::At(kind, page::KindRow), kinds[k]);
        for (int i = 0; i < 5; ++i) SetCellNumber(b, page::At(kind, page::TopMargin + i), margins[i]);
        SetCellText(b, page::At(kind, page::CentreAcross), "Y");
        SetCellText(b, page::At(kind, page::CentreDown), "N");
        SetCellText(b, page::At(kind, page::RevisionInFooter), kind == page::AcctAnal ? "N" : "Y");
    }
}

// Column B of rows 3..43 (and C4, C22, D22, D42): caption in A, default in B.
void CompanyOptions(Book& b) {
    struct Option { Cell cell; const char* caption; const char* value; };
    const Option options[] = {
        {maparam::GroupName, "Group Name", ""},
        {maparam::LayoutGroup, "Layout Group", "Standard"},
        {maparam::ReportStyle, "Report Style", "1"},
        {maparam::CompanyName, "Company Name", "New Company"},
        {maparam::AccountsFontSize, "Font Size for Accounts/Schedule Prints", "10"},
        {maparam::NominalFontSize, "Font Size for Nominal Balance Prints", "9"},
        {maparam::ImportFile, "Import file -  path and name (incl.file extension)", "c:\\import\\tb.txt"},
        {maparam::AccountAnalysis, "Enable Account Analysis", "N"},
        {maparam::SystemCode, "Main Frame System", "A"},
        // Empty: the installed parser's own rule for the system, until the settings set one.
        {maparam::NominalCodeLength, "Nominal code length", ""},
        {maparam::BalancingCode, "NL Code to balance TB", "9999"},
        {maparam::RoundingCode, "MA Code for rounding", "2386"},
        {maparam::CustomerTextFile, "Customer text file", ""},
        {maparam::InterSiteCode, "MA Code for Inter-Site Balances", "2382"},
        {maparam::YearEndDue, "Year End Due", "N"},
        {maparam::PrintWithDifference, "Allow Schedule Printing if Difference", "Y"},
        {maparam::BackupToHardDisk, "Allow Backup to Hard Disk", "Y"},
        {maparam::JournalProcessing, "Allow Journal Processing", "N"},
        {maparam::ShowVarianceMonth, "Show Variance Month", "Y"},
        {maparam::ShowVarianceYtd, "Show Variance YTD", "Y"},
        {maparam::ShowMonthPreviousYtd, "Show Month Previous YTD", "Y"},
        {maparam::ShowYtdPreviousYear, "Show YTD Previous Year", "Y"},
        {maparam::ShowZeroValue, "Show Zero Value", "N"},
        {maparam::HideZeroRows, "Hide Rows with Zero Values", "Y"},
        {maparam::StandAlone, "Stand Alone from Pelgrave", "Y"},
        {maparam::HeadingsOnSystemMenu, "Move Headings to System Menu", "N"},
        {maparam::NominalOnSystemMenu, "Move N/L Records Option to System Menu", "N"},
        {maparam::NoBackupAtMonthEnd, "Remove Backup from Month End", "N"},
        {maparam::ShowMaCode, "Show MA Code", "N"},
        {maparam::ShowLineNo, "Show Line No", "N"},
        {maparam::NonUkNumbers, "Use Non-UK Number Format (0.000,00)", "N"},
        {maparam::CompositeReporting, "Enable Composite Reporting", "N"},
        {maparam::TwoPagePrinting, "Enable 2-Page Printing", "Y"},
        {maparam::ShowMonthBalances, "Show Month Balances", "N"},
        {maparam::PrintLandscape, "Print Landscape", "N"},
        {maparam::BackupFolder, "Default Backup Folder", "backups/"},
        {maparam::HidePartsSplLines, "Hide Parts SPL Lines ", "N"},
        {maparam::DisablePrinterSelection, "Disable Printer Selection", "N"},
    };
    for (const Option& o : options) {
        b.SetCellText(kSheet, o.cell.row, 1, o.caption);
        if (*o.value == 0) continue;
        SetCellEntry(b, o.cell, o.value);  // as typed: numbers become numbers
    }
    // C4 (customer word) stays empty: no customer-specific behaviour. C22, D22 (backup
    // dates) stay empty until the first backup.
    b.SetCellText(kSheet, maparam::HideFastFitSphLines.row, 3, "Hide Fast-Fit SPH Lines");
    SetCellText(b, maparam::HideFastFitSphLines, "N");
}

// I14:I22 with a decimal point, J14:J22 with a decimal comma; entry p holds p/4.
void MarginLists(Book& b) {
    Text(b, kSheet, "I13", "Margins");
    Text(b, kSheet, "J13", "Margins (0.000,00)");
    const char* comma[] = {"0", "0,25", "0,5", "0,75", "1", "1,25", "1,5", "1,75", "2"};
    for (int p = 0; p < 9; ++p) {
        SetCellNumber(b, maparam::MarginPoint(p), p / 4.0);
        SetCellText(b, maparam::MarginComma(p), comma[p]);
    }
}

// F14:F26: Description, MA Code, Line No, then the month and year-to-date columns.
void ReportColumnWidths(Book& b) {
    Text(b, kSheet, "F13", "Report Column Widths");
    const int widths[13] = {35, 8, 6, 11, 11, 7, 11, 7, 11, 11, 7, 11, 7};
    for (int i = 0; i < 13; ++i) SetCellNumber(b, maparam::ReportColumnWidth(i), widths[i]);
    Text(b, kSheet, "E30", "Total Days in Month");
    Text(b, kSheet, "E31", "Cumulative Days in Month");
    SetCellNumber(b, maparam::DaysInMonth, 0);
    SetCellNumber(b, maparam::CumulativeDays, 0);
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
    SetCellFormula(b, maparam::SiteLookupFolder,
            "IF(E90=\"\",\"\",IFERROR(INDEX($C$96:$C$" + last + ",MATCH(" + cells::MatchLiteral("E90") + "," +
                names + ",0))&\"\",\"\"))");
    SetCellFormula(b, maparam::SiteLookupNumber,
            "IF(E90=\"\",0,IFERROR(INDEX($E$96:$E$" + last + ",MATCH(" + cells::MatchLiteral("E90") + "," +
                names + ",0)),0))");
    Text(b, kSheet, "A91", "Site rows");
    SetCellNumber(b, maparam::SiteRows, 1);
    Text(b, kSheet, "A93", "Sites");
    SetCellFormula(b, maparam::ActiveSites, "COUNTIF($D$96:$D$" + last + ",\"Y\")");

    const char* headers[] = {"Site", "Name", "Folder", "Active", "Number"};
    const maparam::Sites& sites = maparam::SiteTable;
    for (int c = 1; c <= 5; ++c) b.SetCellText(kSheet, sites.headRow, c, headers[c - 1]);
    // Site 1 as a new company has it, written as site creation writes a site.
    SetCellEntry(b, sites.Label(1), "Site 1");
    SetCellEntry(b, sites.Name(1), "New Site 1");
    SetCellEntry(b, sites.Folder(1), "site1\\");
    SetCellEntry(b, sites.Active(1), "Y");
    SetCellEntry(b, sites.Number(1), "1");
}

// Site 1's settings column H, rows 34..44. Captions sit in the template column G.
void SiteOneSettings(Book& b) {
    const int site = 1;
    const char* captions[] = {"Dealer composite code", "No of leading digits to remove from nominal code",
                              "", "Backup Company/Site Code", "Registered mapping file",
                              "Export name format nnnmmmyy", "Filename (excl. file extension)",
                              "Site/Franchise Name", "Site folder", "Site Number/ID",
                              "File path (eg - c:\\my documents)"};
    for (int i = 0; i < 11; ++i)
        if (*captions[i]) b.SetCellText(kSheet, maparam::SiteCompositeCode.row + i, maparam::TemplateColumn, captions[i]);
    SetCellNumber(b, maparam::SiteLeadingDigits.Of(site), 0);
    SetCellText(b, maparam::SiteExportFormat.Of(site), "N");
    SetCellEntry(b, maparam::SiteName.Of(site), "New Site 1");
    SetCellEntry(b, maparam::SiteFolder.Of(site), "site1\\");
    SetCellText(b, maparam::SiteExportFolder.Of(site), "exports/site1/");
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
