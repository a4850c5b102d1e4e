#pragma once
// The lines of the composite extract, in its two layouts. The fixed layout (for the
// customer's ".prn" reader): a header, one line per code with a non-zero amount - nominal
// records, statistics and personnel lines, the balancing line 2385, schedule lines - and a
// trailer. The comma-separated layout: one line per MA line with a non-zero amount.
#include <string>
#include <vector>

namespace corvanel {

class Book;

namespace compextract {

// Width of the code field of a fixed-layout detail line.
inline constexpr int kCodeWidth = 17;
// A shortened nominal code keeps at most this many characters.
inline constexpr int kCodeLength = 20;

// "01".."12" for "JAN".."DEC" (exact, upper case) and the last two characters of the
// period caption; `previous` when the month word is none of the twelve.
std::string PeriodOf(const std::string& monthWord, const std::string& caption,
                     const std::string& previous);

// The code from character position digits + 1 on (rounded to a whole number, halves to
// the even one), at most 20 characters. A negative digits removes nothing.
std::string ShortenCode(const std::string& code, double digits);

// The code filled with blanks on the right to 17 characters (a longer one whole), then the
// amount's text.
std::string DetailLine(const std::string& code, const std::string& amount);

struct FixedHeader {
    std::string dealerCode;  // the site's dealer composite code
    std::string period;      // mmyy
    double digitsToRemove = 0;
};

// Fixed layout from the site's nominal database (sheet 2: records 5 to lastRow, code in E,
// balance in J) and its data workbook. The loaded data workbook is changed as the extract
// works on it: K2400 takes the formula of the line 2385 value, and each SH code cell that is
// not empty rises by 5000. Calls progress with 30 and 50 as the lines are gathered.
std::vector<std::string> FixedLayout(const Book& maDbase, Book& maData, int lastRow,
                                     const FixedHeader& header,
                                     void (*progress)(int percent) = nullptr);

// Comma-separated layout from the data workbook: MA code, the line's two texts joined by a
// blank, the month's value (column 16) and the cumulative total (column 14), for each MA
// line with a code and a non-zero amount. A text field that holds a comma or a quote is
// quoted, so that the line still reads as four fields.
std::vector<std::string> CommaLayout(const Book& maData);

}  // namespace compextract
}  // namespace corvanel
