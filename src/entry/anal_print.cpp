/*
 * Prints chosen account analysis reports from a template that takes its figures from two other
 * workbooks. PrintAnalysisReports reads the three books, binds and recalculates them, then prints
 * sheet by sheet, with PageSetup applying the session's margins, centring and footer. ParseCopies
 * turns typed text into the count a job carries.
 */
#include "entry/anal_print.h"

#include <stdexcept>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "platform/value.h"
#include "session/session_state.h"
#include "workbooks/maanal.h"

namespace corvanel {

std::optional<int> ParseCopies(std::string_view text) {
    double n = 0;
    // Comparing with the truncated value refuses fractions: 2.5 becomes 2 and differs.
    if (!TextToNumber(text, n) || n != static_cast<int>(n) || n < 0 || n > 99) return std::nullopt;
    return static_cast<int>(n);
}

namespace {

void PageSetup(Book& report, const SessionState& s) {
    PrintSettings& p = report.Print();
    p.topMargin = s.TopMargin;
    p.bottomMargin = s.BottomMargin;
    p.leftMargin = s.LeftMargin;
    p.rightMargin = s.RightMargin;
    p.footerMargin = s.FooterMargin;
    p.hCentre = s.CentreAcross;
    p.vCentre = s.CentreDown;
    // Otherwise the template's own footer stands.
    if (s.RevisionInFooter)
        p.footer = "&L&09          Printed - &D @ &T&RRevision - " + s.RevisionNumber;
}

}  // namespace

std::vector<std::string> PrintAnalysisReports(const AnalysisPrintJob& job, const SessionState& s) {
    Book dates, data, report;
    dates.ReadFile(s.CompanyFolder + "madate.vts");
    data.ReadFile(s.SiteFolder + "madata.vts");
    report.ReadFile(s.RootFolder + "maanal.vts");
    // Bound before the recalculation, so that the template's formulas take their values from the
    // books just read.
    report.BindExternal("madata.vts", &data);
    report.BindExternal("madate.vts", &dates);
    report.Recalc();

    std::vector<std::string> areas;
    // Each test rules out the opposite form, so Both passes the two of them and prints monthly
    // first.
    if (job.forms != AnalysisForms::Cumulative) areas.push_back(maanal::kMonthlyArea);
    if (job.forms != AnalysisForms::Monthly) areas.push_back(maanal::kCumulativeArea);
    std::vector<std::string> pdfs;
    for (int copy = 1; copy <= job.copies; ++copy) {
        // Copies are collated: reports 3 and 7 in two copies print as 3, 7, 3, 7.
        for (int r : job.reports) {
            // Checked as each report's turn comes, so sheets before a bad number have already been
            // printed.
            if (r < 1 || r > maanal::kReports || r > report.SheetCount())
                throw std::runtime_error("maanal.vts has no sheet for account analysis report " +
                                         std::to_string(r));
            report.SetActiveSheet(r);
            PageSetup(report, s);
            for (const std::string& area : areas) {
                report.SetPrintAreaRef(area);
                report.SetPrintScale(400, true, 1, 1);
                std::string pdf = PrintSheet(report, "Account Analysis " + std::to_string(r));
                if (!pdf.empty()) pdfs.push_back(std::move(pdf));
            }
        }
    }
    return pdfs;
}

}  // namespace corvanel
