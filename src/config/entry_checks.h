#pragma once
// Checks of what a user typed into the settings and configuration windows, made before
// anything is written: a value a reader would misread is refused at the window.
#include <optional>
#include <string>

namespace corvanel {

// The whole text (blanks at either end allowed) as a number; nullopt for anything else,
// an empty text included.
std::optional<double> ParseNumber(const std::string& text);
// As ParseNumber, for a whole number.
std::optional<long> ParseWhole(const std::string& text);

// The refusal of an MA code that is no MA line; `what` is the code's purpose ("rounding").
std::string MaLineWords(const std::string& what);
// An A1 print area: one range ("A1:AG200") or several joined by commas, "$" allowed.
bool IsPrintArea(const std::string& text);

// A refused entry: the tab to show (from 0), the control to give the focus and the message.
struct EntryProblem {
    int tab = 0;
    std::string control;
    std::string text;
    std::string title;
};

}  // namespace corvanel
