#pragma once
// The session state: the program-wide variables that every window and procedure shares.
// One instance per run, reached through Session(). No logic lives here.
// Folder variables end with '/'; texts are UTF-8.
#include <string>

#include "platform/dialogs.h"
#include "workbooks/layout_group.h"

namespace corvanel {

class Book;

// What the user may do in the open company, from the register's company table ("F", "R").
enum class AccessLevel { None, Full, ReadOnly };

// Which figures a chart shows; its title names them (ChartDataName).
enum class ChartData { Monthly, Cumulative };
const char* ChartDataName(ChartData kind);

struct SessionState {
    // Paths
    std::string RootFolder;
    std::string CompanyFolder;
    std::string SiteFolder;
    std::string SavedSiteFolder;
    std::string SavedSiteName;

    // Company, site and period
    std::string CompanyName;
    int CompanyNumber = 0;
    int CompanyRowCount = 0;
    int CompanyCount = 0;
    std::string SiteName;
    int SiteNumber = 0;
    int SiteRowCount = 0;
    int UpdateSiteRowCount = 0;
    int SiteMenuCount = 0;
    int SiteIndex = 0;
    int PeriodNumber = 0;
    std::string PeriodText;
    std::string MonthName;
    std::string YearText;

    // User and access
    std::string UserId;
    std::string UserDisplayName;
    bool Supervisor = false;     // register level "S", the supervisor ID or the master password
    int UserColumn = 0;
    AccessLevel CompanyAccess = AccessLevel::None;
    bool SystemAccess = false;
    bool MasterPasswordUsed = false;
    bool ClockSetBack = false;   // the system password's last use is dated after today
    int WrongPasswordCount = 0;

    // Settings copied when the company opens, and revision
    Layout LayoutGroup = Layout::Other;
    std::string CustomerCode;
    std::string SystemCode;      // maparam.vts B14 as stored; what it switches: workbooks/dealer_system.h
    std::string BalancingCode;
    std::string ImportFilePath;
    int MaRoundingCode = 0;      // maparam.vts B17, set by each Generate Accounts run
    int MaInterSiteCode = 0;     // maparam.vts B19, likewise
    bool NoMonthEndBackup = false;  // maparam.vts "Y"
    bool NonUkNumbers = false;   // maparam.vts B36 "Y": amounts are typed as 1.234,56
    std::string RevisionNumber;
    std::string RevisionDate;

    // Flags of a run and the entry windows' sections
    bool NewRecord = false;          // a record window is adding a record, not changing one
    bool BackupFailed = false;       // the last backup stopped or failed
    bool ChangingYearEnd = false;    // the year end runs for a change of year end
    bool ErrorTrapping = true;       // off: Generate lets a fault through (file maintenance)
    int StatsSection = 0;
    int SchedSection = 0;
    int AnalSection = 0;
    int HeadingNumber = 0;
    int LastHeadingNumber = 0;

    // Hand-back values
    std::string PickedPath;
    std::string PickedFileName;
    std::string LastFolder;
    std::string DefaultFolder;
    std::string DefaultFileName;
    std::string FindFileCaption;
    std::string PickedCode;
    std::string PickedCodeText;
    int ListChoice = 0;          // the list line a window hands to the next
    int FoundRow = 0;
    int FoundCol = 0;
    int FindCount = 0;
    int UnmappedCount = 0;
    std::string UnmappedTotal;
    int UnmappedRow = 0;
    corvanel::Answer Answer{};   // the last message box's answer
    std::string FileName;
    std::string ListText;
    std::string BusyText;
    // Composite extract: the site's dealer composite code, the leading characters to drop
    // from nominal codes, and the period mmyy; kept for the run of the program.
    std::string DealerCompositeCode;
    double DigitsToRemove = 0;
    std::string ExtractPeriod;

    // Page setup and report options
    double TopMargin = 0, BottomMargin = 0, LeftMargin = 0, RightMargin = 0, FooterMargin = 0;
    bool CentreAcross = false, CentreDown = false, RevisionInFooter = false;
    double PrintFontSize = 0;
    // The report options of maparam.vts (ReadReportOptions): a column shows unless its option
    // is "N", zero values only for "Y".
    bool ShowVarianceMonth = true, ShowVarianceYtd = true, ShowMonthPreviousYtd = true,
         ShowYtdPreviousYear = true, ShowZeroValue = false;
    int SplitRow = 0;
    int DrillLine = 0;           // the MA line the drill-down window shows
    int Copies = 0;
    std::string PrintArea;
    // Printing: the print dialog's books built, the printer current when it opened, and the
    // month a re-print prints
    bool BooksLoaded = false;
    int PreviousPrinterIndex = 0;
    int ReprintMonth = 0;
    std::string ReprintMonthText;

    // Scratch
    int FileType = 0;
    int FirstRow = 0, LastRow = 0, CurrentRow = 0, ParentRow = 0;
    int RangeStart = 0, RangeEnd = 0;
    int ColumnNumber = 0;
    int PeriodShift = 0;         // months the history moves at a change of year end
    int SheetNumber = 0;
    std::string DeptName;
    ChartData ChartDataKind = ChartData::Monthly;

    // History transfer: the last history export's year word, its label and sheet
    std::string HistoryYearWord;
    std::string HistoryLabel;
    int HistorySheet = 0;
};

// The one instance of the run.
SessionState& Session();
// Every variable back to empty (program start; tests).
void ResetSession();

// The find-hit handler of the nominal database: Generate learns where a nominal code
// stands from the hit that the find reports (FoundRow, FoundCol).
void NoteFoundCell(int row, int col);

// The company's settings from its maparam.vts (param, read from companyFolder, which ends
// '/') as opening the company leaves them: CompanyFolder, the first site's SiteFolder and
// SiteName, SiteNumber 1, the system and balancing codes, the trial-balance path, the layout
// group and the rest of what the main window takes. Throws when a stored folder leads
// outside the company's or the site-menu count is not a number.
void TakeCompanySettings(const Book& param, const std::string& companyFolder);

}  // namespace corvanel
