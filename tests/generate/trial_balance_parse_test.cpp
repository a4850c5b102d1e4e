// Parsing through the parser workbook: sorting, the fill of the parser formulas, the balance
// check with its balancing line, and the trailing inactive sites.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "generate/generate_fixture.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using maimport::Line;
namespace col = maimport::col;

// The simple parser reads the code from column A and the balance from B whatever the
// system; the lines are as wide as each system's layout, as a spreadsheet saved as
// tab-delimited text pads them.
class ParseTest : public GenerateTest {
protected:
    // Puts the simple parser in place before the test body runs. A test that calls MakeCompany
    // writes it again afterwards.
    ParseTest() { WriteSimpleParserBook(); }
    // Stops short of the parse, so that a test can first set up the message it expects. Settings
    // such as the system code or the site flags have to be made before this call.
    void Import(const std::string& file) {
        WriteTrialBalance(file);
        ImportTrialBalance(books.run);
        CleanUpTrialBalance(books.run);
        books.MaParam.ReadFile(companyFolder + "maparam.vts");
    }
    // Code and balance of the parsed rows 1 to LastRow.
    std::vector<std::pair<std::string, double>> Parsed() const {
        // Keeps rows with a zero balance or an empty code too, so an unexpected line shows up in
        // the comparison.
        std::vector<std::pair<std::string, double>> rows;
        const SessionState& s = Session();
        for (int r = 1; r <= s.LastRow; ++r)
            rows.emplace_back(CellText(books.MaImport, Line(s.SheetNumber, r, col::Code)),
                              CellNumber(books.MaImport, Line(s.SheetNumber, r, col::Balance)));
        return rows;
    }
    // The total is passed as the text the message shows, for example -1234.5 without a padded
    // second decimal. With an empty code the sentence simply ends after "nominal code".
    static MessageInfo Question(const std::string& total, const std::string& code) {
        return {"Trial balance totals to £  " + total +
                    " click OK to continue generating the accounts - this will add the "
                    "difference to nominal code " + code,
                "Trial Balance Error", Buttons::OKCancel, Icon::Exclamation, 2};
    }
};

TEST_F(ParseTest, BalancedTrialBalanceIsSortedWithWholeLinesAndNotQuestioned) {
    // Out of order on purpose, and 200.5 + 99.5 - 300 is zero, so no message is set up.
    Import("5000\t-300\tSales\tx5\n1000\t200.5\tBank\tx1\n4000\t99.5\tStock\tx4\n");
    EXPECT_EQ(ParseTrialBalance(books.run), PhaseEnd::Continue);
    const SessionState& s = Session();
    EXPECT_EQ(s.SheetNumber, maimport::ParserSheet("K"));
    EXPECT_EQ(s.LastRow, 3);
    using Row = std::pair<std::string, double>;
    EXPECT_EQ(Parsed(), (std::vector<Row>{{"1000", 200.5}, {"4000", 99.5}, {"5000", -300}}));
    // Fields beyond the balance stay on their own line through the sort.
    const int k = s.SheetNumber;
    // The third and fourth fields of the file come out in these two columns, so joining them shows
    // whether the sort moved whole lines: Bank has to arrive in row 1 together with x1.
    auto fields = [&](int r) {
        return CellText(books.MaImport, Line(k, r, col::Movement)) +
               CellText(books.MaImport, Line(k, r, col::Work));
    };
    EXPECT_EQ(fields(1), "Bankx1");
    EXPECT_EQ(fields(3), "Salesx5");
    // Nothing may be left below LastRow, neither a parser formula's result nor a balancing line.
    EXPECT_TRUE(CellIsEmpty(books.MaImport, Line(k, 4, col::Code)));
}

TEST_F(ParseTest, DifferenceIsBalancedToTheBalancingCodeOnOK) {
    struct Case {
        std::string system;
        int sheet;
        std::string header;  // lines its clean-up removes
    };
    // The sheet numbers are written out and not taken from ParserSheet, so a change to its mapping
    // shows here. The header has as many lines as the clean-up removes, one for B and three for G.
    const std::vector<Case> cases = {{"K", 2, ""}, {"B", 5, "head\n"}, {"G", 9, "h1\nh2\nh3\n"},
                                     {"SA", 18, ""}, {"IR", 17, ""}};
    for (const Case& c : cases) {
        Session().SystemCode = c.system;
        // -1000 and -234.5 add up to -1234.5, so the balancing line has to carry 1234.5 and makes
        // a third row.
        Import(c.header + "4000\t-1000\t\t\t\t\n1000\t-234.5\t\t\t\t\n");
        dialogs.ExpectMessage(Question("-1234.5", "9999"), AnswerOK);
        EXPECT_EQ(ParseTrialBalance(books.run), PhaseEnd::Continue) << c.system;
        dialogs.Verify();
        const SessionState& s = Session();
        EXPECT_EQ(s.SheetNumber, c.sheet) << c.system;
        EXPECT_EQ(s.LastRow, 3) << c.system;
        using Row = std::pair<std::string, double>;
        EXPECT_EQ(Parsed(), (std::vector<Row>{{"1000", -234.5}, {"4000", -1000}, {"9999", 1234.5}}))
            << c.system;
        EXPECT_EQ(s.Answer, AnswerOK);
    }
}

TEST_F(ParseTest, CancelAtTheBalanceCheckAbortsWithoutALine) {
    // An empty balancing code still leads to the question; Cancel then has to leave LastRow at 1
    // and row 2 without a code.
    Session().BalancingCode = "";
    Import("4000\t10.25\t\n");
    dialogs.ExpectMessage(Question("10.25", ""), AnswerCancel);
    EXPECT_EQ(ParseTrialBalance(books.run), PhaseEnd::Abort);
    EXPECT_EQ(Session().LastRow, 1);
    EXPECT_TRUE(CellIsEmpty(books.MaImport, Line(Session().SheetNumber, 2, col::Code)));
    EXPECT_EQ(Session().Answer, AnswerCancel);
}

TEST_F(ParseTest, SystemEGFillsItsExtraColumns) {
    Session().SystemCode = "EG";
    // The two lines cancel out, so no question interrupts the fill. Row 2 is 5000, and checking
    // the first and last extra columns covers both ends of the filled range.
    Import("4000\t5\t\t\t\n5000\t-5\t\t\t\n");
    EXPECT_EQ(ParseTrialBalance(books.run), PhaseEnd::Continue);
    const int eg = maimport::ParserSheet("EG");
    EXPECT_EQ(Session().SheetNumber, eg);
    EXPECT_EQ(CellText(books.MaImport, Line(eg, 2, col::ExtraFirst)), "5000-EG");
    EXPECT_EQ(CellText(books.MaImport, Line(eg, 2, col::ExtraLast)), "5000-EG");
}

TEST_F(ParseTest, NothingParsedOrAParserErrorIsAFailureNotAnEmptyMonth) {
    // Only blank codes (the line count is 0), or only zero balances: refused, not filed.
    for (const char* file : {"\t\t\tx\n", "4000\t0\t\n5000\t0.00\t\n\t12.5\t\n"}) {
        WriteSimpleParserBook();
        Import(file);
        dialogs.ExpectMessage({"No balances found in " + tbPath +
                                   " for system Kerridge (K): no line of the file has a nominal "
                                   "code and a balance other than zero. Check that the file is "
                                   "the trial balance exported in this system's layout. Nothing "
                                   "has been generated.",
                               "Trial Balance Error", Buttons::OK, Icon::Exclamation},
                              AnswerOK);
        EXPECT_EQ(ParseTrialBalance(books.run), PhaseEnd::Abort) << file;
        dialogs.Verify();
    }

    // A total in error is no zero.
    WithBook(Session().RootFolder + "maimport.vts",
             [](Book& b) { SetCellFormula(b, maimport::Total(maimport::ParserSheet("K")), "1/0"); });
    // The line has a code and a balance, so the refusal above does not apply and the failing total
    // is what ends the parse.
    Import("4000\t5\t\n");
    EXPECT_THROW(ParseTrialBalance(books.run), std::runtime_error);
}

TEST_F(ParseTest, TrailingSitesThatTakeNoPartAreDropped) {
    struct Case {
        std::vector<std::string> flags;
        int siteRowCount;
    };
    // Only sites after the last active one are dropped: N, Y keeps both, because the inactive site
    // comes first, while Y, N, N leaves 1 and N, N leaves 0. A small y counts as active.
    const std::vector<Case> cases = {
        {{"Y", "N", "N"}, 1}, {{"N", "Y"}, 2}, {{"N", "N"}, 0}, {{"Y", "Y"}, 2},
        {{"Y", "", "N"}, 1},  // a deleted site's empty flag is no active site either
        {{"Y", "D"}, 1},      {{"N", "Y", "y"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<TemplateSite> sites(c.flags.size(), TemplateSite{"S"});
        // The order matters: the company is made afresh for each case, then given the simple
        // parser and its flags, and only then does Import read maparam.vts.
        MakeCompany(sites);
        WriteSimpleParserBook();
        for (size_t i = 0; i < c.flags.size(); ++i)
            SetParam(maparam::SiteTable.Active(int(i) + 1), c.flags[i]);
        Import("4000\t5\t\n5000\t-5\t\n");
        ASSERT_EQ(ParseTrialBalance(books.run), PhaseEnd::Continue);
        std::string flags;
        // The brackets make an empty flag visible in a failure: Y, empty, N reads [Y][][N].
        for (const auto& f : c.flags) flags += "[" + f + "]";
        EXPECT_EQ(Session().SiteRowCount, c.siteRowCount) << flags;
    }
}

}  // namespace
}  // namespace corvanel::test
