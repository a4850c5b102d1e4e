// The trial-balance file into Temp, its copy import.txt, and the clean-up of the rows that
// the system's parser sheet does not expect.
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "generate/generate_phases.h"
#include "generate/trial_balance_read.h"
#include "platform/book.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

// Far beyond any trial balance a sheet can hold (16,384 lines); a bigger file is not one,
// and reading it whole would only tie up the machine.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

std::runtime_error Refused(const std::string& path, const std::string& why) {
    return std::runtime_error("The trial balance " + path + " " + why);
}

// Removes the first comma of the text when there is one; everything else stays.
void RemoveFirstComma(std::string& text) {
    const auto comma = text.find(',');
    if (comma != std::string::npos) text.erase(comma, 1);
}

// System P exports quoted, comma-separated fields. A line that arrives whole in column A
// (a sheet holding the export's lines in one column) loses its quotes, then its first
// three commas, one at a time; a line with fewer commas keeps all its characters. A line
// already split into its fields needs none of it.
void CleanQuotesAndCommas(Book& temp) {
    temp.SetActiveSheet(1);
    const int last = temp.LastRow(1);
    const int lastCol = temp.LastCol(1);
    for (int r = 1; r <= last; ++r) {
        if (!temp.CellValue(1, r, 1).IsText()) continue;
        bool whole = true;
        for (int c = 2; c <= lastCol && whole; ++c) whole = temp.CellIsEmpty(1, r, c);
        if (!whole) continue;
        std::string text = temp.CellText(1, r, 1);
        std::string cleaned;
        cleaned.reserve(text.size());
        for (char c : text)
            if (c != '"') cleaned.push_back(c);
        for (int pass = 0; pass < 3; ++pass) RemoveFirstComma(cleaned);
        if (cleaned != text) temp.SetCellText(1, r, 1, cleaned);
    }
}

}  // namespace

Task<void> ImportTrialBalance(GenerateContext& run) {
    const SessionState& s = Session();
    if (s.ImportFilePath.empty()) throw std::runtime_error("No trial-balance file is set up.");
    const std::string path = NativePath(s.ImportFilePath);

    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) throw Refused(path, "is too large to be a trial balance.");

    ReadTrialBalanceFile(path, s.SystemCode, run.Temp);
    // Nothing of an empty file would reach any site: it is refused before import.txt.
    bool empty = true;
    for (int sheet = 1; sheet <= run.Temp.SheetCount() && empty; ++sheet)
        empty = run.Temp.LastRow(sheet) == 0;
    if (empty) throw Refused(path, "holds no lines.");

    // The copy holds the lines as read. Where the clean-up changes them, they are taken now;
    // otherwise the worker takes them while the parse reads the same lines, which nothing
    // changes until the copy is waited for. Writing and syncing waits on the disk, which the
    // parse need not do.
    const Book& temp = run.Temp;
    const int sheet = temp.ActiveSheet();
    const std::string copy = s.CompanyFolder + "import.txt";
    const bool takenNow = CleanUpChangesLines(s.SystemCode);
    std::string bytes = takenNow ? fileio::TextFileBytes(temp.Data(), sheet, copy) : std::string();
    return OnWorker([&temp, sheet, takenNow, copy, bytes = std::move(bytes)]() mutable {
        try {
            if (!takenNow) bytes = fileio::TextFileBytes(temp.Data(), sheet, copy);
            fileio::AtomicWriteFile(copy, bytes);
        } catch (const std::bad_alloc&) {
            throw std::runtime_error(copy + ": not enough memory to write it");
        }
    });
}

namespace {

// What each system's clean-up does to Temp's lines: the one list of them.
enum class CleanUp { None, DropFirstRow, DropFirstThreeRows, QuotesAndCommas };

CleanUp CleanUpOf(const std::string& system) {
    if (system == "B" || system == "M" || system == "A" || system == "N") return CleanUp::DropFirstRow;
    if (system == "G") return CleanUp::DropFirstThreeRows;
    if (system == "P") return CleanUp::QuotesAndCommas;
    return CleanUp::None;
}

}  // namespace

bool CleanUpChangesLines(const std::string& system) { return CleanUpOf(system) != CleanUp::None; }

void CleanUpTrialBalance(GenerateContext& run) {
    Book& temp = run.Temp;
    switch (CleanUpOf(Session().SystemCode)) {
        case CleanUp::DropFirstRow: temp.DeleteRange(1, 1, 1, 1, ShiftDirection::Rows); break;
        case CleanUp::DropFirstThreeRows: temp.DeleteRange(1, 1, 3, 1, ShiftDirection::Rows); break;
        case CleanUp::QuotesAndCommas: CleanQuotesAndCommas(temp); break;
        case CleanUp::None: break;
    }
}

}  // namespace corvanel
