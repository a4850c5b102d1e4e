// The change of year end: the window's hand-over, and each site's history realigned on
// the new first period.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <filesystem>

#include "month_end_fixture.h"
#include "periodend/change_year_end.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// Checks the change of year end by comparing each site's mahist.vts after the run with one worked
// out independently from the file as it was before. A test sets up the company, reads the old
// histories while they still exist, queues the window and the messages in the order they appear,
// and then calls ChangeYearEnd. DriveWindow plays the window and its confirmation, and Expected
// supplies the figures to compare. The tests that stop early compare the whole company folder with
// a snapshot instead.
class ChangeYearEndTest : public PeriodEndTest {
protected:
    // What the history held before the change, read as numbers.
    static double Old(const Book& hist, int sheet, int line, int period) {
        return CellNumber(hist, mahist::Month(sheet, line, period));
    }
    // The months of the new last year and the two years before it, by the rule: the four
    // years as movements end to end, moved shift months earlier, accumulated again.
    static std::array<std::array<double, 13>, 5> Expected(const Book& hist, int line, bool carried,
                                                          int shift) {
        // Sheets from the oldest year to the current one, so that the movements lie in order of
        // time: sheet 4 fills places 0 to 11 and sheet 1 places 36 to 47.
        const int years[4] = {4, 3, 2, 1};
        double movements[48];
        for (int k = 0; k < 4; ++k)
            for (int p = 1; p <= 12; ++p) {
                const double v = Old(hist, years[k], line, p);
                // Lines that are not carried hold running totals, so a month's movement is the
                // difference from the month before: 30 in period 3 and 40 in period 4 give 10.
                // Period 1 has nothing before it in its year. Carried lines are taken as they
                // stand.
                movements[12 * k + p - 1] =
                    p == 1 || carried ? v : v - Old(hist, years[k], line, p - 1);
            }
        // Indexed by sheet and period as in the workbook, so row 0, row 1 and period 0 stay zero
        // and must not be compared.
        std::array<std::array<double, 13>, 5> out{};
        for (int k = 0; k < 3; ++k) {
            double running = 0;
            for (int p = 1; p <= 12; ++p) {
                // With a shift of 3, sheet 4 period 1 takes place 3, the old sheet 4 period 4, and
                // sheet 2 period 12 takes place 24 + 11 + 3 = 38, the old sheet 1 period 3. The
                // highest place is 35 + shift, so the zero for places past 47 is not reached with
                // a shift of 12 or less.
                const int i = 12 * k + p - 1 + shift;
                const double m = i < 48 ? movements[i] : 0;
                // Accumulation starts afresh at the new period 1. A running total can therefore
                // not simply be moved: the old April total still contains January to March, which
                // now belong to the year before.
                running = p == 1 || carried ? m : running + m;
                out[years[k]][p] = running;
            }
        }
        return out;
    }
    void DriveWindow(const std::string& expectFirst, const std::string& expectNew, int answer) {
        // The window is queued before the confirmation because the click on OK inside it is what
        // raises that message. The handler runs later, during ChangeYearEnd, so it takes its
        // values by copy.
        dialogs.ExpectModal("ChangeYEnd", [=, this](QDialog& w) {
            EXPECT_EQ(TextOf(w, "Text1"), expectFirst);
            EXPECT_EQ(TextOf(w, "Text2"), expectNew);
            EXPECT_FALSE(Find<QLineEdit>(w, "Text2")->isEnabled());
            // The new dates are prepared in a file of their own while the window is open; the
            // tests check afterwards that it is gone again.
            EXPECT_TRUE(fs::exists(CompanyFile("newmadate.vts")));
            Click(w, "OK");
            // A No brings the user back to the open window, which then has to be closed by Cancel.
            // After a Yes there is nothing more to click.
            if (answer == AnswerNo) Click(w, "Cancel");
            return w.result();
        });
        // Rewriting all history is not the default.
        dialogs.ExpectMessageContaining({"This option will run the year end for ", "Change Year End",
                                         Buttons::YesNo, Icon::Critical, 2},
                                        answer);
    }
};

TEST_F(ChangeYearEndTest, MovesEveryYearThreeMonthsOnTheNewFirstPeriod) {
    SetUpCompany(4);  // April of a January year: April becomes period 1
    // Indexed by site number, so element 0 is unused. The files are read now because the run
    // rewrites them in place.
    Book old[3];
    for (int site = 1; site <= 2; ++site) old[site].ReadFile(SiteFile(site, "mahist.vts"));
    const double year = CellNumberOf(CompanyFile("madate.vts"), madate::FirstYear);

    DriveWindow("1", "4", AnswerYes);
    dialogs.ExpectMessageContaining({"Before processing the Year End for ", "Year End",
                                     Buttons::OKCancel, Icon::Exclamation, 2},
                                    AnswerOK);
    dialogs.ExpectMessageContaining({"Close Year End for ", "Year End", Buttons::OKCancel,
                                     Icon::Exclamation, 2},
                                    AnswerOK);
    const std::string question =
        "If you have not yet imported the budgets for the new year for %s - do you want to keep "
        "the remaining budgets for the old financial year until you are ready to import new "
        "budgets?";
    // Works on a copy of the question, so the %s is still there for the next site. The full text
    // is matched, which ties each answer to its site.
    auto budgetQuestion = [&](const std::string& site) {
        std::string text = question;
        text.replace(text.find("%s"), 2, site);
        return MessageInfo{text, "Year End", Buttons::YesNo, Icon::Question, 1};
    };
    // The sites answer differently, so one run covers both ways of treating the budgets, and shows
    // that one site's answer does not reach the other.
    dialogs.ExpectMessage(budgetQuestion("North"), AnswerYes);
    dialogs.ExpectMessage(budgetQuestion("South"), AnswerNo);
    ChangeYearEnd(Books(), Services());

    EXPECT_FALSE(fs::exists(CompanyFile("newmadate.vts")));
    EXPECT_FALSE(Session().ChangingYearEnd);
    EXPECT_EQ(Session().PeriodShift, 3);
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 1);
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::FirstMonth), 4);
    // The year is unchanged because the new first month, April, lies in the same calendar year as
    // the old one, January.
    EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::FirstYear), year);
    EXPECT_EQ(CellTextOf(CompanyFile("madate.vts"), madate::MonthWord), "APR");

    for (int site = 1; site <= 2; ++site) {
        SCOPED_TRACE("site " + std::to_string(site));
        Book hist;
        hist.ReadFile(SiteFile(site, "mahist.vts"));
        const struct {
            int line;
            bool carried;
        } lines[] = {{kSales, false}, {kMonthLine, true}, {kBank, true}, {kCost, false}};
        // Two lines of each kind, so the running totals and the carried figures are both tested
        // against their own rule.
        for (const auto& l : lines) {
            const auto expected = Expected(old[site], l.line, l.carried, 3);
            for (int sheet = mahist::kLastYear; sheet <= mahist::kPrev2; ++sheet)
                for (int p = 1; p <= 12; ++p)
                    EXPECT_DOUBLE_EQ(CellNumber(hist, mahist::Month(sheet, l.line, p)), expected[sheet][p])
                        << "line " << l.line << " sheet " << sheet << " period " << p;
            // The year just closed has moved into last year, so the current year starts without
            // figures. The cells must be empty, which is more than reading as zero.
            for (int p = 1; p <= 12; ++p) EXPECT_TRUE(CellIsEmpty(hist, mahist::Month(mahist::kCurrentYear, l.line, p)));
        }
        // Last year starts with the old last year's April and ends with this year's March.
        EXPECT_DOUBLE_EQ(CellNumber(hist, mahist::Month(mahist::kLastYear, kMonthLine, 1)), HistFigure(site, kMonthLine, 2, 4));
        EXPECT_DOUBLE_EQ(CellNumber(hist, mahist::Month(mahist::kLastYear, kMonthLine, 12)), HistFigure(site, kMonthLine, 1, 3));
        // Period 10 is where the old current year begins within the new last year: the first nine
        // months come from the old last year, April to December, and the tenth is this year's
        // January.
        EXPECT_DOUBLE_EQ(CellNumber(hist, mahist::Month(mahist::kLastYear, kBank, 10)), HistFigure(site, kBank, 1, 1));

        // Each month of the years balances on row 2384.
        for (int sheet = mahist::kLastYear; sheet <= mahist::kPrev2; ++sheet)
            for (int col = mahist::kFirstMonthCol; col <= mahist::kLastMonthCol; ++col) {
                double total = 0;
                // The sum is made here because the total row itself is left empty. The small
                // tolerance allows for rounding over the many rows added.
                for (int row = mahist::kFirstRow; row <= mahist::kLastTotalledRow; ++row)
                    total += CellNumber(hist, mahist::At(sheet, row, col));
                EXPECT_NEAR(total, 0, 1e-6) << "sheet " << sheet << " column " << col;
                EXPECT_TRUE(CellIsEmpty(hist, mahist::At(sheet, mahist::kTotalRow, col)));
            }
        for (int sheet = mahist::kCurrentYear; sheet <= mahist::kLastHeaderSheet; ++sheet) {
            EXPECT_EQ(CellText(hist, mahist::MonthHeader(sheet, 1)), "APR") << sheet;
            EXPECT_EQ(CellText(hist, mahist::MonthHeader(sheet, 12)), "MAR") << sheet;
        }
        // The work sheet must be handed back without rows, so that nothing from the realignment is
        // stored with the history.
        EXPECT_EQ(hist.LastRow(mahist::kWork), 0);

        // North kept its remaining budgets, South's stayed as they were.
        for (int p = 1; p <= 12; ++p) {
            const double oldBudget = CellNumber(old[site], mahist::Month(mahist::kBudget, kSales, p));
            // North's budgets move three places: period 1 takes the old period 4, period 9 the old
            // period 12, and periods 10 to 12 have no budget left to take. They move as stored,
            // without the splitting and adding up that the history of the same line goes through.
            if (site == 2) EXPECT_EQ(CellNumber(hist, mahist::Month(mahist::kBudget, kSales, p)), oldBudget) << p;
            else if (p <= 9) EXPECT_EQ(CellNumber(hist, mahist::Month(mahist::kBudget, kSales, p)), HistFigure(1, kSales, 5, p + 3)) << p;
            else EXPECT_TRUE(CellIsEmpty(hist, mahist::Month(mahist::kBudget, kSales, p))) << p;
        }
    }
}

TEST_F(ChangeYearEndTest, NoOnTheConfirmationRunsNothing) {
    SetUpCompany(4);
    // The snapshot is taken after the set-up and before the window, so it also catches a prepared
    // dates file that is left behind after the No.
    const FolderBytes stored = ReadFolder(companyFolder);
    DriveWindow("1", "4", AnswerNo);
    ChangeYearEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), stored), std::vector<std::string>{});
    EXPECT_FALSE(Session().ChangingYearEnd);
}

TEST_F(ChangeYearEndTest, AMonthNotInTheTableKeepsOKDisabledAndWritesNothing) {
    SetUpCompany(4);
    // The lookup minds upper and lower case: "Apr" is not "APR", so no new first month can be
    // found. This edit has to precede the snapshot, or it would show up as a difference.
    WithBook(CompanyFile("madate.vts"), [](Book& b) { SetCellText(b, madate::MonthWord, "Apr"); });
    Session().PeriodShift = 7;  // an earlier change's shift must not be used
    const FolderBytes stored = ReadFolder(companyFolder);
    dialogs.ExpectModal("ChangeYEnd", [](QDialog& w) {
        EXPECT_EQ(TextOf(w, "Text2"), "");
        EXPECT_FALSE(Find<QPushButton>(w, "OK")->isEnabled());
        Click(w, "Cancel");
        return w.result();
    });
    ChangeYearEnd(Books(), Services());
    EXPECT_EQ(Differences(ReadFolder(companyFolder), stored), std::vector<std::string>{});
    // The 7 set above must still be there: a window that finds no month leaves the shift alone and
    // does not reset it.
    EXPECT_EQ(Session().PeriodShift, 7);
    EXPECT_FALSE(Session().ChangingYearEnd);
}


// The change from every kind of year: (first period of the old year, current period). The
// new first month is the current period's month, and every year moves current - 1 months.
TEST_F(ChangeYearEndTest, EveryFirstAndCurrentPeriodMovesTheYearsByTheCurrentPlace) {
    const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const struct {
        int first, current;
    } cases[] = {{1, 4}, {4, 7}, {4, 4}, {7, 6}};
    // The cases separate the shift from the month: {1, 4} and {4, 4} both shift by 3 but start in
    // April and July. {7, 6} ends up in December, where the month names wrap round at once. None
    // of them passes the end of the calendar year, so the first year stays the same throughout.
    for (const auto& c : cases) {
        SCOPED_TRACE("first period " + std::to_string(c.first) + ", current period " +
                     std::to_string(c.current));
        SetUpCompany(c.current);
        WithBook(CompanyFile("madate.vts"), [&](Book& b) { SetCellNumber(b, madate::FirstMonth, c.first); });
        const int shift = c.current - 1;
        // Counted from zero for the remainder and back to one afterwards: first 7 and current 6
        // give (6 + 5) % 12 + 1 = 12, and a plain % 12 of the month would turn that December into
        // 0.
        const int newFirst = (c.first - 1 + shift) % 12 + 1;
        // Only the first month was written, so this makes sure that the month word follows it
        // before the window relies on it. A mismatch ends the test here, not in a long row of
        // wrong figures.
        ASSERT_EQ(CellTextOf(CompanyFile("madate.vts"), madate::MonthWord), months[newFirst - 1]);
        Book old[3];
        for (int site = 1; site <= 2; ++site) old[site].ReadFile(SiteFile(site, "mahist.vts"));
        const double year = CellNumberOf(CompanyFile("madate.vts"), madate::FirstYear);

        DriveWindow(std::to_string(c.first), std::to_string(newFirst), AnswerYes);
        dialogs.ExpectMessageContaining({"Before processing the Year End for ", "Year End",
                                         Buttons::OKCancel, Icon::Exclamation, 2},
                                        AnswerOK);
        dialogs.ExpectMessageContaining({"Close Year End for ", "Year End", Buttons::OKCancel,
                                         Icon::Exclamation, 2},
                                        AnswerOK);
        // North keeps its remaining budgets; South's stay as they were.
        dialogs.ExpectMessageContaining({"If you have not yet imported the budgets for the new year "
                                         "for North",
                                         "Year End", Buttons::YesNo, Icon::Question, 1},
                                        AnswerYes);
        dialogs.ExpectMessageContaining({"If you have not yet imported the budgets for the new year "
                                         "for South",
                                         "Year End", Buttons::YesNo, Icon::Question, 1},
                                        AnswerNo);
        ChangeYearEnd(Books(), Services());
        // Checked within the loop, so that a dialog left unanswered is reported under the case it
        // belongs to.
        dialogs.Verify();

        EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::CurrentPeriod), 1);
        EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::FirstMonth), newFirst);
        EXPECT_EQ(CellNumberOf(CompanyFile("madate.vts"), madate::FirstYear), year);
        EXPECT_EQ(CellTextOf(CompanyFile("madate.vts"), madate::MonthWord), months[newFirst - 1]);
        for (int site = 1; site <= 2; ++site) {
            SCOPED_TRACE("site " + std::to_string(site));
            Book hist;
            hist.ReadFile(SiteFile(site, "mahist.vts"));
            const struct {
                int line;
                bool carried;
            } lines[] = {{kSales, false}, {kMonthLine, true}, {kBank, true}, {kCost, false}};
            for (const auto& l : lines) {
                const auto expected = Expected(old[site], l.line, l.carried, shift);
                for (int sheet = mahist::kLastYear; sheet <= mahist::kPrev2; ++sheet)
                    for (int p = 1; p <= 12; ++p)
                        EXPECT_DOUBLE_EQ(CellNumber(hist, mahist::Month(sheet, l.line, p)), expected[sheet][p])
                            << "line " << l.line << " sheet " << sheet << " period " << p;
                for (int p = 1; p <= 12; ++p)
                    EXPECT_TRUE(CellIsEmpty(hist, mahist::Month(mahist::kCurrentYear, l.line, p)));
            }
            for (int sheet = mahist::kLastYear; sheet <= mahist::kPrev2; ++sheet)
                for (int col = mahist::kFirstMonthCol; col <= mahist::kLastMonthCol; ++col) {
                    double total = 0;
                    for (int row = mahist::kFirstRow; row <= mahist::kLastTotalledRow; ++row)
                        total += CellNumber(hist, mahist::At(sheet, row, col));
                    EXPECT_NEAR(total, 0, 1e-6) << "sheet " << sheet << " column " << col;
                }
            // Here all twelve headers are checked, not just the ends. For a year starting in
            // December, period 1 gives place 11, DEC, and period 2 gives 12 % 12 = 0, JAN.
            for (int sheet = mahist::kCurrentYear; sheet <= mahist::kLastHeaderSheet; ++sheet)
                for (int p = 1; p <= 12; ++p)
                    EXPECT_EQ(CellText(hist, mahist::MonthHeader(sheet, p)), months[(newFirst - 2 + p) % 12])
                        << sheet;
            for (int p = 1; p <= 12; ++p) {
                const double oldBudget = CellNumber(old[site], mahist::Month(mahist::kBudget, kSales, p));
                if (site == 2) EXPECT_EQ(CellNumber(hist, mahist::Month(mahist::kBudget, kSales, p)), oldBudget) << p;
                else if (p <= 12 - shift) EXPECT_EQ(CellNumber(hist, mahist::Month(mahist::kBudget, kSales, p)), HistFigure(1, kSales, 5, p + shift)) << p;
                else EXPECT_TRUE(CellIsEmpty(hist, mahist::Month(mahist::kBudget, kSales, p))) << p;
            }
        }
    }
}

}  // namespace
}  // namespace corvanel::test
