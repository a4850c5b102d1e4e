#pragma once
// maparam.vts: the company's parameters, sheet 1 only. Options sit in column B with their
// captions in A; each site has its own settings column, G + site (H is site 1).
#include "workbooks/cell.h"
#include "workbooks/layout_group.h"

namespace corvanel::maparam {

using workbooks::Cell;
using workbooks::Table;

inline constexpr int kSheet = 1;

// Column of site s (1 = H) in the per-site rows and tables; G holds the template's own
// markers and captions.
inline constexpr int TemplateColumn = 7;  // G
inline constexpr int SiteColumn(int site) { return TemplateColumn + site; }

// Company options.
inline constexpr Cell GroupName{kSheet, 3, 2};                 // B3
inline constexpr Cell LayoutGroup{kSheet, 4, 2};               // B4: "Standard" or a group (LayoutOf)
inline constexpr Cell CustomerWord{kSheet, 4, 3};              // C4: customer-specific word
inline constexpr Cell ReportStyle{kSheet, 7, 2};               // B7
inline constexpr Cell CompanyName{kSheet, 8, 2};               // B8
inline constexpr Cell AccountsFontSize{kSheet, 9, 2};          // B9
inline constexpr Cell NominalFontSize{kSheet, 10, 2};          // B10
inline constexpr Cell ImportFile{kSheet, 11, 2};               // B11: trial-balance file
inline constexpr Cell AccountAnalysis{kSheet, 13, 2};          // B13: Y enables it
inline constexpr Cell SystemCode{kSheet, 14, 2};               // B14: dealer system
inline constexpr Cell NominalCodeLength{kSheet, 15, 2};        // B15: empty = parser's rule
inline constexpr Cell BalancingCode{kSheet, 16, 2};            // B16: NL code to balance TB
inline constexpr Cell RoundingCode{kSheet, 17, 2};             // B17: MA code for rounding
inline constexpr Cell CustomerTextFile{kSheet, 18, 2};         // B18
inline constexpr Cell InterSiteCode{kSheet, 19, 2};            // B19: MA code, inter-site
inline constexpr Cell YearEndDue{kSheet, 20, 2};               // B20
inline constexpr Cell PrintWithDifference{kSheet, 21, 2};      // B21: schedules if difference
inline constexpr Cell BackupToHardDisk{kSheet, 22, 2};         // B22
inline constexpr Cell LastBackupDate{kSheet, 22, 3};           // C22
inline constexpr Cell LastHardDiskBackupDate{kSheet, 22, 4};   // D22
inline constexpr Cell JournalProcessing{kSheet, 23, 2};        // B23
inline constexpr Cell ShowVarianceMonth{kSheet, 24, 2};        // B24
inline constexpr Cell ShowVarianceYtd{kSheet, 25, 2};          // B25
inline constexpr Cell ShowMonthPreviousYtd{kSheet, 26, 2};     // B26
inline constexpr Cell ShowYtdPreviousYear{kSheet, 27, 2};      // B27
inline constexpr Cell ShowZeroValue{kSheet, 28, 2};            // B28
inline constexpr Cell HideZeroRows{kSheet, 29, 2};             // B29
inline constexpr Cell StandAlone{kSheet, 30, 2};               // B30
inline constexpr Cell HeadingsOnSystemMenu{kSheet, 31, 2};     // B31
inline constexpr Cell NominalOnSystemMenu{kSheet, 32, 2};      // B32
inline constexpr Cell NoBackupAtMonthEnd{kSheet, 33, 2};       // B33
inline constexpr Cell ShowMaCode{kSheet, 34, 2};               // B34
inline constexpr Cell ShowLineNo{kSheet, 35, 2};               // B35
inline constexpr Cell NonUkNumbers{kSheet, 36, 2};             // B36: 0.000,00
inline constexpr Cell CompositeReporting{kSheet, 37, 2};       // B37
inline constexpr Cell TwoPagePrinting{kSheet, 38, 2};          // B38
inline constexpr Cell ShowMonthBalances{kSheet, 39, 2};        // B39
inline constexpr Cell PrintLandscape{kSheet, 40, 2};           // B40
inline constexpr Cell BackupFolder{kSheet, 41, 2};             // B41: default backup folder
inline constexpr Cell HidePartsSplLines{kSheet, 42, 2};        // B42
inline constexpr Cell HideFastFitSphLines{kSheet, 42, 4};      // D42
inline constexpr Cell DisablePrinterSelection{kSheet, 43, 2};  // B43

// Page setup F1:J9: one column per kind of print, kind's name in row 1.
namespace page {
inline constexpr int Accounts = 6, Schedules = 7, Reports = 8, AccountsMap = 9, AcctAnal = 10;
inline constexpr int KindRow = 1, TopMargin = 2, BottomMargin = 3, LeftMargin = 4,
                     RightMargin = 5, FooterMargin = 6, CentreAcross = 7, CentreDown = 8,
                     RevisionInFooter = 9;
inline constexpr Cell At(int kind, int row) { return {kSheet, row, kind}; }
}  // namespace page

// Margin lists I14:I22 (decimal point) and J14:J22 (decimal comma): entry p holds p/4.
inline constexpr Cell MarginPoint(int p) { return {kSheet, 14 + p, 9}; }
inline constexpr Cell MarginComma(int p) { return {kSheet, 14 + p, 10}; }
inline constexpr int kMarginEntries = 9;                     // p from 0 to 8
// Report column widths F14:F26: description, MA code, line no, then the value columns.
inline constexpr Cell ReportColumnWidth(int i) { return {kSheet, 14 + i, 6}; }  // i from 0
inline constexpr Cell DaysInMonth{kSheet, 30, 6};              // F30
inline constexpr Cell CumulativeDays{kSheet, 31, 6};           // F31

// Site lookup: a name in E90 gives that site's folder text in E91 and number in E92.
inline constexpr Cell SiteLookupName{kSheet, 90, 5};           // E90
inline constexpr Cell SiteLookupFolder{kSheet, 91, 5};         // E91
inline constexpr Cell SiteLookupNumber{kSheet, 92, 5};         // E92
inline constexpr Cell SiteRows{kSheet, 91, 2};                 // B91: rows in the site table
inline constexpr Cell ActiveSites{kSheet, 93, 2};              // B93: count of active sites

// Site table: site row n at row 95 + n (header row 95), up to LastSiteRow.
struct Sites : Table {
    constexpr Cell Label(int n) const { return At(n, 1); }   // A: "Site n"
    constexpr Cell Name(int n) const { return At(n, 2); }    // B
    constexpr Cell Folder(int n) const { return At(n, 3); }  // C: relative to the company
    constexpr Cell Active(int n) const { return At(n, 4); }  // D: "Y"
    constexpr Cell Number(int n) const { return At(n, 5); }  // E
};
inline constexpr Sites SiteTable{{kSheet, 95}};
inline constexpr int LastSiteRow = 199;
namespace site_col {
inline constexpr int Label = 1, Name = 2, Folder = 3, Active = 4, Number = 5;
}

// A per-site settings row: site s in column G + s.
struct PerSite {
    int row;
    constexpr Cell Of(int site) const { return {kSheet, row, SiteColumn(site)}; }
    constexpr Cell Caption() const { return {kSheet, row, TemplateColumn}; }
};
inline constexpr PerSite SiteCompositeCode{34};   // dealer composite code
inline constexpr PerSite SiteLeadingDigits{35};   // leading digits to remove from codes
inline constexpr PerSite SiteBackupCode{37};      // backup company/site code
inline constexpr PerSite SiteExportFormat{39};    // export name format nnnmmmyy
inline constexpr PerSite SiteExportName{40};      // export file name, no extension
inline constexpr PerSite SiteName{41};            // site/franchise name
inline constexpr PerSite SiteFolder{42};          // site folder
inline constexpr PerSite SiteId{43};              // site number/ID
inline constexpr PerSite SiteExportFolder{44};    // export file path
inline constexpr int kLastExportFolderCol = 100;   // CV44: the last export path a restore keeps
inline constexpr PerSite SiteMapFile{38};         // the site's registered mapping file
inline constexpr Cell RegisteredMapFile = SiteMapFile.Of(1);  // H38: site 1's, read by IR mapping

// Departments: department d (1-25, 21 departments and 4 summaries) at row 44 + d.
struct Departments : Table {
    constexpr Cell Caption(int d) const { return At(d, 1); }      // A
    constexpr Cell PrintArea(int d) const { return At(d, 2); }    // B
    constexpr Cell Consolidate(int d) const { return At(d, 3); }  // C: Y/N
    constexpr Cell PrintOrder(int d) const { return At(d, 4); }   // D: 1-25
    constexpr Cell SplitRow(int d) const { return At(d, 5); }     // E
    constexpr Cell SummaryArea(int d) const { return At(d, 6); }  // F: summary print area
    constexpr Cell Marker(int d) const { return At(d, TemplateColumn); }  // G: "ENABLED"
    constexpr Cell Site(int d, int site) const { return At(d, SiteColumn(site)); }  // Y/N
};
inline constexpr Departments DepartmentTable{{kSheet, 44}};
inline constexpr int kDepartments = 25;
inline constexpr int kSummaries = 4;  // the last four

// The site's own names of department d at row 94 + d, in the site's column.
inline constexpr Cell SiteDepartmentName(int d, int site) { return {kSheet, 94 + d, SiteColumn(site)}; }

// Schedules: schedule k (1-12) at row 74 + k; its report sheet is 25 + k.
struct Schedules : Table {
    constexpr Cell Name(int k) const { return At(k, 1); }         // A
    constexpr Cell PrintArea(int k) const { return At(k, 2); }    // B
    constexpr Cell Consolidate(int k) const { return At(k, 3); }  // C
    constexpr Cell Site(int k, int site) const { return At(k, SiteColumn(site)); }
};
inline constexpr Schedules ScheduleTable{{kSheet, 74}};
inline constexpr int kSchedules = 12;

// Two-page printing: department d at row 124 + d.
struct TwoPages : Table {
    constexpr Cell Consolidated(int d) const { return At(d, 6); }             // F
    constexpr Cell Marker(int d) const { return At(d, TemplateColumn); }      // G: choosable
    constexpr Cell Site(int d, int site) const { return At(d, SiteColumn(site)); }
};
inline constexpr TwoPages TwoPageTable{{kSheet, 124}};

// Analysis reports: report r (1-30) at row 160 + r.
struct AnalysisReports : Table {
    constexpr Cell Heading(int r) const { return At(r, 6); }  // F
    constexpr Cell Site(int r, int site) const { return At(r, SiteColumn(site)); }  // Y/N
};
inline constexpr AnalysisReports AnalysisTable{{kSheet, 160}};

// Import departments: code in F, name in G; system "I" from row 200 on, "IR" at row 300 +
// the department number. A department chosen for a site is "Y" in the site's column.
namespace import_col {
inline constexpr int NewMark = 4;               // D: "New" while newly chosen for a site
inline constexpr int Code = 6;                  // F
inline constexpr int Name = TemplateColumn;     // G
}  // namespace import_col
struct ImportDepartments : Table {
    constexpr Cell NewMark(int n) const { return At(n, import_col::NewMark); }
    constexpr Cell Code(int n) const { return At(n, import_col::Code); }
    constexpr Cell Name(int n) const { return At(n, import_col::Name); }
    constexpr Cell Site(int n, int site) const { return At(n, SiteColumn(site)); }
};
inline constexpr ImportDepartments ImportDepartmentTable{{kSheet, 199}};   // line n: row 199 + n
inline constexpr ImportDepartments MatrixDepartmentTable{{kSheet, 300}};   // department n: row 300 + n
// Each table's rows: "I" lines 1-100 (rows 200-299), "IR" departments 0-99 (rows 300-399).
inline constexpr int kImportDepartmentRows = 100;
inline constexpr int kFirstImportDepartmentRow = 200, kLastImportDepartmentRow = 299;
inline constexpr int kFirstMatrixDepartmentRow = 300, kLastMatrixDepartmentRow = 399;
// A cell of either table by its sheet row.
inline constexpr Cell ImportDepartmentCell(int row, int col) { return {kSheet, row, col}; }

}  // namespace corvanel::maparam
