#pragma once
// The trial-balance layouts of the accounting systems: how a text export of each splits
// into fields, and the amount forms every layout accepts. The fields of a line land in
// columns A, B, C ... in the layout's order, as a spreadsheet export gives them, so that
// the parser sheets of maimport.vts read text and spreadsheet files alike.
#include <string>
#include <string_view>

#include "session/amounts.h"  // AmountFromText, which every layout accepts

namespace corvanel {

enum class FieldSplit {
    Comma,       // RFC 4180: quoted fields may hold commas, doubled quotes, line breaks
    Semicolon,   // as Comma, with semicolons
    Tab,         // as Comma, with tabs (what spreadsheets save as tab-delimited text)
    Pipe,        // list output |a|b|c|: no quoting; the frame's outer pipes are no fields
    FixedWidth,  // columns at fixed character positions
};

struct TrialBalanceLayout {
    std::string_view code;   // SystemCode
    std::string_view name;   // as the system configuration lists it
    FieldSplit split;
    // Fields of a line. A text line with more fields (an unquoted separator in the free
    // text) gives the surplus back to field freeField; 0 = surplus is dropped.
    int fields;
    int freeField;
    // Fields a text line with a code and an amount has at the least: up to the last one
    // the parser reads (an amount, or ADP's DR/CR); only a description after it may be
    // missing. A line with fewer is of another layout (a 3-column export read as Sage's
    // would take every credit for a debit). 0: not checked (fixed width, spreadsheets).
    int balanceFields;
};

// The layout of a system code, nullptr for a code no system has.
const TrialBalanceLayout* FindTrialBalanceLayout(std::string_view systemCode);

// "Kerridge (K)"; the code alone when no system has it.
std::string SystemLabel(std::string_view systemCode);

// The refusal of a file that holds no balance: nothing would be filed but zeros.
std::string NoBalancesMessage(const std::string& path, std::string_view systemCode);

// Character positions (from 1) and widths of the fixed-width layout's fields.
struct FixedField { int start, width; };
inline constexpr FixedField kDartsFields[] = {{1, 10}, {11, 30}, {41, 15}, {56, 15}};

}  // namespace corvanel
