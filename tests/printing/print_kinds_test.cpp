// The schedules, re-print, page setup, history and budget reports of the generated demo.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "print_fixture.h"
#include "printing/print_dialog.h"
#include "printing/print_kind.h"
#include "printing/print_kinds.h"
#include "printing/print_margins.h"
#include "printing/print_run.h"
#include "printing/reprint_window.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "templates/matrend.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/matrend.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
namespace mt = corvanel::matrend;
namespace page = maparam::page;

// The line after `kRetail` serves below as the one flagged for month values.
constexpr int kNewCars = 3, kRetail = 122;

// Maps each file's path to its raw bytes, so comparing two snapshots shows added, removed and
// changed files alike. Directories are skipped, and an empty new folder would go unnoticed.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[e.path().string()] = bytes.str();
    }
    return files;
}

using KindsPrint = PrintTest;

TEST_F(KindsPrint, SchedulesPrintAllInScheduleOrder) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    constexpr int kDebtors = 9;
    // Turns the debtors schedule off for site 1, the site being printed. It must then be missing
    // from both the list and the PDF.
    Param([](Book& p) { SetCellText(p, maparam::ScheduleTable.Site(kDebtors, 1), "N"); });
    std::vector<std::string> listed;
    PrintThroughDialog("Print Schedules", "Schedules - Main Dealership", "schedules.pdf", [&](QDialog& w) {
        listed = Entries(w);
        Click(w, "PrintAll");
    });
    printing::ShowPrintcopies({.kind = printing::PrintKind::Schedules});
    dialogs.Verify();
    // The schedules the main dealership carries figures in, less the one turned off.
    EXPECT_EQ(listed, (std::vector<std::string>{"New Retail Schedule", "Used Retail Schedule", "Creditors Schedule",
                                                "Stock Schedule", "Road Map"}));
    const std::string text = PdfText(Pdf("schedules.pdf"));
    // Each search starts where the previous title was found, so a title printed out of order is
    // reported as missing. After a failed search the position stays put, and the remaining titles
    // are still checked.
    std::size_t at = 0;
    for (const std::string& name : listed) {
        if (name == "Road Map") continue;  // titled by its own layout
        std::string upper = name;
        // The cast is needed because `toupper` is undefined for negative values other than EOF,
        // which a plain `char` can hold.
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        const std::size_t found = text.find(upper, at);
        EXPECT_NE(found, std::string::npos) << upper;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(text.find("DEBTORS SCHEDULE"), std::string::npos);
}

TEST_F(KindsPrint, RePrintShowsTheEarlierMonthAndLeavesEveryFileAsItWas) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    // With period 3 current, the months on offer are the earlier ones, 1 and 2.
    WithBook(Company() + "madate.vts", [](Book& d) { SetCellNumber(d, madate::CurrentPeriod, 3); });
    // The current year's history: retail sales of month 1.
    WithBook(Site() + "mahist.vts",
             [](Book& h) { SetCellNumber(h, mahist::Month(mahist::kCurrentYear, kRetail, 1), -12345); });
    const std::string month1 = CellTextOf(Company() + "madate.vts", madate::PeriodName(1));
    const std::string month2 = CellTextOf(Company() + "madate.vts", madate::PeriodName(2));
    ASSERT_FALSE(month1.empty());
    // Taken after the test's own edits to the date and history books, which would otherwise count
    // as changes made by the re-print. It covers the whole company folder, both sites included.
    const auto before = Snapshot(root.Folder() + "co1");
    std::vector<std::string> months;
    // The month window comes up before the print dialog, and the expectations are registered in
    // that order. OK is clicked without touching the combo, so the entry it opens with, month 1,
    // is the one re-printed.
    dialogs.ExpectModal("RePrint", [&](QDialog& w) {
        auto* combo = Find<QComboBox>(w, "Combo1");
        for (int i = 0; combo && i < combo->count(); ++i) months.push_back(combo->itemText(i).toStdString());
        Click(w, "OK");
        return w.result();
    });
    PrintThroughDialog("Re-Print Accounts for " + month1, "Accounts " + month1 + " - Main Dealership",
                       "reprint.pdf", [](QDialog& w) { SelectEntry(w, "New Cars"); });
    printing::ShowReprint();
    dialogs.Verify();
    EXPECT_EQ(months, (std::vector<std::string>{month1, month2}));
    EXPECT_EQ(Session().ReprintMonth, 1);
    const std::string text = PdfText(Pdf("reprint.pdf"));
    // The history holds -12345, a credit. The search is for the digits with their thousands
    // separator, so it does not depend on how the sign is printed.
    EXPECT_NE(text.find("12,345"), std::string::npos);
    EXPECT_NE(text.find(month1), std::string::npos);
    EXPECT_EQ(Snapshot(root.Folder() + "co1"), before);
}

TEST_F(KindsPrint, RePrintCancelOpensNothing) {
    WithBook(Company() + "madate.vts", [](Book& d) { SetCellNumber(d, madate::CurrentPeriod, 2); });
    dialogs.ExpectModal("RePrint", [](QDialog& w) {
        Click(w, "Cancel");
        return w.result();
    });
    printing::ShowReprint();
    dialogs.Verify();
    // One modal in total means that cancelling the month window did not lead on to the print
    // dialog.
    EXPECT_EQ(dialogs.Modals().size(), 1u);
}

// The page setup stores each margin by its list position (a quarter inch per step), also
// when the list shows the other number format's "0,25".
TEST_F(KindsPrint, PageSetupStoresMarginsByListPosition) {
    // `top` and `left` are list positions, and the inches are the position times 0.25: position 3
    // gives 0.75 and position 5 gives 1.25. `shown` is the text the list displays, with a comma
    // when the format is "Y". The stored number must be the same kind of value either way.
    struct Case { const char* format; int top, left; double topInches, leftInches; const char* shown; };
    for (const Case& c : {Case{"N", 2, 1, 0.5, 0.25, "0.5"}, Case{"Y", 3, 5, 0.75, 1.25, "0,75"}}) {
        SCOPED_TRACE(c.format);
        Param([&](Book& p) { SetCellText(p, maparam::NonUkNumbers, c.format); });
        std::string shown, caption;
        // The margins window opens from inside this dialog's Margins click, so its expectation
        // comes second, although it closes first.
        dialogs.ExpectModal("Printcopies", [](QDialog& w) {
            Click(w, "Margins");
            Click(w, "Cancel");
            return w.result();
        });
        dialogs.ExpectModal("PrintMargins", [&](QDialog& w) {
            caption = w.windowTitle().toStdString();
            Find<QComboBox>(w, "Top")->setCurrentIndex(c.top);
            Find<QComboBox>(w, "Left")->setCurrentIndex(c.left);
            shown = Find<QComboBox>(w, "Top")->currentText().toStdString();
            Click(w, "Vertically");
            Click(w, "OK");
            return w.result();
        });
        printing::ShowPrintcopies({.kind = printing::PrintKind::Schedules});
        dialogs.Verify();
        EXPECT_EQ(caption, "Schedules Page Setup");
        EXPECT_EQ(shown, c.shown);
        const std::string param = Company() + "maparam.vts";
        EXPECT_EQ(CellNumberOf(param, page::At(page::Schedules, page::TopMargin)), c.topInches);
        EXPECT_EQ(CellNumberOf(param, page::At(page::Schedules, page::LeftMargin)), c.leftInches);
        EXPECT_EQ(CellNumberOf(param, page::At(page::Schedules, page::BottomMargin)), 0.5);  // as it was
        EXPECT_EQ(CellTextOf(param, page::At(page::Schedules, page::CentreDown)), "Y");
        // The session must carry the new margin as well as the file, so that a print started next
        // uses it.
        EXPECT_EQ(Session().TopMargin, c.topInches);
        // The click on Vertically toggles the box. Without this reset the second case would start
        // with it set and its click would turn centring off.
        Param([](Book& p) { SetCellText(p, page::At(page::Schedules, page::CentreDown), "N"); });
    }
}

// A history year poured into the report template: titles, month counts, and the budget's
// months made running totals.
TEST_F(KindsPrint, ReportBookTakesTheYearAndTitles) {
    WithBook(Company() + "madate.vts", [](Book& d) {
        // Period 4 is the one in progress, so the current year shows 3 months. The first year of
        // 2019 gives the titles: 2019 for the current year and the budgets, 2018 for last year.
        SetCellNumber(d, madate::CurrentPeriod, 4);
        SetCellNumber(d, madate::FirstYear, 2019);
    });
    WithBook(Site() + "mahist.vts", [](Book& h) {
        using mahist::kBudget;
        // Two budget lines get the same months, -10, -20 and -30, and differ only in the flag.
        // This shows that the flag decides whether a line is accumulated.
        for (int m = 1; m <= 3; ++m) SetCellNumber(h, mahist::Month(kBudget, kRetail, m), -10.0 * m);
        SetCellText(h, mahist::At(kBudget, kRetail + 1, mahist::line::Flag), "M");
        for (int m = 1; m <= 3; ++m) SetCellNumber(h, mahist::Month(kBudget, kRetail + 1, m), -10.0 * m);
    });
    using printing::ReportYear;
    struct Case { ReportYear year; const char* title; int shown, mode; };
    const Case cases[] = {
        {ReportYear::LastYear, "REPORT FOR LAST YEAR - 2018", 12, 1},
        {ReportYear::CurrentYear, "REPORT FOR CURRENT YEAR - 2019", 3, 12},
        {ReportYear::Budgets, "REPORT FOR BUDGETS - 2019", 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        printing::PrintBooks books;
        books.Param.ReadFile(Company() + "maparam.vts");
        books.MaDate.ReadFile(Company() + "madate.vts");
        printing::BuildTrendReportBook(books, {.kind = printing::PrintKind::Reports, .year = c.year});
        const Book& r = books.Report;
        // Samples the first sheet, one in between and the last, so a loop that stops a sheet early
        // is noticed.
        for (int d : {1, kNewCars, mt::kReportSheets}) {
            EXPECT_EQ(r.CellText(d, mt::kTitleRow, mt::kTitleCol), c.title);
            EXPECT_EQ(r.CellNumber(d, mt::kMonthCountRow, mt::kMonthCountCol), c.shown);
            EXPECT_EQ(r.CellNumber(d, mt::kModeRow, mt::kModeCol), c.mode);
        }
        EXPECT_EQ(r.CellText(mt::kDataSheet, mt::kDataMonthRow, mt::kDataFirstMonthCol),
                  CellTextOf(Company() + "madate.vts", madate::PeriodWord(1)));
        if (c.year == ReportYear::Budgets) {
            for (int m = 1; m <= 3; ++m) {
                const int col = mt::kDataFirstMonthCol + m - 1;
                // m(m + 1)/2 is the running sum of 1 to m: the unflagged line becomes -10, -30,
                // -60. The flagged line keeps -10, -20, -30, because the template reads it as
                // month values and would otherwise count earlier months twice.
                EXPECT_EQ(r.CellNumber(mt::kDataSheet, kRetail, col), -10.0 * m * (m + 1) / 2) << m;
                EXPECT_EQ(r.CellNumber(mt::kDataSheet, kRetail + 1, col), -10.0 * m) << m;
            }
        }
    }
}

// The Dravel layout titles its reports in K1; the month names go to its data sheet, not
// over the title of report sheet 22.
TEST_F(KindsPrint, DravelTitlesStayWhereTheMonthNamesGo) {
    Book dravel;
    templates::BuildMatrendDravel(dravel);
    // The Dravel template is put on disk and the session's layout group set to match before the
    // book is built. The sheet and column choices checked below belong to that group.
    dravel.WriteFile(root.File("matrend.vts"), FileType::Workbook);
    WithBook(Company() + "madate.vts", [](Book& d) { SetCellNumber(d, madate::FirstYear, 2019); });
    Session().LayoutGroup = Layout::Dravel;
    // Given in mixed case, while the caption expected below is in capitals and has the site's name
    // added.
    Session().CompanyName = "Demo Motors";
    printing::PrintBooks books;
    books.Param.ReadFile(Company() + "maparam.vts");
    books.MaDate.ReadFile(Company() + "madate.vts");
    printing::BuildTrendReportBook(books,
                                   {.kind = printing::PrintKind::Reports, .year = printing::ReportYear::LastYear});
    const Book& r = books.Report;
    // Sheet 22 is the other layouts' data sheet.
    for (int d : {1, mt::kDataSheet, mt::kReportSheetsDravel}) {
        EXPECT_EQ(r.CellText(d, mt::kTitleRow, mt::kTitleColDravel), "REPORT FOR LAST YEAR - 2018") << d;
        EXPECT_EQ(r.CellText(d, mt::kCaptionRow, mt::kCaptionCol), "DEMO MOTORS - MAIN DEALERSHIP") << d;
    }
    // E1 of report sheet 22, where the other layouts' month names go, untouched
    EXPECT_EQ(r.CellText(mt::kDataSheet, mt::kDataMonthRow, mt::kDataFirstMonthCol), "");
    EXPECT_EQ(r.CellText(mt::kDataSheetDravel, mt::kDataMonthRow, mt::kDravelFirstMonthCol),
              CellTextOf(Company() + "madate.vts", madate::PeriodWord(1)));
}

// Each kind opens the print dialog under its own caption and document name, with its own
// page-setup column loaded; its Page Setup shows and stores that column and no other.
TEST_F(KindsPrint, EachKindHasItsCaptionsAndItsOwnPageSetupColumn) {
    using printing::PrintKind;
    using printing::ReportYear;
    // The order matters. The arithmetic below takes a column's index here to be its distance from
    // `page::Accounts`, so the five constants must be consecutive and listed in this order.
    const int columns[] = {page::Accounts, page::Schedules, page::Reports, page::AccountsMap, page::AcctAnal};
    // Needed by the re-print case, whose caption and document name both include the month's text.
    Session().ReprintMonthText = "May";
    struct Case {
        printing::PrintSubject subject;
        const char *caption, *document, *setupCaption;
        int column;
    };
    // The re-print shares the Accounts column with the ordinary accounts print, and the trend
    // reports share the Reports column under a setup caption of their own. The document names are
    // given without the site, which is added when they are compared.
    const Case cases[] = {
        {{.kind = PrintKind::Accounts}, "Print Accounts", "Accounts", "Accounts Page Setup", page::Accounts},
        {{.kind = PrintKind::Accounts, .reprint = true}, "Re-Print Accounts for May", "Accounts May",
         "Accounts Page Setup", page::Accounts},
        {{.kind = PrintKind::Schedules}, "Print Schedules", "Schedules", "Schedules Page Setup", page::Schedules},
        {{.kind = PrintKind::Reports, .year = ReportYear::CurrentYear}, "Print Current Year Reports",
         "Current Year Reports", "Reports Page Setup", page::Reports},
        {{.kind = PrintKind::Reports, .year = ReportYear::PreviousYear2}, "Print Previous Year 2 Reports",
         "Previous Year 2 Reports", "Reports Page Setup", page::Reports},
        {{.kind = PrintKind::Reports, .year = ReportYear::Budgets}, "Print Budgets Reports", "Budgets Reports",
         "Reports Page Setup", page::Reports},
        {{.kind = PrintKind::Trends}, "Print Trend Reports", "Trend Reports", "Set Print Margins", page::Reports},
        {{.kind = PrintKind::AccountsMapping}, "Print Accounts Mapping", "Accounts Mapping", "Mapping Page Setup",
         page::AccountsMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Column k holds a top margin of k quarter inches.
        Param([&](Book& p) {
            // Written afresh for each case, because the case before has stored 2.0 in its own
            // column. Five different margins let a single number tell which column was loaded.
            for (int k = 0; k < 5; ++k) SetCellNumber(p, page::At(columns[k], page::TopMargin), 0.25 * (k + 1));
        });
        // For the mapping column, the fourth, this gives 0.25 * 4 = 1.0.
        const double stored = 0.25 * (c.column - page::Accounts + 1);
        // The starting values are ones no case expects, so a dialog that never ran fails the
        // checks instead of passing by chance.
        std::string caption, setupCaption;
        double loaded = 0;
        int shown = -1;
        bool revision = false;
        dialogs.ExpectModal("Printcopies", [&](QDialog& w) {
            caption = w.windowTitle().toStdString();
            // Read before Margins is clicked, since OK in the page setup replaces the session's
            // margin with the new one.
            loaded = Session().TopMargin;
            Click(w, "Margins");
            Click(w, "Cancel");
            return w.result();
        });
        dialogs.ExpectModal("PrintMargins", [&](QDialog& w) {
            setupCaption = w.windowTitle().toStdString();
            shown = Find<QComboBox>(w, "Top")->currentIndex();
            revision = Find<QCheckBox>(w, "Revision")->isEnabled();
            // Position 8 is 2.0 inches, which differs from all five seeded margins of 0.25 to
            // 1.25, so a write to the wrong column cannot be hidden.
            Find<QComboBox>(w, "Top")->setCurrentIndex(8);
            Click(w, "OK");
            return w.result();
        });
        printing::ShowPrintcopies(c.subject);
        dialogs.Verify();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(printing::PrintDocumentName(c.subject), std::string(c.document) + " - Main Dealership");
        EXPECT_EQ(loaded, stored);
        EXPECT_EQ(setupCaption, c.setupCaption);
        // The list position is the margin in quarter inches, so it equals the seeded multiple:
        // 0.75 in the Reports column shows as position 3.
        EXPECT_EQ(shown, c.column - page::Accounts + 1);
        EXPECT_TRUE(revision);
        // Looks at all five columns, including the account analysis one that no case here opens.
        // Only the case's own column may have changed to 2.0.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(CellNumberOf(Company() + "maparam.vts", page::At(columns[k], page::TopMargin)),
                      columns[k] == c.column ? 2.0 : 0.25 * (k + 1))
                << "column " << columns[k];
    }
}

// The account analysis has a page setup of its own, without the revision in the footer.
TEST_F(KindsPrint, AccountAnalysisPageSetupEditsItsOwnColumn) {
    std::string caption;
    // Starts as true, so the check for false succeeds only if the dialog ran and had the box
    // disabled.
    bool revision = true;
    dialogs.ExpectModal("PrintMargins", [&](QDialog& w) {
        caption = w.windowTitle().toStdString();
        revision = Find<QCheckBox>(w, "Revision")->isEnabled();
        Find<QComboBox>(w, "Left")->setCurrentIndex(6);
        Click(w, "OK");
        return w.result();
    });
    // This page setup is opened directly, without the print dialog around it, so a single modal is
    // expected. The call returns true after OK.
    EXPECT_TRUE(printing::ShowPrintMargins(printing::PrintKind::AccountAnalysis));
    dialogs.Verify();
    EXPECT_EQ(caption, "Accounts Analysis Page Setup");
    EXPECT_FALSE(revision);
    const std::string param = Company() + "maparam.vts";
    // Position 6 times a quarter inch is 1.5.
    EXPECT_EQ(CellNumberOf(param, page::At(page::AcctAnal, page::LeftMargin)), 1.5);
    // Relies on the demo's other columns not holding a left margin of 1.5 already. If the demo's
    // settings change to that value, pick another list position above.
    for (int column : {page::Accounts, page::Schedules, page::Reports, page::AccountsMap})
        EXPECT_NE(CellNumberOf(param, page::At(column, page::LeftMargin)), 1.5) << column;
}

// The flag selects which last column is replaced: AG when true, Z when false. An area ending in
// the other column comes back as it was, as the third line shows, and the row number is kept in
// each case.
TEST(TrendArea, LastColumnBecomesAC) {
    EXPECT_EQ(printing::TrendPrintArea("A1:AG120", true), "A1:AC120");
    EXPECT_EQ(printing::TrendPrintArea("A1:Z120", false), "A1:AC120");
    EXPECT_EQ(printing::TrendPrintArea("A1:Z120", true), "A1:Z120");
}

// -1 marks text that is refused: fractions, letters, negatives and empty input. Spaces around the
// number are ignored. Zero is accepted as a number, so a caller must tell it apart from a refusal,
// while 100 is refused although it is whole.
TEST(Copies, WholeNumbersOnly) {
    struct Case { const char* text; int copies; };
    for (const Case& c : {Case{"3", 3}, Case{" 2 ", 2}, Case{"0", 0}, Case{"1.5", -1}, Case{"x", -1},
                          Case{"-1", -1}, Case{"", -1}, Case{"100", -1}})
        EXPECT_EQ(printing::ParseCopies(c.text), c.copies) << c.text;
}

}  // namespace
}  // namespace corvanel::test
