// Codes that no site maps: the last site's database, as the lookup left it, becomes
// unmapped.vts for the UnMapped window, which the user closes to end the run.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "generate/generate_phases.h"
#include "mapping/unmapped_list.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/numformat.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "session/windows.h"

namespace corvanel {

namespace {

constexpr int kRecords = 2;

// Removes the file whatever way the window ends; a failure to remove it is reported once
// the window has closed.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!removed_) {
            std::error_code ec;
            std::filesystem::remove(path_, ec);
        }
    }
    void Remove() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        removed_ = true;
        if (ec) throw std::runtime_error(path_ + " could not be deleted: " + ec.message());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

private:
    std::string path_;
    bool removed_ = false;
};

}  // namespace

void UnmappedCodesEnding(GenerateContext& run) {
    SessionState& s = Session();
    Book& db = run.MaDbase;
    db.SetActiveSheet(kRecords);

    // The count and total are taken before the total row goes in below the list, so that
    // they are those of the listed codes whatever range the database's formulas span.
    const double total = db.CellNumber(kRecords, 3, 19);
    const double count = db.CellNumber(kRecords, 8, 19);

    db.SetCellEntry(kRecords, s.UnmappedRow + 2, 1, "Total");
    db.SetCellNumber(kRecords, s.UnmappedRow + 2, 2, total);
    db.SetCellText(kRecords, 1, 1, s.CompanyName);
    db.SetCellText(kRecords, 2, 1, NumberToText(count) + " Unmapped Nominal Codes");
    s.UnmappedCount = static_cast<int>(count);
    s.UnmappedTotal = FormatNumber(total, "0.00");

    const std::string path = s.CompanyFolder + "unmapped.vts";
    TemporaryFile file(path);
    db.WriteFile(path, FileType::Workbook);
    {
        UnMapped window(MainWindow());
        TheDialogs().ShowModal(window);
    }
    file.Remove();
}

}  // namespace corvanel
