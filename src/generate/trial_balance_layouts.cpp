#include "generate/trial_balance_layouts.h"

#include <charconv>
#include <cmath>

namespace corvanel {

namespace {

constexpr TrialBalanceLayout kLayouts[] = {
    {"K", "Kerridge", FieldSplit::Comma, 3, 2},
    {"F", "Darts", FieldSplit::FixedWidth, 4, 0},
    {"D", "Datawork", FieldSplit::Tab, 3, 3},
    {"B", "BMW", FieldSplit::Comma, 4, 2},
    {"M", "Mercedes", FieldSplit::Semicolon, 3, 2},
    {"A", "ADP Modems", FieldSplit::Comma, 4, 2},
    {"L", "Elite", FieldSplit::Comma, 4, 2},
    {"G", "Global", FieldSplit::Comma, 3, 2},
    {"X", "Special", FieldSplit::Tab, 2, 0},
    {"P", "Axapta", FieldSplit::Comma, 6, 2},
    {"I", "Kerridge - IR", FieldSplit::Comma, 5, 4},
    {"C", "Pinnacle", FieldSplit::Tab, 3, 3},
    {"N", "DMS-Navigator", FieldSplit::Comma, 4, 2},
    {"SP", "SAP", FieldSplit::Pipe, 3, 2},
    {"EG", "Ego", FieldSplit::Comma, 5, 3},
    {"IR", "Kerridge - IR2012", FieldSplit::Comma, 6, 4},
    {"SA", "Sage", FieldSplit::Comma, 4, 2},
    {"S", "Kerridge Spreadsheet Interface", FieldSplit::Tab, 0, 0},
    {"E", "Excel Spreadsheet", FieldSplit::Tab, 0, 0},
};

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Removes one prefix from t when it starts with it.
bool Drop(std::string_view& t, std::string_view prefix) {
    if (!t.starts_with(prefix)) return false;
    t.remove_prefix(prefix.size());
    return true;
}

void Trim(std::string_view& t) {
    while (!t.empty() && Blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && Blank(t.back())) t.remove_suffix(1);
}

bool DropCurrency(std::string_view& t) {
    return Drop(t, "\xC2\xA3") || Drop(t, "$") || Drop(t, "\xE2\x82\xAC");  // £ $ €
}

}  // namespace

const TrialBalanceLayout* FindTrialBalanceLayout(std::string_view systemCode) {
    for (const TrialBalanceLayout& l : kLayouts)
        if (l.code == systemCode) return &l;
    return nullptr;
}

std::string SystemLabel(std::string_view systemCode) {
    const TrialBalanceLayout* l = FindTrialBalanceLayout(systemCode);
    if (!l) return std::string(systemCode);
    return std::string(l->name) + " (" + std::string(l->code) + ")";
}

std::string NoBalancesMessage(const std::string& path, std::string_view systemCode) {
    return "No balances found in " + path + " for system " + SystemLabel(systemCode) +
           ": no line of the file has a nominal code and a balance other than zero. Check "
           "that the file is the trial balance exported in this system's layout. Nothing has "
           "been generated.";
}

bool AmountFromText(std::string_view t, double& out) {
    Trim(t);
    bool negative = false;
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        negative = true;
        t = t.substr(1, t.size() - 2);
        Trim(t);
    }
    if (Drop(t, "-")) negative = !negative;
    else if (!t.empty() && t.back() == '-') negative = !negative, t.remove_suffix(1);
    Trim(t);
    if (DropCurrency(t)) {
        Trim(t);
        if (Drop(t, "-")) negative = !negative;
    }
    // Digits with thousands separators in threes, then an optional decimal part.
    std::string digits;
    int sinceComma = -1;  // digits since the last comma, -1 before any comma
    std::size_t i = 0;
    for (; i < t.size() && t[i] != '.'; ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
            if (sinceComma >= 0) ++sinceComma;
        } else if (c == ',' && !digits.empty() && (sinceComma < 0 || sinceComma == 3)) {
            sinceComma = 0;
        } else {
            return false;
        }
    }
    if (sinceComma >= 0 && sinceComma != 3) return false;
    if (i < t.size()) {
        digits.push_back('.');
        for (++i; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            digits.push_back(t[i]);
        }
    }
    if (digits.empty() || digits == ".") return false;
    double v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || !std::isfinite(v))
        return false;
    out = negative && v != 0 ? -v : v;
    return true;
}

}  // namespace corvanel
