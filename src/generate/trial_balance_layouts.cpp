/*
 * Keeps one constant table of accounting systems and finds a system's row by its code; the label
 * and the refusal text both go through that lookup, so a row added here reaches them too.
 */
#include "generate/trial_balance_layouts.h"

namespace corvanel {

namespace {

// Codes must stay distinct, since the first match wins. In row D, a line with a code and an amount
// but no description has 2 fields and still meets the minimum of 2.
constexpr TrialBalanceLayout kLayouts[] = {
    {"K", "Kerridge", FieldSplit::Comma, 3, 2, 3},
    {"F", "Darts", FieldSplit::FixedWidth, 4, 0, 0},
    {"D", "Datawork", FieldSplit::Tab, 3, 3, 2},
    {"B", "BMW", FieldSplit::Comma, 4, 2, 4},
    {"M", "Mercedes", FieldSplit::Semicolon, 3, 2, 3},
    {"A", "ADP Modems", FieldSplit::Comma, 4, 2, 4},
    {"L", "Elite", FieldSplit::Comma, 4, 2, 4},
    {"G", "Global", FieldSplit::Comma, 3, 2, 3},
    {"X", "Special", FieldSplit::Tab, 2, 0, 2},
    {"P", "Axapta", FieldSplit::Comma, 6, 2, 6},
    {"I", "Kerridge - IR", FieldSplit::Comma, 5, 4, 5},
    {"C", "Pinnacle", FieldSplit::Tab, 3, 3, 2},
    {"N", "DMS-Navigator", FieldSplit::Comma, 4, 2, 4},
    {"SP", "SAP", FieldSplit::Pipe, 3, 2, 3},
    {"EG", "Ego", FieldSplit::Comma, 5, 3, 5},
    {"IR", "Kerridge - IR2012", FieldSplit::Comma, 6, 4, 6},
    {"SA", "Sage", FieldSplit::Comma, 4, 2, 4},
    {"S", "Kerridge Spreadsheet Interface", FieldSplit::Tab, 0, 0, 0},
    {"E", "Excel Spreadsheet", FieldSplit::Tab, 0, 0, 0},
};

}  // namespace

// Compares the whole code, case included: "S" finds neither "SP" nor "SA". The pointer leads into
// the constant table, so it stays valid and is not the caller's to free.
const TrialBalanceLayout* FindTrialBalanceLayout(std::string_view systemCode) {
    for (const TrialBalanceLayout& l : kLayouts)
        if (l.code == systemCode) return &l;
    return nullptr;
}

std::string SystemLabel(std::string_view systemCode) {
    const TrialBalanceLayout* l = FindTrialBalanceLayout(systemCode);
    // An unknown code is no error here, so a message can still be built around it.
    if (!l) return std::string(systemCode);
    return std::string(l->name) + " (" + std::string(l->code) + ")";
}

// Only builds the text; RefuseNoBalances shows it and aborts the run, both for a line count below
// 1 and when no parsed line has a code with a non-zero balance.
std::string NoBalancesMessage(const std::string& path, std::string_view systemCode) {
    return "No balances found in " + path + " for system " + SystemLabel(systemCode) +
           ": no line of the file has a nominal code and a balance other than zero. Check "
           "that the file is the trial balance exported in this system's layout. Nothing has "
           "been generated.";
}

}  // namespace corvanel
