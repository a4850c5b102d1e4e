// The history's realignment on a new first period. Each stored year is turned into month
// movements, the four years are laid end to end as one line of 48 months, the line is moved
// shift months earlier and cut back into years, and the movements are accumulated again.
#include "periodend/change_year_end.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "generate/write_month.h"
#include "periodend/change_year_end_window.h"
#include "periodend/month_end_context.h"
#include "periodend/year_end.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "session/session_state.h"
#include "workbooks/mahist.h"

namespace corvanel {

namespace {

using namespace mahist;

// A line of month amounts ("M") or of balances: its months move as they stand.
bool CarriedLine(const Book& hist, int sheet, int row) {
    if (hist.CellText(sheet, row, line::Flag) == "M") return true;
    const Value code = hist.CellValue(sheet, row, line::MaCode);
    double ma = 0;
    if (code.IsNumber()) ma = code.number;
    else if (!code.IsText() || !TextToNumber(code.text, ma)) return false;
    return ma > kFirstBalanceRow - 1 && ma < kLastBalanceCode + 1;
}

double Num(const Value& v) {
    if (v.IsNumber()) return v.number;
    double n = 0;
    if (v.IsText() && TextToNumber(v.text, n)) return n;
    return 0;
}

void PutValue(Book& b, int sheet, int row, int col, const Value& v) {
    switch (v.kind) {
    case ValueKind::Empty: break;
    case ValueKind::Number: b.SetCellNumber(sheet, row, col, v.number); break;
    case ValueKind::Bool: b.SetCellNumber(sheet, row, col, v.boolean ? 1 : 0); break;
    default: b.SetCellText(sheet, row, col, ValueToText(v)); break;
    }
}

}  // namespace

void RealignHistory(Book& hist, int shift, const std::vector<std::string>& monthNames) {
    NoAutoRecalc quiet(hist);
    // The oldest year first on the line.
    constexpr std::array<int, 4> kYears = {kPrev2, kPrev1, kLastYear, kCurrentYear};
    // The 48-month line: period 1 of a year is its stored cell as it stands, a later period
    // its movement, empty when 0.
    std::array<Value, 48> months;
    for (int row = kFirstRow; row <= kLastMaRow; ++row) {
        for (int k = 0; k < 4; ++k) {
            const int sheet = kYears[k];
            const bool carried = CarriedLine(hist, sheet, row);
            double previous = 0;
            for (int p = 1; p <= 12; ++p) {
                const Value v = hist.CellValue(sheet, row, MonthCol(p));
                Value& slot = months[12 * k + p - 1];
                if (p == 1) {
                    slot = v;
                } else {
                    const double movement = carried ? Num(v) : Num(v) - previous;
                    slot = movement == 0 ? Value() : Value::Number(movement);
                }
                previous = Num(v);
            }
        }
        // The line moves shift months earlier; its last shift months are empty.
        for (int i = 0; i < 48; ++i) months[i] = i + shift < 48 ? months[i + shift] : Value();
        // Sheets 4, 3 and 2 take their twelve months back as stored values.
        for (int k = 0; k < 3; ++k) {
            const int sheet = kYears[k];
            const bool carried = CarriedLine(hist, sheet, row);
            const Value& first = months[12 * k];
            if (first.IsEmpty()) hist.ClearCell(sheet, row, kFirstMonthCol);
            else PutValue(hist, sheet, row, kFirstMonthCol, first);
            double running = Num(first);
            for (int p = 2; p <= 12; ++p) {
                const double movement = Num(months[12 * k + p - 1]);
                running = carried ? movement : movement + running;
                hist.SetCellNumber(sheet, row, MonthCol(p), running);
            }
        }
    }
    for (int sheet = kCurrentYear; sheet <= kPrev2; ++sheet) {
        hist.SetActiveSheet(sheet);
        hist.ClearRange(kFirstRow, kMovementFirstCol, kLastMaRow, kMovementLastCol, ClearKind::Contents);
        // The balancing line takes minus each month's total of the lines above the total
        // row, its own moved value included.
        for (int col = kFirstMonthCol; col <= kLastMonthCol; ++col) {
            double total = 0;
            for (int row = kFirstRow; row <= kLastTotalledRow; ++row) {
                const Value v = hist.CellValue(sheet, row, col);
                if (v.IsNumber()) total += v.number;
            }
            hist.SetCellNumber(sheet, kBalancingRow, col, -total);
        }
        hist.ClearRange(kTotalRow, kFirstMonthCol, kTotalRow, kLastMonthCol, ClearKind::Contents);
    }
    hist.SetActiveSheet(kWork);
    hist.ClearRange(1, 1, kLastMaRow, kWorkLastCol, ClearKind::All);
    for (int sheet = 1; sheet <= kLastHeaderSheet && sheet <= hist.SheetCount(); ++sheet)
        for (int p = 1; p <= 12 && p <= static_cast<int>(monthNames.size()); ++p)
            SetCellText(hist, MonthHeader(sheet, p), monthNames[p - 1]);
    hist.SetActiveSheet(kCurrentYear);
}

void ShiftBudget(Book& hist, int shift) {
    NoAutoRecalc quiet(hist);
    hist.SetActiveSheet(kBudget);
    hist.CopyRangeFrom(kBudget, kFirstRow, kBudgetWorkFirstCol, kLastMaRow, kBudgetWorkLastCol, hist,
                       kBudget, kFirstRow, kFirstMonthCol, kLastMaRow, kLastMonthCol);
    if (shift > 0)
        hist.MoveRange(kFirstRow, kBudgetWorkFirstCol + shift, kLastMaRow, kBudgetWorkLastCol, 0,
                       -shift);
    hist.CopyRangeFrom(kBudget, kFirstRow, kFirstMonthCol, kLastMaRow, kLastMonthCol, hist, kBudget,
                       kFirstRow, kBudgetWorkFirstCol, kLastMaRow, kBudgetWorkLastCol);
    hist.ClearRange(kFirstRow, kBudgetClearFirstCol, kLastMaRow, kBudgetWorkLastCol,
                    ClearKind::Contents);
}

void ChangeYearEnd(const PeriodEndBooks& books, const PeriodEndServices& services) {
    SessionState& s = Session();
    auto tidy = [&] {
        std::error_code ec;
        std::filesystem::remove(s.CompanyFolder + "newmadate.vts", ec);
        s.ChangingYearEnd = false;
    };
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Change Year End", "Change Year End")) return;
    try {
        ChangeYearEndWindow window;
        TheDialogs().ShowModal(window);
        if (s.ChangingYearEnd) YearEnd(books, services);
    } catch (...) {
        tidy();
        throw;
    }
    tidy();
}

}  // namespace corvanel
