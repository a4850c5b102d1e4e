// Account analysis: the settings into the three workbooks, entry page by page with the
// month's copy of the totals, and the print of the reports from maanal.vts.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QString>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "entry/anal_entry.h"
#include "entry/anal_print.h"
#include "entry/anal_set.h"
#include "entry/anal_settings.h"
#include "entry/entry_fixture.h"
#include "entry/print_anal.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "support/pdf_prints.h"
#include "workbooks/maanal.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

// Report r's first line, whose text comes from the first line of its heading block.
constexpr int FirstLine(int r) { return maanal::FirstShRow(r); }
// The row in mahead.vts where the heading block of report r starts, while FirstLine gives the
// report's row in madata.vts.
constexpr int HeadLine(int r) { return mahead::AnalysisFirstRow(r); }

using madata::MonthTotalCol;
using madata::ShCell;
namespace sh = madata::sh;

// A missing box fails the test and returns from this helper only, so the drive that called it
// carries on.
void Tick(QDialog& w, const std::string& name, bool on) {
    auto* box = Find<QCheckBox>(w, name);
    ASSERT_NE(box, nullptr);
    box->setChecked(on);
}

// The constructor prepares line texts for reports 1 and 3 but switches no report on. A test that
// needs reports calls Settle; one that does not starts with none in use.
class AnalysisTest : public EntryTest {
protected:
    AnalysisTest() {
        // Later selects the month column of madata.vts in which the copy of the totals is
        // expected.
        period_ = static_cast<int>(CellNumberOf(Company("madate.vts"), madate::CurrentPeriod));
        // Line texts of reports 1 and 3, as the analysis headings editor leaves them.
        WithBook(Site("mahead.vts"), [](Book& h) {
            using mahead::HeadingCell;
            namespace line_col = mahead::line_col;
            // Report 2 is left out between the two, so the windows have to step from report 1 to
            // report 3 and cannot rely on consecutive numbers.
            for (int r : {1, 3}) {
                SetCellText(h, HeadingCell(HeadLine(r), line_col::Text),
                            r == 1 ? "NEW CAR STOCK" : "TYRES");
                SetCellText(h, HeadingCell(HeadLine(r) + 1, line_col::Text),
                            r == 1 ? "USED CAR STOCK" : "EXHAUSTS");
            }
        });
    }
    // Reports 1 and 3 in use under these headings.
    void Settle(const std::string& one, const std::string& three) {
        AnalysisSettings settings;
        // The arrays count from 0, so elements 0 and 2 are reports 1 and 3. Saving through
        // SaveAnalysisSettings brings the workbooks into line without driving the settings window.
        settings.headings[0] = one;
        settings.headings[2] = three;
        settings.used[0] = settings.used[2] = true;
        SaveAnalysisSettings(settings, Session());
    }
    int period_ = 0;
};

TEST_F(AnalysisTest, SettingsGoToTheCompanyAndTheSite) {
    using maparam::AnalysisTable;
    const int site = Session().SiteNumber;
    // A lower-case y counts as not ticked. The save writes the box back as N, which the check on
    // report 2 below relies on.
    WithBook(Company("maparam.vts"), [&](Book& p) { SetCellText(p, AnalysisTable.Site(2, site), "y"); });
    Drive("AnalSet", [&](QDialog& w) {
        auto* two = Find<QCheckBox>(w, "Check1(1)");
        ASSERT_NE(two, nullptr);
        EXPECT_FALSE(two->isChecked());  // only "Y" is ticked
        // The headings are on the second tab and the tick boxes on the first, so the drive changes
        // tab before it touches each kind.
        Find<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
        SetText(w, "Text1(0)", "STOCK ANALYSIS");
        Find<QTabWidget>(w, "SSTab1")->setCurrentIndex(0);
        Tick(w, "Check1(0)", true);
        Click(w, "Save");
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    AnalysisSettingsWindow::Open(nullptr);
    dialogs.Verify();

    // The heading is kept for the company in maparam.vts, with one flag for each site, and is
    // repeated in the site's mahead.vts with a flag of its own. All the copies must agree after a
    // save.
    const std::string param = Company("maparam.vts"), head = Site("mahead.vts"),
                      data = Site("madata.vts");
    EXPECT_EQ(CellTextOf(param, AnalysisTable.Heading(1)), "STOCK ANALYSIS");
    EXPECT_EQ(CellTextOf(param, AnalysisTable.Site(1, site)), "Y");
    EXPECT_EQ(CellTextOf(param, AnalysisTable.Site(2, site)), "N");
    EXPECT_EQ(CellTextOf(head, mahead::ListTable.AnalysisHeading(1)), "STOCK ANALYSIS");
    EXPECT_EQ(CellTextOf(head, mahead::ListTable.AnalysisUsed(1)), "Y");
    EXPECT_EQ(CellTextOf(head, mahead::ListTable.AnalysisUsed(2)), "N");
    // The analysis lines follow in madata.vts: title, texts, codes, the total formula on
    // lines in use only.
    EXPECT_EQ(CellTextOf(data, ShCell(FirstLine(1) - 1, sh::Text)), "STOCK ANALYSIS");
    EXPECT_EQ(CellTextOf(data, ShCell(FirstLine(1), sh::Text)), "NEW CAR STOCK");
    // The code of an analysis line is its own row number in madata.vts.
    EXPECT_EQ(CellNumberOf(data, ShCell(FirstLine(1), sh::Code)), FirstLine(1));
    EXPECT_NE(CellTextOf(data, ShCell(FirstLine(1), sh::Use)), "Not Used");
    Book b;
    b.ReadFile(data);
    EXPECT_NE(CellFormula(b, ShCell(FirstLine(1), sh::Total)), "");
    // The fixture names only the first two lines of the report. The third is not in use and must
    // have no total formula.
    EXPECT_EQ(CellFormula(b, ShCell(FirstLine(1) + 2, sh::Total)), "");
    // Report 3 has line texts from the constructor, but its box was never ticked, so its lines are
    // marked as not in use all the same.
    EXPECT_EQ(CellTextOf(data, ShCell(FirstLine(3), sh::Use)), "Not Used");
}

TEST_F(AnalysisTest, SettingsCancelWritesNothing) {
    const auto before = Snapshot();
    Drive("AnalSet", [&](QDialog& w) {
        Find<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
        // Both a heading and a tick of report 5 are changed, one on each tab, so that Cancel has
        // each kind of edit to discard.
        SetText(w, "Text1(4)", "CHANGED");
        Find<QTabWidget>(w, "SSTab1")->setCurrentIndex(0);
        Tick(w, "Check1(4)", true);
        Click(w, "Cancel");
    });
    AnalysisSettingsWindow::Open(nullptr);
    dialogs.Verify();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AnalysisTest, EntriesAreSavedPageByPageWithTheMonth) {
    Settle("STOCK ANALYSIS", "SUNDRIES");
    const std::string data = Site("madata.vts");
    const int line = FirstLine(1);
    // The second pass works on the file that the first one saved, so whatever a pass depends on
    // has to be set again inside the loop.
    for (const char* layout : {"Standard", "Dravel"}) {
        SCOPED_TRACE(layout);
        Session().LayoutGroup = LayoutOf(layout);
        const workbooks::Cell month = ShCell(line, MonthTotalCol(period_));
        // A marker that the entries below cannot produce. It tells a month cell that was left
        // alone from one that was written.
        WithBook(data, [&](Book& b) { SetCellNumber(b, month, -1); });
        Drive("AnalEntry", [&](QDialog& w) {
            EXPECT_EQ(TextOf(w, "Heading"), "STOCK ANALYSIS");
            EXPECT_EQ(TextOf(w, "Section"), "Page - 1");
            EXPECT_EQ(TextOf(w, "Label4(1)"), QString("%1 - NEW CAR STOCK").arg(line).toStdString());
            EXPECT_FALSE(FindWidget(w, "Previous")->isEnabled());
            // The boxes are filled after Enter and taken over by Update. A blank box is read as 0,
            // and the accepted figure is shown with two decimals.
            Click(w, "Enter");
            SetText(w, "Text2(1)", "150");
            SetText(w, "Text2(2)", "");
            Click(w, "Update");
            EXPECT_EQ(TextOf(w, "Text3(1)"), "150.00");
            EXPECT_EQ(TextOf(w, "Text2(2)"), "0");
            // Page 4 of report 1, then page 1 of report 3, the last listed.
            for (int i = 0; i < 3; ++i) Click(w, "NextButton");
            EXPECT_EQ(TextOf(w, "Section"), "Page - 4");
            Click(w, "NextButton");
            EXPECT_EQ(TextOf(w, "Heading"), "SUNDRIES");
            EXPECT_EQ(TextOf(w, "Section"), "Page - 1");
            // Three steps from page 1 reach page 4 of report 3. It is the last report in use, so
            // there is nowhere further to go.
            for (int i = 0; i < 3; ++i) Click(w, "NextButton");
            EXPECT_FALSE(FindWidget(w, "NextButton")->isEnabled());
            // Up to here the figures are only in the window's work copies; closing with this
            // button puts them in the file.
            Click(w, "AnalOK");
            EXPECT_EQ(w.result(), QDialog::Accepted);
        });
        AnalysisEntryWindow::Open(nullptr);
        dialogs.Verify();
        EXPECT_EQ(CellNumberOf(data, ShCell(line, sh::Entry)), 150);
        // Compared as text, because a number read would not tell a stored 0 from an empty cell.
        EXPECT_EQ(CellTextOf(data, ShCell(line + 1, sh::Entry)), "0");
        // The Dravel layout's month columns are a window of closed months: untouched.
        EXPECT_EQ(CellNumberOf(data, month), std::string(layout) == "Dravel"
                                                 ? -1
                                                 : CellNumberOf(data, ShCell(line, sh::Total)));
    }
}

TEST_F(AnalysisTest, CancelAfterUpdateWritesNothing) {
    Settle("STOCK ANALYSIS", "SUNDRIES");
    // Taken after Settle, which itself writes to the workbooks. Taken earlier, the comparison
    // would fail for that reason alone.
    const auto before = Snapshot();
    Drive("AnalEntry", [&](QDialog& w) {
        Click(w, "Enter");
        SetText(w, "Text2(3)", "9");
        // Update alone must not reach the disk, so a Cancel straight after it still leaves the
        // files as they were.
        Click(w, "Update");
        Click(w, "Cancel");
    });
    AnalysisEntryWindow::Open(nullptr);
    dialogs.Verify();
    EXPECT_EQ(Snapshot(), before);
}

// Which report and form a printed page is.
std::string Kind(const std::string& page) {
    // Works only with the two headings the tests pass to Settle. Under other headings, such as
    // SAME, the report comes out as a question mark.
    const std::string report = page.find("ACCOUNT ANALYSIS - STOCK ANALYSIS") != std::string::npos ? "1"
                               : page.find("ACCOUNT ANALYSIS - SUNDRIES") != std::string::npos ? "3"
                                                                                              : "?";
    const bool monthly = page.find("TOTAL NOW") != std::string::npos;
    const bool cumulative = page.find("MANUAL ENTRY/ADJ") != std::string::npos;
    // A page has to show exactly one of the two captions. With both or neither the flags are equal
    // and the form becomes a question mark, which matches no expected kind and so fails the
    // comparison.
    return report + (monthly == cumulative ? " ?" : monthly ? " monthly" : " cumulative");
}

// Adds the folder in which finished prints are collected. A test queues the messages it expects
// with Then before it calls Print, since they come up while the window is open and Print verifies
// them once it has closed.
class AnalysisPrintTest : public AnalysisTest {
protected:
    AnalysisPrintTest() : prints(root.File("prints")) {}
    void Print(const std::function<void(QDialog&)>& drive) {
        Drive("PrintAnal", drive);
        PrintAnalysisWindow::Open(nullptr);
        dialogs.Verify();
    }
    // Writes the entry straight into the file, so the print tests do not depend on the entry
    // window.
    void EnterFigure(double value) {
        WithBook(Site("madata.vts"),
                 [&](Book& b) { SetCellNumber(b, ShCell(FirstLine(1), sh::Entry), value); });
    }
    PdfPrints prints;
};

TEST_F(AnalysisPrintTest, EveryReportInBothFormsForEachCopy) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    Settle("STOCK ANALYSIS", "SUNDRIES");
    EnterFigure(4321);
    // One message is expected for the whole run, not one for each of the eight files.
    Then([&] {
        dialogs.ExpectMessageContaining({"The prints have been saved in - ", "Print Account Analysis Reports",
                                         Buttons::OK, Icon::Information, 1},
                                        AnswerOK);
    });
    Print([&](QDialog& w) {
        Click(w, "PrintAll");
        // With all reports chosen, the list for choosing a single one is disabled.
        EXPECT_FALSE(FindWidget(w, "Depts")->isEnabled());
        Click(w, "Option3");
        SetText(w, "Text1", "2");
        Click(w, "OK");
        // OK prints and leaves the window open, so the drive has to close it.
        Click(w, "Cancel");
    });
    const auto files = prints.Files();
    // Two reports in two forms, two copies of each.
    ASSERT_EQ(files.size(), 8u);
    // Each report in each form, twice.
    std::map<std::string, int> printed;
    // Counts the kinds and does not look at their order; the next test checks the order from the
    // paths the print function returns.
    for (const std::string& f : files) {
        const auto pages = PdfPageTexts(f);
        ASSERT_FALSE(pages.empty()) << f;
        ++printed[Kind(pages.front())];
    }
    EXPECT_EQ(printed, (std::map<std::string, int>{
                           {"1 monthly", 2}, {"1 cumulative", 2}, {"3 monthly", 2}, {"3 cumulative", 2}}));
    for (const std::string& f : files) {
        const std::string text = PdfPageTexts(f).front();
        if (Kind(text) == "1 monthly" || Kind(text) == "1 cumulative") {
            // The entered 4321 has to appear in both forms, with its thousands separator.
            EXPECT_NE(text.find("4,321"), std::string::npos) << text;
        }
        if (Kind(text) == "3 cumulative") {
            // The second line text that the constructor gave to report 3.
            EXPECT_NE(text.find("EXHAUSTS"), std::string::npos) << text;
        }
    }
}

// Copies repeat whole passes: report 1 monthly and cumulative, report 3 monthly and
// cumulative, then the same again.
TEST_F(AnalysisPrintTest, CopiesRepeatWholePassesInReportOrder) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    Settle("STOCK ANALYSIS", "SUNDRIES");
    // Calls the print function directly, without the window, because it returns the files in the
    // order they were printed.
    AnalysisPrintJob job;
    job.reports = {1, 3};
    job.forms = AnalysisForms::Both;
    job.copies = 2;
    const auto pdfs = PrintAnalysisReports(job, Session());
    std::vector<std::string> kinds;
    for (const std::string& f : pdfs) kinds.push_back(Kind(PdfPageTexts(f).front()));
    const std::vector<std::string> pass = {"1 monthly", "1 cumulative", "3 monthly", "3 cumulative"};
    std::vector<std::string> twice = pass;
    // The second pass is copied from pass and not from twice itself, since a vector may not be
    // given a range of its own elements to insert.
    twice.insert(twice.end(), pass.begin(), pass.end());
    EXPECT_EQ(kinds, twice);
}

// Two reports under one heading: the one chosen prints, by its number.
TEST_F(AnalysisPrintTest, TheChosenReportPrintsByItsNumber) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    Settle("SAME", "SAME");
    Then([&] {
        dialogs.ExpectMessageContaining({"The print has been saved as - ", "Print Account Analysis Reports",
                                         Buttons::OK, Icon::Information, 1},
                                        AnswerOK);
    });
    Print([&](QDialog& w) {
        auto* list = Find<QListWidget>(w, "Depts");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        // The list holds only the reports in use, so its second row is report 3. Looking the
        // report up by its heading would find report 1 first.
        list->setCurrentRow(1);
        Click(w, "Option2");
        Click(w, "OK");
        Click(w, "Cancel");
    });
    const auto files = prints.Files();
    ASSERT_EQ(files.size(), 1u);
    const auto pages = PdfPageTexts(files.front());
    ASSERT_FALSE(pages.empty());
    // Both headings read SAME, so only the line texts can show which report was printed.
    EXPECT_NE(pages.front().find("TYRES"), std::string::npos) << pages.front();
    EXPECT_EQ(pages.front().find("NEW CAR STOCK"), std::string::npos) << pages.front();
}

TEST_F(AnalysisPrintTest, CopiesMustBeAWholeNumber) {
    Settle("STOCK ANALYSIS", "SUNDRIES");
    const MessageInfo refused{"The number of copies must be a whole number from 0 to 99",
                              "Print Account Analysis Reports", Buttons::OK, Icon::Exclamation, 1};
    Then([&] {
        dialogs.ExpectMessage(refused, AnswerOK);
        dialogs.ExpectMessage(refused, AnswerOK);
        // One refusal for each of the three bad entries: a word, a fraction and a negative number.
        dialogs.ExpectMessage(refused, AnswerOK);
    });
    Print([&](QDialog& w) {
        for (const char* copies : {"abc", "1.5", "-1"}) {
            SetText(w, "Text1", copies);
            Click(w, "OK");
        }
        SetText(w, "Text1", "0");
        Click(w, "OK");  // prints nothing and says nothing
        Click(w, "Cancel");
    });
    EXPECT_TRUE(prints.Files().empty());
    EXPECT_EQ(ParseCopies("3"), 3);
    // 99 is the most that is accepted, so 100 gives no value.
    EXPECT_EQ(ParseCopies("100"), std::nullopt);
}

// Page Setup edits the account-analysis column of maparam.vts, and the next print of the
// window uses it: a two-inch top margin moves the page's first line down.
TEST_F(AnalysisPrintTest, PageSetupEditsTheAnalysisColumnForTheNextPrint) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    Settle("STOCK ANALYSIS", "SUNDRIES");
    const MessageInfo saved{"The print has been saved as - ", "Print Account Analysis Reports",
                            Buttons::OK, Icon::Information, 1};
    // Filled in while the windows are open and checked after they have closed.
    std::string caption, before;
    bool revisionEnabled = true;
    Then([&] {
        dialogs.ExpectMessageContaining(saved, AnswerOK);
        dialogs.ExpectModal("PrintMargins", [&](QDialog& w) {
            caption = w.windowTitle().toStdString();
            // At this moment only the first print exists, so its name can be noted. Without it the
            // two files could not be told apart later.
            if (prints.Files().size() == 1) before = prints.Files().front();
            revisionEnabled = FindWidget(w, "Revision")->isEnabled();
            // Entry 8 of the list stands for the two inches that are read back from maparam.vts
            // below.
            Find<QComboBox>(w, "Top")->setCurrentIndex(8);
            Click(w, "OK");
            return w.result();
        });
        dialogs.ExpectMessageContaining(saved, AnswerOK);
    });
    Print([&](QDialog& w) {
        Click(w, "Option1");
        // The same window prints, changes the margin and prints again, so the second print has to
        // read the new setting without being reopened.
        Click(w, "OK");
        Click(w, "Margins");
        Click(w, "OK");
        Click(w, "Cancel");
    });
    EXPECT_EQ(caption, "Accounts Analysis Page Setup");
    EXPECT_FALSE(revisionEnabled);
    namespace page = maparam::page;
    EXPECT_EQ(CellNumberOf(Company("maparam.vts"), page::At(page::AcctAnal, page::TopMargin)), 2.0);
    auto files = prints.Files();
    ASSERT_EQ(files.size(), 2u);
    ASSERT_FALSE(before.empty());
    // The order of the files is not relied on; the second print is whichever is not the one noted
    // before.
    const std::string after = files[0] == before ? files[1] : files[0];
    // Finds the upper edge of the highest word on page 1. A page without words gives 1e9, far
    // below any real line.
    auto top = [](const std::string& file) {
        double y = 1e9;
        for (const PdfWord& word : PdfWords(file))
            if (word.page == 1) y = std::min(y, word.yMin);
        return y;
    };
    // 72 points are one inch, so the first line has to move down by more than an inch.
    EXPECT_GT(top(after), top(before) + 72) << before << " " << after;
}

// The list comes from maparam.vts, which may name no report even when mahead.vts does.
TEST_F(AnalysisPrintTest, AnEmptyListIsRefused) {
    dialogs.ExpectMessage({"There are no reports setup in [utilities] [account analysis settings]",
                           "Setup Error", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    // Opened directly and not through Print, because no window is expected to appear for a drive
    // to work on.
    PrintAnalysisWindow::Open(nullptr);
    dialogs.Verify();
    EXPECT_TRUE(dialogs.Modals().empty());
}

}  // namespace
}  // namespace corvanel::test
