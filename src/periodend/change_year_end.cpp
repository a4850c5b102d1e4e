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

namespace corvanel {

namespace {

constexpr int kFirstRow = 5, kLastRow = 3160, kFirstMonthCol = 5, kLastMonthCol = 16;
constexpr int kWorkFirstCol = 25, kWorkLastCol = 36;  // Y-AJ
constexpr int kBalancingRow = 2384, kLastTotalledRow = 2399, kTotalRow = 2400;
constexpr int kBudget = 5, kWorkSheet = 7;
constexpr int kBudgetWorkFirst = 35, kBudgetWorkLast = 46;  // AI-AT

bool CarriedLine(const Book& hist, int sheet, int row) {
    if (hist.CellText(sheet, row, 4) == "M") return true;
    const Value code = hist.CellValue(sheet, row, 3);
    double ma = 0;
    if (code.IsNumber()) ma = code.number;
    else if (!code.IsText() || !TextToNumber(code.text, ma)) return false;
    return ma > 2284 && ma < 2404;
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
    // Sheets 4, 3, 2, 1: the oldest year first on the line.
    constexpr std::array<int, 4> kYears = {4, 3, 2, 1};
    // The 48-month line: period 1 of a year is its stored cell as it stands, a later period
    // its movement, empty when 0.
    std::array<Value, 48> line;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        for (int k = 0; k < 4; ++k) {
            const int sheet = kYears[k];
            const bool carried = CarriedLine(hist, sheet, row);
            double previous = 0;
            for (int p = 1; p <= 12; ++p) {
                const Value v = hist.CellValue(sheet, row, kFirstMonthCol + p - 1);
                Value& slot = line[12 * k + p - 1];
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
        for (int i = 0; i < 48; ++i) line[i] = i + shift < 48 ? line[i + shift] : Value();
        // Sheets 4, 3 and 2 take their twelve months back as stored values.
        for (int k = 0; k < 3; ++k) {
            const int sheet = kYears[k];
            const bool carried = CarriedLine(hist, sheet, row);
            const Value& first = line[12 * k];
            if (first.IsEmpty()) hist.ClearCell(sheet, row, kFirstMonthCol);
            else PutValue(hist, sheet, row, kFirstMonthCol, first);
            double running = Num(first);
            for (int p = 2; p <= 12; ++p) {
                const double movement = Num(line[12 * k + p - 1]);
                running = carried ? movement : movement + running;
                hist.SetCellNumber(sheet, row, kFirstMonthCol + p - 1, running);
            }
        }
    }
    for (int sheet = 1; sheet <= 4; ++sheet) {
        hist.SetActiveSheet(sheet);
        hist.ClearRange(kFirstRow, kWorkFirstCol, kLastRow, kWorkLastCol, ClearKind::Contents);
        // Row 2384 balances each month: minus the month's total of rows 5-2399, its own
        // moved value included.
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
    hist.SetActiveSheet(kWorkSheet);
    hist.ClearRange(1, 1, kLastRow, 50, ClearKind::All);
    for (int sheet = 1; sheet <= 6 && sheet <= hist.SheetCount(); ++sheet)
        for (int p = 1; p <= 12 && p <= static_cast<int>(monthNames.size()); ++p)
            hist.SetCellText(sheet, 1, kFirstMonthCol + p - 1, monthNames[p - 1]);
    hist.SetActiveSheet(1);
}

void ShiftBudget(Book& hist, int shift) {
    NoAutoRecalc quiet(hist);
    hist.SetActiveSheet(kBudget);
    hist.CopyRangeFrom(kBudget, kFirstRow, kBudgetWorkFirst, kLastRow, kBudgetWorkLast, hist,
                       kBudget, kFirstRow, kFirstMonthCol, kLastRow, kLastMonthCol);
    if (shift > 0)
        hist.MoveRange(kFirstRow, kBudgetWorkFirst + shift, kLastRow, kBudgetWorkLast, 0, -shift);
    hist.CopyRangeFrom(kBudget, kFirstRow, kFirstMonthCol, kLastRow, kLastMonthCol, hist, kBudget,
                       kFirstRow, kBudgetWorkFirst, kLastRow, kBudgetWorkLast);
    hist.ClearRange(kFirstRow, 20, kLastRow, kBudgetWorkLast, ClearKind::Contents);
}

void ChangeYearEnd(const PeriodEndBooks& books, const PeriodEndServices& services) {
    SessionState& s = Session();
    auto tidy = [&] {
        std::error_code ec;
        std::filesystem::remove(s.CompanyFolder + "newmadate.vts", ec);
        s.YearEndMode.clear();
    };
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Change Year End", "Change Year End")) return;
    try {
        ChangeYEnd window;
        TheDialogs().ShowModal(window);
        if (s.YearEndMode == "ChangeYearEnd") YearEnd(books, services);
    } catch (...) {
        tidy();
        throw;
    }
    tidy();
}

}  // namespace corvanel
