/*
 * Holds the year table and the helpers the transfers use. FindHistoryYear gives the sheet and
 * wording for a year, Confirmed and Tell show a message and record its answer in the session, and
 * PasteFigures copies a block of values and then has FiguresFromText turn its text amounts into
 * numbers.
 */
#include "exports/hist_transfer.h"

#include <stdexcept>

#include "generate/trial_balance_layouts.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "session/session_state.h"

namespace corvanel::exports {

namespace {

// Sheets 1 to 4 go back in time: with a financial year of 2018, the offset -3 gives 2015. The
// budget's import label can be empty because ImportHistory throws for the budget before reading
// it.
constexpr HistoryYear kYears[] = {
    {HistoryYearName::Current, 1, "Current Year", "Current", "CURRENT YEAR - ", 0},
    {HistoryYearName::LastYear, 2, "Last Year", "Last", "LAST YEAR - ", -1},
    {HistoryYearName::Prev1, 3, "Prev1 Year", "Prev1", "PREVIOUS YEAR - ", -2},
    {HistoryYearName::Prev2, 4, "Prev2 Year", "Prev2", "PREVIOUS YEAR - ", -3},
    {HistoryYearName::Budget, 5, "", "Budget", "BUDGET - ", 0},
};

}  // namespace

const HistoryYear& FindHistoryYear(HistoryYearName name) {
    for (const HistoryYear& y : kYears)
        if (y.name == name) return y;
    throw std::logic_error("no history year " + std::to_string(static_cast<int>(name)));
}

bool Confirmed(const std::string& text, const std::string& title) {
    const int answer = TheDialogs().Msg(text, title, Buttons::YesNo, Icon::Critical, 2);
    Session().Answer = AsAnswer(answer);
    return answer == AnswerYes;
}

void Tell(const std::string& text, const std::string& title, bool exclamation) {
    const int answer = TheDialogs().Msg(text, title, Buttons::OK,
                                        exclamation ? Icon::Exclamation : Icon::Information);
    Session().Answer = AsAnswer(answer);
}

void PasteFigures(Book& src, int srcSheet, int r1, int c1, int r2, int c2, Book& dst,
                  int dstSheet, int dstRow, int dstCol) {
    if (srcSheet < 1 || srcSheet > src.SheetCount())
        throw std::runtime_error("the chosen file has no sheet " + std::to_string(srcSheet));
    dst.CopyValuesFrom(dstSheet, dstRow, dstCol, src, srcSheet, r1, c1, r2, c2, true);
    dst.SetActiveSheet(dstSheet);
    // The target's end follows from the block's size: rows 5 to 3160 pasted at row 5 end at 5 +
    // 3160 - 5 = 3160.
    FiguresFromText(dst, dstSheet, dstRow, dstCol, dstRow + r2 - r1, dstCol + c2 - c1);
}

void FiguresFromText(Book& book, int sheet, int r1, int c1, int r2, int c2) {
    // The book's own setting is kept and put back, so the conversions run without a recalculation
    // after each cell.
    const bool automatic = book.AutoRecalc();
    book.SetAutoRecalc(false);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            // Writing a number here would replace the formula with a constant.
            if (book.CellIsFormula(sheet, r, c)) continue;
            const Value v = book.CellValue(sheet, r, c);
            double n = 0;
            if (v.IsText() && AmountFromText(v.text, n)) book.SetCellNumber(sheet, r, c, n);
        }
    book.SetAutoRecalc(automatic);
}

std::string LocalPath(const std::string& picked) { return NativePath(picked); }

}  // namespace corvanel::exports
