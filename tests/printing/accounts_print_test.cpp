// Printing the accounts of the generated demo company to a PDF file through the print
// dialog, and reading the pages back.
#include <QDateTime>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/book.h"
#include "print_fixture.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

namespace page = maparam::page;
using maparam::DepartmentTable;

// Department numbers, which index the parameter tables as well as the report's titles. The main
// dealership trades in both, so both have an entry in its print dialog.
constexpr int kNewCars = 3, kService = 12;
// The demo company's report sheets are of the Standard styles.
constexpr int kText = mareport::StandardColumns.text, kMarker1 = mareport::StandardColumns.marker1;
// The lines the one-department print is compared with: those down to row 150.
constexpr int kLastComparedRow = 150;

// Turns each run of white space into one blank, so that a title wrapped or padded on the page
// still matches the text of its cell. Leading and trailing runs are shortened too, not removed.
std::string Squeezed(const std::string& s) { return std::regex_replace(s, std::regex("\\s+"), " "); }

// The search resumes one character after each hit, so overlapping occurrences count separately:
// "aaa" holds "aa" twice.
int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Prints through the real dialog and compares the PDF with workbooks read afresh from disk, so
// what is expected does not come from the books the print itself built.
class AccountsPrint : public PrintTest {
protected:
    // The answers to the dialog are prepared before ShowPrintcopies opens it, as control returns
    // here only once the dialog has closed. What `drive` does to the dialog chooses the entries to
    // print.
    void PrintAccounts(const std::string& pdf, const std::function<void(QDialog&)>& drive,
                       const std::string& caption = "Print Accounts") {
        PrintThroughDialog(caption, "Accounts - Main Dealership", pdf, drive);
        printing::ShowPrintcopies({.kind = printing::PrintKind::Accounts});
        dialogs.Verify();
    }
    Book StoredReport() {
        Book b;
        b.ReadFile(Site() + "mareport.vts");
        return b;
    }
};

TEST_F(AccountsPrint, PrintAllGivesTheDepartmentsInPrintOrderLandscapeWithTheFooter) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    Param([](Book& p) {
        // Department 1 gets the last place and the last department gets place 1. The expected
        // order is then the reverse of the numbering, which a print that ignored the stored order
        // could not give by chance.
        for (int d = 1; d <= maparam::kDepartments; ++d)
            SetCellNumber(p, DepartmentTable.PrintOrder(d), maparam::kDepartments + 1 - d);
        SetCellText(p, page::At(page::Accounts, page::RevisionInFooter), "Y");
    });
    // The entries are noted inside the callback, since the dialog exists only while it is being
    // driven.
    std::vector<std::string> listed;
    PrintAccounts("accounts.pdf", [&](QDialog& w) {
        listed = Entries(w);
        Click(w, "PrintAll");
    });
    const Book report = StoredReport();
    // The departments the main dealership trades in, in the reversed print order.
    Book param;
    param.ReadFile(Company() + "maparam.vts");
    std::vector<int> expected;
    for (int d = maparam::kDepartments; d >= 1; --d)
        if (CellText(param, DepartmentTable.Site(d, 1)) == "Y") expected.push_back(d);
    // The list is also spelled out, so that a change in the demo's site flags fails here instead
    // of silently changing what the checks below expect.
    EXPECT_EQ(expected, (std::vector<int>{25, 24, 23, 22, 21, 17, 16, 13, 12, 3, 2, 1}));
    ASSERT_EQ(listed.size(), expected.size());
    EXPECT_EQ(listed.front(), "Company Summary");
    EXPECT_EQ(listed.back(), "Administration");

    const std::string pdf = Pdf("accounts.pdf");
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    // One page per department, and a fatal check, because the loop below uses the page number as
    // an index into expected.
    ASSERT_EQ(pages.size(), expected.size());
    // A4 on its side, measured in points of 1/72 inch.
    EXPECT_EQ(PdfPageSize(pdf), "842 x 595");
    const std::string today = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string title = Squeezed(CellText(report, mareport::Title(expected[i])));
        EXPECT_NE(Squeezed(pages[i]).find(title), std::string::npos) << "page " << i + 1 << ": " << title;
        EXPECT_NE(pages[i].find("Printed - " + today + " @ "), std::string::npos) << i;
        EXPECT_NE(pages[i].find("Revision - 3.28"), std::string::npos) << i;
    }
    // Nothing else is left in the print folder: the file was written under a temporary name.
    EXPECT_EQ(prints->Files(), std::vector<std::string>{pdf});
}

// The same stored report serves as the reference: its marker column tells which lines the print
// should drop, and the PDF must agree line by line.
TEST_F(AccountsPrint, ReportOptionsHideColumnsAndZeroLines) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    Param([](Book& p) {
        SetCellText(p, maparam::ShowVarianceMonth, "N");
        SetCellText(p, maparam::ShowMaCode, "N");
        SetCellText(p, maparam::ShowLineNo, "Y");
        SetCellText(p, maparam::HideZeroRows, "Y");
        SetCellText(p, page::At(page::Accounts, page::RevisionInFooter), "N");
    });
    // The department with the most lines carrying figures, and its zero lines.
    const Book report = StoredReport();
    // Starting from -1 lets the first department win even with no lines at all, so best is a valid
    // sheet number whenever there are departments; the assertion after the loop then rejects a
    // best count of zero.
    int best = 0, bestLines = -1;
    // A line has a description and a formula in its marker column. Rows with text but no such
    // formula are left out, as their marker is not worked out from figures.
    auto isLine = [&](int d, int r) {
        return !report.CellText(d, r, kText).empty() && report.CellIsFormula(d, r, kMarker1);
    };
    // Counts the lines not marked H, the marker of a hidden line. The comparison is strict, so of
    // equal departments the lowest number is kept: counts of 40, 52 and 52 choose the second.
    for (int d = 1; d <= mareport::kDepartments; ++d) {
        int lines = 0;
        for (int r = mareport::kFirstLineRow; r <= kLastComparedRow; ++r)
            lines += isLine(d, r) && report.CellText(d, r, kMarker1) != "H";
        if (lines > bestLines) best = d, bestLines = lines;
    }
    ASSERT_GT(bestLines, 0);
    const std::string name = report.SheetName(best);
    PrintAccounts("one.pdf", [&](QDialog& w) { SelectEntry(w, name); });
    const std::string text = PdfText(Pdf("one.pdf"));
    EXPECT_EQ(PdfPages(Pdf("one.pdf")), 1);
    EXPECT_EQ(Count(text, "Var %"), 1);  // the year to date's only
    // Headings wrap in their cells: "MA" over "Code", "Line" over "No".
    EXPECT_EQ(Count(text, "Code"), 0);
    EXPECT_GE(Count(text, "Line"), 1) << text;
    EXPECT_EQ(Count(text, "Revision"), 0);
    // The compared lines are split by the same marker, so each description is looked for either as
    // present or as absent.
    std::vector<std::string> shown, hidden;
    for (int r = mareport::kFirstLineRow; r <= kLastComparedRow; ++r) {
        if (!isLine(best, r)) continue;
        const std::string t = report.CellText(best, r, kText);
        (report.CellText(best, r, kMarker1) == "H" ? hidden : shown).push_back(t);
    }
    for (const std::string& t : shown) EXPECT_NE(text.find(t), std::string::npos) << t;
    for (const std::string& t : hidden) {
        // Two lines can share a description. If one of them is shown, the text is rightly on the
        // page, so absence is asked only of descriptions that no shown line carries.
        if (std::find(shown.begin(), shown.end(), t) == shown.end()) {
            EXPECT_EQ(text.find(t), std::string::npos) << t;
        }
    }
}

// The split needs both the general switch and the site's own flag for the department: with either
// set to N the department stays on one page.
TEST_F(AccountsPrint, TwoPageDepartmentSplitsAtItsRow) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    struct Case { const char* enable; const char* site; int pages; };
    for (const Case& c : {Case{"Y", "Y", 2}, Case{"N", "Y", 1}, Case{"Y", "N", 1}}) {
        SCOPED_TRACE(std::string(c.enable) + c.site);
        Param([&](Book& p) {
            SetCellText(p, maparam::TwoPagePrinting, c.enable);
            SetCellText(p, maparam::TwoPageTable.Site(kNewCars, 1), c.site);
        });
        // The name carries the case, as in split-YN.pdf, so each print is read back from a file of
        // its own.
        const std::string pdf = std::string("split-") + c.enable + c.site + ".pdf";
        PrintAccounts(pdf, [&](QDialog& w) { SelectEntry(w, "New Cars"); });
        const std::vector<std::string> pages = PdfPageTexts(Pdf(pdf));
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages[0].find("(continued)"), std::string::npos);
        // The two-page case does not check the exact count. It needs a later page whose heading
        // says that the department continues.
        if (c.pages == 1) {
            EXPECT_EQ(pages.size(), 1u);
            continue;
        }
        // The second part starts a page of its own, headed by its title.
        bool headed = false;
        // Takes the first line with text on each later page. For "\n  New Cars (continued)\nMonth"
        // first is 3 and line is 23, which leaves "New Cars (continued)". A mention further down
        // the page does not count as a heading.
        for (std::size_t i = 1; i < pages.size(); ++i) {
            const std::size_t first = pages[i].find_first_not_of(" \n");
            const std::size_t line = pages[i].find('\n', first);
            headed = headed || pages[i].substr(first, line - first).find("(continued)") != std::string::npos;
        }
        EXPECT_TRUE(headed);
    }
}

// A further OK prints from the books the first built: the report workbook is not read again.
TEST_F(AccountsPrint, SecondOkPrintsFromTheBooksAlreadyBuilt) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string report = Site() + "mareport.vts";
    Book param;
    param.ReadFile(Company() + "maparam.vts");
    // The dialog lists a department under the site's own name for it, so the entry is looked up
    // and not written out here.
    const std::string service = CellText(param, maparam::SiteDepartmentName(kService, 1));
    dialogs.ExpectModal("Printcopies", [&](QDialog& w) {
        SelectEntry(w, "New Cars");
        Click(w, "OK");
        EXPECT_TRUE(Session().BooksLoaded);
        // With the workbook moved away, a second read would find no file, so the second print can
        // succeed only from the books kept in the session.
        fs::rename(report, report + ".away");
        SelectEntry(w, service);
        Click(w, "OK");
        Click(w, "Cancel");
        return w.result();
    });
    const std::string offered = prints->Folder() + "/Accounts - Main Dealership.pdf";
    // Each OK asks for a file again and offers the same name, so two answers are queued in the
    // order of the prints.
    dialogs.ExpectInput({"Save the print as the PDF file:", "Print Accounts", offered}, Pdf("first.pdf"));
    dialogs.ExpectInput({"Save the print as the PDF file:", "Print Accounts", offered}, Pdf("second.pdf"));
    printing::ShowPrintcopies({.kind = printing::PrintKind::Accounts});
    dialogs.Verify();
    // The workbook has to be back in place before StoredReport reads it.
    fs::rename(report + ".away", report);
    const Book stored = StoredReport();
    const std::string newCars = Squeezed(CellText(stored, mareport::Title(kNewCars)));
    const std::string serviceTitle = Squeezed(CellText(stored, mareport::Title(kService)));
    EXPECT_NE(Squeezed(PdfText(Pdf("first.pdf"))).find(newCars), std::string::npos);
    EXPECT_NE(Squeezed(PdfText(Pdf("second.pdf"))).find(serviceTitle), std::string::npos) << service;
    EXPECT_FALSE(Session().BooksLoaded);  // Cancel
}

// A failing print says so and leaves no file: here the print area stored for the
// department is no range.
TEST_F(AccountsPrint, FailedPrintIsReportedAndLeavesNoFile) {
    // Needs no pdftotext, as no PDF is read back.
    Param([](Book& p) { SetCellText(p, DepartmentTable.PrintArea(kNewCars), "nowhere"); });
    // PrintAccounts would not do here, because it opens the dialog straight away: the message has
    // to be expected after the dialog's answers and before ShowPrintcopies.
    PrintThroughDialog("Print Accounts", "Accounts - Main Dealership", "failed.pdf",
                       [](QDialog& w) { SelectEntry(w, "New Cars"); });
    dialogs.ExpectMessageContaining({"Nothing was printed - The print area \"nowhere\"", "Print Accounts",
                                     Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    printing::ShowPrintcopies({.kind = printing::PrintKind::Accounts});
    dialogs.Verify();
    EXPECT_TRUE(prints->Files().empty());
    // The folder itself is walked as well, so that a leftover under any name, such as a temporary
    // one, is reported with its path.
    for (const auto& e : fs::directory_iterator(prints->Folder())) ADD_FAILURE() << e.path();
}

}  // namespace
}  // namespace corvanel::test
