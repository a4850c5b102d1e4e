#pragma once
// maanal.vts: the account analysis print template in the root folder. Sheet r is report r
// (1-30), laid out from the site's madata.vts (analysis section r: title at SH row
// 70r + 3934, 60 lines from 70r + 3935) and the company's madate.vts, which the program
// loads beside it. Each sheet holds two forms of 65 rows by 17 columns.
namespace corvanel::maanal {

constexpr int kReports = 30;
constexpr const char* kMonthlyArea = "A1:Q65";     // the month-by-month form
constexpr const char* kCumulativeArea = "U1:AK65";  // the cumulative form
constexpr int kMonthlyFirstCol = 1;                // A
constexpr int kCumulativeFirstCol = 21;            // U
constexpr int kFormCols = 17;

// Rows of both forms: 1 company and site, 2 the report's title, 3 the period, 5 column
// headings, 6-65 the report's 60 lines in order.
constexpr int kCompanyRow = 1, kTitleRow = 2, kPeriodRow = 3, kHeadingRow = 5;
constexpr int kFirstLineRow = 6, kLines = 60;
// Columns of a form, from its first column: the SH code and text, then on the monthly form
// the twelve month-ends and the total now, on the cumulative form the ledger figure, the
// manual entry and the cumulative total.
namespace form {
constexpr int Code = 0, Text = 1;
constexpr int FirstMonth = 2, TotalNow = 16;        // monthly: C:N, Q
constexpr int Ledger = 2, Manual = 3, Total = 4;     // cumulative: W, X, Y
}  // namespace form

// The first SH row of report r's lines in madata.vts.
constexpr int FirstShRow(int r) { return 70 * r + 3935; }

}  // namespace corvanel::maanal
