#pragma once
// Structural edits over filled columns of formulas, one step at a time, with a dump of the
// book after each. The expected dumps (tests/fixtures/platform/shared_formula_steps.txt)
// were written by the engine before formulas were shared: every step must still give them.
#include <ostream>
#include <string>

#include "platform/book.h"
#include "platform/formula/formula.h"

namespace corvanel::testing {

inline void MakeStepsBook(Book& b) {
    b.SetSheetCount(3);
    b.SetSheetName(1, "Data");
    b.SetSheetName(2, "Sums");
    b.SetSheetName(3, "Extra");
    b.SetActiveSheet(1);
    for (int r = 1; r <= 40; ++r) {
        b.SetCellNumber(1, r, 1, r);
        b.SetCellNumber(1, r, 2, 1000 - 3 * r);
        b.SetCellNumber(3, r, 1, r * 0.5);
    }
    const struct { int col, last; const char* entry; } fills[] = {
        {3, 40, "=A1+B1*$B$1"},          {4, 40, "=SUM($A$1:A1)"},
        {5, 40, "=SUM(A1:A$20)"},        {6, 40, "=C1+Sums!A1"},
        {7, 10, "=SUM(A:A)-SUM(1:1)"},   {8, 12, "=Extra!A1+A1"},
    };
    for (const auto& f : fills) {
        b.SetCellEntry(1, 1, f.col, f.entry);
        b.FillDown(1, f.col, f.last, f.col);
    }
    b.SetActiveSheet(2);
    b.SetCellEntry(2, 1, 1, "=SUM(Data!C1:C5)");
    b.FillDown(1, 1, 40, 1);
    b.SetCellEntry(2, 1, 2, "=Data!$A$1+Data!A1");
    b.FillDown(1, 2, 40, 2);
    b.SetActiveSheet(1);
}

constexpr int kSteps = 10;

// Step 0 only makes the book.
inline void RunStep(Book& b, int step) {
    switch (step) {
    case 0: MakeStepsBook(b); break;
    case 1: b.InsertRange(10, 1, 12, 1, ShiftDirection::Rows); break;
    case 2: b.DeleteRange(5, 1, 6, 1, ShiftDirection::Rows); break;
    case 3: b.InsertRange(1, 2, 1, 2, ShiftDirection::Columns); break;
    case 4: b.DeleteRange(20, 1, 22, 4, ShiftDirection::Up); break;
    case 5: b.MoveRange(2, 1, 4, 4, 30, 5); break;
    case 6:
        b.SetSelection(7, 3, 9, 8);
        b.CutSelection();
        b.SetSelection(50, 2, 50, 2);
        b.Paste();
        break;
    case 7: b.SortRange(10, 1, 25, 9, true, {{1, false}}); break;
    case 8: b.DeleteSheets(3, 1); break;
    case 9:
        // Copies upwards and leftwards, some pushed off the sheet (#REF!).
        b.CopyRange(1, 1, 2, 9, 3, 2, 4, 10);
        b.SetActiveSheet(2);
        b.CopyRange(1, 1, 1, 2, 2, 1, 2, 2);
        b.SetActiveSheet(1);
        break;
    default: break;
    }
}

inline void DumpBook(const Book& b, std::ostream& out) {
    for (int s = 1; s <= b.SheetCount(); ++s)
        for (int r = 1; r <= b.LastRow(s); ++r)
            for (int c = 1; c <= b.LastCol(s); ++c) {
                const std::string e = b.CellEntry(s, r, c);
                if (!e.empty()) out << s << '\t' << formula::A1(r, c) << '\t' << e << '\t' << b.CellText(s, r, c) << '\n';
            }
}

}  // namespace corvanel::testing
