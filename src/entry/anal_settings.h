#pragma once
// The account analysis settings: the company's 30 report headings and the current site's
// choice of reports, kept in maparam.vts (rows 161-190: column 6 the heading, the site's
// column "Y"/"N"), copied into the site's mahead.vts (rows 5-34, columns 17 and 18), with
// the site's schedule lines of madata.vts refreshed from mahead.vts sheet 3.
#include <array>
#include <string>

namespace corvanel {

class Book;
struct SessionState;

struct AnalysisSettings {
    std::array<std::string, 30> headings;
    std::array<bool, 30> used{};  // the site's choice; only "Y" counts as used
};

AnalysisSettings ReadAnalysisSettings(const Book& param, int siteNumber);

// Writes the settings into maparam.vts (CompanyFolder) and the site's mahead.vts and
// madata.vts (SiteFolder): the three workbooks are read, changed in memory and written
// together, so that a failure leaves all three as they were. Throws std::runtime_error
// naming the workbook that could not be read or written.
void SaveAnalysisSettings(const AnalysisSettings& settings, const SessionState& s);

}  // namespace corvanel
