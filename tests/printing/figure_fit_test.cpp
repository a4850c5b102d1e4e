// Every figure and every text of the generated demo's prints is drawn whole, in each layout
// group: the sheet painter shows a number too wide for its cell as "#" fill and lists it,
// and lists every text its neighbour, the edge of the print or its row cuts, so a print
// that lists neither showed everything in the room its cells give it. It also lists the
// pages that show no line (a row with a text and a number): headings or a lone column only.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "charts/trend_report.h"
#include "platform/book.h"
#include "platform/print_sheet.h"
#include "print_fixture.h"
#include "printing/direct_prints.h"
#include "printing/print_dialog.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "workbooks/mahist.h"
#include "workbooks/maprofile.h"
#include "workbooks/mareport.h"
#include "workbooks/matrend.h"

namespace corvanel::test {
namespace {

std::string Listed(const std::vector<std::string>& cells) {
    std::string s;
    for (std::size_t i = 0; i < cells.size() && i < 20; ++i) s += "\n  " + cells[i];
    if (cells.size() > 20) s += "\n  ... " + std::to_string(cells.size() - 20) + " more";
    return s;
}

const double kSizes[] = {8.0, 10.0, 12.0};

struct Printed {
    std::vector<std::string> filled, cut, withoutLines;
    std::vector<PrintJob::SheetFigures> points;
    std::set<std::string> departments;  // names of the department sheets (not summaries)
};

// What a job's painter listed; the job is then finished.
Printed Take(PrintJob& job) {
    Printed p{job.NumbersFilled(), job.TextsCut(), job.PagesWithoutLines(), job.FigurePoints(), {}};
    job.Finish();
    return p;
}

// Nothing filled, cut or empty: the lists as a failure message names them.
void ExpectWhole(const Printed& p, const std::string& what) {
    EXPECT_TRUE(p.filled.empty()) << what << " filled:" << Listed(p.filled);
    EXPECT_TRUE(p.cut.empty()) << what << " cut:" << Listed(p.cut);
    EXPECT_TRUE(p.withoutLines.empty()) << what << " pages without a line:" << Listed(p.withoutLines);
}

class FigureFit : public PrintTest, public ::testing::WithParamInterface<std::string> {
protected:
    FigureFit() : PrintTest(GetParam()) {}

    // Prints every sheet of `subject` for site `site` at each font size, as further OKs of
    // one opening of the print dialog do; `name` names the prints and the failures.
    std::vector<Printed> PrintAtSizes(const printing::PrintSubject& subject, const std::string& name, int site = 1) {
        SessionState& s = Session();
        s.SiteNumber = site;
        s.SiteFolder = Site(site);
        printing::PrintBooks books;
        StartPrint(books);
        std::vector<Printed> printed;
        for (double size : kSizes) {
            s.PrintFontSize = size;
            printing::PrintRequest request;
            request.all = true;
            PrintJob job("fit", Pdf(name + std::to_string(site) + "-" + std::to_string(int(size)) + ".pdf"));
            printing::PrintSelection(subject, books, request, job);
            EXPECT_GT(job.Pages(), 0) << name;
            printed.push_back(Take(job));
            for (int d = 1; d <= mareport::kDepartments && d <= books.Report.SheetCount(); ++d)
                printed.back().departments.insert(books.Report.SheetName(d));
        }
        return printed;
    }
};

TEST_P(FigureFit, AccountsAndSchedulesShowEveryFigureAndTextWholeAtFontSizes8To12) {
    using printing::PrintKind;
    const std::pair<PrintKind, const char*> kinds[] = {{PrintKind::Accounts, "Accounts"},
                                                       {PrintKind::Schedules, "Schedules"}};
    for (const auto& [kind, name] : kinds)
        for (int site : {1, 2}) {
            const std::vector<Printed> printed = PrintAtSizes({.kind = kind}, name, site);
            for (std::size_t i = 0; i < printed.size(); ++i)
                ExpectWhole(printed[i], std::string(name) + " site " + std::to_string(site) + " font " +
                                            std::to_string(int(kSizes[i])));
        }
}

// Fit to one page must not shrink a department's figures past reading: the template's
// empty rows hide, so the page holds the lines, not the gaps between them.
// (At font size 8 the page's width, not its rows, sets the scale.)
TEST_P(FigureFit, DepartmentAndSummaryPagesPrintTheirFiguresAtSevenPointsOrMore) {
    for (int site : {1, 2}) {
        const std::vector<Printed> printed = PrintAtSizes({.kind = printing::PrintKind::Accounts}, "Accounts", site);
        for (std::size_t i = 1; i < printed.size(); ++i) {
            int departments = 0;
            for (const PrintJob::SheetFigures& sheet : printed[i].points) {
                if (sheet.smallestPoints == 0) continue;
                departments += printed[i].departments.count(sheet.sheet) > 0;
                EXPECT_GE(sheet.smallestPoints, 7.0)
                    << "site " << site << " font " << kSizes[i] << " sheet " << sheet.sheet;
            }
            EXPECT_GT(departments, 0) << "site " << site;
        }
    }
}

TEST_P(FigureFit, LastYearAndBudgetReportsShowEveryFigureAndTextWhole) {
    using printing::ReportYear;
    const std::pair<const char*, ReportYear> kinds[] = {{"Last Year", ReportYear::LastYear},
                                                        {"Budgets", ReportYear::Budgets}};
    for (const auto& [kind, year] : kinds) {
        const std::vector<Printed> printed = PrintAtSizes({.kind = printing::PrintKind::Reports, .year = year}, kind);
        for (std::size_t i = 0; i < printed.size(); ++i)
            ExpectWhole(printed[i], std::string(kind) + " font " + std::to_string(int(kSizes[i])));
    }
}

// The accounts mapping with its summary codes: every line's description whole.
TEST_P(FigureFit, AccountsMappingShowsEveryDescriptionWhole) {
    Session().SiteFolder = Site(1);
    printing::PrintBooks books;
    StartPrint(books);
    for (bool summaries : {false, true}) {
        printing::PrintRequest request;
        request.all = true;
        request.summaries = summaries;
        PrintJob job("map", Pdf(std::string("map") + (summaries ? "-codes" : "") + ".pdf"));
        printing::PrintSelection({.kind = printing::PrintKind::AccountsMapping}, books, request, job);
        const Printed printed = Take(job);
        EXPECT_TRUE(printed.filled.empty()) << Listed(printed.filled);
        EXPECT_TRUE(printed.cut.empty()) << "summaries " << summaries << ":" << Listed(printed.cut);
    }
}

// Each group summary's codes on a page of their own, headed by the company, the site and
// the summary. (The Dravel layout's print hides the code columns.)
TEST_P(FigureFit, SummaryCodesShowEveryFigureAndTextWholeUnderTheirTitle) {
    if (GetParam() == "Dravel") GTEST_SKIP() << "the Dravel summary-code print hides its code columns";
    Book param, data, report;
    PrintJob job("codes", Pdf("codes.pdf"));
    printing::PrintSummaryCodes(param, data, report, job);
    EXPECT_EQ(job.Pages(), 3);
    const Printed printed = Take(job);
    ExpectWhole(printed, "summary codes");
    if (!CanReadPdf()) return;
    const std::vector<std::string> pages = PdfPageTexts(Pdf("codes.pdf"));
    ASSERT_EQ(pages.size(), 3u);
    const char* titles[] = {"Vehicle Summary", "Aftersales Summary", "Trading Summary"};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NE(pages[i].find("DEMO MOTORS - MAIN DEALERSHIP"), std::string::npos) << pages[i];
        EXPECT_NE(pages[i].find(titles[i]), std::string::npos) << pages[i];
    }
}

// A trend profile of four lines, two of each site, printed from the trend template of the
// group: the share columns hold every percentage, the headings and the company line show
// whole, and the title names the profile once.
TEST_P(FigureFit, TrendReportShowsEveryFigureAndTextWhole) {
    namespace mp = corvanel::maprofile;
    namespace tr = corvanel::matrend::trend;
    constexpr int T = mp::kTrendSheet, kCol = 3;
    Book profile;
    profile.ReadFile(root.File("maprofile.vts"));
    SetCellNumber(profile, mp::ProfileCount(T), 1);
    SetCellText(profile, mp::ProfileName(T, kCol), "Sales Trend");
    const std::pair<const char*, const char*> lines[] = {
        {"Last Year", "co1\\site1\\"}, {"Budget", "co1\\site1\\"}, {"Budget", "co1\\site2\\"}, {"Last Year", "co1\\site2\\"}};
    for (int line = 1; line <= 4; ++line) {
        SetCellText(profile, mp::LineCell(T, kCol, line, mp::field::Year), lines[line - 1].first);
        SetCellText(profile, mp::LineCell(T, kCol, line, mp::field::SourcePath), lines[line - 1].second);
    }
    charts::TrendRequest request;
    request.profile = &profile;
    request.column = kCol;
    request.name = "Sales Trend";
    request.headings = {"MDS LAST YEAR", "MDS BUDGET", "UCC BUDGET", "UCC LAST YEAR"};
    Session().PeriodNumber = 1;
    ASSERT_EQ(charts::BuildTrendReport(request), 4);
    const std::vector<Printed> printed = PrintAtSizes({.kind = printing::PrintKind::Trends}, "Trend");
    for (std::size_t i = 0; i < printed.size(); ++i)
        ExpectWhole(printed[i], "font " + std::to_string(int(kSizes[i])));
    Book report;
    report.ReadFile(charts::TrendReportPath());
    const bool dravel = GetParam() == "Dravel";
    EXPECT_EQ(report.CellText(3, tr::kTitleRow, tr::TitleCol(dravel, 4)), "SALES TREND");
}

INSTANTIATE_TEST_SUITE_P(Groups, FigureFit, ::testing::Values("Standard", "Dravel", "Tolverin"));

}  // namespace
}  // namespace corvanel::test
