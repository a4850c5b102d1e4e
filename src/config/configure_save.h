#pragma once
// The save of the Configure window, without the window: the checks of every tab, then the
// options into maparam.vts, the periods into madate.vts, the department names and vehicle
// sections into mahead.vts, and the rebuild of the workbooks derived from them (the trend
// template's month row, and the current site's history, nominal database, data and report
// workbooks). Every workbook is prepared in memory and all are written together, so that a
// failure leaves every file as it was.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "config/entry_checks.h"
#include "workbooks/layout_group.h"

namespace corvanel {
class Book;
struct SessionState;
namespace workbooks {
struct Cell;
}

// The 19 accounting systems in the order of the window's list, and their codes.
struct AccountingSystem {
    const char* name;
    const char* code;
};
const std::array<AccountingSystem, 19>& AccountingSystems();
// Position of a code in the list, -1 when it is not one of them.
int SystemIndex(const std::string& code);

// What the eight tabs hold, as typed. Indexes follow the controls: options[i] is Check(i)
// (i = 1 to 6), departmentNames[d - 1] is department d, widths[i - 1] is Text10(i).
struct ConfigureEntries {
    // Tab 0, "Operating Mode"
    int systemIndex = -1;  // -1: no entry chosen, B14 keeps its code
    std::string interSiteCode;
    bool scheduleDifference = false, backupToDisk = false, accountAnalysis = false,
         moveHeadings = false, moveRecords = false, standAlone = false,
         noMonthEndBackup = false, nonUkNumbers = false, composites = false,
         twoPagePrinting = false, disablePrinterSelection = false;
    std::array<bool, 7> options{};  // [1] journals, [2..6] "Show ..." options
    // Tab 1
    std::array<std::string, 25> departmentNames;
    // Tab 2
    std::string firstPeriod, processingPeriod, processingYear;
    // Tab 3, pair i at [i - 1]
    std::array<std::string, 12> debitCodes, creditCodes;
    // Tabs 4 and 5
    std::array<std::string, 25> departmentAreas;
    std::array<std::string, 12> scheduleAreas;
    // Tab 6
    int reportStyle = 0;  // 1, 2, or 0 when neither option is selected
    bool hideZeroRows = false, showMaCode = false, showLineNo = false, hideParts = false,
         hideFastFit = false;
    std::array<std::string, 13> widths;
    // Tab 7
    bool namedSections = false;
    std::array<bool, 6> sectionUsed{};
    std::array<std::string, 6> sectionNames;
};

// The maparam.vts option of Check(i), i = 1 to 6: journals, then the five "Show ..." options.
workbooks::Cell CheckOption(int i);

// The first entry that cannot be stored as its readers need it, or nullopt.
std::optional<EntryProblem> CheckConfigure(const ConfigureEntries& e);

// A period box's text as a period, 1 to 12, or nullopt.
std::optional<int> ParsePeriod(const std::string& text);

// The books the window loaded: maparam.vts, madate.vts and mahead.vts of the company and
// the current site. The save writes the entries into them.
struct ConfigureBooks {
    Book& MaParam;
    Book& MaDate;
    Book& MaHead;
};

struct ConfigureResult {
    // False when the "Standard" layout has no report style 1 or 2: the site's report
    // workbook was left as it was.
    bool reportRebuilt = true;
};

// Writes the checked entries and rebuilds the derived workbooks of the current site; every
// file is written together at the end. Session values read: RootFolder, CompanyFolder,
// SiteFolder, SiteNumber, LayoutGroup; on success SystemCode and NoMonthEndBackup follow.
// Throws std::runtime_error naming the workbook that failed; the books have then been
// changed in memory and the caller reads them again.
ConfigureResult SaveConfigure(ConfigureBooks books, const ConfigureEntries& e, SessionState& s,
                              const std::function<void(int)>& progress);

// The report column width (1/256 character) of column col (1 to 32) of the report sheets
// for a layout group, from the thirteen widths in characters; 0 when the column keeps its
// width.
int ReportColumnWidth(Layout layoutGroup, int col, const std::array<double, 13>& w);

}  // namespace corvanel
