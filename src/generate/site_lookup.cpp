// One site's lookup of the parsed trial balance in its nominal database, and the tail that
// hands what the site does not map on to the next site.
#include <array>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "generate/generate_phases.h"
#include "generate/last_month_balances.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/maimport.h"

namespace corvanel {

namespace {

using madbase::kRecords;
namespace rec = madbase::rec;
constexpr int kFirstRow = madbase::kFirstRecordRow, kLastSheetRow = madbase::kLastRecordRow;
// Above: statistics and personnel lines.
constexpr double kLastTrialBalanceCode = madata::kFirstStatisticsRow - 1;
constexpr int kPairs = madbase::kSwitchPairs;

// Writes go in unrecalculated while the lines are looked up: the database's totals read
// whole columns, and one recalculation per site is enough.
// The status text is repainted at most every tenth of a second and the bar only when its
// whole-number value moves: a repaint per line would cost more than the lookup itself. The
// text is made only when it is shown.
class LineProgress {
public:
    void Show(const std::string& site, const std::string& code, double percent) {
        const int bar = static_cast<int>(static_cast<float>(percent));
        if (bar != bar_) SetBusyProgress(bar_ = bar);
        const auto now = std::chrono::steady_clock::now();
        if (now - shown_ >= std::chrono::milliseconds(100)) {
            SetBusyText("  Processing " + site + " nominal code - " + code + "  ");
            shown_ = now;
        }
    }

private:
    int bar_ = -1;
    std::chrono::steady_clock::time_point shown_{};
};

// S1: the record count, stored as text; anything but a whole number is a damaged database.
int RecordCount(const Book& db) {
    const Value v = CellValue(db, madbase::RecordCount);
    double n = 0;
    if (v.IsNumber()) n = v.number;
    else if (v.IsEmpty()) n = 0;
    else if (!(v.IsText() && TextToNumber(v.text, n)))
        throw std::runtime_error("The record count of madbase.vts (S1) is not a number: " +
                                 CellText(db, madbase::RecordCount));
    if (n < 0 || n > kLastSheetRow - kFirstRow + 1 || n != std::floor(n))
        throw std::runtime_error("The record count of madbase.vts (S1) is out of range: " +
                                 CellText(db, madbase::RecordCount));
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
        const workbooks::Cell debit = madbase::SwitchDebit(k), credit = madbase::SwitchCredit(k);
        p.used = !CellIsEmpty(db, debit) && !CellIsEmpty(db, credit);
        p.debitCode = CellNumber(db, debit);
        p.creditCode = CellNumber(db, credit);
    }
    return pairs;
}

// A credit balance moves the record from a pair's debit line to its credit line, a debit
// balance back. Every pair is tested in order against the code as it stands, so a later
// pair can move the record once more.
void ApplySwitchPairs(Book& db, int row, double balance, const std::array<SwitchPair, kPairs>& pairs) {
    for (const SwitchPair& p : pairs) {
        if (!p.used) continue;
        const workbooks::Cell ma = madbase::Record(row, rec::MaCode);
        if (balance < 0 && CellNumber(db, ma) == p.debitCode) SetCellNumber(db, ma, p.creditCode);
        if (balance > 0 && CellNumber(db, ma) == p.creditCode) SetCellNumber(db, ma, p.debitCode);
    }
}

// Automatic recalculation off for the lookup's writes; back on if the lookup does not
// get through, so that only a finished lookup leaves the database to SettleLookup.
class ManualUntilSettled {
public:
    explicit ManualUntilSettled(Book& db) : db_(db) { db_.SetAutoRecalc(false); }
    ~ManualUntilSettled() {
        if (!kept_) db_.SetAutoRecalc(true);
    }
    void Keep() { kept_ = true; }
    ManualUntilSettled(const ManualUntilSettled&) = delete;
    ManualUntilSettled& operator=(const ManualUntilSettled&) = delete;

private:
    Book& db_;
    bool kept_ = false;
};

}  // namespace

void SettleLookup(Book& db, bool tolverin) {
    if (db.AutoRecalc()) return;
    // The movements read the record count and the balances to date first; the one whole
    // recalculation comes once they are in, so that nothing that reads them is done twice.
    db.RecalcReadBy(kRecords, {{madbase::RecordCount.row, madbase::RecordCount.col,
                                madbase::RecordCount.row, madbase::RecordCount.col},
                               {kFirstRow, rec::BalanceToDate, kLastSheetRow, rec::BalanceToDate},
                               {kFirstRow, rec::LastMonthEnd, kLastSheetRow, rec::LastMonthEnd}});
    const LastMonthBalances lastMonth(db, tolverin);
    const int movementRows = kFirstRow - 1 + RecordCount(db);
    for (int r = kFirstRow; r <= movementRows; ++r)
        SetCellNumber(db, madbase::Record(r, rec::MonthMovement),
                      CellNumber(db, madbase::Record(r, rec::BalanceToDate)) - lastMonth.Of(db, r));
    db.Recalc();
    db.SetAutoRecalc(true);
}

PhaseEnd LookUpSiteCodes(GenerateContext& run, bool firstActiveSite) {
    SessionState& s = Session();
    Book& db = run.MaDbase;
    const Book& import = run.MaImport;
    // The finds report their hits for this lookup only: a handler left on the book would be
    // lost whenever another command replaces it.
    struct FindHits {
        Book& db;
        explicit FindHits(Book& b) : db(b) { db.OnFindHit = NoteFoundCell; }
        ~FindHits() { db.OnFindHit = nullptr; }
    } findHits(db);

    if (!firstActiveSite) s.LastRow = s.UnmappedRow - kFirstRow;
    s.UnmappedRow = kFirstRow;

    {
        // One recalculation once every balance is in, not one per write; SettleLookup
        // does it, away from the main thread where the site does not end the loop.
        ManualUntilSettled manual(db);
        db.SetActiveSheet(kRecords);
        db.ClearRange(kFirstRow, rec::UnmappedCode, kLastSheetRow, rec::UnmappedBalance,
                      ClearKind::Contents);
        db.ClearRange(kFirstRow, rec::Balance, kLastSheetRow, rec::Balance, ClearKind::Contents);
        db.ClearRange(kFirstRow, rec::MonthMovement, kLastSheetRow, rec::MonthMovement,
                      ClearKind::Contents);
        const int records = RecordCount(db);
        const int lastRecordRow = records == 0 ? kFirstRow : kFirstRow - 1 + records;
        const auto pairs = ReadSwitchPairs(db);
        const bool signRule = dealer::SignsBySection(s.SystemCode);
        LineProgress progress;

        for (int i = 1; i <= s.LastRow; ++i) {
            const std::string code = CellText(import, maimport::Line(s.SheetNumber, i, maimport::col::Code));
            double balance = CellNumber(import, maimport::Line(s.SheetNumber, i, maimport::col::Balance));
            progress.Show(s.SiteName, code, 5 + i * (30.0 / s.LastRow));
            if (balance == 0) continue;

            s.FindCount = 0;
            s.FindCount = db.FindInRange(code, kRecords, kFirstRow, rec::Code, lastRecordRow, rec::Code);
            if (s.FindCount == 1) {
                const int row = s.FoundRow;
                if (signRule && CellNumber(db, madbase::Record(row, rec::MaCode)) > kLastTrialBalanceCode)
                    balance = -balance;
                SetCellNumber(db, madbase::Record(row, rec::Balance), balance);
                ApplySwitchPairs(db, row, balance, pairs);
            } else if (s.FindCount > 1) {
                const int answer = TheDialogs().Msg(
                    "Nominal code " + code + " is duplicated - delete duplicates and re-generate",
                    "Nominal Code Duplicated", Buttons::OK, Icon::Exclamation);
                s.Answer = AsAnswer(answer);
                return PhaseEnd::Abort;
            } else {
                SetCellText(db, madbase::Record(s.UnmappedRow, rec::UnmappedCode), code);
                SetCellNumber(db, madbase::Record(s.UnmappedRow, rec::UnmappedBalance), balance);
                ++s.UnmappedRow;
            }
        }

        manual.Keep();
    }

    SetBusyText("  Processing " + s.SiteName + " nominal balances - please wait...  ");
    SetBusyProgress(40);
    return PhaseEnd::Continue;
}

bool SiteTail(GenerateContext& run) {
    SessionState& s = Session();
    Book& db = run.MaDbase;
    const bool lastSite = s.SiteIndex == s.SiteRowCount;
    // The last site's count decides the run's ending here and now.
    if (lastSite) SettleLookup(db, s.LayoutGroup == Layout::Tolverin);
    if (lastSite && CellNumber(db, madbase::UnmappedCount) != 0) return true;
    if (lastSite || s.LastRow == 0) return false;

    // The unmapped list, with the one empty row below it, replaces the parsed lines.
    db.SetActiveSheet(kRecords);
    db.SetSelection(kFirstRow, rec::UnmappedCode, s.UnmappedRow, rec::UnmappedBalance);
    db.CutSelection();
    Book& import = run.MaImport;
    import.SetActiveSheet(s.SheetNumber);
    const int first = maimport::kFirstLineRow;
    import.ClearRange(first, maimport::col::Code, s.LastRow, maimport::col::Balance, ClearKind::All);
    import.SetSelection(first, maimport::col::Code, first + s.UnmappedRow - kFirstRow,
                        maimport::col::Balance);
    import.PasteValues();
    return false;
}

}  // namespace corvanel
