#pragma once
// Formula pieces the parser sheets of maimport.vts are made of. Each returns formula text
// (without "=") for row 1 of a parser sheet; relative references follow the fill-down.
//
// The input sheet holds one line of the trial balance per row with its fields in columns
// A, B, C ... in the layout's order: the reader has split text files, and a spreadsheet
// export comes that way.
#include <string>

namespace corvanel::templates::maimport_formulas {

constexpr int kWidth = 200;  // longest field of a whole line (the legacy form of system P)

// Field k (1 = A) of the input line: "Input!C1".
std::string In(int k);
// Column A of the input as text without double quotes and runs of spaces ("" for an error).
std::string CleanLine();
// The last comma-separated field of the text in cell s, without surrounding spaces.
std::string LastCommaField(const std::string& s);
// A code: the text of x without surrounding spaces, "" when x is an error.
std::string Code(const std::string& x);
// An amount: x when it is a number; text as exports write it (spaces, a currency sign,
// thousands separators, a leading or trailing minus, brackets) as its number; 0 when x
// holds none.
std::string Amount(const std::string& x);
// Column B: 0 for a line without a code, else x to the penny (0 when x is an error).
std::string Balance(const std::string& x);
// G1: F1 as a whole number, 0 when it holds none; CodeLength() refers to it.
std::string CodeLengthCell();
std::string CodeLength();
// The number of digits (at most n) the text in cell s starts with.
std::string LeadingDigits(const std::string& s, int n);
// The code c (an expression); a code of digits only is brought to F1 digits by adding or
// dropping leading zeros (never other digits). Unchanged when F1 is not set.
std::string NormalisedCode(const std::string& c);
// F2: the last row of the input sheet holding anything in column A or B.
std::string LastUsedRow();

}  // namespace corvanel::templates::maimport_formulas
