#pragma once
// Formula pieces the parser sheets of maimport.vts are made of. Each returns formula text
// (without "=") for row 1 of a parser sheet; relative references follow the fill-down.
//
// A delimited line is split by spreading it: every separator becomes a run of kWidth
// spaces, so field k starts within kWidth characters of (k-1) * kWidth and the last
// fields are the last kWidth-wide slices. The formulas stay short, which matters: the
// run copies them onto every line of the trial balance.
#include <string>

namespace corvanel::templates::maimport::formulas {

constexpr int kWidth = 200;  // longest field a delimited line may hold

// Column A of the input line as text ("" for an error value); CleanLine also drops double
// quotes and collapses runs of spaces.
std::string RawLine();
std::string CleanLine();
// line with every sep spread to kWidth spaces.
std::string Spread(const std::string& line, const std::string& sep);
// Field k (from 1) of a spread line in cell s, counted from the left or from the right
// (k 1 or 2), without surrounding spaces.
std::string Field(const std::string& s, int k);
std::string FieldFromRight(const std::string& s, int k);
// The number of separators a spread line in cell s had.
std::string Separators(const std::string& s);
// A code: the text of x without surrounding spaces, "" when x is an error.
std::string Code(const std::string& x);
// An amount: the number in x (thousands separators allowed), 0 when x holds none.
std::string Amount(const std::string& x);
// An amount in cell t, without separators, whose credits carry a trailing minus.
std::string TrailingMinusAmount(const std::string& t);
// Column B: 0 for a line without a code or when tooFew (a condition) holds, else x to the
// penny (0 when x is an error).
std::string Balance(const std::string& x, const std::string& tooFew = "");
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

}  // namespace corvanel::templates::maimport::formulas
