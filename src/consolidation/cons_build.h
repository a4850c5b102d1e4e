#pragma once
// The consolidation build: every active site's month data added up into the company's
// consolidation workbook (macons.vts), the consolidated image pasted over a data workbook,
// and the company's report template laid over it. The consolidated printing, the view and
// the two consolidation exports run it first, each in its own books and with its own status
// texts; the build itself writes nothing to disk.
#include <functional>
#include <string>
#include <vector>

namespace corvanel {

class Book;

// The books the build works in: the main window's for the printing and the exports, the
// view's own for the view.
struct ConsolidationBooks {
    Book& MaParam;   // the company's maparam.vts
    Book& MaCons;    // macons.vts, each active site's values pasted into its sheet
    Book& MaData;    // each active site's madata.vts in turn; at the end the last one with
                     // sheet 1 A1:BH6100 overwritten by the consolidated image
    Book& MaReport;  // the report template with its switch cells, recalculated over MaData
                     // (left bound to MaData as "madata.vts")
    Book* MaDate = nullptr;  // madate.vts, read when BuildSteps::readDates
};

// What differs between the operations that run the build: status texts, progress values
// and the optional steps. The defaults are those of the consolidated printing.
struct BuildSteps {
    int consLoadedProgress = 10;  // once macons.vts is read; -1 leaves the bar alone
    // Panel 3 during a site's turn: "  Consolidating " + site + siteTextEnd.
    std::string siteTextEnd = " files - please wait...  ";
    std::string buildingText = "  Building consolidated print report - please wait...  ";
    int buildingProgress = 50;
    int copiedProgress = 70;      // once the consolidated sheet is on the clipboard
    bool readDates = true;        // madate.vts into MaDate (required then), PeriodNumber from C3
    // Shown (with its progress) after the group name is written, before the template.
    std::string templateText;
    int templateProgress = -1;
    bool loadTemplate = true;     // the report template and its recalculation
    int finalProgress = 100;      // -1 leaves the bar alone
    // Called with each active site's madata.vts as soon as it is read (SiteFolder and
    // SiteName point at the site); false stops the build there.
    std::function<bool(const Book& siteData)> checkSite;
};

// The printing's steps (madate.vts read as well) and the view's.
BuildSteps PrintingSteps();
BuildSteps ViewSteps();

// Runs the build. The caller has saved SiteFolder and SiteName (SavedSite below) and
// switched the busy state on. Returns false when checkSite stopped it. Throws
// std::runtime_error naming the workbook when one cannot be read, and when an active site's
// row lies beyond the 20 site sheets of macons.vts (nothing is read then).
bool BuildConsolidation(const ConsolidationBooks& books, const BuildSteps& steps = PrintingSteps());

// How each cell of the consolidated image comes from the sites' cells, as the template's
// rule cells of sheet 1 say (workbooks/macons.h).
struct ConsolidationRules {
    enum Kind : char { Sum, Identity, Ratio };
    std::vector<Kind> rows, cols;  // rows 1-6100, columns 1-60
    bool Empty() const;            // no rule at all: a workbook older than the rules
    Kind Of(int row, int col) const;
};
ConsolidationRules ReadConsolidationRules(const Book& cons);

// What a recalculation of macons.vts gives its sheet 1 (A1:BH6100, but AA:AC, which hold
// the headings' schedule lines): for each cell, by its rule, the sum of the numbers in that
// cell of the 20 site sheets, or their mean (a ratio), or for an identity the first site
// sheet's value that is not empty; where no site sheet holds a number, the first value that
// is not empty. A cell empty on every site sheet is empty. The first form reads the rules
// from cons itself.
void ConsolidateSiteSheets(Book& cons);
void ConsolidateSiteSheets(Book& cons, const ConsolidationRules& rules);

// The consolidation headings (sheet 22, the heading blocks of the departments) give the
// consolidated image its MA line texts (column A of sheet 1), as a site's headings give
// its data workbook its own.
void ApplyConsolidationHeadings(Book& cons);

// The consolidated title of a report sheet: the upper-cased company name and
// " - CONSOLIDATED"; WriteConsolidatedTitle enters it into A1 of the sheet.
std::string ConsolidatedTitle(const std::string& companyName);
void WriteConsolidatedTitle(Book& report, int sheet);

// Copies SiteFolder and SiteName into SavedSiteFolder and SavedSiteName, and puts them back
// when it goes, on every way out.
class SavedSite {
public:
    SavedSite();
    ~SavedSite();
    SavedSite(const SavedSite&) = delete;
    SavedSite& operator=(const SavedSite&) = delete;
};

}  // namespace corvanel
