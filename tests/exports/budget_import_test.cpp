#include <gtest/gtest.h>

#include <QDialog>

#include <fstream>
#include <string>
#include <vector>

#include "exports/budget_import.h"
#include "exports/hist_fixture.h"
#include "support/named_cells.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/maplan.h"

namespace corvanel::test {
namespace {

namespace mh = corvanel::mahist;

const MessageInfo kDone{"You must take the [Rebuild System] option within [Utilities] to activate "
                        "these budget figures - Do not rebuild the system, however, if you are "
                        "about to run the Year End procedure",
                        "Import Budgets", Buttons::OK, Icon::Information, 1};
const MessageInfo kFailed{"Import was unsuccessful - check the path and try again", "Import Error",
                          Buttons::OK, Icon::Exclamation, 1};

// The twelve months of a few MA lines as a source holds them, month m in firstCol + m - 1.
// Line 2290 (a balance) reads 100, 150, 120, 120, ...; the other lines hold row * 10 + m.
void PutLines(Book& b, int sheet, int firstCol) {
    for (int row : {5, 123, 2163, 2283, 2284, 2385, 2397, 3160})
        for (int m = 1; m <= 12; ++m) b.SetCellNumber(sheet, row, firstCol + m - 1, row * 10 + m);
    const double balance[12] = {100, 150, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120};
    for (int m = 1; m <= 12; ++m) b.SetCellNumber(sheet, 2290, firstCol + m - 1, balance[m - 1]);
}

class BudgetImportTest : public HistTest {
protected:
    void Settings(const std::string& standAlone, const std::string& customer = "") {
        WithBook(Company("maparam.vts"), [&](Book& b) {
            SetCellText(b, maparam::StandAlone, standAlone);
            SetCellText(b, maparam::CustomerWord, customer);
        });
    }
    // The product's pelvalues.vts: sheet 22, each column c of rows 5-3160 holding c * 1000 +
    // the line's figure, so that the block taken shows in the figures; row 2950 J:U 1-12.
    std::string Pelvalues(const std::string& name = "pelvalues.vts") {
        Book b;
        b.SetSheetCount(22);
        for (int col = 8; col <= 21; ++col)
            for (int row : {5, 3160}) b.SetCellNumber(22, row, col, col * 1000 + row);
        PutLines(b, 22, 10);  // the wide block; the narrow one starts two columns earlier
        for (int m = 1; m <= 12; ++m) b.SetCellNumber(22, 2950, 9 + m, m);
        const std::string path = root.File(name);
        b.WriteFile(path, FileType::Workbook);
        return path;
    }
    std::string Run(const std::string& path, bool ok = true) {
        std::string caption;
        dialogs.ExpectModal("FindPath", [&caption, path](QDialog& w) {
            caption = w.windowTitle().toStdString();
            SetText(w, "Text1", path);
            Click(w, "OK");
            return w.result();
        });
        dialogs.ExpectMessage(ok ? kDone : kFailed, AnswerOK);
        exports::ImportBudgets({MaParam, Temp, MaHist, MaPlan, MaDate});
        dialogs.Verify();
        return caption;
    }
    double Budget(int row, int m) { return CellNumberOf(Site("mahist.vts"), mh::Month(mh::kBudget, row, m)); }
    bool BudgetEmpty(int row, int m) {
        Book b;
        b.ReadFile(Site("mahist.vts"));
        return CellIsEmpty(b, mh::Month(mh::kBudget, row, m));
    }
};

TEST(PelgraveFolder, LowerCaseWithTheProductsName) {
    EXPECT_EQ(exports::PelgraveFolder("/home/Ann/Corvanel/co1/site1/"), "/home/ann/pelgrave/co1/site1/");
    EXPECT_EQ(exports::PelgraveFolder("/data/CORVANEL/corvanel2/"), "/data/pelgrave/pelgrave2/");
    EXPECT_EQ(exports::PelgraveFolder("/srv/Books/"), "/srv/books/");
}

// From an Excel workbook (stand-alone) sheet 1 E5:P3160 lands as it stands: no differences,
// nothing emptied, whatever the group.
TEST_F(BudgetImportTest, ExcelSourceLandsUnchanged) {
    Settings("Y", "Quenmor");
    Book source;
    PutLines(source, 1, 5);
    const std::string path = root.File("budget.xlsx");
    source.WriteFile(path, FileType::Excel);
    EXPECT_EQ(Run(path), "Import Budgets from Excel");
    EXPECT_EQ(Budget(5, 1), 51);
    EXPECT_EQ(Budget(2290, 2), 150);
    EXPECT_EQ(Budget(123, 12), 1242);
    EXPECT_EQ(Budget(2385, 1), 23851);
    EXPECT_EQ(Budget(3160, 12), 31612);
}

// From the product: months 2-12 of the balance lines become changes from the month before,
// the balancing row and rows 120i + 3 are emptied, the lines around them keep their figures.
TEST_F(BudgetImportTest, PelgraveSourceDifferencesBalancesAndEmptiesGapRows) {
    Settings("N", "Ovik");
    EXPECT_EQ(Run(Pelvalues()), "Import Budgets from Pelgrave");
    std::vector<double> balance;
    for (int m = 1; m <= 5; ++m) balance.push_back(Budget(2290, m));
    EXPECT_EQ(balance, (std::vector<double>{100, 50, -30, 0, 0}));
    for (int row : {123, 2163, 2385})
        for (int m : {1, 12}) EXPECT_TRUE(BudgetEmpty(row, m)) << row << "/" << m;
    EXPECT_EQ(Budget(2283, 1), 22831);
    EXPECT_EQ(Budget(2284, 12), 22852);  // just above the balances: twelve figures as imported
    EXPECT_EQ(Budget(2397, 3), 23973);   // below them likewise
    EXPECT_EQ(Budget(5, 1), 51);
}

// The wide column block J:U for the groups Dravel and Tolverin and the customers Ovik and
// Quenmor; H:S for every other company.
TEST_F(BudgetImportTest, ColumnBlockFollowsGroupAndCustomer) {
    struct Case {
        const char* group;
        const char* customer;
        double first;  // month 1 of line 3160
    };
    const std::vector<Case> cases = {
        {"Standard", "", 8000 + 3160},
        {"Standard", "Vesk", 8000 + 3160},
        {"Tolverin", "", 31601},
        {"Standard", "Ovik", 31601},
    };
    const std::string path = Pelvalues();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.customer);
        Settings("N", c.customer);
        Session().LayoutGroup = LayoutOf(c.group);
        Run(path);
        EXPECT_EQ(Budget(3160, 1), c.first);
    }
}

// Quenmor: last year's schedule months of SH lines 1715-2969 come from pelextra.vts beside
// the chosen file, laid out by maplan.vts.
TEST_F(BudgetImportTest, QuenmorTakesScheduleMonthsFromTheExtraFile) {
    Settings("N", "Quenmor");
    namespace mp = corvanel::maplan;
    Book extra;
    extra.SetSheetCount(8);
    for (int s = mp::kFirstBlockSheet; s <= mp::kLastBlockSheet; ++s)
        for (int k : {0, 5})
            for (int j : {1, 25})
                for (int m : {1, 12}) SetCellNumber(extra, mp::BlockCell(s, k, j, m), s * 100000 + k * 1000 + j * 10 + m);
    extra.SetCellText(3, mp::BlockRowOf(2, 4), mp::BlockCol(6), "1,250.00");  // as text
    extra.WriteFile(root.File("pelextra.vts"), FileType::Workbook);
    WithBook(Site("mahist.vts"), [](Book& b) { b.SetCellNumber(mh::kLastYear, 1714, 34, 77); });
    Run(Pelvalues());
    Book h;
    h.ReadFile(Site("mahist.vts"));
    const auto lastYear = [&](int row, int m) { return h.CellNumber(mh::kLastYear, row, mh::ScheduleMonthCol(m)); };
    EXPECT_EQ(lastYear(1715, 1), 200011);        // sheet 2, section 58, line 1
    EXPECT_EQ(lastYear(2969, 12), 805262);       // sheet 8, section 99, line 25
    EXPECT_EQ(lastYear(mp::ShRowOf(3, 2, 4), 6), 1250);
    EXPECT_EQ(lastYear(1714, 1), 77);            // above the block: kept
    EXPECT_EQ(Session().PickedPath, root.File("pelextra.vts"));
}

// Dravel: J2950:U2950 of the chosen file goes into madate.vts N4:Y4, with the budget.
TEST_F(BudgetImportTest, DravelTakesThePeriodValues) {
    Settings("N");
    Session().LayoutGroup = Layout::Dravel;
    Run(Pelvalues());
    for (int m : {1, 12}) EXPECT_EQ(CellNumberOf(Company("madate.vts"), madate::BudgetValue(m)), m);
    EXPECT_EQ(Budget(5, 1), 51);
}

// A Cancel writes nothing and says nothing; a failure anywhere writes nothing either, and a
// Pelgrave file without its sheet 22 is refused by what it lacks.
TEST_F(BudgetImportTest, CancelAndFailuresLeaveTheWorkbooks) {
    const std::string hist = Bytes(Site("mahist.vts")), date = Bytes(Company("madate.vts"));
    Settings("N");
    dialogs.ExpectModal("FindPath", [](QDialog& w) {
        Click(w, "Cancel");
        return w.result();
    });
    exports::ImportBudgets({MaParam, Temp, MaHist, MaPlan, MaDate});
    dialogs.Verify();
    EXPECT_EQ(Bytes(Site("mahist.vts")), hist);

    Run(root.File("missing.vts"), false);

    Session().LayoutGroup = Layout::Dravel;
    Book source;
    PutLines(source, 1, 5);
    source.WriteFile(root.File("budget.xlsx"), FileType::Excel);
    dialogs.ExpectModal("FindPath", [&](QDialog& w) {
        SetText(w, "Text1", root.File("budget.xlsx"));
        Click(w, "OK");
        return w.result();
    });
    dialogs.ExpectMessage({"The file " + root.File("budget.xlsx") +
                               " has no sheet 22, so it is not a Pelgrave budget values file - nothing has been imported",
                           "Import Error", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    exports::ImportBudgets({MaParam, Temp, MaHist, MaPlan, MaDate});
    dialogs.Verify();
    EXPECT_TRUE(Unchanged(Site("mahist.vts"), hist));
    EXPECT_TRUE(Unchanged(Company("madate.vts"), date));
}

// A Dravel company set up stand-alone imports an ordinary one-sheet Excel budget: the
// figures arrive, and the user learns that the period values, which such a file does not
// hold, are unchanged.
TEST_F(BudgetImportTest, DravelImportsAnOrdinaryExcelBudget) {
    const std::string date = Bytes(Company("madate.vts"));
    Settings("Y");
    Session().LayoutGroup = Layout::Dravel;
    Book source;
    PutLines(source, 1, 5);
    source.WriteFile(root.File("budget.xlsx"), FileType::Excel);
    dialogs.ExpectModal("FindPath", [&](QDialog& w) {
        SetText(w, "Text1", root.File("budget.xlsx"));
        Click(w, "OK");
        return w.result();
    });
    dialogs.ExpectMessage({"The file " + root.File("budget.xlsx") +
                               " holds no Dravel budget period values (sheet 22, J2950:U2950): the period values "
                               "in madate.vts are unchanged",
                           "Import Budgets", Buttons::OK, Icon::Information, 1},
                          AnswerOK);
    dialogs.ExpectMessage(kDone, AnswerOK);
    exports::ImportBudgets({MaParam, Temp, MaHist, MaPlan, MaDate});
    dialogs.Verify();
    EXPECT_EQ(Budget(5, 1), 51);
    EXPECT_EQ(Budget(3160, 12), 31612);
    EXPECT_TRUE(Unchanged(Company("madate.vts"), date));
}

}  // namespace
}  // namespace corvanel::test
