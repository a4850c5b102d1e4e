// Codes that no site maps: the last site's database, as the lookup left it, becomes
// unmapped.vts for the UnmappedListWindow, which the user closes to end the run.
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
#include "workbooks/madbase.h"

namespace corvanel {

namespace {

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
    db.SetActiveSheet(madbase::kRecords);

    // The count and total are taken before the total row goes in below the list, so that
    // they are those of the listed codes whatever range the database's formulas span.
    const double total = CellNumber(db, madbase::UnmappedTotal);
    const double count = CellNumber(db, madbase::UnmappedCount);

    const int totalRow = s.UnmappedRow + 2;
    SetCellEntry(db, madbase::Record(totalRow, madbase::rec::UnmappedCode), "Total");
    SetCellNumber(db, madbase::Record(totalRow, madbase::rec::UnmappedBalance), total);
    SetCellText(db, madbase::UnmappedCompany, s.CompanyName);
    SetCellText(db, madbase::UnmappedCaption, NumberToText(count) + " Unmapped Nominal Codes");
    s.UnmappedCount = static_cast<int>(count);
    s.UnmappedTotal = FormatNumber(total, "0.00");

    const std::string path = s.CompanyFolder + "unmapped.vts";
    TemporaryFile file(path);
    db.WriteFile(path, FileType::Workbook);
    {
        UnmappedListWindow window(MainWindow());
        TheDialogs().ShowModal(window);
    }
    file.Remove();
}

}  // namespace corvanel
