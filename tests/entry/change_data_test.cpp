// The change of monthly values: the annual spread, amount parsing, the line list, and the
// window in each mode, with Cancel leaving every file as it was.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include "entry/change_data.h"
#include "entry/change_data_lines.h"
#include "entry/entry_fixture.h"
#include "entry/entry_support.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/mahead.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"

namespace corvanel::test {
namespace {

// Expected after each save that goes through, whether by Save or by Quit, and not after Cancel.
const MessageInfo kRebuild{
    "You may need to take the [utilities] [rebuild system] option for these changes to become "
    "effective!",
    "", Buttons::OK, Icon::Exclamation, 1};
// Expected once for each attempt to save while some month does not add up to zero.
const MessageInfo kImbalance{"One or more monthly trial balances do not equal zero",
                             "Entry Imbalance", Buttons::OK, Icon::Exclamation, 1};
const InputInfo kEqually{"Enter value to be used in all months", "Monthly Value Entry", ""};
const InputInfo kAnnually{"Enter the annual value", "Annual Data Entry", ""};

// Two trial-balance lines of the template that the demo company leaves empty (new
// commercials): changed by opposite amounts, the months balance.
constexpr int kSales = 212, kCost = 223;

using mahist::Month;
namespace ma_col = mahead::ma_col;

TEST(AnnualSpreadTest, SharesAddUpToTheRoundedValue) {
    struct Case {
        double annual;
        std::array<long long, 12> months;
    };
    // The expected months come from rounding the annual value, halves to even, then giving each
    // month the rest divided by the months left, rounded the same way. For 100, the first four
    // months take 8 each and leave 68; 68 / 8 is 8.5 and gives 8, then 60 / 7 gives 9. For 12.5
    // the value becomes 12, and for 13.5 it becomes 14.
    const Case cases[] = {
        {100, {8, 8, 8, 8, 8, 9, 8, 9, 8, 9, 8, 9}},
        {1000, {83, 83, 83, 83, 84, 83, 84, 83, 84, 83, 84, 83}},
        {7, {1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
        {-100, {-8, -8, -8, -8, -8, -9, -8, -9, -8, -9, -8, -9}},
        {12.5, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {13.5, {1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.annual);
        const auto spread = AnnualSpread(c.annual);
        ASSERT_TRUE(spread.has_value());
        EXPECT_EQ(*spread, c.months);
    }
    // The largest value a signed 32-bit integer holds. The shares still have to add up to it
    // exactly, and they are summed in 64 bits.
    const auto largest = AnnualSpread(2147483647);
    ASSERT_TRUE(largest.has_value());
    long long sum = 0;
    for (long long m : *largest) sum += m;
    EXPECT_EQ(sum, 2147483647);
    // One past either end of the 32-bit range is refused, and so is a value far too large for any
    // integer.
    EXPECT_FALSE(AnnualSpread(2147483648.0).has_value());
    EXPECT_FALSE(AnnualSpread(-2147483649.0).has_value());
    EXPECT_FALSE(AnnualSpread(1e300).has_value());
}

// The one amount reader of every entry window, under either number format of the company.
TEST(ParseAmountTest, ReadsAmountsAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<double> uk, nonUk;
    };
    const std::optional<double> no;
    // The two formats swap the roles of comma and point, so 1,000 is a thousand in one and 1 in
    // the other. A thousands group needs exactly three digits, which is why 1,00 and 1,0000 are
    // refused in the first format only. Brackets make an amount negative. The pound sign is
    // written as a separate literal because the digit after it would otherwise be read as part of
    // the hex escape.
    const Case cases[] = {
        {"1000", 1000, 1000},
        {"1,000", 1000, 1},
        {"1.000", 1, 1000},
        {"1.234", 1.234, 1234},
        {"1.234,56", no, 1234.56},
        {" -1,234.56 ", -1234.56, no},
        {" -1.234,56 ", no, -1234.56},
        {"12,5", no, 12.5},
        {"12.5", 12.5, no},
        {"1234,5", no, 1234.5},
        {"(250)", -250, -250},
        {"\xC2\xA3" "1,000", 1000, 1},
        {"\xC2\xA3" "1.000", 1, 1000},
        {"1e3", 1000, 1000},
        {"0", 0, 0},
        {"abc", no, no},
        {"1,00", no, 1},
        {"1,0000", no, 1},
        {"12abc", no, no},
        {"", no, no},
        {"--5", no, no},
        {"1e999", no, no},
        // Beyond the 15 significant digits a cell keeps, or from 10^15.
        {"123456789012345", 123456789012345.0, 123456789012345.0},
        {"1234567890123456", no, no},
        {"0.1234567890123456", no, no},
        {"99999999999999999999", no, no},
        {"100000000000000000000", no, no},
        {"1e15", no, no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both sides are optionals, so a refused text has to give no value; a 0 would not match.
        EXPECT_EQ(ParseAmount(c.text, false), c.uk);
        EXPECT_EQ(ParseAmount(c.text, true), c.nonUk);
    }
}

TEST(LineListTest, SkipsLinesNotInUseAndLinesWithoutACode) {
    using mahead::MaLines;
    Book head;
    head.NewBook();
    head.SetSheetCount(mahead::kLines);
    SetCellText(head, MaLines.At(4, ma_col::Text), "SECTION");
    // Row 4 is the section title, and rows 5 to 9 refer to it by its row number.
    for (int r = 5; r <= 9; ++r) {
        SetCellNumber(head, MaLines.At(r, ma_col::Code), r);
        SetCellNumber(head, MaLines.At(r, ma_col::Section), 4);
        SetCellText(head, MaLines.At(r, ma_col::Text), "LINE " + std::to_string(r));
    }
    // Three departures from a plain line follow: row 6 is not in use, row 7 has no numeric code,
    // and row 8 has no text of its own.
    SetCellText(head, MaLines.At(6, ma_col::Used), "Not Used");
    SetCellText(head, MaLines.At(7, ma_col::Code), "text");
    SetCellText(head, MaLines.At(8, ma_col::Text), "");
    SetCellText(head, MaLines.At(8, ma_col::Second), "SALES");
    SetCellNumber(head, MaLines.At(9, ma_col::Section), 0);  // no section row
    const auto list = BuildLineList(head, mahead::kLines, 5, 9, ma_col::Section);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, "5 - SECTION - LINE 5 ");
    // Row 8 borrows its text from row 7 and adds its own second text. Row 7 serves as the source
    // although it is not listed itself.
    EXPECT_EQ(list[1].text, "8 - SECTION - LINE 7 SALES");
    // A section of 0 leaves the section name empty but keeps the line in the list. The space at
    // the end is there because there is no second text.
    EXPECT_EQ(list[2].text, "9 -  - LINE 9 ");
    EXPECT_EQ(list[2].code, 9);
}

class ChangeDataTest : public EntryTest {
protected:
    // The cast to a reference throws if the open window is of another type, so a wrong window
    // cannot go unnoticed.
    static ChangeDataWindow& Window(QDialog& w) { return dynamic_cast<ChangeDataWindow&>(w); }
    // Chooses the line of the code, as a click in the list does.
    static void ChooseCode(QDialog& w, int code) {
        auto* list = Find<QListWidget>(w, "List2");
        auto* record = Find<QComboBox>(w, "Record");
        ASSERT_TRUE(list && record);
        // List and combo box run in step, so the row found in one is the index sent for the other.
        // The signal is emitted by hand because Qt sends activated only for a choice by the user,
        // not when the index is set in code.
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().toInt() != code) continue;
            emit record->activated(i);
            return;
        }
        FAIL() << "no line " << code;
    }
    // Expected inputs and messages have to be queued before this call. The window runs inside
    // Open, and Verify then checks that all that was expected took place.
    void Open(ChangedData data, const std::function<void(QDialog&)>& drive) {
        Drive("ChgeData", drive);
        ChangeDataWindow::Open(data, nullptr);
        dialogs.Verify();
    }
};

// Each way of changing a line, on each year: the months of both lines as saved, the check
// row left out of the file.
TEST_F(ChangeDataTest, EachModeChangesTheYearAndSavesItBalanced) {
    struct Mode {
        ChangedData data;
        int sheet;
        const char* caption;
    };
    const Mode modes[] = {{ChangedData::CurrentYear, mahist::kCurrentYear, "Change Data for Current Year"},
                          {ChangedData::LastYear, mahist::kLastYear, "Change Data for Last Year"},
                          {ChangedData::Budget, mahist::kBudget, "Change Data for Current Budget"}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.caption);
        const std::string hist = Site("mahist.vts");
        // Start from empty months on both lines, so that the year balances.
        WithBook(hist, [&](Book& b) {
            // The two lines get a stored 0, and the loop after this empties each other month that
            // is not zero. Every month then adds up to 0, and a save can go through.
            for (int month = 1; month <= 12; ++month) {
                SetCellNumber(b, Month(m.sheet, kSales, month), 0);
                SetCellNumber(b, Month(m.sheet, kCost, month), 0);
            }
            for (int r = mahist::kFirstRow; r <= mahist::kLastTrialBalanceRow; ++r)
                for (int month = 1; month <= 12; ++month)
                    if (CellNumber(b, Month(m.sheet, r, month)) != 0) ClearCell(b, Month(m.sheet, r, month));
        });
        // The answers are used in this order, one for each click on Equally or Annually below.
        // They also vary the way an amount is written: with a comma, a minus sign or brackets.
        Then([&] {
            dialogs.ExpectInput(kEqually, "1,000");
            dialogs.ExpectInput(kEqually, "-1000");
            dialogs.ExpectInput(kAnnually, "1200");
            dialogs.ExpectInput(kAnnually, "(1,200)");
            dialogs.ExpectMessage(kRebuild, AnswerOK);
        });
        Open(m.data, [&](QDialog& w) {
            EXPECT_EQ(w.windowTitle().toStdString(), m.caption);
            ChooseCode(w, kSales);
            Click(w, "Monthly");
            SetText(w, "Text2(0)", "250");
            Click(w, "Update");
            ChooseCode(w, kCost);
            Click(w, "Monthly");
            SetText(w, "Text2(0)", "-250");
            Click(w, "Update");
            // 250 on one line and -250 on the other bring the check figure of the first month back
            // to 0.
            EXPECT_EQ(TextOf(w, "Text1(0)"), "0");
            // Equally on both, then Annually over both.
            ChooseCode(w, kSales);
            Click(w, "Equally");
            // The boxes count from 0, so this is the sixth month. It shows that the one answer
            // went to the later months as well.
            EXPECT_EQ(TextOf(w, "Text2(5)"), "1000");
            ChooseCode(w, kCost);
            Click(w, "Equally");
            ChooseCode(w, kSales);
            Click(w, "Annually");
            // 1200 spread over twelve months is 100 each, and it replaces the 1000 entered before.
            EXPECT_EQ(TextOf(w, "Text2(0)"), "100");
            ChooseCode(w, kCost);
            Click(w, "Annually");
            Click(w, "Quit");
            EXPECT_EQ(w.result(), QDialog::Accepted);
        });
        // Only the last change of each line may be left in the file: 100 from the annual value,
        // not 250 or 1000.
        for (int month = 1; month <= 12; ++month) {
            EXPECT_EQ(CellNumberOf(hist, Month(m.sheet, kSales, month)), 100) << month;
            EXPECT_EQ(CellNumberOf(hist, Month(m.sheet, kCost, month)), -100) << month;
        }
        // The check row is needed only while the window is open, and its cells must be empty in
        // the saved file, the year column included.
        for (int c = mahist::kFirstMonthCol; c <= mahist::kYearCol; ++c)
            EXPECT_EQ(CellTextOf(hist, m.sheet, mahist::kCheckRow, c), "") << c;
    }
}

TEST_F(ChangeDataTest, CancelLeavesEveryFileAsItWas) {
    // Taken once, before the loop, so a file changed by any of the three modes shows up in its own
    // pass and in those after it.
    const auto before = Snapshot();
    for (const ChangedData data : {ChangedData::CurrentYear, ChangedData::LastYear, ChangedData::Budget}) {
        SCOPED_TRACE(static_cast<int>(data));
        Then([&] {
            dialogs.ExpectInput(kEqually, "5");
        });
        Open(data, [&](QDialog& w) {
            ChooseCode(w, kSales);
            Click(w, "Equally");
            Click(w, "Monthly");
            SetText(w, "Text2(3)", "77");
            Click(w, "Update");
            // The months are out of balance at this point, yet no message is expected: Cancel does
            // not run the check that a save does.
            Click(w, "Cancel");
            EXPECT_EQ(w.result(), QDialog::Rejected);
        });
        EXPECT_EQ(Snapshot(), before);
    }
}

// Months the user leaves alone keep their stored value, whatever their format shows; a box
// that is no amount stops the update before anything is written.
TEST_F(ChangeDataTest, UpdateWritesOnlyChangedMonthsAndRefusesWhatIsNoAmount) {
    using mahist::kCurrentYear;
    WithBook(Site("mahist.vts"), [](Book& b) {
        // The format shows this as 1,235. If Update wrote every box back, the stored value would
        // become 1235 and lose its fraction.
        SetCellNumber(b, Month(kCurrentYear, kSales, 1), 1234.567);
        CellFormat f;
        f.numberFormat = "#,##0";
        b.SetFormat(kCurrentYear, kSales, mahist::kFirstMonthCol, kSales, mahist::kLastMonthCol, f);
    });
    Then([&] {
        dialogs.ExpectMessageContaining(
            {"\"12x\" is not an amount", "Monthly Value Entry", Buttons::OK, Icon::Exclamation, 1},
            AnswerOK);
    });
    Open(ChangedData::CurrentYear, [&](QDialog& w) {
        const SessionState& s = Session();
        ChangeDataWindow& window = Window(w);
        ChooseCode(w, kSales);
        EXPECT_EQ(TextOf(w, "Text2(0)"), "1,235");
        Click(w, "Monthly");
        // A good amount and a bad one go into the same update. The good one must not be written
        // either while the other is refused.
        SetText(w, "Text2(1)", "2,500");
        SetText(w, "Text2(2)", "12x");
        Click(w, "Update");
        // Still entering, nothing written.
        EXPECT_TRUE(FindWidget(w, "Update")->isEnabled());
        // Read from the window's work copy, since the file would not change before a save in any
        // case.
        EXPECT_EQ(CellNumber(window.MaHist, Month(s.SheetNumber, kSales, 2)), 0);
        // An emptied box is accepted and counts as 0.
        SetText(w, "Text2(2)", "");
        Click(w, "Update");
        EXPECT_EQ(CellNumber(window.MaHist, Month(kCurrentYear, kSales, 1)), 1234.567);
        EXPECT_EQ(CellNumber(window.MaHist, Month(kCurrentYear, kSales, 2)), 2500);
        EXPECT_EQ(CellNumber(window.MaHist, Month(kCurrentYear, kSales, 3)), 0);
        Click(w, "Cancel");
    });
}

TEST_F(ChangeDataTest, AnswersThatAreNoAmountOrTooLargeChangeNothing) {
    Then([&] {
        // Three ways for an answer to come to nothing: a text that is no amount, an amount too
        // large to spread, and an input box that is cancelled, after which no message follows.
        dialogs.ExpectInput(kEqually, "abc");
        dialogs.ExpectMessage({"\"abc\" is not an amount - please enter a number such as 1000, "
                               "1,000.00 or -250",
                               "Monthly Value Entry", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        dialogs.ExpectInput(kAnnually, "3,000,000,000");
        dialogs.ExpectMessage({"The annual value 3000000000 is too large - it must lie between "
                               "-2,147,483,648 and 2,147,483,647",
                               "Annual Data Entry", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        dialogs.ExpectInput(kEqually, std::nullopt);
    });
    Open(ChangedData::CurrentYear, [&](QDialog& w) {
        ChangeDataWindow& window = Window(w);
        ChooseCode(w, kSales);
        // Keeps what is entered in each cell and not its displayed text, so a change hidden by the
        // number format would also be found.
        std::vector<std::string> before;
        for (int m = 1; m <= 12; ++m)
            before.push_back(CellEntry(window.MaHist, Month(mahist::kCurrentYear, kSales, m)));
        Click(w, "Equally");
        Click(w, "Annually");
        Click(w, "Equally");
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(CellEntry(window.MaHist, Month(mahist::kCurrentYear, kSales, m)), before[m - 1]);
        Click(w, "Cancel");
    });
}

// Save keeps the window open and its checks working, but the check formulas never reach
// the file; an unbalanced month blocks both saves.
TEST_F(ChangeDataTest, SaveNeverStoresTheCheckRowAndImbalanceBlocksIt) {
    const std::string hist = Site("mahist.vts");
    const std::string before = Bytes(hist);
    Then([&] {
        dialogs.ExpectInput(kEqually, "10");
        // The first refusal answers Save, the second answers Quit.
        dialogs.ExpectMessage(kImbalance, AnswerOK);
        dialogs.ExpectMessage(kImbalance, AnswerOK);
        dialogs.ExpectInput(kEqually, "-10");
        dialogs.ExpectMessage(kRebuild, AnswerOK);
    });
    Open(ChangedData::CurrentYear, [&](QDialog& w) {
        ChooseCode(w, kSales);
        Click(w, "Equally");
        EXPECT_EQ(TextOf(w, "Text1(0)"), "10");
        Click(w, "Save");
        Click(w, "Quit");
        // The refused Quit has also left the window open, so the drive can go on and balance the
        // months.
        EXPECT_EQ(Bytes(hist), before);
        ChooseCode(w, kCost);
        // The answer -10 on the cost line offsets the 10 on the sales line, and Save is accepted.
        Click(w, "Equally");
        Click(w, "Save");
        // The check figure still works after the save, so the formulas were kept out of the file
        // but not removed from the open window.
        EXPECT_EQ(TextOf(w, "Text1(0)"), "0");
        // Cancel after a successful Save does not take it back; the file keeps the 10 and the -10,
        // which are 20 apart.
        Click(w, "Cancel");
    });
    using mahist::kCurrentYear;
    for (int c = mahist::kFirstMonthCol; c <= mahist::kYearCol; ++c)
        EXPECT_EQ(CellTextOf(hist, kCurrentYear, mahist::kCheckRow, c), "") << c;
    EXPECT_EQ(CellNumberOf(hist, Month(kCurrentYear, kSales, 1)) -
                  CellNumberOf(hist, Month(kCurrentYear, kCost, 1)),
              20);
}

// Opening the budget empties rows 120i + 3 in the month columns only; saving makes it so.
TEST_F(ChangeDataTest, BudgetRowsAreEmptiedInTheMonthColumnsOnly) {
    using mahist::BudgetGapRow;
    using mahist::kBudget;
    constexpr int kBeyond = 20;  // a column past the months and the year
    const std::string hist = Site("mahist.vts");
    WithBook(hist, [](Book& b) {
        // Each row gets a figure in the first month and one well past the months. The first has to
        // go and the second has to stay. For i = 1 the row is 123.
        for (int i = 1; i <= mahist::kBudgetGapRows; ++i) {
            SetCellNumber(b, Month(kBudget, BudgetGapRow(i), 1), 7);
            b.SetCellNumber(kBudget, BudgetGapRow(i), kBeyond, 9);
        }
    });
    const workbooks::Cell text{kBudget, BudgetGapRow(1), mahist::line::Text};
    const std::string textBefore = CellTextOf(hist, text);
    Then([&] {
        dialogs.ExpectMessage(kRebuild, AnswerOK);
    });
    // Nothing is changed by hand here. Quit still saves, which carries the emptied rows into the
    // file and brings up the message.
    Open(ChangedData::Budget, [&](QDialog& w) { Click(w, "Quit"); });
    for (int i = 1; i <= mahist::kBudgetGapRows; ++i) {
        const int row = BudgetGapRow(i);
        for (int m = 1; m <= 12; ++m) EXPECT_EQ(CellTextOf(hist, Month(kBudget, row, m)), "") << row;
        EXPECT_EQ(CellNumberOf(hist, kBudget, row, kBeyond), 9) << row;
    }
    EXPECT_EQ(CellTextOf(hist, text), textBefore);
    Book b;
    b.ReadFile(hist);
    // The year column lies just outside the emptied range and must keep its formula.
    EXPECT_NE(b.CellFormula(kBudget, BudgetGapRow(1), mahist::kYearCol), "");
}

// The statistics view lists the personnel lines to the last.
TEST_F(ChangeDataTest, StatisticsViewListsEveryLine) {
    Open(ChangedData::CurrentYear, [&](QDialog& w) {
        Click(w, "Statistics");
        auto* list = Find<QListWidget>(w, "List2");
        ASSERT_NE(list, nullptr);
        // The first line listed is the one under the first statistics title, as a title row is not
        // a line itself.
        EXPECT_EQ(list->item(0)->text().toInt(), mahead::StatisticsTitleRow(1) + 1);
        const int last = list->item(list->count() - 1)->text().toInt();
        // The last code has to lie at or after the title of the last personnel section. A list
        // that stopped one section early would fail here.
        EXPECT_GT(last, mahead::PersonnelTitleRow(mahead::kPersonnelSections) - 1);
        EXPECT_LE(last, mahead::kLastPersonnelRow);
        // The trial balance check figures have no meaning for statistics and are hidden. The
        // button that leads back is shown in their place.
        EXPECT_FALSE(FindWidget(w, "Text1(0)")->isVisible());
        EXPECT_TRUE(FindWidget(w, "TBValues")->isVisible());
        Click(w, "TBValues");
        // The same list is filled again, so the pointer found earlier can still be used.
        EXPECT_LE(list->item(0)->text().toInt(), mahist::kLastTrialBalanceRow);
        Click(w, "Cancel");
    });
}

// Schedule history (Dravel): madata.vts columns 34-45 change through the work copy, and
// mahist.vts is not written.
TEST_F(ChangeDataTest, ScheduleHistoryWritesTheDataWorkbookOnly) {
    // Set before the window opens, because schedule history is tested under the Dravel layout.
    Session().LayoutGroup = Layout::Dravel;
    const std::string hist = Site("mahist.vts"), data = Site("madata.vts");
    const std::string histBefore = Bytes(hist);
    const std::string captions = CellTextOf(data, madata::MonthCaption(1));
    int code = 0;
    Then([&] {
        dialogs.ExpectInput(kEqually, "40");
        dialogs.ExpectMessage(kRebuild, AnswerOK);
    });
    Open(ChangedData::ScheduleHistory, [&](QDialog& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Change Schedule History");
        EXPECT_FALSE(FindWidget(w, "Annually")->isVisible());
        EXPECT_FALSE(FindWidget(w, "Statistics")->isVisible());
        EXPECT_EQ(TextOf(w, "Label2(0)"), captions);
        // No line is chosen here; the window has already chosen one on opening, and its row is
        // noted for the checks on the file.
        code = Session().CurrentRow;
        Click(w, "Equally");
        // One line alone is raised by 40 in each month, yet no imbalance message is expected: this
        // mode saves without the trial balance check.
        Click(w, "Quit");
    });
    // The row starts at 0, so this also stops the test if the drive never noted one.
    ASSERT_GT(code, 4);
    for (int p = 1; p <= 12; ++p)
        EXPECT_EQ(CellNumberOf(data, madata::ShCell(code, madata::MonthTotalCol(p))), 40) << p;
    EXPECT_EQ(CellTextOf(data, madata::MonthCaption(1)), captions);
    EXPECT_EQ(Bytes(hist), histBefore);
}

}  // namespace
}  // namespace corvanel::test
