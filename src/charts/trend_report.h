#pragma once
// The trend report of a trend profile: the trend template of the layout group (matrendp.vts,
// matrendp26.vts for Dravel) filled with one column of annual figures per profile line from
// the lines' history workbooks, saved as matemp.vts in the run's own folder, and printed
// through the print dialog in its trends mode.
#include <string>
#include <vector>

namespace corvanel {

class Book;

namespace charts {

struct TrendRequest {
    const Book* profile = nullptr;  // the profile workbook as the editor holds it
    int column = 0;                 // the profile's column on the trend sheet
    std::string name;               // the profile's name
    std::vector<std::string> headings;  // the 12 heading boxes, as shown
};

// Lines whose source company the logged-on user may not open (numbers from 1): they are
// left out of the report.
std::vector<int> LinesRefused(const TrendRequest& request, const Book& comp);

// The filled report the print dialog reads: matemp.vts in the run's own folder.
std::string TrendReportPath();

// Builds matemp.vts from the trend template (the session's layout group decides it) and
// the profile's lines, leaving out `skipped`. Throws std::runtime_error (or PathError)
// when a workbook cannot be read or matemp.vts cannot be written; nothing is written then.
// Returns the number of lines used.
int BuildTrendReport(const TrendRequest& request, const std::vector<int>& skipped = {});

// The Print Trend... button once the editor has no unsaved changes: builds the report in
// the busy state and opens the print dialog on it. Failures are shown.
void PrintTrend(const TrendRequest& request);

}  // namespace charts
}  // namespace corvanel
