#pragma once
// The account analysis sections a site uses: report r (1-30) when its flag in the analysis
// list of mahead.vts is "Y", with its heading and its first line, the SH code that mahead.vts
// sheet 3 holds in the report's own first SH row. Four pages of 15 lines each.
#include <string>
#include <vector>
#include "workbooks/layout_group.h"

namespace corvanel {

class Book;

struct AnalysisListEntry {
    std::string heading;
    int firstRow = 0;
    int report = 0;
};

std::vector<AnalysisListEntry> AnalysisSections(const Book& mahead);

// The month's analysis totals (madata.vts SH rows 4005-6100, AF) frozen into the period's
// month column.
// In the Dravel layout the month columns are a rolling window of closed months that month
// end moves on, and the open month has no column there: nothing is frozen.
void FreezeAnalysisMonth(Book& madata, int period, Layout layoutGroup);

}  // namespace corvanel
