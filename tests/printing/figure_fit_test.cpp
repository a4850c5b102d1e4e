// Every figure of the generated demo's prints is drawn whole: the sheet painter shows a
// number too wide for its cell as "#" fill and the print job lists each one, so a print
// that lists none showed every figure in the room its cell gives it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "print_fixture.h"
#include "printing/direct_prints.h"
#include "printing/print_dialog.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "workbooks/mahist.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

std::string Listed(const std::vector<std::string>& cells) {
    std::string s;
    for (std::size_t i = 0; i < cells.size() && i < 20; ++i) s += "\n  " + cells[i];
    if (cells.size() > 20) s += "\n  ... " + std::to_string(cells.size() - 20) + " more";
    return s;
}

class FigureFit : public PrintTest {
protected:
    // Prints every sheet of the kind (FormMode, SubMode) for site `site` at the font size and
    // returns the numbers the painter could not fit.
    std::vector<std::string> Filled(const std::string& mode, const std::string& subMode, double fontSize,
                                    int site = 1, int histSheet = 0) {
        return Print(mode, subMode, fontSize, site, histSheet).filled;
    }

    struct Printed {
        std::vector<std::string> filled;
        std::vector<PrintJob::SheetFigures> points;
        std::set<std::string> departments;  // names of the department sheets (not summaries)
    };
    Printed Print(const std::string& mode, const std::string& subMode, double fontSize, int site = 1,
                  int histSheet = 0) {
        SessionState& s = Session();
        s.SheetNumber = histSheet;
        s.SiteNumber = site;
        s.SiteFolder = Site(site);
        printing::PrintBooks books;
        StartPrint(books, mode, subMode);
        s.PrintFontSize = fontSize;
        printing::PrintRequest request;
        request.all = true;
        PrintJob job("fit", Pdf(mode + subMode + std::to_string(int(fontSize)) + ".pdf"));
        printing::PrintSelection(books, request, job);
        EXPECT_GT(job.Pages(), 0) << mode << " " << subMode;
        Printed printed{job.NumbersFilled(), job.FigurePoints(), {}};
        for (int d = 1; d <= mareport::kDepartments && d <= books.Report.SheetCount(); ++d)
            printed.departments.insert(books.Report.SheetName(d));
        job.Finish();
        return printed;
    }
};

TEST_F(FigureFit, AccountsShowEveryFigureWholeAtFontSizes8To12) {
    for (int site : {1, 2})
        for (double size : {8.0, 10.0, 12.0}) {
            const std::vector<std::string> filled = Filled("Accounts", "", size, site);
            EXPECT_TRUE(filled.empty()) << "site " << site << " font " << size << ":" << Listed(filled);
        }
}

// Fit to one page must not shrink a department's figures past reading: the template's
// empty rows hide, so the page holds the lines, not the gaps between them.
// (At font size 8 the page's width, not its rows, sets the scale.)
TEST_F(FigureFit, DepartmentPagesPrintTheirFiguresAtSevenPointsOrMore) {
    for (int site : {1, 2})
        for (double size : {10.0, 12.0}) {
            const Printed printed = Print("Accounts", "", size, site);
            int departments = 0;
            for (const PrintJob::SheetFigures& sheet : printed.points) {
                if (sheet.smallestPoints == 0 || !printed.departments.count(sheet.sheet)) continue;
                ++departments;
                EXPECT_GE(sheet.smallestPoints, 7.0)
                    << "site " << site << " font " << size << " sheet " << sheet.sheet;
            }
            EXPECT_GT(departments, 0) << "site " << site;
        }
}

TEST_F(FigureFit, SchedulesShowEveryFigureWhole) {
    for (double size : {8.0, 10.0, 12.0}) {
        const std::vector<std::string> filled = Filled("Schedules", "", size);
        EXPECT_TRUE(filled.empty()) << "font " << size << ":" << Listed(filled);
    }
}

TEST_F(FigureFit, LastYearAndBudgetReportsShowEveryFigureWhole) {
    const std::pair<const char*, int> kinds[] = {
        {"Last Year", mahist::kLastYear}, {"Budgets", mahist::kBudget}, {"Current Year", mahist::kCurrentYear}};
    for (const auto& [kind, sheet] : kinds)
        for (double size : {8.0, 10.0, 12.0}) {
            const std::vector<std::string> filled = Filled("Reports", kind, size, 1, sheet);
            EXPECT_TRUE(filled.empty()) << kind << " font " << size << ":" << Listed(filled);
        }
}

TEST_F(FigureFit, SummaryCodesShowEveryFigureWhole) {
    Book param, data, report;
    param.ReadFile(Company() + "maparam.vts");
    data.ReadFile(Site() + "madata.vts");
    report.ReadFile(Site() + "mareport.vts");
    PrintJob job("codes", Pdf("codes.pdf"));
    printing::PrintSummaryCodes(param, data, report, job);
    EXPECT_EQ(job.Pages(), 3);
    const std::vector<std::string> filled = job.NumbersFilled();
    job.Finish();
    EXPECT_TRUE(filled.empty()) << Listed(filled);
}

}  // namespace
}  // namespace corvanel::test
