#pragma once
// The pages of a sheet print: which rows and columns each page carries, its repeated titles
// and the scale, worked out from the print settings and the sizes of the rows and columns.
// Sizes are in points at 100 %; no drawing happens here.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/book.h"

namespace corvanel::printlayout {

// Print titles: the rows and the columns repeated on each page (first > last: none).
struct Titles {
    int row1 = 1, row2 = 0;
    int col1 = 1, col2 = 0;
};

// "A1:H60" or "$A$1:$H$60,A70:H90" (a sheet name before '!' is ignored). False when any
// part is not a range of cells.
bool ParseAreas(std::string_view text, std::vector<CellRange>& areas);
// "$1:$4", "$A:$B", "$A$1:$IV$4" (whole rows), "$1:$4,$A:$B". False when not such ranges.
bool ParseTitles(std::string_view text, Titles& titles);

struct Page {
    std::vector<int> titleRows, rows;  // printed top to bottom, titles first
    std::vector<int> titleCols, cols;  // printed left to right, titles first
};

struct Plan {
    double scale = 1.0;
    std::vector<Page> pages;
};

// What the planner needs of the sheet: the size of each row and column in points at 100 %
// (0 for a hidden one), and the print settings.
struct SheetSizes {
    std::function<double(int row)> rowHeight;
    std::function<double(int col)> colWidth;
};

// Pages of the areas in order, each area going down its rows and then across its columns.
// `width` and `height` are the room inside the margins, in points.
Plan PlanPages(const std::vector<CellRange>& areas, const Titles& titles,
               const PrintSettings& settings, const SheetSizes& sizes, double width,
               double height);

}  // namespace corvanel::printlayout
