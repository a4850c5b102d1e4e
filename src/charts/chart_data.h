#pragma once
// The chart data of a chart profile: maprochart.vts rebuilt in the root folder from the
// profile as saved in maprofile.vts and the history workbooks of the sites its lines name.
#include <string>

namespace corvanel {

class Book;

struct ChartDataRequest {
    int profileColumn = 0;     // the profile's column of the chart profile sheet
    std::string profileName;   // the chart's caption
    bool cumulative = false;   // "Cumulative" (else "Monthly")
};

// Reads maprofile.vts into `profile` and maprochart.vts into `data` (both from RootFolder),
// copies each line's history ranges from `hist` (the line's mahist.vts, read in turn; the
// root folder's own for a line without a source) and writes the caption, labels, month
// headings (from `dates`, madate.vts as loaded), data codes and reverse flags; recalculates
// and saves maprochart.vts. Throws std::runtime_error, naming the line and file, when a
// workbook cannot be read or saved or a source path leads outside the root folder; the
// workbook on disk is then as before.
void BuildChartData(const ChartDataRequest& request, const Book& dates, Book& profile, Book& data,
                    Book& hist);

}  // namespace corvanel
