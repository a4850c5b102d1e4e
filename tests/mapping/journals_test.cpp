// The journals window: values entered against records, the balance rule at Save, odd input
// and Cancel writing nothing.
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "mapping/journals.h"
#include "session/session_state.h"
#include "site_fixture.h"
#include "support/named_cells.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

using madbase::Record;
namespace rec = madbase::rec;

const InputInfo kValueBox{"Enter the value for the journal - precede credits with a minus (-)",
                          "Journal Value Entry", "0"};
const MessageInfo kUnbalanced{"Journal does not balance to zero", "Journal Balance", Buttons::OK,
                              Icon::Exclamation, 1};
const MessageInfo kNotANumber{"The journal value must be a number - precede credits with a minus (-)",
                              "Journal Value Entry", Buttons::OK, Icon::Exclamation, 1};

// Works on three records whose last two numbers are the balance and the journal already held. Most
// tests open a window, post values through the input box and then look at the fields, the window's
// workbook or the saved file.
class JournalsTest : public SiteTest {
protected:
    JournalsTest() {
        // The records land in madbase rows 5, 6 and 7 in this order, which is where the tests look
        // for them. CASH is the one with a journal of 25 already in place.
        PutRecords({{"1000", "SALES", "5", "", "", 1000, 0},
                    {"0456", "CASH", "42", "", "", 500, 25},
                    {"2000", "RENT", "19", "", "", -40, 0}});
    }
    std::unique_ptr<JournalsWindow> OpenWindow() {
        auto w = std::make_unique<JournalsWindow>();
        // Load must come before show, since it fills the window. EXPECT is used because a gtest
        // ASSERT can only return from a function without a result.
        EXPECT_TRUE(w->Load());
        w->show();
        return w;
    }
    // Enter on the record shown, answering the value box.
    void EnterValue(JournalsWindow& w, std::optional<std::string> answer) {
        // An empty optional stands for cancelling the box. Verifying at once ties a missing box to
        // this entry and not to a later one.
        dialogs.ExpectInput(kValueBox, std::move(answer));
        Click(w, "Enter");
        dialogs.Verify();
    }
};

TEST_F(JournalsTest, LoadShowsTheRecordAndItsAmounts) {
    auto w = OpenWindow();
    EXPECT_EQ(w->windowTitle().toStdString(), "Nominal Journal Entry");
    EXPECT_EQ(Entries(*w, "Record"), (std::vector<std::string>{"1000-SALES", "0456-CASH", "2000-RENT"}));
    EXPECT_EQ(TextOf(*w, "Record"), "1000 - SALES");
    Click(*w, "NextRec");
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "0456");
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "CASH");
    EXPECT_EQ(TextOf(*w, "Text1(3)"), "500");
    EXPECT_EQ(TextOf(*w, "Text1(4)"), "25");
    // Balance and journal together: 500 + 25 = 525.
    EXPECT_EQ(TextOf(*w, "Text1(5)"), "525");
    // The running total counts only what is entered in this window, so the 25 already on the
    // record does not appear in it.
    EXPECT_EQ(TextOf(*w, "Text2"), "0");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 2 of 3");
    EXPECT_EQ(TextOf(*w, "Label5"),
              "Note - You must re-generate the management accounts for these journals to be effective");
    // The fields are for display; amounts change through the value box behind Enter.
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(w->fieldEdits_[i]->isEnabled()) << i;
}

TEST_F(JournalsTest, ABalancedJournalIsSavedAndTheWindowCloses) {
    auto w = OpenWindow();
    // 100 on SALES makes 1000 + 100 = 1100, and -100 on RENT makes -40 - 100 = -140. The total
    // returns to 0, which is the condition for Save.
    EnterValue(*w, "100");
    EXPECT_EQ(TextOf(*w, "Text2"), "100");
    EXPECT_EQ(TextOf(*w, "Text1(4)"), "100");
    EXPECT_EQ(TextOf(*w, "Text1(5)"), "1100");
    // The index counts from 0, so 2 is the third record, RENT.
    Choose(*w, "Record", 2);
    EnterValue(*w, "-100");
    EXPECT_EQ(TextOf(*w, "Text2"), "0");
    EXPECT_EQ(TextOf(*w, "Text1(5)"), "-140");
    Click(*w, "Save");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    Book b;
    b.ReadFile(Madbase());
    EXPECT_EQ(CellNumber(b, Record(5, rec::Journal)), 100);
    // CASH was not posted to, so its earlier journal of 25 must survive the save.
    EXPECT_EQ(CellNumber(b, Record(6, rec::Journal)), 25);
    EXPECT_EQ(CellNumber(b, Record(7, rec::Journal)), -100);
    EXPECT_EQ(CellNumber(b, Record(5, rec::BalanceToDate)), 1100);  // recalculated before the write
    EXPECT_EQ(CellText(b, madbase::RecordCount), "3");              // the records are as they were
}

TEST_F(JournalsTest, TheTotalIsTheExactDecimalSumOfTheValuesAsTyped) {
    struct Case {
        std::vector<std::string> values;  // all to the record shown
        const char* total;
        const char* journal;              // the record's column 11 afterwards (was 25)
        bool saves;
    };
    // Summed as binary doubles, 0.1 + 0.2 is not exactly 0.3, and a journal typed in pence could
    // miss zero by a trace. The last row also allows blanks and an exponent: -7.5 + 10 = 2.5, and
    // the record goes from 25 to 27.5.
    const Case cases[] = {
        {{"10.10", "20.20", "-30.30"}, "0", "25", true},
        {{"100", "-100"}, "0", "25", true},
        {{"0.1", "0.2"}, "0.3", "25.3", false},
        {{"50"}, "50", "75", false},
        {{" -7.5 ", "1e1"}, "2.5", "27.5", false},
    };
    for (const Case& c : cases) {
        // A new window for each case starts again from the stored 25, as no case writes to the
        // file.
        auto w = OpenWindow();
        Click(*w, "NextRec");
        for (const std::string& v : c.values) EnterValue(*w, v);
        EXPECT_EQ(TextOf(*w, "Text2"), c.total);
        EXPECT_EQ(TextOf(*w, "Text1(4)"), c.journal);
        EXPECT_EQ(NumberToText(CellNumber(w->MaDbase, Record(6, rec::Journal))), c.journal);
        if (!c.saves) {
            dialogs.ExpectMessage(kUnbalanced, AnswerOK);
            Click(*w, "Save");
            dialogs.Verify();
            // The refusal keeps the window open with its total, so a balancing value can still be
            // entered.
            EXPECT_TRUE(w->isVisible()) << c.total;
            EXPECT_EQ(TextOf(*w, "Text2"), c.total);
        }
    }
}

TEST_F(JournalsTest, AnUnbalancedJournalCannotBeSavedAndCancelWritesNothing) {
    // Comparing the whole file byte by byte also catches a rewrite that would leave the journal
    // cells equal.
    const std::string before = Bytes(Madbase());
    auto w = OpenWindow();
    EnterValue(*w, "50");
    dialogs.ExpectMessage(kUnbalanced, AnswerOK);
    Click(*w, "Save");
    dialogs.Verify();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Bytes(Madbase()), before);
    Click(*w, "Cancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(Bytes(Madbase()), before);
}

TEST_F(JournalsTest, EmptyAndNonNumericAnswersChangeNothing) {
    struct Case {
        std::optional<std::string> answer;
        bool refused;
    };
    // An empty answer, a cancelled box and a zero pass silently; the others bring a message.
    // "=1+1" must not get in as a formula, "1,00" is no valid grouping of thousands, and "1e400"
    // is beyond the range of a double.
    const Case cases[] = {
        {"", false}, {std::nullopt, false}, {"0", false},
        {"abc", true}, {"=1+1", true}, {"1,00", true}, {"12abc", true}, {"1e400", true},
    };
    auto w = OpenWindow();
    for (const Case& c : cases) {
        dialogs.ExpectInput(kValueBox, c.answer);
        if (c.refused) dialogs.ExpectMessage(kNotANumber, AnswerOK);
        Click(*w, "Enter");
        dialogs.Verify();
        EXPECT_EQ(TextOf(*w, "Text2"), "0") << c.answer.value_or("(cancel)");
        // Looks at the window's own workbook as well, because a wrong entry could reach the cell
        // without showing in the total.
        EXPECT_EQ(CellEntry(w->MaDbase, Record(5, rec::Journal)), "0")
            << c.answer.value_or("(cancel)");
    }
    // An empty journal cell stays empty: nothing is written for nothing entered.
    ClearCell(w->MaDbase, Record(5, rec::Journal));
    EnterValue(*w, "");
    EXPECT_TRUE(CellIsEmpty(w->MaDbase, Record(5, rec::Journal)));
}

// The amounts every entry window takes, by the one reader and the company's number format;
// a value beyond the digits a cell keeps is refused, not shown rounded.
TEST_F(JournalsTest, AmountsAreReadAsTheOtherEntryWindowsReadThem) {
    struct Case {
        bool nonUk;
        std::vector<std::string> values;
        const char* total;    // totalEdit_, as shown
        const char* journal;  // the record's column 11 afterwards (was 25), as stored
    };
    // First row: 1000 - 40 + 250 = 1210, and 25 more gives 1235, so brackets mean a credit.
    // "\xC2\xA3" is the pound sign in UTF-8; the literal is split because the digits of 250 would
    // otherwise be read as part of the hex escape. In the non-UK rows point and comma change
    // roles, so "1.000" is a thousand.
    const Case cases[] = {
        {false, {"1,000", "(40)", "\xC2\xA3" "250"}, "1210", "1235"},
        {false, {"-1,234.56", "0.06"}, "-1234.5", "-1209.5"},
        {true, {"1.234,56", "(0,06)"}, "1234,5", "1259.5"},
        {true, {"1.000", "\xC2\xA3" "250"}, "1250", "1275"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.front());
        // Set before the window is opened, so loading, reading and display all happen under the
        // same format. Only the display follows it: 1234,5 is shown while the stored journal reads
        // as 1259.5.
        Session().NonUkNumbers = c.nonUk;
        auto w = OpenWindow();
        Click(*w, "NextRec");
        for (const std::string& v : c.values) EnterValue(*w, v);
        EXPECT_EQ(TextOf(*w, "Text2"), c.total);
        EXPECT_EQ(NumberToText(CellNumber(w->MaDbase, Record(6, rec::Journal))), c.journal);
    }
    Session().NonUkNumbers = false;
    auto w = OpenWindow();
    // The values have 20, 21 and 16 digits. The last is just one digit over the limit of 15 and
    // checks the edge.
    for (const std::string big : {"99999999999999999999", "100000000000000000000", "1234567890123456"}) {
        dialogs.ExpectInput(kValueBox, big);
        dialogs.ExpectMessage({"\"" + big + "\" has more digits than the accounts keep - please enter at most 15 "
                               "significant digits, below 1,000,000,000,000,000",
                               "Journal Value Entry", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        Click(*w, "Enter");
        dialogs.Verify();
        EXPECT_EQ(TextOf(*w, "Text2"), "0") << big;
        EXPECT_EQ(TextOf(*w, "Text1(4)"), "0") << big;
    }
}

TEST_F(JournalsTest, OneRecordOrNone) {
    PutRecords({{"1000", "SALES", "5", "", "", 1000, -250}});
    auto w = OpenWindow();
    for (const char* name : {"NextRec", "Previous", "Search"}) EXPECT_FALSE(Usable(*w, name)) << name;
    EXPECT_EQ(TextOf(*w, "Text1(5)"), "750");
    // A value is added to the journal already there and does not replace it: -250 and -250 give
    // -500.
    EnterValue(*w, "-250");
    EXPECT_EQ(TextOf(*w, "Text1(4)"), "-500");

    PutRecords({});
    const std::string before = CellTextOf(Madbase(), madbase::RecordCount);
    auto empty = OpenWindow();
    EXPECT_EQ(TextOf(*empty, "Label6"), "Record 0 of 0");
    EXPECT_FALSE(Usable(*empty, "Enter"));
    // With no records the total is still 0, so Save counts as balanced and closes the window. The
    // record count must come through unchanged.
    Click(*empty, "Save");
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(CellTextOf(Madbase(), madbase::RecordCount), before);
}

TEST_F(JournalsTest, SearchFindsTheRecordToPostTo) {
    auto w = OpenWindow();
    // A match moves the whole window to that record, including the record box, so the next value
    // entered is posted there.
    dialogs.ExpectInput({"Enter nominal code", "Record Search", ""}, "2000");
    Click(*w, "Search");
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "RENT");
    EXPECT_EQ(TextOf(*w, "Record"), "2000 - RENT");
    dialogs.ExpectInput({"Enter nominal code", "Record Search", ""}, "9999");
    dialogs.ExpectMessage({"Nominal code 9999 not found", "Record Search Error", Buttons::OK,
                           Icon::Exclamation, 1},
                          AnswerOK);
    Click(*w, "Search");
    dialogs.Verify();
    // A failed search leaves the record shown before in place. That is RENT, the last of the
    // three, so there is no next record to go to.
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "RENT");
    EXPECT_FALSE(Usable(*w, "NextRec"));
}

}  // namespace
}  // namespace corvanel::test
