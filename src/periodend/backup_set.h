#pragma once
// The backup set: the .bak copies, the backup workbook mabackup.vts, the identity workbook
// siteid.vts, the site zip and the per-site archive. Names, places and layout live here for
// the backup, the month end, the year end, restore and file maintenance.
#include <set>
#include <string>
#include <vector>

#include "workbooks/cell.h"

namespace corvanel {

class Book;
struct BookData;

// mabackup.vts, sheet 1: the first and last column of each block (rows as in the source;
// titles in row 1).
namespace mabackup {
inline constexpr int kSheet = 1, kTitleRow = 1;
// History sheet s (1-5): its twelve months in columns 12(s - 1) + 1 on.
constexpr int HistoryCol(int s) { return 12 * (s - 1) + 1; }
inline constexpr int kLastHistoryCol = 60;                   // BH
inline constexpr int kRecordsCol = 67, kLastRecordsCol = 73;  // BO:BU: records E:K
inline constexpr int kMonthEndCol = 74;                       // BV: records P (N for Tolverin)
inline constexpr int kSwitchesCol = 75, kLastSwitchesCol = 79;            // BW:CA
// CB: records N, the month movement, beside P (not in the Tolverin layout, whose column 74
// holds it). Archives made before it was carried have no title here.
inline constexpr int kMovementCol = 80;
inline constexpr char kMovementTitle[] = "MONTH MOVEMENTS";
inline constexpr int kHeadingsCol = 84, kLastHeadingsCol = 101;           // CF:CW
inline constexpr int kCumulativesCol = 105, kLastCumulativesCol = 108;    // DA:DD
inline constexpr int kScheduleCol = 109, kLastScheduleCol = 110;          // DE:DF
inline constexpr int kScheduleMonthsCol = 112, kLastScheduleMonthsCol = 123;      // DH:DS
inline constexpr int kLastYearMonthsCol = 125, kLastLastYearMonthsCol = 136;      // DU:EF
inline constexpr int kTolverinCol = 140, kLastTolverinCol = 141;          // EJ:EK
// EL:EW: the Dravel layout's twelve rolling months (madata AT:BE, MA rows), as the month ends
// rolled them: the history cannot give them back. Archives made before they were carried
// have no title here.
inline constexpr int kRollingCol = 142, kLastRollingCol = 153;
inline constexpr char kRollingTitle[] = "ROLLING MONTHS";
}  // namespace mabackup

// Which of a site's books a block of the backup workbook comes from.
enum class BackupSource { Hist, Dbase, Head, Data };

// One block of mabackup.vts: columns col1..col2, rows row1..row2, title in row 1 of col1
// ("" for none), copied from sheet `sheet` of the source from column srcCol1 on.
struct BackupBlock {
    int col1, col2;
    const char* title;
    int row1, row2;
    BackupSource source;
    int sheet;
    int srcCol1;
};

// The blocks in the order they are written (the Tolverin layout has its own column 74 and
// the block of columns 140-141, the Dravel layout the block of columns 142-153).
std::vector<BackupBlock> BackupBlocks(bool tolverin, bool dravel = false);

// Copies rows row1..row2 of columns srcCol1.. of src's sheet over dstCol1..dstCol2 of dst's
// (CopyRangeFrom), cut down to the rows where either holds a cell: copying an empty cell over
// an empty one changes nothing, and the blocks run far past the lines a site uses (the
// database's to row 16384).
void CopyRowsInUse(Book& dst, int dstSheet, int row1, int dstCol1, int row2, int dstCol2, const Book& src,
                   int srcSheet, int srcCol1);

// Builds the backup workbook in `backup` (emptied first) from the site's books, then empties
// the cells holding the number zero in columns 1-60 (rows 5-3160) and 105-140 (rows 5-6100).
void BuildBackupBook(Book& backup, const Book& hist, const Book& dbase, const Book& head,
                     const Book& data, bool tolverin, bool dravel = false);

// Whether a block of any layout takes column c of sheet `sheet` of the source's workbook.
bool BackedUp(BackupSource source, int sheet, int c);
// A copy of the columns of a site workbook read whole that a block of any layout takes: the
// backup needs no more of it.
BookData BackupColumns(BackupSource source, BookData& whole);
// The same read from a file, for a workbook read for the backup alone: the other columns'
// cells are passed over unparsed.
void ReadBackupColumns(BackupSource source, const std::string& path, BookData& out);

// siteid.vts: A1 the company name, A2 the site name, both text.
namespace siteid {
inline constexpr workbooks::Cell CompanyName{1, 1, 1};  // A1
inline constexpr workbooks::Cell SiteName{1, 2, 1};     // A2
inline constexpr workbooks::Cell Period{1, 3, 1};       // A3: the period the set was written for
}  // namespace siteid
void BuildSiteIdBook(Book& id, const std::string& companyName, const std::string& siteName,
                     const std::string& period);

// The site's backup code (maparam's per-site row 37), or "co" and the company number.
std::string SiteBackupCode(const Book& param, int siteIndex, int companyNumber);

// "corv " code " site" index " " month year ".zip": the month word in lower case followed by
// the last two characters of the period caption, and " year end" before ".zip" for the set
// of a closed year.
std::string ArchiveName(const std::string& backupCode, int siteIndex, const std::string& monthWord,
                        const std::string& periodCaption, bool yearEnd = false);

// The .bak copies: the four company files and the four site workbooks.
struct BakCopy {
    const char* copy;    // "maparam.bak"
    const char* source;  // "maparam.vts"
    bool company;        // from the company folder (else the site folder)
};
const std::vector<BakCopy>& BakCopies();

// Makes the eight copies in siteFolder's backup folder, creating it. A source that does not
// exist is passed over and leaves the older copy; each copy is written whole or not at all.
// Returns the copies that could not be made (with the reason).
std::vector<std::string> MakeBakCopies(const std::string& companyFolder,
                                       const std::string& siteFolder);

// Tells which .bak copies could not be made and that the run (a "month end", a "year end")
// has been stopped before anything was changed.
void ReportFailedCopies(const std::vector<std::string>& failed, const std::string& title,
                        const std::string& run);

// The names an archive of the set may hold; restore extracts no other.
const std::set<std::string>& ArchiveEntryNames();

// The site's backup folder (siteFolder ends '/'), ending '/'.
std::string SiteBackupFolder(const std::string& siteFolder);

// Reads a workbook that must be one of ours (type 5): a text or Excel file of the same name
// is a damaged workbook here. Throws std::runtime_error naming the file.
void ReadWorkbook(Book& book, const std::string& path);

}  // namespace corvanel
