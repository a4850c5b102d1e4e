#pragma once
// Formula pieces the parser sheets of maimport.vts are made of. Each returns formula text
// (without "=") for row 1 of a parser sheet; relative references follow the fill-down.
#include <string>

namespace corvanel::templates::maimport::formulas {

// Column A of the input line as text ("" for an error value); CleanLine also drops double
// quotes and surrounding spaces.
std::string RawLine();
std::string CleanLine();
// The k-th field (from 1) of the text in cell s split on sep, counted from the left or
// from the right; an error value when the line has too few fields.
std::string Field(const std::string& s, const std::string& sep, int k);
std::string FieldFromRight(const std::string& s, const std::string& sep, int k);
// A code: the text of x without surrounding spaces, "" when x is an error.
std::string Code(const std::string& x);
// An amount: the number in x (thousands separators allowed), 0 when x holds none.
std::string Amount(const std::string& x);
// An amount whose credits carry a trailing minus ("1,250.00-").
std::string TrailingMinusAmount(const std::string& x);
// Column B: 0 for a line without a code, else x to the penny (0 when x is an error).
std::string Balance(const std::string& x);
// F1 as a whole number, 0 when it holds none.
std::string CodeLength();
// The number of digits (at most n) the text in cell s starts with.
std::string LeadingDigits(const std::string& s, int n);
// The code in cell c; a code of digits only is brought to F1 digits by adding or
// dropping leading zeros (never other digits). Unchanged when F1 is not set.
std::string NormalisedCode(const std::string& c);
// F2: the last row of the input sheet holding anything in column A or B.
std::string LastUsedRow();

}  // namespace corvanel::templates::maimport::formulas
