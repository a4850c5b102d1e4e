/*
 * Defines the column layout of the backup workbook and builds that workbook from a site's history,
 * database, headings and data books. One table of blocks drives both sides: BuildBackupBook copies
 * along it, and BackedUp asks it which source columns are worth keeping or reading, so a block
 * added there reaches both. Building runs in a fixed order: empty the book, copy the blocks, then
 * strip stored zeros. The rest settles what surrounds that workbook: the identity book, the
 * archive's name and permitted entries, and the .bak copies with the message for those that fail.
 */
#include "periodend/backup_set.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/dialogs.h"
#include "platform/file_copy.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

// Gives back a reference to one of the caller's four books, so nothing is copied and the result
// lives only as long as they do.
const Book& SourceOf(BackupSource s, const Book& hist, const Book& dbase, const Book& head,
                     const Book& data) {
    switch (s) {
        case BackupSource::Hist: return hist;
        case BackupSource::Dbase: return dbase;
        case BackupSource::Head: return head;
        case BackupSource::Data: return data;
    }
    // Not reached for the four named sources; it gives the function a result for a value outside
    // the enum.
    return hist;
}

// Stored zeros are left out: zero months and zero schedule values take no room. A run of
// stored cells that are all zeros (the months not reached yet) goes in one clear of its rows
// rather than cell by cell: nothing else is stored between them.
void EmptyZeros(Book& b, int row1, int row2, int col1, int col2) {
    // Clears only plain numbers equal to zero; text and formulas stay, even a formula whose result
    // is 0. With zeros stored in rows 10, 12 and 20 and a 5 in row 13, the runs are 10-12 and
    // 20-20: row 11 holds nothing, so it does not break the first run, while the 5 ends it.
    Sheet& sheet = b.Data().sheets.at(mabackup::kSheet - 1);
    std::vector<std::pair<int, int>> runs;
    const int active = b.ActiveSheet();
    b.SetActiveSheet(mabackup::kSheet);
    for (int c = col1; c <= col2 && c <= static_cast<int>(sheet.columns.Width()); ++c) {
        runs.clear();
        const Column& column = sheet.columns[c - 1];
        bool open = false;
        for (auto it = column.lower_bound(row1); it != column.end() && it->first <= row2; ++it) {
            const bool zero =
                !it->second.IsFormula() && it->second.value.IsNumber() && it->second.value.number == 0;
            if (!zero) open = false;
            else if (open) runs.back().second = it->first;
            else {
                runs.emplace_back(it->first, it->first);
                open = true;
            }
        }
        // The runs are gathered before any is cleared, because clearing removes cells from the
        // very column the loop above walks through.
        for (const auto& [first, last] : runs) b.ClearRange(first, c, last, c, ClearKind::All);
    }
    // ClearRange takes no sheet number, so the backup sheet was made active for it; the caller's
    // active sheet is put back here.
    b.SetActiveSheet(active);
}

}  // namespace

// The order matters to readers of the list as well as to the copy. The plain and the Tolverin
// layouts both come to 14 blocks, since Tolverin gains columns 140-141 but goes without column 80;
// Dravel adds a fifteenth. Each block must be as wide in the source as in the backup, because only
// the first source column is stored.
std::vector<BackupBlock> BackupBlocks(bool tolverin, bool dravel) {
    using S = BackupSource;
    using namespace mabackup;
    namespace rec = madbase::rec;
    constexpr int kMaFirst = mahist::kFirstRow, kMaLast = mahist::kLastMaRow;
    constexpr int kRecFirst = madbase::kFirstRecordRow, kRecLast = madbase::kLastRecordRow;
    constexpr int kShFirst = madata::kFirstShRow, kShLast = madata::kLastShRow;
    // One year of history takes twelve columns: sheet 2 goes to columns 13-24 and sheet 3 to
    // 25-36, each read from the first month column of its own sheet.
    const auto year = [](int sheet, const char* title) {
        return BackupBlock{HistoryCol(sheet), HistoryCol(sheet) + 11, title, kMaFirst, kMaLast,
                           S::Hist, sheet, mahist::kFirstMonthCol};
    };
    std::vector<BackupBlock> blocks = {
        year(mahist::kCurrentYear, "CURRENT DATA"),
        year(mahist::kLastYear, "LAST YEAR DATA"),
        year(mahist::kPrev1, "PREV1 DATA"),
        year(mahist::kPrev2, "PREV2 DATA"),
        year(mahist::kBudget, "BUDGET DATA"),
        {kRecordsCol, kLastRecordsCol, "DATABASE", kRecFirst, kRecLast, S::Dbase, madbase::kRecords,
         rec::Code},
    };
    // The previous month's codes and balances of the Tolverin layout, then the month-end
    // column: its month movement there, the previous month's year-to-date balance elsewhere.
    if (tolverin)
        blocks.push_back({kTolverinCol, kLastTolverinCol, "", kRecFirst, kRecLast, S::Dbase,
                          madbase::kRecords, rec::LastMonthCode});
    blocks.push_back({kMonthEndCol, kMonthEndCol, "", kRecFirst, kRecLast, S::Dbase, madbase::kRecords,
                      tolverin ? rec::MonthMovement : rec::LastMonthEnd});
    // The drill-down's and the balances' month, as the last Generate left it.
    if (!tolverin)
        blocks.push_back({kMovementCol, kMovementCol, kMovementTitle, kRecFirst, kRecLast, S::Dbase,
                          madbase::kRecords, rec::MonthMovement});
    // Kept apart from the first list because the blocks that depend on the layout have to come
    // before these.
    const BackupBlock rest[] = {
        {kSwitchesCol, kLastSwitchesCol, "SWITCH CODES", madbase::kFirstSwitchSheetRow,
         madbase::kLastSwitchSheetRow, S::Dbase, madbase::kSwitches, 1},
        {kHeadingsCol, kLastHeadingsCol, "HEADINGS", mahead::kFirstImportedRow,
         mahead::kLastImportedRow, S::Head, mahead::kHeadings, mahead::line_col::Text},
        {kCumulativesCol, kLastCumulativesCol, "CURRENT CUMULATIVES", madata::kFirstMaRow,
         madata::kLastMaRow, S::Data, madata::kData, madata::ma::BackedUpFirst},
        {kScheduleCol, kLastScheduleCol, "SCHEDULE DATA", kShFirst, kShLast, S::Data, madata::kData,
         madata::sh::Ledger},
        {kScheduleMonthsCol, kLastScheduleMonthsCol, "PREV SCHEDULE/ACCOUNT ANALYSIS DATA", kShFirst,
         kShLast, S::Data, madata::kData, madata::kFirstMonthTotalCol},
        {kLastYearMonthsCol, kLastLastYearMonthsCol, "LAST YEAR SCHEDULE/ACCOUNT ANALYSIS DATA",
         mahist::kFirstRow, mahist::kLastShRow, S::Hist, mahist::kLastYear,
         mahist::kFirstScheduleMonthCol},
    };
    blocks.insert(blocks.end(), std::begin(rest), std::end(rest));
    if (dravel)
        blocks.push_back({kRollingCol, kLastRollingCol, kRollingTitle, madata::kFirstMaRow,
                          madata::kLastMaRow, S::Data, madata::kData, madata::kOldestRollingCol});
    return blocks;
}

namespace {

// The first and last rows within row1..row2 that hold a cell in any of the columns, or false.
bool OccupiedRows(const Sheet& sheet, int col1, int col2, int row1, int row2, int& first, int& last) {
    // When no cell is found the result is false and first and last are left untouched, so callers
    // must test it before using them.
    bool any = false;
    for (int c = col1; c <= col2; ++c) {
        const Column& column = sheet.columns[c - 1];
        const auto from = column.lower_bound(row1);
        if (from == column.end() || from->first > row2) continue;
        // The check above proved a cell at or before row2, so stepping back one is always
        // possible. With cells in rows 3, 8 and 40 and the range 5-30, from is row 8 and the cell
        // before row 40 is row 8 again.
        const int to = std::prev(column.upper_bound(row2))->first;
        first = any ? std::min(first, from->first) : from->first;
        last = any ? std::max(last, to) : to;
        any = true;
    }
    return any;
}

}  // namespace

void CopyRowsInUse(Book& dst, int dstSheet, int row1, int dstCol1, int row2, int dstCol2, const Book& src,
                   int srcSheet, int srcCol1) {
    const int srcCol2 = srcCol1 + (dstCol2 - dstCol1);
    int srcFirst = 0, srcLast = 0, dstFirst = 0, dstLast = 0;
    // The target is measured too: where it holds a cell and the source does not, the empty source
    // cell must still be copied over it, or an old figure would survive.
    const bool inSource =
        OccupiedRows(src.Data().sheets.at(srcSheet - 1), srcCol1, srcCol2, row1, row2, srcFirst, srcLast);
    const bool inTarget =
        OccupiedRows(dst.Data().sheets.at(dstSheet - 1), dstCol1, dstCol2, row1, row2, dstFirst, dstLast);
    if (!inSource && !inTarget) return;
    // A side without cells borrows the other's rows, so its starting 0 never enters the result.
    // Source rows 10-50 and target rows 5-20 give 5-50; source rows 10-50 with an empty target
    // give 10-50.
    const int first = std::min(inSource ? srcFirst : dstFirst, inTarget ? dstFirst : srcFirst);
    const int last = std::max(inSource ? srcLast : dstLast, inTarget ? dstLast : srcLast);
    dst.CopyRangeFrom(dstSheet, first, dstCol1, last, dstCol2, src, srcSheet, first, srcCol1, last, srcCol2);
}

void BuildBackupBook(Book& backup, const Book& hist, const Book& dbase, const Book& head,
                     const Book& data, bool tolverin, bool dravel) {
    using namespace mabackup;
    // Starting from a new book means that nothing from an earlier site can remain when the same
    // book is used again.
    backup.NewBook();
    backup.SetAutoRecalc(false);
    for (const BackupBlock& b : BackupBlocks(tolverin, dravel)) {
        if (*b.title) backup.SetCellText(kSheet, kTitleRow, b.col1, b.title);
        const Book& src = SourceOf(b.source, hist, dbase, head, data);
        CopyRowsInUse(backup, kSheet, b.row1, b.col1, b.row2, b.col2, src, b.sheet, b.srcCol1);
    }
    // Must follow the copying, which brings the zeros in. Columns 61-104 are left out of both
    // calls, so a zero balance or month movement among the database records stays stored as 0.
    EmptyZeros(backup, mahist::kFirstRow, mahist::kLastMaRow, HistoryCol(1), kLastHistoryCol);
    EmptyZeros(backup, madata::kFirstShRow, madata::kLastShRow, kCumulativesCol, kTolverinCol);
    backup.SetAutoRecalc(true);
}

// Joins the blocks of the plain, Tolverin and Dravel layouts, so a caller can choose columns
// before knowing which layout the site has. Sheets and columns count from 1. Rows play no part: a
// column that any block takes is kept from top to bottom.
bool BackedUp(BackupSource source, int sheet, int c) {
    // Built on the first call and only read afterwards; C++ makes that first building happen once
    // even when several threads arrive together.
    static const std::vector<BackupBlock> blocks = [] {
        std::vector<BackupBlock> all = BackupBlocks(false);
        for (const BackupBlock& b : BackupBlocks(true)) all.push_back(b);
        for (const BackupBlock& b : BackupBlocks(false, true)) all.push_back(b);
        return all;
    }();
    for (const BackupBlock& b : blocks)
        if (b.source == source && b.sheet == sheet && c >= b.srcCol1 && c <= b.srcCol1 + (b.col2 - b.col1))
            return true;
    return false;
}

// The source is not const because its cells are moved out and back: it ends as it began, but no
// other thread may read it during the call.
BookData BackupColumns(BackupSource source, BookData& whole) {
    // Everything but the cells is copied as it stands; the cells are set aside meanwhile.
    std::vector<ColumnTable> cells(whole.sheets.size());
    for (std::size_t s = 0; s < whole.sheets.size(); ++s) cells[s] = std::move(whole.sheets[s].columns);
    BookData out = whole;
    for (std::size_t s = 0; s < whole.sheets.size(); ++s) {
        // The cells return to the source before any column is picked, since the picking copies
        // from there.
        whole.sheets[s].columns = std::move(cells[s]);
        const ColumnTable& from = whole.sheets[s].columns;
        ColumnTable& to = out.sheets[s].columns;
        to = ColumnTable{};
        for (std::size_t c = 0; c < from.Width(); ++c)
            if (!from[c].empty() && BackedUp(source, static_cast<int>(s) + 1, static_cast<int>(c) + 1))
                to.Edit(c) = from[c];
    }
    return out;
}

// Uses the same test as BackupColumns, so both ways of loading a book keep the same columns.
void ReadBackupColumns(BackupSource source, const std::string& path, BookData& out) {
    fileio::ReadVtsColumns(path, out, [source](int sheet, int col) { return BackedUp(source, sheet, col); });
}

void BuildSiteIdBook(Book& id, const std::string& companyName, const std::string& siteName,
                     const std::string& period) {
    id.NewBook();
    SetCellText(id, siteid::CompanyName, companyName);
    SetCellText(id, siteid::SiteName, siteName);
    SetCellText(id, siteid::Period, period);
}

// A site without a code of its own in company 3 gets "co3".
std::string SiteBackupCode(const Book& param, int siteIndex, int companyNumber) {
    std::string code = CellText(param, maparam::SiteBackupCode.Of(siteIndex));
    if (code.empty()) code = "co" + std::to_string(companyNumber);
    return code;
}

// Code "co3", site 2, month "March" and a caption ending in "2024" give "corv co3 site2
// march24.zip", or "corv co3 site2 march24 year end.zip" for a closed year.
std::string ArchiveName(const std::string& backupCode, int siteIndex, const std::string& monthWord,
                        const std::string& periodCaption, bool yearEnd) {
    std::string month = monthWord;
    for (char& c : month) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A caption shorter than two characters is used whole; without the test the subtraction would
    // wrap round and substr would throw.
    const std::string year =
        periodCaption.size() >= 2 ? periodCaption.substr(periodCaption.size() - 2) : periodCaption;
    return "corv " + backupCode + " site" + std::to_string(siteIndex) + " " + month + year +
           (yearEnd ? " year end" : "") + ".zip";
}

const std::vector<BakCopy>& BakCopies() {
    static const std::vector<BakCopy> copies = {
        {"maparam.bak", "maparam.vts", true}, {"madate.bak", "madate.vts", true},
        {"macons.bak", "macons.vts", true},   {"import.bak", "import.txt", true},
        {"madbase.bak", "madbase.vts", false}, {"mahead.bak", "mahead.vts", false},
        {"mahist.bak", "mahist.vts", false},   {"madata.bak", "madata.vts", false},
    };
    return copies;
}

// Plain joining: "site1/" gives "site1/backup/", while a folder without its final slash would give
// "site1backup/".
std::string SiteBackupFolder(const std::string& siteFolder) { return siteFolder + "backup/"; }

// An empty result means that nothing failed, not that eight copies were made, as missing sources
// are not reported.
std::vector<std::string> MakeBakCopies(const std::string& companyFolder,
                                       const std::string& siteFolder) {
    std::vector<std::string> failed;
    const std::string folder = SiteBackupFolder(siteFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Without the folder no copy can succeed, so the folder itself is the single failure reported.
    // A folder that already exists is no error.
    if (ec) {
        failed.push_back(folder + " (" + ec.message() + ")");
        return failed;
    }
    std::vector<CopyOrder> copies;
    for (const BakCopy& c : BakCopies()) {
        const std::string source = (c.company ? companyFolder : siteFolder) + c.source;
        if (!fs::is_regular_file(source, ec)) continue;
        // Workbooks and import.txt are only ever replaced whole.
        copies.push_back({source, folder + c.copy, true});
    }
    // Each copied beside the old copy, checked whole and only then renamed over it.
    return ReplaceWithCopies(copies);
}

// Shows the message whatever the list holds, so it is to be called only when a copy failed;
// stopping the run is left to the caller.
void ReportFailedCopies(const std::vector<std::string>& failed, const std::string& title,
                        const std::string& run) {
    std::string list;
    for (const std::string& f : failed) list += "\n" + f;
    TheDialogs().Msg(ShownPaths("The safety copies below could not be made, so the " + run +
                                " has been stopped before any figure was rolled:" + list),
                     title, Buttons::OK, Icon::Critical);
}

// Names match exactly, capitals included. The four site workbooks are absent because their
// backed-up columns travel inside mabackup.vts.
const std::set<std::string>& ArchiveEntryNames() {
    static const std::set<std::string> names = {"siteid.vts", "mabackup.vts", "macomp.vts",
                                                "maparam.vts", "madate.vts",  "maprofile.vts",
                                                "import.txt"};
    return names;
}

// ReadFile reports the type of what it read, so the test can only follow the reading; after a
// throw the book's contents are not to be used.
void ReadWorkbook(Book& book, const std::string& path) {
    if (book.ReadFile(path) != FileType::Workbook)
        throw std::runtime_error(path + " is damaged or is not a Corvanel workbook");
}

}  // namespace corvanel
