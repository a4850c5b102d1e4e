#pragma once
// The preparation of a department or summary report sheet, a site's or a consolidated
// one, before it is printed, copied or shown: columns hidden by the report options and the
// layout, zero display, rows hidden by the template's "H" markers, and the heading
// adjustment of the hidden parts and fast-fit lines. Paper and screen share it so that they
// show the same rows and columns. The report options come from the session
// (ShowVarianceMonth .. ShowZeroValue, loaded by the operation), the rest from maparam.vts.
#include <functional>

namespace corvanel {

class Book;

// The report options of maparam.vts B24-B28 into the session (ShowVarianceMonth ..
// ShowZeroValue).
void ReadReportOptions(const Book& param);

// Columns hidden by the report options (an option "N" hides), the style-1 spacers of the Standard
// layout, and the MA code and line number columns (maparam.vts B34, B35 "N").
void HideOptionColumns(Book& report, int sheet, const Book& param);
// Zero values shown only while ShowZeroValue is on.
void ApplyZeroDisplay(Book& report, int sheet);
// Rows 1-1500 hidden by their markers: with Hide Rows with Zero Values (B29 "Y") by the
// first marker column alone, otherwise when both marker columns hold "H".
void HideMarkedRows(Book& report, int sheet, const Book& param);

// All three on the sheet, for department or summary d held on `sheet`.
void PrepareDepartmentSheet(Book& report, int sheet, const Book& param);

// After the 25 sheets of a set: for report style 1 or 2, the sheets of departments 16 and
// 17 (Hide Parts SPL Lines) and 15 (Hide Fast-Fit SPH Lines) take the column headings of
// department 1's sheet above their first shown line and hide the rows above it. sheetOf
// gives the sheet holding department d (d itself in a report workbook as loaded; its print
// position in a book laid out in print order); 0 for none.
void AdjustPartsHeadings(Book& report, const Book& param, const std::function<int(int d)>& sheetOf);

// The sheet of department d in a book laid out in print order (maparam.vts D at row 44 + d),
// 0 when the print order is not a position 1-25.
int PrintPosition(const Book& param, int d);

}  // namespace corvanel
