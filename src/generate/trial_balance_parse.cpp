// The trial balance through the parser workbook: the input sheet takes the cleaned lines,
// the system's parser sheet turns them into codes and balances, the total must be zero or
// balanced to the company's balancing code, and the site loop ends at the last active site.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "generate/generate_phases.h"
#include "generate/parser_code_length.h"
#include "generate/trial_balance_layouts.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "workbooks/dealer_system.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

using maimport::kInputCols;  // A to F travel to the input sheet
using maimport::kInputSheet;
namespace col = maimport::col;
constexpr int kMaxRows = maimport::kLastRow;

int ParserSheet(const std::string& system) {
    const int sheet = maimport::ParserSheet(system);
    if (sheet == 0)
        throw std::runtime_error("The accounting system \"" + system + "\" has no parser sheet.");
    return sheet;
}

// A control cell of the parser sheet; an error value means the file is not in the layout
// the parser reads, and must not pass for a zero.
double ControlNumber(const Book& import, workbooks::Cell control, const char* what) {
    if (CellValue(import, control).IsError())
        throw std::runtime_error(std::string("The trial balance could not be parsed: its ") +
                                 what + " is " + CellText(import, control) + ".");
    return CellNumber(import, control);
}

// True when some parsed line has a code and a balance: a list of zeros is no trial balance,
// and filing it would replace a month of accounts with nothing.
bool AnyBalance(const Book& import, int sheet, int lastRow) {
    for (int r = maimport::kFirstLineRow; r <= lastRow; ++r)
        if (CellNumber(import, maimport::Line(sheet, r, col::Balance)) != 0 &&
            !CellText(import, maimport::Line(sheet, r, col::Code)).empty())
            return true;
    return false;
}

PhaseEnd RefuseNoBalances() {
    SessionState& s = Session();
    const int answer = TheDialogs().Msg(NoBalancesMessage(s.ImportFilePath, s.SystemCode),
                                        "Trial Balance Error", Buttons::OK, Icon::Exclamation);
    s.Answer = AsAnswer(answer);
    return PhaseEnd::Abort;
}

std::string BalanceQuestion(double total) {
    return "Trial balance totals to £  " + NumberToText(total) +
           " click OK to continue generating the accounts - this will add the difference to "
           "nominal code " +
           Session().BalancingCode;
}

// Trailing sites that take no part in the run come off the end of the loop, so that the
// loop's last index, where codes no site maps are reported, is an active site.
void DropTrailingInactiveSites(const Book& param) {
    SessionState& s = Session();
    while (s.SiteRowCount > 0 && CellEntry(param, maparam::SiteTable.Active(s.SiteRowCount)) != "Y")
        --s.SiteRowCount;
}

// Row 1's parser formulas turned into their values.
void FreezeFirstLine(Book& import, int sheet, bool extraColumns) {
    constexpr int r = maimport::kFirstLineRow;
    CopyValuesBetween(import, sheet, r, col::Code, r, col::LastFilled, import, sheet, r, col::Code);
    if (extraColumns)
        CopyValuesBetween(import, sheet, r, col::ExtraFirst, r, col::ExtraLast, import, sheet, r,
                          col::ExtraFirst);
}

// The parser's first-row formulas filled down over the lines. What the run reads of the
// sheet from here on is values, so each block of lines is turned into its values once it
// is computed: formulas for every line at once would hold hundreds of megabytes of
// formula trees for a large trial balance. Row 1 keeps its formulas to the end, as the
// source of every block.
void SpreadParser(Book& import, int sheet, int lastRow, bool extraColumns) {
    constexpr int kFormulas = maimport::kFirstLineRow;
    // Computed line by line, without a formula per cell, where the parser's formulas allow.
    if ((!extraColumns ||
         import.FillDownValues(sheet, kFormulas, col::ExtraFirst, lastRow, col::ExtraLast)) &&
        import.FillDownValues(sheet, kFormulas, col::Code, lastRow, col::LastFilled)) {
        FreezeFirstLine(import, sheet, extraColumns);
        import.SetActiveSheet(sheet);
        return;
    }
    constexpr int kBlock = 512;
    auto freeze = [&](int r0, int r1) {
        CopyValuesBetween(import, sheet, r0, col::Code, r1, col::LastFilled, import, sheet, r0,
                          col::Code);
        if (extraColumns)
            CopyValuesBetween(import, sheet, r0, col::ExtraFirst, r1, col::ExtraLast, import, sheet,
                              r0, col::ExtraFirst);
    };
    for (int r0 = kFormulas + 1; r0 <= lastRow; r0 += kBlock) {
        const int r1 = std::min(lastRow, r0 + kBlock - 1);
        // The extra columns first: the first four read them.
        if (extraColumns)
            import.CopyRange(r0, col::ExtraFirst, r1, col::ExtraLast, kFormulas, col::ExtraFirst,
                             kFormulas, col::ExtraLast);
        import.CopyRange(r0, col::Code, r1, col::LastFilled, kFormulas, col::Code, kFormulas,
                         col::LastFilled);
        freeze(r0, r1);
    }
    freeze(kFormulas, kFormulas);
    import.SetActiveSheet(sheet);
}

// The other systems' parser sheets read the input lines too, and each would be recalculated
// with them: this run reads only its own, and never writes the book back.
void EmptyOtherParsers(Book& import, int sheet) {
    const int last = std::min(import.SheetCount(), maimport::kLastParserSheet);
    for (int other = maimport::kFirstParserSheet; other <= last; ++other) {
        if (other == sheet || import.LastRow(other) == 0) continue;
        import.SetActiveSheet(other);
        import.ClearRange(1, 1, import.LastRow(other), import.LastCol(other), ClearKind::Contents);
    }
    import.SetActiveSheet(kInputSheet);
}

}  // namespace

PhaseEnd ParseTrialBalance(GenerateContext& run, Task<void>* importCopy) {
    SessionState& s = Session();
    // Before the user is asked anything: a copy that failed ends the run as an import error.
    const auto copied = [importCopy] {
        if (importCopy && importCopy->valid()) importCopy->get();
    };
    Book& import = run.MaImport;
    s.SheetNumber = ParserSheet(s.SystemCode);
    const int sheet = s.SheetNumber;

    import.ReadFile(s.RootFolder + "maimport.vts");
    if (import.SheetCount() < sheet)
        throw std::runtime_error("maimport.vts has no parser sheet " + std::to_string(sheet) + ".");
    TakeCompanyCodeLength(import, sheet, run.MaParam);
    import.SetActiveSheet(kInputSheet);
    import.SetActiveCell(1, 1);
    {
        // Every parser sheet reads the input lines: they are recalculated once, after the
        // sort, rather than after the copy and again after the sort. Only the line count is
        // read in between.
        NoAutoRecalc quiet(import);
        EmptyOtherParsers(import, sheet);
        import.CopyRangeFrom(kInputSheet, 1, 1, kMaxRows, kInputCols, *run.Temp.BookHandle(), 1, 1,
                             1, kMaxRows, kInputCols);
        const workbooks::Cell count = maimport::LineCount(sheet);
        import.RecalcReadBy(sheet, {{count.row, count.col, count.row, count.col}});
        const double lines = ControlNumber(import, count, "line count");
        if (lines > kMaxRows - 1 || lines != std::floor(lines))
            throw std::runtime_error("The trial balance could not be parsed: its line count is " +
                                     NumberToText(lines) + ".");
        if (lines < 1) {
            copied();
            return RefuseNoBalances();
        }
        s.LastRow = static_cast<int>(lines);

        // The whole line moves with its code, so that fields beyond column B stay with it.
        import.SortRange(maimport::kFirstLineRow, 1, s.LastRow, kInputCols, true, {{1, true}});  // by A
    }

    import.SetActiveSheet(sheet);
    SpreadParser(import, sheet, s.LastRow, dealer::SpreadLines(s.SystemCode));
    copied();
    if (!AnyBalance(import, sheet, s.LastRow)) return RefuseNoBalances();

    const double total = ControlNumber(import, maimport::Total(sheet), "total");
    if (total != 0) {
        const int answer = TheDialogs().Msg(BalanceQuestion(total), "Trial Balance Error",
                                            Buttons::OKCancel, Icon::Exclamation, 2);
        s.Answer = AsAnswer(answer);
        if (answer != AnswerOK) return PhaseEnd::Abort;
        if (Corvanel* window = MainWindow()) window->repaint();
        ++s.LastRow;
        SetCellEntry(import, maimport::Line(sheet, s.LastRow, col::Code), s.BalancingCode);
        SetCellNumber(import, maimport::Line(sheet, s.LastRow, col::Balance),
                      -ControlNumber(import, maimport::Total(sheet), "total"));
    }

    DropTrailingInactiveSites(run.MaParam);
    return PhaseEnd::Continue;
}

}  // namespace corvanel
