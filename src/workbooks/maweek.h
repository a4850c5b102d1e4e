#pragma once
// maweek.vts: the weekly management controls template in the root folder, in both report
// styles. Sheet 2 receives the values of report sheet 25 (A1:AX500); sheet 1 computes the
// report from them and the two day counts; sheet 3 holds the template's own workings.
// The style in use is told by which pair of day-count cells the program fills.
#include "workbooks/cell.h"

namespace corvanel::maweek {

constexpr int ReportSheet = 1;    // the report the template's formulas compute
constexpr int SourceSheet = 2;    // report sheet 25's values, refilled at each opening
constexpr int WorkSheet = 3;      // deleted by the export with the source sheet
inline constexpr const char* kExportSheetName = "Weekly Controls";  // the export's one sheet
constexpr int SourceRows = 500, SourceCols = 50;  // report sheet 25's A1:AX500
constexpr int MarkerRows = 500;   // rows examined for the "H" markers

// The cells of the report sheet by report style (maparam B7: 2 = style 2, else style 1).
struct StyleCells {
    int noteRow, noteCol;         // month-ending text shown in the window's note
    int daysCol;                  // total days in row 2, cumulative days in row 3
    int marker1, marker2;         // "H" in both hides the row
    const char* printArea;
    int workFirst, workLast;      // working columns removed from the export
    int lastRow;                  // last row of the report

    constexpr workbooks::Cell Note() const { return {ReportSheet, noteRow, noteCol}; }
    constexpr workbooks::Cell TotalDays() const { return {ReportSheet, 2, daysCol}; }
    constexpr workbooks::Cell CumulativeDays() const { return {ReportSheet, 3, daysCol}; }
};
constexpr StyleCells Style1{4, 11, 18, 14, 15, "A1:L123", 14, 19, 123};   // K4, R2:R3, N O
constexpr StyleCells Style2{4, 15, 23, 19, 20, "A1:O170", 19, 24, 170};   // O4, W2:W3, S T

inline const StyleCells& CellsOf(int reportStyle) { return reportStyle == 2 ? Style2 : Style1; }

}  // namespace corvanel::maweek
