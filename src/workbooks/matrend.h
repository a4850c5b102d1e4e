#pragma once
// matrend.vts, the trend template of the root folder: the fixed cells that the
// configuration save writes and the trend readers take.
#include <cctype>
#include <string>

#include "platform/book.h"
#include "workbooks/madate.h"

namespace corvanel::matrend {

// Sheet 1 AP3:BA3: the twelve month headers of the financial year, upper case, month i
// (1 to 12) in column 41 + i.
constexpr int MonthSheet = 1;
constexpr int MonthRow = 3;
constexpr int MonthFirstCol = 42;
constexpr int MonthLastCol = 53;

// The template is one file for every company of the installation: a reader that loads it
// for a company sets the month row from that company's madate.vts (N1:Y1), so that another
// company's last configuration save does not decide its months.
inline void SetMonthRow(Book& trend, const Book& dates) {
    for (int i = 1; i <= 12; ++i) {
        std::string month = CellText(dates, madate::MonthHeader(i));
        for (char& c : month) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        trend.SetCellText(MonthSheet, MonthRow, MonthFirstCol - 1 + i, month);
    }
}

}  // namespace corvanel::matrend
