#pragma once
// Printing account analysis reports from the print template maanal.vts: the template is
// loaded beside the site's madata.vts and the company's madate.vts, recalculated, and each
// chosen report's sheet printed in its monthly form (A1:Q65), its cumulative form
// (U1:AK65) or both, with the company's account-analysis page setup. The template is never
// written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanel {

struct SessionState;

enum class AnalysisForms { Monthly = 1, Cumulative = 2, Both = 3 };

struct AnalysisPrintJob {
    std::vector<int> reports;  // report numbers 1-30, printed in this order
    AnalysisForms forms = AnalysisForms::Monthly;
    int copies = 1;            // whole passes over the reports
};

// The number of copies as typed: a whole number from 0 to 99 (0 prints nothing).
std::optional<int> ParseCopies(std::string_view text);

// Prints the job with the page-setup values of s (margins, centring, revision in footer).
// Returns the PDF files written by the PDF printer, in print order (none for a real
// printer). Throws std::runtime_error when a workbook cannot be read, PrintError when a
// print fails.
std::vector<std::string> PrintAnalysisReports(const AnalysisPrintJob& job, const SessionState& s);

}  // namespace corvanel
