#pragma once
// maprofile.vts: the trend and chart profiles of the whole installation. Sheet 1 holds trend
// profiles of 12 lines, sheet 2 chart profiles of 10 lines, in one frame: the count in I1,
// profile p in column p + 2 with its name in row 5, line i in rows 12i to 12i + 10 (row
// 12i + 11 unused). Rows and columns count from 1.
#include <string>
#include <string_view>

#include "workbooks/cell.h"

namespace corvanel::maprofile {

using workbooks::Cell;

inline constexpr int kTrendSheet = 1;  // trend profiles
inline constexpr int kChartSheet = 2;  // chart profiles
inline constexpr int kSheetCount = 2;
inline constexpr int kTrendLines = 12;
inline constexpr int kChartLines = 10;
constexpr int LineCount(int sheet) { return sheet == kTrendSheet ? kTrendLines : kChartLines; }

// I1: how many profiles the sheet holds (a number).
inline constexpr int kCountRow = 1, kCountCol = 9;
constexpr Cell ProfileCount(int sheet) { return {sheet, kCountRow, kCountCol}; }

// Profile p (from 1) in column p + 2, without gaps; columns run to 256.
inline constexpr int kFirstProfileCol = 3;  // C
inline constexpr int kLastCol = 256;
inline constexpr int kMaxProfiles = kLastCol - kFirstProfileCol + 1;  // 254
constexpr int ProfileColumn(int p) { return p + 2; }

// Row 5: the profile's name (text).
inline constexpr int kNameRow = 5;
constexpr Cell ProfileName(int sheet, int col) { return {sheet, kNameRow, col}; }

// A deletion removes these rows of the profile's column and moves the columns to its
// right one to the left; rows 1 to 4 (I1 among them) stay.
inline constexpr int kTrendDeleteLastRow = 300;
inline constexpr int kChartDeleteLastRow = 200;
constexpr int DeleteLastRow(int sheet) { return sheet == kTrendSheet ? kTrendDeleteLastRow : kChartDeleteLastRow; }

// Line i (from 1): rows 12i to 12i + 10; the field is the offset from 12i.
constexpr int LineRow(int line) { return 12 * line; }
namespace field {
// Both sheets.
inline constexpr int Company = 0;     // source company name
inline constexpr int Site = 1;        // source site name
inline constexpr int SourcePath = 2;  // "co<n>\site<s>\" under the root folder; empty until a site is picked
inline constexpr int Year = 3;        // "Current Year", "Last Year", "Previous Year 1", "Previous Year 2", "Budget"; empty = unused
// Trend profiles (sheet 1); rows 4 to 8 unused there.
inline constexpr int Heading = 9;      // the report column heading, upper case
inline constexpr int UseHeadings = 10; // "Y" when the report takes its line texts from this line
// Chart profiles (sheet 2).
inline constexpr int Range1From = 4, Range1To = 5;  // MA codes
inline constexpr int Operator = 6;                  // "+", "-", "*", "/"
inline constexpr int Range2From = 7, Range2To = 8;  // MA codes
inline constexpr int AxisLabel = 9;                 // at most 20 characters
inline constexpr int ReverseSign = 10;              // the number 1 or 0
}  // namespace field
constexpr Cell LineCell(int sheet, int col, int line, int fieldOffset) {
    return {sheet, LineRow(line) + fieldOffset, col};
}

// The year words, in the order the lists offer them; word k (from 0) reads history sheet k + 1.
inline constexpr const char* kYearWords[] = {"Current Year", "Last Year", "Previous Year 1",
                                              "Previous Year 2", "Budget"};
inline constexpr int kYearWordCount = 5;
// The history sheet of a year word (1 to 5); 0 for an empty or unknown word.
inline int YearSheet(std::string_view word) {
    for (int k = 0; k < kYearWordCount; ++k)
        if (word == kYearWords[k]) return k + 1;
    return 0;
}

// A source path splits at its first backslash: the company folder up to and including it,
// the site folder the rest (both empty for an empty path).
struct SourceFolders {
    std::string company, site;
};
inline SourceFolders SplitSourcePath(std::string_view path) {
    const std::size_t cut = path.find('\\');
    if (cut == std::string_view::npos) return {std::string(path), std::string()};
    return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

}  // namespace corvanel::maprofile
