#pragma once
// The history year import: the twelve months of every MA line of one history year of the
// current site (sheet 1 E5:P3160 of a workbook the user picks) into the site's mahist.vts.
// The site's accounts take the figures at the next Rebuild System.
class QWidget;

namespace corvanel {
class Book;
}

namespace corvanel::exports {

enum class HistoryYearName;

// One of the four years (not the budget). temp takes the chosen workbook, hist the site's
// mahist.vts.
void ImportHistory(HistoryYearName name, Book& temp, Book& hist, QWidget* parent = nullptr);

}  // namespace corvanel::exports
