#pragma once
// The trend report of a trend profile: matrend.vts filled with one column of annual
// figures per profile line from the lines' history workbooks, saved as matemp.vts in the
// root folder, and printed through the print dialog in its trends mode.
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

// Builds matemp.vts from matrend.vts (the session's layout group decides the layout) and
// the profile's lines, leaving out `skipped`. Throws std::runtime_error (or PathError)
// when a workbook cannot be read or matemp.vts cannot be written; nothing is written then.
// Returns the number of lines used.
int BuildTrendReport(const TrendRequest& request, const std::vector<int>& skipped = {});

// The Print Trend... button: refuses while the profiles have unsaved changes, builds the
// report in the busy state and opens the print dialog on it. Failures are shown.
void PrintTrend(const TrendRequest& request);

}  // namespace charts
}  // namespace corvanel
