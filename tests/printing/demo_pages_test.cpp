// The pages of the generated demo's prints, in each layout group: the summary pages read at
// seven points or more (measured in the PDF), no page without a line of the report (a row
// with a text and a number) on one page or two, and a report with nothing to show prints
// nothing and says why.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/print_sheet.h"
#include "print_fixture.h"
#include "printing/print_dialog.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace mp = maparam;

std::string Listed(const std::vector<std::string>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size() && i < 20; ++i) s += "\n  " + items[i];
    if (items.size() > 20) s += "\n  ... " + std::to_string(items.size() - 20) + " more";
    return s;
}

// The smallest type of the figures of a PDF page, in points: word heights scaled by the
// footer's, which prints at nine points whatever the sheet's scale. 0 when the page has no
// figure or no footer.
double SmallestFigurePoints(const std::vector<PdfWord>& words, int page) {
    const QRegularExpression figure(R"(^\(?-?[\d,]+(\.\d+)?%?\)?$)");
    double footer = 0, smallest = 0;
    for (const PdfWord& w : words) {
        if (w.page != page) continue;
        if (w.text == "Printed") footer = w.yMax - w.yMin;
        else if (figure.match(QString::fromStdString(w.text)).hasMatch() && w.text.find_first_of("0123456789") != std::string::npos)
            smallest = smallest == 0 ? w.yMax - w.yMin : std::min(smallest, w.yMax - w.yMin);
    }
    return footer > 0 ? smallest * 9 / footer : 0;
}

class DemoPages : public PrintTest, public ::testing::WithParamInterface<std::string> {
protected:
    DemoPages() : PrintTest(GetParam()) {}

    // Sheet d (or every sheet the site prints, d 0) of the site's accounts at the
    // company's own font size into `pdf`; the pages the painter found without a line.
    std::vector<std::string> PrintAccounts(int d, const std::string& pdf) {
        Session().SiteFolder = Site(1);
        printing::PrintBooks books;
        StartPrint(books);
        printing::PrintRequest request;
        request.all = d == 0;
        if (d) {
            request.index = 0;
            request.entry = CellText(books.Param, mp::SiteDepartmentName(d, 1));
        }
        PrintJob job("pages", Pdf(pdf));
        printing::PrintSelection({.kind = printing::PrintKind::Accounts}, books, request, job);
        EXPECT_GT(job.Pages(), 0) << pdf;
        const std::vector<std::string> without = job.PagesWithoutLines();
        job.Finish();
        return without;
    }
};

// The summaries, the Company Summary first among them, are the pages a dealer reads first.
TEST_P(DemoPages, SummaryPagesPrintTheirFiguresAtSevenPointsOrMore) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    for (int k = 1; k <= mareport::kSummaries; ++k) {
        const int d = mareport::SummarySheet(k);
        const std::string pdf = "summary" + std::to_string(k) + ".pdf";
        EXPECT_TRUE(PrintAccounts(d, pdf).empty()) << d;
        const std::vector<PdfWord> words = PdfWords(Pdf(pdf));
        const double points = SmallestFigurePoints(words, 1);
        EXPECT_GE(points, 7.0) << "summary sheet " << d;
    }
}

// With two-page printing on for every sheet, each page still shows lines: no page of
// headings or of a footer alone.
TEST_P(DemoPages, EveryAccountsPageHoldsLinesOnOnePageAndOnTwo) {
    const std::vector<std::string> onePage = PrintAccounts(0, "one.pdf");
    EXPECT_TRUE(onePage.empty()) << Listed(onePage);
    Param([](Book& p) {
        SetCellText(p, mp::TwoPagePrinting, "Y");
        for (int d = 1; d <= mp::kDepartments; ++d) SetCellText(p, mp::TwoPageTable.Site(d, 1), "Y");
    });
    const std::vector<std::string> without = PrintAccounts(0, "two.pdf");
    EXPECT_TRUE(without.empty()) << Listed(without);
}

// Show Zero Value "N" leaves the zeros of the site's schedules blank, as on its accounts
// and on the consolidated schedules; "Y" shows them.
TEST_P(DemoPages, SiteSchedulesShowZerosOnlyWhenTheOptionSaysSo) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    for (const char* zeros : {"N", "Y"}) {
        SCOPED_TRACE(zeros);
        Param([&](Book& p) { SetCellText(p, mp::ShowZeroValue, zeros); });
        Session().SiteFolder = Site(1);
        printing::PrintBooks books;
        StartPrint(books);
        printing::PrintRequest request;
        request.all = true;
        const std::string pdf = Pdf(std::string("schedules") + zeros + ".pdf");
        PrintJob job("zeros", pdf);
        printing::PrintSelection({.kind = printing::PrintKind::Schedules}, books, request, job);
        job.Finish();
        int shown = 0;
        for (const PdfWord& w : PdfWords(pdf)) shown += w.text == "0";
        if (std::string(zeros) == "N") EXPECT_EQ(shown, 0);
        else EXPECT_GT(shown, 0);
    }
}

// Every line of a schedule's sections prints, whatever its figures (only the schedules
// named for it hide their empty lines): each printed line shows its description or a
// figure beside its SH code, never the code alone. Read from the PDF, line by line.
TEST_P(DemoPages, EveryPrintedScheduleLineShowsADescriptionOrAFigure) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    namespace sc = mareport::schedule;
    for (int site : {1, 2}) {
        SCOPED_TRACE("site " + std::to_string(site));
        // The SH codes of the schedule sheets the site prints.
        std::set<std::string> codes;
        Book report, param;
        report.ReadFile(Site(site) + "mareport.vts");
        param.ReadFile(Company() + "maparam.vts");
        for (int k = 1; k < mareport::kSchedules; ++k) {
            if (CellText(param, mp::ScheduleTable.Site(k, site)) != "Y") continue;
            for (int r = sc::kFirstSectionRow; r <= sc::kMarkerRows; ++r)
                if (const double sh = report.CellNumber(mareport::ScheduleSheet(k), r, sc::kCode); sh > 0)
                    codes.insert(std::to_string(static_cast<int>(sh)));
        }
        ASSERT_FALSE(codes.empty());

        Session().SiteFolder = Site(site);
        printing::PrintBooks books;
        StartPrint(books);
        printing::PrintRequest request;
        request.all = true;
        const std::string pdf = Pdf("schedules-site" + std::to_string(site) + ".pdf");
        PrintJob job("lines", pdf);
        printing::PrintSelection({.kind = printing::PrintKind::Schedules}, books, request, job);
        const std::vector<std::string> cut = job.TextsCut();
        job.Finish();
        EXPECT_TRUE(cut.empty()) << Listed(cut);

        // The words of each printed line: the same page, the same baseline within a point.
        std::vector<PdfWord> words = PdfWords(pdf);
        std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
            return a.page != b.page ? a.page < b.page : a.yMax < b.yMax;
        });
        std::vector<std::vector<PdfWord>> lines;
        for (const PdfWord& w : words) {
            if (lines.empty() || lines.back()[0].page != w.page || w.yMax - lines.back()[0].yMax > 1)
                lines.emplace_back();
            lines.back().push_back(w);
        }
        int described = 0;
        std::vector<std::string> bare;
        for (const std::vector<PdfWord>& line : lines) {
            const bool coded = std::any_of(line.begin(), line.end(),
                                           [&](const PdfWord& w) { return codes.count(w.text) > 0; });
            if (!coded) continue;
            if (line.size() == 1) bare.push_back("page " + std::to_string(line[0].page) + " SH " + line[0].text);
            else ++described;
        }
        EXPECT_TRUE(bare.empty()) << Listed(bare);
        EXPECT_GT(described, 0);
    }
}

// In the first month no month of the year is filed: the current year's report would be
// column headings only. The print says so and writes nothing.
TEST_P(DemoPages, CurrentYearReportInTheFirstMonthSaysNoMonthIsFiledAndPrintsNothing) {
    Session().SiteFolder = Site(1);
    printing::PrintBooks books;
    StartPrint(books);
    printing::PrintRequest request;
    request.all = true;
    request.pdfPath = Pdf("current.pdf");
    dialogs.ExpectMessage({"Nothing was printed - the current year has no month filed yet",
                           "Print Current Year Reports", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    EXPECT_FALSE(printing::RunPrint({.kind = printing::PrintKind::Reports, .year = printing::ReportYear::CurrentYear},
                                    books, request, "Print Current Year Reports"));
    dialogs.Verify();
    EXPECT_TRUE(prints->Files().empty());
}

INSTANTIATE_TEST_SUITE_P(Groups, DemoPages, ::testing::Values("Standard", "Dravel", "Tolverin"));

}  // namespace
}  // namespace corvanel::test
