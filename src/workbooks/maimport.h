#pragma once
// maimport.vts: the parser workbook in the root folder. Sheet 1 takes the cleaned trial
// balance, one line a row with its fields in A-F; sheets 2 to 18 each parse one accounting
// system's lines: row 1 holds the formulas that the run fills down over the lines, giving
// the code in A and the balance in B, and F1:F4 the sheet's controls.
#include <string_view>

#include "workbooks/cell.h"

namespace corvanel::maimport {

using workbooks::Cell;

inline constexpr int kInputSheet = 1;
inline constexpr int kFirstParserSheet = 2, kLastParserSheet = 18;
inline constexpr int kInputCols = 6;    // A-F: the fields of a line
inline constexpr int kLastRow = 16384;

// Columns of a parser sheet: A-D filled down, and on sheet 16 ("EG") J-N as well.
namespace col {
inline constexpr int Code = 1;      // A: the line's code as text
inline constexpr int Balance = 2;   // B: debit positive, 0 for a line without a code
inline constexpr int Movement = 3;  // C: the month's movement ("IR"), else a work column
inline constexpr int Work = 4;      // D: a work column
inline constexpr int LastFilled = 4;
inline constexpr int Caption = 5;   // E: captions of the controls
inline constexpr int Control = 6;   // F: the controls
inline constexpr int ExtraFirst = 10, ExtraLast = 14;  // J-N ("EG")
}  // namespace col
// Line i of the trial balance in row i, on the input sheet and the parser sheets alike;
// row 1's parser formulas are those filled down.
inline constexpr int kFirstLineRow = 1;
inline constexpr Cell Line(int sheet, int row, int c) { return {sheet, row, c}; }

// Controls of parser sheet s.
inline constexpr Cell CodeLength(int s) { return {s, 1, col::Control}; }      // F1: typed
inline constexpr Cell LineCount(int s) { return {s, 2, col::Control}; }       // F2: lines to parse
inline constexpr Cell Total(int s) { return {s, 3, col::Control}; }           // F3: B to the penny
inline constexpr Cell System(int s) { return {s, 4, col::Control}; }          // F4: system code
inline constexpr Cell CodeLengthNumber(int s) { return {s, 1, col::Control + 1}; }  // G1: F1 as a number
inline constexpr int kCodeLengthRow = 1, kLineCountRow = 2, kTotalRow = 3, kSystemRow = 4;

// The parser sheet of a system code, 0 for "S", "E" and anything unknown.
inline constexpr int ParserSheet(std::string_view systemCode) {
    constexpr std::string_view kCodes[] = {"K", "F", "D", "B",  "M",  "A",  "L",  "G", "X",
                                           "P", "I", "C", "N", "SP", "EG", "IR", "SA"};
    for (int i = 0; i < int(std::size(kCodes)); ++i)
        if (systemCode == kCodes[i]) return kFirstParserSheet + i;
    return 0;
}

}  // namespace corvanel::maimport
