#pragma once
// The chart data of a chart profile: the template maprochart.vts of the root folder filled
// from the profile as saved in maprofile.vts and the history workbooks of the sites its
// lines name, and saved in the run's own folder (the root's template stays as installed).
#include <string>

namespace corvanel {

class Book;

struct ChartDataRequest {
    int profileColumn = 0;     // the profile's column of the chart profile sheet
    std::string profileName;   // the chart's caption
    bool cumulative = false;   // "Cumulative" (else "Monthly")
};

// The built profile chart the chart windows read: maprochart.vts in the run's own folder.
std::string ProfileChartPath();

// Reads maprofile.vts into `profile` and maprochart.vts into `data` (both from RootFolder),
// copies each line's history ranges from `hist` (the line's mahist.vts, read in turn; the
// root folder's own for a line without a source) and writes the caption, labels, month
// headings (from `dates`, madate.vts as loaded), data codes, reverse flags and the months
// each line has figures for (a current year's: the months up to its company's current
// period); recalculates and saves it as ProfileChartPath(). Throws std::runtime_error,
// naming the line and file, when a workbook cannot be read or saved or a source path leads
// outside the root folder; the workbook on disk is then as before.
void BuildChartData(const ChartDataRequest& request, const Book& dates, Book& profile, Book& data,
                    Book& hist);

}  // namespace corvanel
