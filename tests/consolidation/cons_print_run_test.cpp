// ConsolidateAndPrint from the main window: the question, the refusal of schedules whose
// controls do not total zero, the print-option choice, and the sets printed, read back from
// the PDF printer.
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

#include "consolidation/cons_print.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/pdf_prints.h"
#include "support/template_company.h"
#include "workbooks/madata.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel {
namespace {

namespace fs = std::filesystem;
namespace mp = maparam;
namespace mr = mareport;
using test::RootTest;

// Sites North, South and East; the session at North, period "March 2019".
class ConsolidatedPrintRunTest : public RootTest {
protected:
    // The company has to be made first: Param and Site build their paths from companyFolder, so
    // neither can be used until it is set.
    ConsolidatedPrintRunTest() {
        company.sites = {{"North"}, {"South"}, {"East"}};
        company.layoutGroup = "Tolverin";
        companyFolder = test::MakeTemplateCompany(root, company);
        test::EnterTemplateSite(root, company, 1);
        Session().RevisionNumber = "3.28";
        Session().PeriodText = "March 2019";
        // Only departments 1 and 2 consolidate, department 2 printing first.
        Param([](Book& p) {
            for (int d = 1; d <= mp::kDepartments; ++d) {
                SetCellText(p, mp::DepartmentTable.Consolidate(d), d <= 2 ? "Y" : "N");
                SetCellNumber(p, mp::DepartmentTable.PrintOrder(d), d);
                // Site flags for sites 1 to 3 start at N, so a site's own report can print only
                // where a test sets its flag.
                for (int n = 1; n <= 3; ++n) SetCellText(p, mp::DepartmentTable.Site(d, n), "N");
            }
            // The loop gave each department its own number as its order. Swapping the first two
            // makes the orders 2, 1, 3 and so on, so print order differs from sheet order and a
            // test can tell which one was followed.
            SetCellNumber(p, mp::DepartmentTable.PrintOrder(1), 2);
            SetCellNumber(p, mp::DepartmentTable.PrintOrder(2), 1);
        });
        // Each site's caption, as a month's generation writes it.
        const char* names[] = {"NORTH", "SOUTH", "EAST"};
        for (int n = 1; n <= 3; ++n)
            test::WithBook(Site(n) + "madata.vts", [&](Book& d) {
                // The site names are in capitals here but not in company.sites, so a search of a
                // printed page for a site has to ignore case. Sites count from 1 and the array
                // from 0, hence n - 1.
                SetCellText(d, madata::Title, std::string("ALPHA MOTORS - ") + names[n - 1]);
            });
        fs::create_directories(root.File("prints"));
        prints = std::make_unique<test::PdfPrints>(root.File("prints"));
    }
    // The path ends in a slash because callers append a file name directly. companyFolder is used
    // the same way and must end in one too.
    std::string Site(int n) const { return companyFolder + "site" + std::to_string(n) + "/"; }
    void Param(const std::function<void(Book&)>& fn) const { test::WithBook(companyFolder + "maparam.vts", fn); }
    // Sets up the question before the run; mode appears in both the text and the title, so asking
    // for the wrong kind does not match.
    void ExpectQuestion(const std::string& mode, int answer) {
        dialogs.ExpectMessage({"Consolidate and print " + mode + " for month ending - March 2019 ?",
                               "Consolidate " + mode, Buttons::OKCancel, Icon::Exclamation, 2},
                              answer);
    }
    // The print-option dialog, answered with Option1 or Option2 and OK, or with Cancel.
    void ExpectChoice(const std::string& option, bool cancel = false) {
        // The option and the cancel flag are captured by value because the handler runs later,
        // inside Run, when the string passed to ExpectChoice may be gone.
        dialogs.ExpectModal("ConsPrin", [option, cancel](QDialog& d) {
            test::Click(d, option);
            // The option is clicked even when cancelling, so Cancel has to win over a choice
            // already made.
            test::Click(d, cancel ? "Cancel" : "OK");
            return d.result();
        });
    }
    // Expects the file question with its suggested name, such as "Consolidated Accounts.pdf", but
    // answers with cons.pdf. The print must therefore go to the path answered, which is returned
    // for reading back.
    std::string ExpectPdf(const std::string& mode) {
        const std::string pdf = prints->Folder() + "/cons.pdf";
        dialogs.ExpectInput({"Save the print as the PDF file:", "Consolidate " + mode,
                             prints->Folder() + "/Consolidated " + mode + ".pdf"},
                            pdf);
        return pdf;
    }
    // Runs the print and checks that the expected dialogs came up. Whether it printed, was refused
    // or was cancelled, the session must end at North, where it began.
    void Run(Corvanel& w, printing::PrintKind kind) {
        ConsolidateAndPrint(w, kind);
        dialogs.Verify();
        EXPECT_EQ(Session().SiteFolder, Site(1));
        EXPECT_EQ(Session().SiteName, "North");
    }

    test::TemplateCompany company;
    std::string companyFolder;
    std::unique_ptr<test::PdfPrints> prints;
};

TEST_F(ConsolidatedPrintRunTest, CancelAtTheQuestionOrTheChoicePrintsNothing) {
    // The first pass cancels at the question, so no choice dialog is expected; the second accepts
    // the question and cancels at the choice.
    for (bool atQuestion : {true, false}) {
        SCOPED_TRACE(atQuestion ? "question" : "choice");
        Corvanel w;
        ExpectQuestion("Accounts", atQuestion ? AnswerCancel : AnswerOK);
        if (!atQuestion) ExpectChoice("Option1", true);
        Run(w, printing::PrintKind::Accounts);
        EXPECT_TRUE(prints->Files().empty());
    }
}

TEST_F(ConsolidatedPrintRunTest, SchedulesAreRefusedWhileAnActiveSitesControlsDoNotTotalZero) {
    // South's controls are out by 12.5; a deleted site's would not count.
    test::WithBook(Site(2) + "madata.vts", [](Book& d) {
        // The row of the control total is itself held in a cell of madata, so it is read first;
        // only the column comes from ControlTotal.
        const int row = static_cast<int>(CellNumber(d, madata::ControlTotalRow));
        d.SetCellNumber(madata::kControls, row, madata::ControlTotal.col, 12.5);
    });
    struct Case { const char* allow; bool southActive; bool refused; };
    // The difference stays in South's workbook for all three cases. It blocks only when
    // PrintWithDifference is N and South is active; either Y there or a deleted South lets the run
    // go on.
    const Case cases[] = {{"N", true, true}, {"Y", true, false}, {"N", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.allow) + (c.southActive ? " active" : " deleted"));
        Param([&](Book& p) {
            SetCellText(p, mp::PrintWithDifference, c.allow);
            SetCellText(p, mp::SiteTable.Active(2), c.southActive ? "Y" : "N");
        });
        Corvanel w;
        ExpectQuestion("Schedules", AnswerOK);
        // A refusal comes straight after the question and in place of the choice dialog. The other
        // cases reach the choice and cancel there, so nothing needs printing.
        if (c.refused)
            dialogs.ExpectMessage({"Schedules cannot be printed - controls for South total to £ 12.5 - they must be zero",
                                   "Schedule Control Difference", Buttons::OK, Icon::Exclamation, 1},
                                  AnswerOK);
        else ExpectChoice("Option1", true);
        Run(w, printing::PrintKind::Schedules);
    }
}

TEST_F(ConsolidatedPrintRunTest, ConsolidatedAccountsPrintTheirDepartmentsInPrintOrderWithTheTwoPageSplit) {
    if (!test::CanReadPdf()) GTEST_SKIP() << "pdftotext is not available";
    Param([](Book& p) {
        // Both departments have a split row, but only department 2 has the two-page flag, so the
        // flag and not the row must decide who is split.
        SetCellText(p, mp::TwoPagePrinting, "Y");
        SetCellText(p, mp::TwoPageTable.Consolidated(2), "Y");
        SetCellText(p, mp::TwoPageTable.Consolidated(1), "N");
        SetCellNumber(p, mp::DepartmentTable.SplitRow(2), 60);
        SetCellNumber(p, mp::DepartmentTable.SplitRow(1), 101);
    });
    Corvanel w;
    ExpectQuestion("Accounts", AnswerOK);
    ExpectChoice("Option1");
    const std::string pdf = ExpectPdf("Accounts");
    Run(w, printing::PrintKind::Accounts);

    const Book& r = w.MaReport;
    const PrintSettings& two = r.PrintOf(2);
    // A split sheet breaks at its split row, 60, and prints at a set scale with fitting off, since
    // fitting to one page would work against the break. Department 1 is fitted to one page and
    // gets no break.
    EXPECT_EQ(two.rowBreaks, std::vector<int>{60});
    EXPECT_EQ(two.scale, 55);
    EXPECT_EQ(two.fitPagesWide, 0);
    const PrintSettings& one = r.PrintOf(1);
    EXPECT_TRUE(one.rowBreaks.empty());
    EXPECT_EQ(one.fitPagesWide, 1);
    EXPECT_EQ(one.fitPagesTall, 1);
    Book& report = w.MaReport;
    // RowHidden takes no sheet, so department 1's sheet is made active first.
    report.SetActiveSheet(1);
    for (int row = 101; row <= 104; ++row) EXPECT_TRUE(report.RowHidden(row)) << row;
    EXPECT_EQ(CellText(report, mr::Caption(1)), "ALPHA MOTORS - CONSOLIDATED");

    // Department 2 (two pages) first, then department 1 (one page).
    const std::vector<std::string> pages = test::PdfPageTexts(pdf);
    // Two pages for department 2 and one for department 1 make three, so indexes 0 and 2 are the
    // first pages of the two departments.
    ASSERT_EQ(pages.size(), 3u);
    for (int i : {0, 2}) EXPECT_NE(pages[i].find("ALPHA MOTORS - CONSOLIDATED"), std::string::npos) << pages[i];
    const std::string second = CellText(report, mr::Title(2)), first = CellText(report, mr::Title(1));
    // If the titles were the same, finding them on the pages would prove nothing about the order.
    ASSERT_NE(first, second);
    EXPECT_NE(pages[0].find(second), std::string::npos) << pages[0];
    EXPECT_NE(pages[2].find(first), std::string::npos) << pages[2];
}

TEST_F(ConsolidatedPrintRunTest, AllReportsPrintTheConsolidationThenEachActiveSiteByItsOwnFlags) {
    if (!test::CanReadPdf()) GTEST_SKIP() << "pdftotext is not available";
    Param([](Book& p) {
        // With department 2 switched off, the consolidation is one page. North adds department 1,
        // South is deleted and adds nothing, and East adds departments 1 and 2: 1 + 1 + 2 = 4
        // pages.
        SetCellText(p, mp::DepartmentTable.Consolidate(2), "N");
        SetCellText(p, mp::SiteTable.Active(2), "N");
        SetCellText(p, mp::DepartmentTable.Site(1, 1), "Y");
        SetCellText(p, mp::DepartmentTable.Site(1, 2), "Y");  // deleted site: not printed
        SetCellText(p, mp::DepartmentTable.Site(1, 3), "Y");
        // Department 2 no longer consolidates yet still prints for East, as site flags do not
        // depend on the consolidate flag.
        SetCellText(p, mp::DepartmentTable.Site(2, 3), "Y");
    });
    Corvanel w;
    ExpectQuestion("Accounts", AnswerOK);
    ExpectChoice("Option2");
    const std::string pdf = ExpectPdf("Accounts");
    Run(w, printing::PrintKind::Accounts);

    const std::vector<std::string> pages = test::PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 4u);
    auto has = [](const std::string& page, const char* word) {
        return QString::fromStdString(page).contains(word, Qt::CaseInsensitive);
    };
    EXPECT_TRUE(has(pages[0], "CONSOLIDATED"));
    EXPECT_TRUE(has(pages[1], "North"));
    EXPECT_TRUE(has(pages[2], "East"));
    EXPECT_TRUE(has(pages[3], "East"));
    for (const std::string& page : pages) EXPECT_FALSE(has(page, "South")) << page;
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(has(pages[i], "CONSOLIDATED")) << pages[i];
}

TEST_F(ConsolidatedPrintRunTest, AccountsAndSchedulesTakeTheirOwnPageSetupColumn) {
    Param([](Book& p) {
        SetCellNumber(p, mp::AccountsFontSize, 7);
        // The two columns get different values, so settings taken from the wrong column show up.
        // 0.75 and 0.25 are exact in binary, which allows the plain comparison below.
        SetCellNumber(p, mp::page::At(mp::page::Accounts, mp::page::TopMargin), 0.75);
        SetCellNumber(p, mp::page::At(mp::page::Schedules, mp::page::TopMargin), 0.25);
        SetCellText(p, mp::page::At(mp::page::Accounts, mp::page::CentreAcross), "Y");
        SetCellText(p, mp::page::At(mp::page::Schedules, mp::page::CentreAcross), "N");
        for (int k = 1; k <= mp::kSchedules; ++k) SetCellText(p, mp::ScheduleTable.Consolidate(k), k == 1 ? "Y" : "N");
    });
    struct Case { printing::PrintKind kind; const char* mode; int sheet; double top; bool centred; bool accountsFont; };
    const Case cases[] = {{printing::PrintKind::Accounts, "Accounts", 2, 0.75, true, true},
                          {printing::PrintKind::Schedules, "Schedules", mr::ScheduleSheet(1), 0.25, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Corvanel w;
        ExpectQuestion(c.mode, AnswerOK);
        ExpectChoice("Option1");
        // The path is not needed: the settings are read from the workbook, so this test runs
        // without pdftotext.
        ExpectPdf(c.mode);
        Run(w, c.kind);
        const PrintSettings& p = w.MaReport.PrintOf(c.sheet);
        EXPECT_EQ(p.topMargin, c.top);
        EXPECT_EQ(p.hCentre, c.centred);
        // Compares two truths: the accounts sheet must have size 7 and the schedule sheet must
        // not, as the size belongs to accounts only.
        EXPECT_EQ(w.MaReport.Format(c.sheet, 1, 1).fontSize == 7, c.accountsFont);
    }
}

TEST_F(ConsolidatedPrintRunTest, TheMenuItemsAskForTheirOwnKind) {
    for (const char* item : {"mnuConsAccounts", "mnuConsSched"}) {
        SCOPED_TRACE(item);
        const CommandTable::Handler* handler = Commands().Find(item);
        ASSERT_NE(handler, nullptr);
        Corvanel w;
        // Cancelling at the question is enough, because its wording already shows which kind the
        // menu item asked for.
        ExpectQuestion(std::string(item) == "mnuConsAccounts" ? "Accounts" : "Schedules", AnswerCancel);
        (*handler)(w);
        dialogs.Verify();
    }
}

}  // namespace
}  // namespace corvanel
