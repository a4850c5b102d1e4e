#include "periodend/backup_set.h"

#include <QDate>
#include <QLocale>

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "platform/book.h"
#include "platform/book_data.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

constexpr int kSiteColumnBase = 7;

const Book& SourceOf(BackupSource s, const Book& hist, const Book& dbase, const Book& head,
                     const Book& data) {
    switch (s) {
        case BackupSource::Hist: return hist;
        case BackupSource::Dbase: return dbase;
        case BackupSource::Head: return head;
        case BackupSource::Data: return data;
    }
    return hist;
}

// Stored zeros are left out: zero months and zero schedule values take no room.
void EmptyZeros(Book& b, int row1, int row2, int col1, int col2) {
    Sheet& sheet = b.Data().sheets.at(0);
    std::vector<int> rows;
    for (int c = col1; c <= col2; ++c) {
        rows.clear();
        const Column& column = sheet.columns[c - 1];
        for (auto it = column.lower_bound(row1); it != column.end() && it->first <= row2; ++it)
            if (!it->second.IsFormula() && it->second.value.IsNumber() && it->second.value.number == 0)
                rows.push_back(it->first);
        for (int r : rows) b.ClearCell(1, r, c);
    }
}

}  // namespace

std::vector<BackupBlock> BackupBlocks(bool tolverin) {
    using S = BackupSource;
    std::vector<BackupBlock> blocks = {
        {1, 12, "CURRENT DATA", 5, 3160, S::Hist, 1, 5},
        {13, 24, "LAST YEAR DATA", 5, 3160, S::Hist, 2, 5},
        {25, 36, "PREV1 DATA", 5, 3160, S::Hist, 3, 5},
        {37, 48, "PREV2 DATA", 5, 3160, S::Hist, 4, 5},
        {49, 60, "BUDGET DATA", 5, 3160, S::Hist, 5, 5},
        {67, 73, "DATABASE", 5, 16384, S::Dbase, 2, 5},
    };
    // The previous month's codes and balances of the Tolverin layout, then column 74: its
    // month movement there, the previous month's year-to-date balance elsewhere.
    if (tolverin) blocks.push_back({140, 141, "", 5, 16384, S::Dbase, 2, 27});
    blocks.push_back({74, 74, "", 5, 16384, S::Dbase, 2, tolverin ? 14 : 16});
    const BackupBlock rest[] = {
        {75, 79, "SWITCH CODES", 2, 50, S::Dbase, 3, 1},
        {84, 101, "HEADINGS", 2, 5100, S::Head, 1, 1},
        {105, 108, "CURRENT CUMULATIVES", 5, 3160, S::Data, 1, 9},
        {109, 110, "SCHEDULE DATA", 5, 6100, S::Data, 1, 30},
        {112, 123, "PREV SCHEDULE/ACCOUNT ANALYSIS DATA", 5, 6100, S::Data, 1, 34},
        {125, 136, "LAST YEAR SCHEDULE/ACCOUNT ANALYSIS DATA", 5, 6100, S::Hist, 2, 34},
    };
    blocks.insert(blocks.end(), std::begin(rest), std::end(rest));
    return blocks;
}

void BuildBackupBook(Book& backup, const Book& hist, const Book& dbase, const Book& head,
                     const Book& data, bool tolverin) {
    backup.NewBook();
    backup.SetAutoRecalc(false);
    for (const BackupBlock& b : BackupBlocks(tolverin)) {
        if (*b.title) backup.SetCellText(1, 1, b.col1, b.title);
        const Book& src = SourceOf(b.source, hist, dbase, head, data);
        backup.CopyRangeFrom(1, b.row1, b.col1, b.row2, b.col2, src, b.sheet, b.row1, b.srcCol1,
                             b.row2, b.srcCol1 + (b.col2 - b.col1));
    }
    EmptyZeros(backup, 5, 3160, 1, 60);
    EmptyZeros(backup, 5, 6100, 105, 140);
    backup.SetAutoRecalc(true);
}

void BuildSiteIdBook(Book& id, const std::string& companyName, const std::string& siteName) {
    id.NewBook();
    id.SetCellText(1, 1, 1, companyName);
    id.SetCellText(1, 2, 1, siteName);
}

std::string SiteBackupCode(const Book& param, int siteIndex, int companyNumber) {
    std::string code = param.CellText(1, 37, kSiteColumnBase + siteIndex);
    if (code.empty()) code = "co" + std::to_string(companyNumber);
    return code;
}

std::string ArchiveName(const std::string& backupCode, int siteIndex, const std::string& monthWord,
                        const std::string& periodCaption) {
    std::string month = monthWord;
    for (char& c : month) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string year =
        periodCaption.size() >= 2 ? periodCaption.substr(periodCaption.size() - 2) : periodCaption;
    return "corv " + backupCode + " site" + std::to_string(siteIndex) + " " + month + year + ".zip";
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

std::string SiteBackupFolder(const std::string& siteFolder) { return siteFolder + "backup/"; }

std::vector<std::string> MakeBakCopies(const std::string& companyFolder,
                                       const std::string& siteFolder) {
    std::vector<std::string> failed;
    const std::string folder = SiteBackupFolder(siteFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        failed.push_back(folder + " (" + ec.message() + ")");
        return failed;
    }
    for (const BakCopy& c : BakCopies()) {
        const std::string source = (c.company ? companyFolder : siteFolder) + c.source;
        if (!fs::is_regular_file(source, ec)) continue;
        // Copied beside the old copy and renamed over it: a copy is whole or not there.
        const std::string target = folder + c.copy;
        const std::string part = target + ".part";
        ec.clear();
        fs::copy_file(source, part, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(part, target, ec);
        if (ec) {
            failed.push_back(target + " (" + ec.message() + ")");
            std::error_code ignored;
            fs::remove(part, ignored);
        }
    }
    return failed;
}

const std::set<std::string>& ArchiveEntryNames() {
    static const std::set<std::string> names = {"siteid.vts", "mabackup.vts", "macomp.vts",
                                                "maparam.vts", "madate.vts",  "maprofile.vts",
                                                "import.txt"};
    return names;
}

void ReadWorkbook(Book& book, const std::string& path) {
    if (book.ReadFile(path) != FileType::Workbook)
        throw std::runtime_error(path + " is damaged or is not a Corvanel workbook");
}

std::string LongDateToday() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat).toStdString();
}

}  // namespace corvanel
