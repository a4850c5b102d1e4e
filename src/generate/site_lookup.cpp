// One site's lookup of the parsed trial balance in its nominal database, and the tail that
// hands what the site does not map on to the next site.
#include <array>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "generate/generate_phases.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

constexpr int kRecords = 2, kSwitches = 3;
constexpr int kFirstRow = 5, kLastSheetRow = 16384;
constexpr int kCodeCol = 5, kMaCol = 7, kBalanceCol = 10, kToDateCol = 12, kMovementCol = 14,
              kLastMonthEndCol = 16;
constexpr double kLastTrialBalanceCode = 2404;  // above: statistics and personnel lines
constexpr int kPairs = 12;

// Writes go in unrecalculated while the lines are looked up: the database's totals read
// whole columns, and one recalculation per site is enough.
// The status text is repainted at most every tenth of a second and the bar only when its
// whole-number value moves: a repaint per line would cost more than the lookup itself.
class LineProgress {
public:
    void Show(const std::string& text, double percent) {
        const int bar = static_cast<int>(static_cast<float>(percent));
        if (bar != bar_) SetBusyProgress(bar_ = bar);
        const auto now = std::chrono::steady_clock::now();
        if (now - shown_ >= std::chrono::milliseconds(100)) {
            SetBusyText(text);
            shown_ = now;
        }
    }

private:
    int bar_ = -1;
    std::chrono::steady_clock::time_point shown_{};
};

// S1: the record count, stored as text; anything but a whole number is a damaged database.
int RecordCount(const Book& db) {
    const Value v = db.CellValue(kRecords, 1, 19);
    double n = 0;
    if (v.IsNumber()) n = v.number;
    else if (v.IsEmpty()) n = 0;
    else if (!(v.IsText() && TextToNumber(v.text, n)))
        throw std::runtime_error("The record count of madbase.vts (S1) is not a number: " +
                                 db.CellText(kRecords, 1, 19));
    if (n < 0 || n > kLastSheetRow - kFirstRow + 1 || n != std::floor(n))
        throw std::runtime_error("The record count of madbase.vts (S1) is out of range: " +
                                 db.CellText(kRecords, 1, 19));
    return static_cast<int>(n);
}

struct SwitchPair {
    double debitCode = 0, creditCode = 0;
    bool used = false;  // both codes set
};

std::array<SwitchPair, kPairs> ReadSwitchPairs(const Book& db) {
    std::array<SwitchPair, kPairs> pairs;
    for (int k = 1; k <= kPairs; ++k) {
        SwitchPair& p = pairs[k - 1];
        const int r = 6 + k;
        p.used = !db.CellIsEmpty(kSwitches, r, 2) && !db.CellIsEmpty(kSwitches, r, 5);
        p.debitCode = db.CellNumber(kSwitches, r, 2);
        p.creditCode = db.CellNumber(kSwitches, r, 5);
    }
    return pairs;
}

// A credit balance moves the record from a pair's debit line to its credit line, a debit
// balance back. Every pair is tested in order against the code as it stands, so a later
// pair can move the record once more.
void ApplySwitchPairs(Book& db, int row, double balance, const std::array<SwitchPair, kPairs>& pairs) {
    for (const SwitchPair& p : pairs) {
        if (!p.used) continue;
        if (balance < 0 && db.CellNumber(kRecords, row, kMaCol) == p.debitCode)
            db.SetCellNumber(kRecords, row, kMaCol, p.creditCode);
        if (balance > 0 && db.CellNumber(kRecords, row, kMaCol) == p.creditCode)
            db.SetCellNumber(kRecords, row, kMaCol, p.debitCode);
    }
}

}  // namespace

PhaseEnd LookUpSiteCodes(GenerateContext& run, bool firstActiveSite) {
    SessionState& s = Session();
    Book& db = run.MaDbase;
    const Book& import = run.MaImport;
    if (!db.OnFindHit)
        throw std::logic_error("The nominal database has no find-hit handler.");

    if (!firstActiveSite) s.LastRow = s.UnmappedRow - 5;
    s.UnmappedRow = 5;

    {
        // One recalculation once every balance is in, not one per write.
        NoAutoRecalc manual(db);
        db.SetActiveSheet(kRecords);
        db.ClearRange(kFirstRow, 1, kLastSheetRow, 2, ClearKind::Contents);
        db.ClearRange(kFirstRow, kBalanceCol, kLastSheetRow, kBalanceCol, ClearKind::Contents);
        db.ClearRange(kFirstRow, kMovementCol, kLastSheetRow, kMovementCol, ClearKind::Contents);
        const int records = RecordCount(db);
        const int lastRecordRow = records == 0 ? kFirstRow : records + 4;
        const auto pairs = ReadSwitchPairs(db);
        const bool signRule = s.SystemCode == "B" || s.SystemCode == "M";
        LineProgress progress;

        for (int i = 1; i <= s.LastRow; ++i) {
            const std::string code = import.CellText(s.SheetNumber, i, 1);
            double balance = import.CellNumber(s.SheetNumber, i, 2);
            progress.Show("  Processing " + s.SiteName + " nominal code - " + code + "  ",
                          5 + i * (30.0 / s.LastRow));
            if (balance == 0) continue;

            s.FindCount = 0;
            s.FindCount = db.FindInRange(code, kRecords, kFirstRow, kCodeCol, lastRecordRow, kCodeCol);
            if (s.FindCount == 1) {
                const int row = s.FoundRow;
                if (signRule && db.CellNumber(kRecords, row, kMaCol) > kLastTrialBalanceCode)
                    balance = -balance;
                db.SetCellNumber(kRecords, row, kBalanceCol, balance);
                ApplySwitchPairs(db, row, balance, pairs);
            } else if (s.FindCount > 1) {
                const int answer = TheDialogs().Msg(
                    "Nominal code " + code + " is duplicated - delete duplicates and re-generate",
                    "Nominal Code Duplicated", Buttons::OK, Icon::Exclamation);
                s.Answer = std::to_string(answer);
                return PhaseEnd::Abort;
            } else {
                db.SetCellText(kRecords, s.UnmappedRow, 1, code);
                db.SetCellNumber(kRecords, s.UnmappedRow, 2, balance);
                ++s.UnmappedRow;
            }
        }

        db.Recalc();
        const int movementRows = RecordCount(db) + 4;
        for (int r = kFirstRow; r <= movementRows; ++r)
            db.SetCellNumber(kRecords, r, kMovementCol,
                             db.CellNumber(kRecords, r, kToDateCol) -
                                 db.CellNumber(kRecords, r, kLastMonthEndCol));
    }

    SetBusyText("  Processing " + s.SiteName + " nominal balances - please wait...  ");
    SetBusyProgress(40);
    return PhaseEnd::Continue;
}

bool SiteTail(GenerateContext& run) {
    SessionState& s = Session();
    Book& db = run.MaDbase;
    const bool lastSite = s.SiteIndex == s.SiteRowCount;
    if (lastSite && db.CellNumber(kRecords, 8, 19) != 0) return true;
    if (lastSite || s.LastRow == 0) return false;

    // The unmapped list, with the one empty row below it, replaces the parsed lines.
    db.SetActiveSheet(kRecords);
    db.SetSelection(kFirstRow, 1, s.UnmappedRow, 2);
    db.CutSelection();
    Book& import = run.MaImport;
    import.SetActiveSheet(s.SheetNumber);
    import.ClearRange(1, 1, s.LastRow, 2, ClearKind::All);
    import.SetSelection(1, 1, s.UnmappedRow - 4, 2);
    import.PasteValues();
    return false;
}

}  // namespace corvanel
