#pragma once
// Rebuild System: brings every active site's madata.vts back in line with its history
// (mahist.vts) and the company's period (madate.vts): previous month, budget, last year,
// the period captions and the layout's own columns; re-spreads the template formulas, saves
// madata.vts and has mareport.vts recalculated against it and saved.
//
// Each site's three books are read and rebuilt in memory before the first is written, and
// a report workbook that cannot be written puts the site's madata.vts back as it was: a
// site is either rebuilt whole or left alone. The first site that fails stops the pass;
// the sites before it stay rebuilt, and the message says which they are.
#include <functional>
#include <string>
#include <vector>

namespace corvanel {

class Book;

// The main window's hidden books that the pass works in; they hold the company's madate.vts
// and maparam.vts and the last rebuilt site's workbooks afterwards.
struct RebuildBooks {
    Book& MaDate;
    Book& MaParam;
    Book& MaData;
    Book& MaHist;
    Book& MaReport;
};

// The whole pass over the site table, with the busy state and the progress bar. Shows no
// message while all goes well; a workbook that cannot be read or written ends the pass with
// a message naming the site, what failed and the sites already rebuilt. SiteFolder and
// SiteName are put back whatever happens. Returns the names of the sites rebuilt.
std::vector<std::string> RebuildSystem(const RebuildBooks& books);

// One site in memory (the steps between reading and writing its books): data holds its
// madata.vts, hist its mahist.vts, date the company's madate.vts. period 1-12; dravel: the
// Dravel layout; customer: the company's customer word. progress (may be empty) receives
// the bar values. wholeRecalc false: the caller recalculates the whole book itself before
// anything reads its values, so the last recalculation here is left to it.
void RebuildSiteData(Book& data, Book& hist, Book& date, int period,
                     const std::string& periodText, bool dravel, const std::string& customer,
                     const std::function<void(int)>& progress, bool wholeRecalc = true);

// The Dravel layout's twelve rolling month columns (46-57) of data from hist, for period.
void RebuildRollingMonths(Book& data, const Book& hist, int period);

}  // namespace corvanel
