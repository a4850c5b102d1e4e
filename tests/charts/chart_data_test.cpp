// The chart data of a chart profile: maprochart.vts built from the profile and the sites'
// history, and the "Process Chart Data" window's View, Print and Export.
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "charts/chart_data.h"
#include "charts/chart_data_window.h"
#include "charts/chart_fixture.h"
#include "charts/chart_window.h"
#include "platform/book.h"
#include "platform/chart.h"
#include "session/session_state.h"
#include "support/pdf_prints.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/maprochart.h"
#include "workbooks/maprofile.h"

namespace corvanel::test {
namespace {

namespace mp = maprochart;
namespace field = maprofile::field;

// History month m of row r: r * 10 + m on the current year, r + m on the budget.
double Actual(int r, int m) { return r * 10.0 + m; }
// Budget(300, 3) is 303 where Actual(300, 3) would be 3003, so a figure taken from the wrong
// sheet, row or month shows up as a wrong number.
double Budget(int r, int m) { return r + double(m); }

// One line of a chart profile, in the order the tests' braces fill it: two row ranges of the
// history joined by op, with 0 for a range that is not used. A reverse of 1 turns the sign of the
// line's figures.
struct ProfileLine {
    std::string source, year;
    int from1 = 0, to1 = 0;
    std::string op;
    int from2 = 0, to2 = 0;
    std::string label;
    int reverse = 0;
};

// Fixture with three profiles and a history whose figures can be worked out from row and month.
// Profiles are numbered from 1 in SetLines and Build, but the window's combo box counts from 0, so
// Beta is 2 in the one and 1 in the other.
class ChartDataTest : public ChartsTest {
protected:
    ChartDataTest() {
        // Profiles "Alpha" (no lines), "Beta" (two lines) and "Gamma".
        WithBook(Path("maprofile.vts"), [&](Book& b) {
            const int s = maprofile::kChartSheet;
            SetCellNumber(b, maprofile::ProfileCount(s), 3);
            const char* names[] = {"Alpha", "Beta", "Gamma"};
            for (int p = 1; p <= 3; ++p)
                SetCellText(b, maprofile::ProfileName(s, maprofile::ProfileColumn(p)), names[p - 1]);
        });
        SetPeriod(12);  // the history below holds the whole year
        SetLines(2, {{"co1\\site1\\", "Current Year", 100, 110, "+", 200, 200, "New Cars", 0},
                     {"co1\\site1\\", "Budget", 300, 300, "", 0, 0, "Plan", 1}});
        WithBook(SitePath("mahist.vts"), [](Book& b) {
            for (int m = 1; m <= 12; ++m) {
                // Month m sits in column 4 + m, so a year fills columns 5 to 16. Rows 99, 111 and
                // 112 lie just outside the range 100 to 110 of Beta's first line and would show a
                // copy that takes a row too many.
                for (int r = 99; r <= 112; ++r) b.SetCellNumber(mahist::kCurrentYear, r, 4 + m, Actual(r, m));
                b.SetCellNumber(mahist::kCurrentYear, 200, 4 + m, Actual(200, m));
                b.SetCellNumber(mahist::kBudget, 300, 4 + m, Budget(300, m));
                // The 999 is a decoy: Beta asks for the current year and the budget, so it must
                // not turn up in their figures.
                b.SetCellNumber(mahist::kLastYear, 100, 4 + m, 999);
            }
        });
    }

    void SetLines(int p, const std::vector<ProfileLine>& lines) {
        WithBook(Path("maprofile.vts"), [&](Book& b) {
            const int s = maprofile::kChartSheet, col = maprofile::ProfileColumn(p);
            for (std::size_t k = 0; k < lines.size(); ++k) {
                const int i = int(k) + 1;
                const ProfileLine& l = lines[k];
                const auto at = [&](int f) { return maprofile::LineCell(s, col, i, f); };
                SetCellText(b, at(field::SourcePath), l.source);
                SetCellText(b, at(field::Year), l.year);
                SetCellNumber(b, at(field::Range1From), l.from1);
                SetCellNumber(b, at(field::Range1To), l.to1);
                SetCellText(b, at(field::Operator), l.op);
                SetCellNumber(b, at(field::Range2From), l.from2);
                SetCellNumber(b, at(field::Range2To), l.to2);
                SetCellText(b, at(field::AxisLabel), l.label);
                SetCellNumber(b, at(field::ReverseSign), l.reverse);
            }
        });
    }

    void Build(int p, bool cumulative) {
        Book dates, profile, data, hist;
        dates.ReadFile(CompanyPath("madate.vts"));
        const char* names[] = {"Alpha", "Beta", "Gamma"};
        // The dates book is read beforehand, while the other three are handed over empty. They are
        // dropped on return; tests look at the result through Built.
        BuildChartData({maprofile::ProfileColumn(p), names[p - 1], cumulative}, dates, profile, data, hist);
    }

    // Reads the workbook from disk on each call, so a test sees what was saved and not what a
    // build held in memory.
    Book Built() {
        Book b;
        b.ReadFile(ProfileChartPath());
        return b;
    }
};

// Every cell of A5:AX3500 of a line sheet that holds something, as (row, column).
std::vector<std::pair<int, int>> Filled(const Book& b, int sheet) {
    std::vector<std::pair<int, int>> cells;
    // Stopping at the sheet's last used row spares a walk through thousands of empty rows. The
    // pairs come out by row, then by column.
    const int last = std::min(b.LastRow(sheet), mp::kClearRow2);
    for (int r = mp::kClearRow1; r <= last; ++r)
        for (int c = 1; c <= mp::kClearCol2; ++c)
            if (!b.CellIsEmpty(sheet, r, c)) cells.push_back({r, c});
    return cells;
}

TEST_F(ChartDataTest, TheBuildCopiesEachLinesRangesAndWritesItsCodes) {
    struct Case { bool cumulative; std::vector<int> codes; };
    for (const Case& c : {Case{false, {3, 5, 3, 3, 3, 3, 3, 3, 3, 3}}, Case{true, {2, 4, 2, 2, 2, 2, 2, 2, 2, 2}}}) {
        SCOPED_TRACE(c.cumulative);
        Build(2, c.cumulative);
        const Book b = Built();
        EXPECT_EQ(CellText(b, mp::ChartCaption), "Beta");
        // Line 1: rows 100-110 in A:P, row 200 in AA:AP, nothing else.
        const std::vector<std::pair<int, int>> filled = Filled(b, mp::RangeSheet(1));
        std::size_t expected = 0;
        for (const auto& [r, col] : filled) {
            const bool first = r >= 100 && r <= 110 && col <= 16;
            // The second range is laid 26 columns to the right of the first, in 27 to 42. Its
            // month 1 is therefore in column 31, which is why the month is col - 30 here and col -
            // 4 above.
            const bool second = r == 200 && col >= 27 && col <= 42;
            EXPECT_TRUE(first || second) << r << "," << col;
            if (first && col >= 5) {
                ++expected;
                EXPECT_EQ(b.CellNumber(2, r, col), Actual(r, col - 4));
            }
            if (second && col >= 31) {
                ++expected;
                EXPECT_EQ(b.CellNumber(2, r, col), Actual(r, col - 30));
            }
        }
        // The loop looks at filled cells alone and would pass on an empty sheet. The count proves
        // that nothing is missing: 11 rows of 12 months plus one row of 12, 144 in all.
        EXPECT_EQ(expected, 11u * 12 + 12);
        EXPECT_EQ(CellText(b, mp::Operator(1)), "+");
        EXPECT_EQ(b.CellNumber(mp::RangeSheet(2), 300, 5), Budget(300, 1));
        EXPECT_EQ(CellText(b, mp::Operator(2)), "");
        for (int i = 3; i <= mp::kLines; ++i) {
            EXPECT_TRUE(Filled(b, mp::RangeSheet(i)).empty()) << i;
            EXPECT_EQ(CellText(b, mp::LineLabel(i)), "") << i;
        }
        EXPECT_EQ(CellText(b, mp::LineLabel(1)), "New Cars");
        EXPECT_EQ(CellText(b, mp::LineLabel(2)), "Plan");
        std::vector<int> codes, reverse;
        for (int i = 1; i <= mp::kLines; ++i) {
            codes.push_back(int(CellNumber(b, mp::LineDataCode(i))));
            reverse.push_back(int(CellNumber(b, mp::LineReverse(i))));
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(reverse, (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
        Book dates;
        dates.ReadFile(CompanyPath("madate.vts"));
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(CellText(b, mp::MonthHeading(m)), CellText(dates, madate::MonthHeader(m))) << m;

        // The figures: line 1 is the sum of both ranges, line 2 the budget turned round.
        const auto line1 = [](int m) {
            double t = Actual(200, m);
            for (int r = 100; r <= 110; ++r) t += Actual(r, m);
            return t;
        };
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(m);
            double budgetToDate = 0;
            for (int k = 1; k <= m; ++k) budgetToDate += Budget(300, k);
            // Current-year history is already cumulative, so monthly data is the difference from
            // the month before: 13574 - 13562 = 12 in month 2. Month 1 has nothing before it and
            // keeps its full 13562.
            EXPECT_DOUBLE_EQ(CellNumber(b, mp::LineFigure(1, m)),
                             c.cumulative ? line1(m) : line1(m) - (m > 1 ? line1(m - 1) : 0));
            // Budget history holds single months, so here the cumulative figure is the one that
            // needs adding up. For month 3 it is 301 + 302 + 303 = 906, against 303 as monthly
            // data, and both turn negative because the line has its sign reversed.
            EXPECT_DOUBLE_EQ(CellNumber(b, mp::LineFigure(2, m)),
                             -(c.cumulative ? budgetToDate : Budget(300, m)));
        }
    }
}

// A line of month amounts ("M", staff numbers) is added up, never differenced; a line of
// this year has no figures after the current period, in either kind of data.
TEST_F(ChartDataTest, MonthAmountLinesAndMonthsAfterThePeriod) {
    const int units = mahead::StatisticsTitleRow(1) + 1, staff = units + 5;
    WithBook(SitePath("mahist.vts"), [&](Book& b) {
        for (int m = 1; m <= 3; ++m) {
            b.SetCellNumber(mahist::kCurrentYear, units, 4 + m, 10.0 * m);  // year to date
            b.SetCellNumber(mahist::kCurrentYear, staff, 4 + m, 20.0 + m);  // this month's
        }
    });
    // The flag comes from the history file itself and is not set by this test. Without it the
    // staff row would not be a month-amount line, and the figures below would prove nothing.
    ASSERT_EQ(CellTextOf(SitePath("mahist.vts"), mahist::kCurrentYear, staff, mahist::line::Flag), "M");
    // Replaces the period of 12 that the fixture set, so that months 4 to 12 lie after the current
    // one.
    SetPeriod(3);
    SetLines(3, {{"co1\\site1\\", "Current Year", units, units, "", 0, 0, "Units", 0},
                 {"co1\\site1\\", "Current Year", staff, staff, "", 0, 0, "Staff", 0}});
    for (bool cumulative : {false, true}) {
        SCOPED_TRACE(cumulative);
        Build(3, cumulative);
        const Book b = Built();
        double staffToDate = 0;
        for (int m = 1; m <= 3; ++m) {
            SCOPED_TRACE(m);
            staffToDate += 20.0 + m;
            // Units are stored as 10, 20, 30 to date, so each month by itself is 10. Staff is
            // stored as 21, 22, 23 and adds up to 21, 43, 66 in cumulative data.
            EXPECT_DOUBLE_EQ(CellNumber(b, mp::LineFigure(1, m)), cumulative ? 10.0 * m : 10.0);
            EXPECT_DOUBLE_EQ(CellNumber(b, mp::LineFigure(2, m)), cumulative ? staffToDate : 20.0 + m);
        }
        // A zero would fail here as well: the cells must hold no number at all.
        for (int m = 4; m <= 12; ++m)
            for (int i : {1, 2}) EXPECT_FALSE(CellValue(b, mp::LineFigure(i, m)).IsNumber()) << i << " " << m;
    }
}

TEST_F(ChartDataTest, RangesThatAreZeroOrWithoutAYearCopyNothing) {
    SetLines(3, {{"co1\\site1\\", "Current Year", 0, 110, "-", 105, 106, "A", 0},
                 {"co1\\site1\\", "", 100, 101, "", 100, 100, "B", 0},
                 {"", "Last Year", 100, 100, "", 0, 0, "", 0}});
    Build(2, false);
    Build(3, true);  // also clears what the first build copied
    const Book b = Built();
    EXPECT_EQ(CellText(b, mp::ChartCaption), "Gamma");
    // Only the second range of line 1: rows 105 and 106 as the history holds them.
    Book hist;
    // The expected cells are taken from the history rather than listed, because its rows may hold
    // more than the twelve months. Column 27 of the chart sheet answers to column 1 of the
    // history, hence col - 26.
    hist.ReadFile(SitePath("mahist.vts"));
    std::vector<std::pair<int, int>> second;
    for (int r : {105, 106})
        for (int col = 27; col <= 42; ++col)
            if (!hist.CellIsEmpty(mahist::kCurrentYear, r, col - 26)) second.push_back({r, col});
    // Two rows of twelve months make at least 24 cells. Without this check two empty lists would
    // compare as equal.
    EXPECT_GE(second.size(), 24u);
    std::vector<std::pair<int, int>> filled = Filled(b, mp::RangeSheet(1));
    std::sort(filled.begin(), filled.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(filled, second);
    EXPECT_EQ(CellText(b, mp::Operator(1)), "-");
    EXPECT_TRUE(Filled(b, mp::RangeSheet(2)).empty());
    // A line without a source reads the root folder's own history template (no figures).
    EXPECT_EQ(b.CellNumber(mp::RangeSheet(3), 100, 5), 0);
    EXPECT_TRUE(Filled(b, mp::RangeSheet(4)).empty());
}

// Beta is built first to leave a known caption on disk. The refused build of Alpha must throw and
// leave that caption alone, so the source has to be checked before anything is saved.
TEST_F(ChartDataTest, ASourceOutsideTheRootIsRefusedAndNothingIsWritten) {
    Build(2, false);
    SetLines(1, {{"..\\elsewhere\\", "Current Year", 100, 100, "", 0, 0, "X", 0}});
    Book dates, profile, data, hist;
    dates.ReadFile(CompanyPath("madate.vts"));
    EXPECT_THROW(BuildChartData({maprofile::ProfileColumn(1), "Alpha", false}, dates, profile, data, hist),
                 std::runtime_error);
    EXPECT_EQ(CellText(Built(), mp::ChartCaption), "Beta");
}

// Makes just the choices that are given: a negative profile or a null name leaves that control as
// it is, which is how a missing choice is tested. Option1 is monthly data, Option2 cumulative, and
// Option5 the flat line chart.
void Choose(QDialog& w, int profile, const char* data, const char* type = nullptr) {
    if (profile >= 0) Find<QComboBox>(w, "Combo3")->setCurrentIndex(profile);
    if (data) Find<QRadioButton>(w, data)->setChecked(true);
    if (type) Find<QRadioButton>(w, type)->setChecked(true);
}

TEST_F(ChartDataTest, TheWindowListsTheProfilesAndPicksTheOneHandedIn) {
    struct Case { ChartDataOpening opening; int choice; int picked; };
    // ListChoice counts when the profile editor opens the window: 2 picks the third profile, whose
    // column is 5. From the menu a ListChoice of 0 must not pick the first profile, and -1 picks
    // none from the editor either.
    for (const Case c : {Case{ChartDataOpening::Menu, 0, -1}, Case{ChartDataOpening::ProfileEditor, 2, 2},
                         Case{ChartDataOpening::ProfileEditor, -1, -1}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.opening)) + " " + std::to_string(c.choice));
        Session().ListChoice = c.choice;
        ChartDataWindow w(c.opening);
        w.Load();
        EXPECT_EQ(w.windowTitle().toStdString(), "Process Chart Data");
        EXPECT_EQ(w.profileCombo_->count(), 3);
        EXPECT_EQ(w.profileCombo_->itemText(1).toStdString(), "Beta");
        EXPECT_EQ(w.profileCombo_->currentIndex(), c.picked);
        EXPECT_EQ(w.ProfileColumn, c.picked < 0 ? 0 : c.picked + 3);
        for (QRadioButton* o :
             {w.monthlyOption_, w.cumulativeOption_, w.bar2dOption_, w.bar3dOption_, w.lineOption_, w.line3dOption_})
            EXPECT_FALSE(o->isChecked());
    }
}

// Alpha is built beforehand as a mark. The cases with a profile choose index 1, Beta, so a build
// that ran in spite of the refusal would change the caption. The last case shows that printing
// also needs a chart type.
TEST_F(ChartDataTest, MissingChoicesAreRefusedAndNothingIsBuilt) {
    Build(1, false);
    struct Case { const char* button; int profile; const char* data; const char* text; };
    const Case cases[] = {
        {"ViewChart", -1, "Option1", "You must select a profile"},
        {"ViewChart", 1, nullptr, "You must select the type of data required"},
        {"Export", 1, nullptr, "You must select the type of data required"},
        {"PrintChart", -1, nullptr, "You must select a profile"},
        {"PrintChart", 1, nullptr, "You must select the type of data required"},
        {"PrintChart", 1, "Option2", "You must select a chart type for printing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ChartDataWindow w(ChartDataOpening::Menu);
        w.Load();
        Choose(w, c.profile, c.data);
        // Expectations are set before the click, because the message is shown and answered while
        // the click is still running.
        dialogs.ExpectMessage({c.text, "Selection Error", Buttons::OK, Icon::None, 1}, AnswerOK);
        Click(w, c.button);
        dialogs.Verify();
        EXPECT_EQ(CellText(Built(), mp::ChartCaption), "Alpha");
    }
}

TEST_F(ChartDataTest, ViewShowsTheProfileChartAndTheWindowStaysOpen) {
    ChartDataWindow w(ChartDataOpening::Menu);
    w.Load();
    w.show();
    Choose(w, 1, "Option2");
    std::string title;
    std::vector<std::string> series;
    dialogs.ExpectModal("Chart", [&](QDialog& c) {
        // Title and series are copied out here, since the chart window is at hand only inside this
        // callback; they are compared after the click has returned.
        title = static_cast<ChartWindow&>(c).Shown().ChartTitle();
        series = static_cast<ChartWindow&>(c).Shown().Figures().series;
        Click(c, "Cancel");
        return c.result();
    });
    Click(w, "ViewChart");
    dialogs.Verify();
    EXPECT_EQ(title, "Beta - Cumulative");
    // Two series come out although the chart sheet has room for ten lines: those without an entry
    // in the profile are not drawn.
    EXPECT_EQ(series, (std::vector<std::string>{"New Cars", "Plan"}));
    EXPECT_EQ(Session().ListChoice, 0);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ChartDataTest, PrintPrintsTheBuiltChart) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    // Set up ahead of the window, so that the print lands in this test's folder and can be counted
    // there.
    PdfPrints prints(root.File("prints"));
    ChartDataWindow w(ChartDataOpening::Menu);
    w.Load();
    Choose(w, 1, "Option1", "Option5");
    dialogs.ExpectMessageContaining({"The print has been saved as - ", "Process Chart Data", Buttons::OK,
                                     Icon::Information, 1},
                                    AnswerOK);
    Click(w, "PrintChart");
    dialogs.Verify();
    // The range is read from a cell of the built workbook, so the chart must have been pointed at
    // what this build wrote.
    EXPECT_EQ(w.printChart_->ChartDataRange(), "data!" + CellText(Built(), mp::ChartRange));
    EXPECT_EQ(w.printChart_->Figures().series, (std::vector<std::string>{"New Cars", "Plan"}));
    EXPECT_EQ(w.printChart_->ChartType(), kChartLine2D);
    ASSERT_EQ(prints.Files().size(), 1u);
    const std::string text = PdfPageTexts(prints.Files()[0]).at(0);
    EXPECT_NE(text.find("Beta - Monthly"), std::string::npos) << text;
    EXPECT_NE(text.find("New Cars"), std::string::npos) << text;
}

// Fixture for Export: an export folder set for the session's site and a window with Beta and
// monthly data already chosen. Alpha is what stands on disk, so a caption of "Beta" later on means
// that Export or View has built.
class ChartExportTest : public ChartDataTest {
protected:
    ChartExportTest() {
        std::filesystem::create_directories(Path("exports"));
        WithBook(CompanyPath("maparam.vts"), [&](Book& b) {
            SetCellText(b, maparam::SiteExportFolder.Of(Session().SiteNumber), Path("exports"));
        });
        Build(1, false);
        window.Load();
        window.show();
        Choose(window, 1, "Option1");
    }
    // The path dialog: checks what it offers, then picks `path` (or cancels when empty).
    void PathDialog(const std::string& path) {
        // The callback runs during a later click on Export, after this method has returned, so
        // path is captured by value.
        dialogs.ExpectModal("FindPath", [this, path](QDialog& d) {
            EXPECT_EQ(Session().DefaultFileName, "Beta Chart Data.xlsx");
            EXPECT_NE(TextOf(d, "Text1").find("Beta Chart Data.xlsx"), std::string::npos);
            // A position of 0 means that the offered path begins with the export folder, not
            // merely that it contains it.
            EXPECT_EQ(TextOf(d, "Text1").find(Path("exports")), 0u);
            if (path.empty()) {
                Click(d, "Cancel");
            } else {
                SetText(d, "Text1", path);
                Click(d, "OK");
            }
            return d.result();
        });
    }
    // Constructed after the base fixture has written the profiles but before this class's
    // constructor body runs. The export folder is set in that body, ahead of Load.
    ChartDataWindow window{ChartDataOpening::Menu};
};

TEST_F(ChartExportTest, ExportSavesTheChartSheetAsValues) {
    const std::string path = Path("exports/beta.xlsx");
    PathDialog(path);
    dialogs.ExpectMessage({"Chart data has been exported to - " + path, "Data Export", Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
    Click(window, "Export");
    dialogs.Verify();
    EXPECT_FALSE(window.isVisible());
    Book exported;
    exported.ReadFile(path);
    EXPECT_EQ(exported.SheetCount(), 1);
    EXPECT_EQ(exported.SheetName(1), mp::kChartSheetName);
    EXPECT_EQ(CellText(exported, mp::ChartCaption), "Beta");
    EXPECT_FALSE(CellIsFormula(exported, mp::LineFigure(1, 2)));
    EXPECT_EQ(CellNumber(exported, mp::LineFigure(2, 3)), -Budget(300, 3));
    // The columns from the data codes to the reverse signs serve the formulas. With values in
    // their place the export must leave these columns blank.
    for (int r = 1; r <= 20; ++r)
        for (int c = mp::LineDataCode(1).col; c <= mp::LineReverse(1).col; ++c)
            EXPECT_TRUE(exported.CellIsEmpty(1, r, c)) << r << "," << c;
    // The chart workbook on disk keeps its formulas.
    EXPECT_TRUE(CellIsFormula(Built(), mp::LineFigure(1, 2)));
    EXPECT_EQ(CellText(Built(), mp::ChartCaption), "Beta");
}

// A profile's name is the user's: a separator in it does not choose the folder.
TEST_F(ChartExportTest, AProfileNameWithASeparatorOffersAFileInTheExportFolder) {
    WithBook(Path("maprofile.vts"), [](Book& b) {
        SetCellText(b, maprofile::ProfileName(maprofile::kChartSheet, maprofile::ProfileColumn(2)), "Parts/Service");
    });
    // A new window is needed because the fixture's own loaded its list before the profile was
    // renamed.
    ChartDataWindow w(ChartDataOpening::Menu);
    w.Load();
    w.show();
    Choose(w, 1, "Option1");
    dialogs.ExpectModal("FindPath", [this](QDialog& d) {
        EXPECT_EQ(Session().DefaultFileName, "Parts-Service Chart Data.xlsx");
        const std::string offered = TextOf(d, "Text1");
        EXPECT_EQ(offered.find(Path("exports")), 0u) << offered;
        // Had the slash been kept, the last part of the path would be "Service Chart Data.xlsx" in
        // a folder "Parts". Comparing the file name alone catches that, where the check on the
        // start of the path would not.
        EXPECT_EQ(std::filesystem::path(offered).filename().string(), "Parts-Service Chart Data.xlsx") << offered;
        Click(d, "Cancel");
        return d.result();
    });
    Click(w, "Export");
    dialogs.Verify();
}

// A stopped export leaves the window as it was opened: the next View asks for no path.
TEST_F(ChartExportTest, ACancelledPathBuildsNothingAndKeepsTheWindowOpen) {
    PathDialog("");
    Click(window, "Export");
    dialogs.Verify();
    EXPECT_TRUE(window.isVisible());
    // Alpha is still on disk, so the path is asked for before the chart data is built, and
    // cancelling costs nothing.
    EXPECT_EQ(CellText(Built(), mp::ChartCaption), "Alpha");
    dialogs.ExpectModal("Chart", [](QDialog& c) {
        Click(c, "Cancel");
        return c.result();
    });
    Click(window, "ViewChart");
    dialogs.Verify();
    EXPECT_EQ(CellText(Built(), mp::ChartCaption), "Beta");
}

// Binary mode keeps line endings untouched, so equal strings mean equal files. A file that can't
// be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The installation's own workbooks are never an export's target: the profiles of every
// company stay as they were and the window stays open.
TEST_F(ChartExportTest, AnInstallationWorkbookIsNeverReplaced) {
    // One workbook from each level: the root, the company and the site. The same window serves all
    // three rounds, which works because a refusal leaves it open with its choices in place.
    for (const std::string& file : {Path("maprofile.vts"), CompanyPath("maparam.vts"), SitePath("mahist.vts")}) {
        SCOPED_TRACE(file);
        const std::string before = Bytes(file);
        PathDialog(file);
        // The refusal names the file and comes in place of the question whether to replace it, so
        // the user has no way to agree to it.
        dialogs.ExpectMessageContaining({file, "Data Export", Buttons::OK, Icon::Exclamation, 1}, AnswerOK);
        Click(window, "Export");
        dialogs.Verify();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(Bytes(file), before);
    }
}

// An existing export is replaced only when the user says so.
TEST_F(ChartExportTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    const std::string path = Path("exports/beta.xlsx");
    { std::ofstream(path) << "kept"; }
    // First round: the answer No must leave both the window and the old content in place. The
    // second round repeats the export from the same window with Yes, and the file then has to read
    // as a workbook.
    PathDialog(path);
    dialogs.ExpectMessage({"The file " + path + " already exists - do you want to replace it?", "Data Export",
                           Buttons::YesNo, Icon::Question, 2},
                          AnswerNo);
    Click(window, "Export");
    dialogs.Verify();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Bytes(path), "kept");
    PathDialog(path);
    dialogs.ExpectMessage({"The file " + path + " already exists - do you want to replace it?", "Data Export",
                           Buttons::YesNo, Icon::Question, 2},
                          AnswerYes);
    dialogs.ExpectMessage({"Chart data has been exported to - " + path, "Data Export", Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
    Click(window, "Export");
    dialogs.Verify();
    Book exported;
    exported.ReadFile(path);
    EXPECT_EQ(CellText(exported, mp::ChartCaption), "Beta");
}

// A save that fails after the path was accepted closes the window, unlike a cancelled path, a
// refused target or a No, which keep it open. The folder in the path does not exist, and the
// export must not leave a file there.
TEST_F(ChartExportTest, AFailedSaveIsReportedAndClosesTheWindow) {
    PathDialog(Path("missing/folder/beta.xlsx"));
    dialogs.ExpectMessage({"Export was unsuccessful - the folder that has been set up in utilites settings "
                           "may not exist - create folder and retry",
                           "File Export", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    Click(window, "Export");
    dialogs.Verify();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(std::filesystem::exists(Path("missing/folder/beta.xlsx")));
}

}  // namespace
}  // namespace corvanel::test
