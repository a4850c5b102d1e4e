#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "exports/hist_import.h"
#include "exports/hist_fixture.h"
#include "exports/hist_transfer.h"
#include "support/named_cells.h"
#include "workbooks/mahist.h"

namespace corvanel::test {
namespace {

using mahist::Month;

class HistImportTest : public HistTest {
protected:
    // Every year sheet starts with figures of its own: E5 7, E6 42 (the file has nothing
    // there), Q5 500 (the year column) and E4 "keep" above the lines.
    void SeedHistory() {
        WithBook(Site("mahist.vts"), [](Book& b) {
            for (int sheet = mahist::kCurrentYear; sheet <= mahist::kBudget; ++sheet) {
                SetCellNumber(b, Month(sheet, 5, 1), 7);
                SetCellNumber(b, Month(sheet, 6, 1), 42);
                SetCellNumber(b, mahist::At(sheet, 5, mahist::kYearCol), 500);
                SetCellText(b, Month(sheet, 4, 1), "keep");
            }
        });
    }
    void Run(exports::HistoryYearName year) { exports::ImportHistory(year, Temp, MaHist); }
    MessageInfo Question(const std::string& label, const std::string& lower) {
        return {"This will overwrite your " + lower + " data - do you want to continue?",
                "Import " + label + " History", Buttons::YesNo, Icon::Critical, 2};
    }
    MessageInfo Imported(const std::string& label) {
        return {label + " History has been successfully imported.  You must take the [Rebuild "
                        "System] option within [Utilities] to activate these changes",
                "Import History", Buttons::OK, Icon::Information, 1};
    }
};

// Each year lands on its own sheet, from a legacy .xls and from an .xlsx alike: the block
// E5:P3160 of sheet 1 as values, text figures as numbers; nothing outside the block moves.
TEST_F(HistImportTest, FigureBlockReplacesTheYearsMonths) {
    using Y = exports::HistoryYearName;
    struct Case {
        Y year;
        int sheet;
        const char* label;
        const char* lower;
        const char* file;
    };
    const std::vector<Case> cases = {
        {Y::Current, mahist::kCurrentYear, "Current Year", "current year", "hist_figures.xls"},
        {Y::LastYear, mahist::kLastYear, "Last Year", "last year", "hist_figures.xlsx"},
        {Y::Prev1, mahist::kPrev1, "Prev1 Year", "prev1 year", "hist_figures.xls"},
        {Y::Prev2, mahist::kPrev2, "Prev2 Year", "prev2 year", "hist_figures.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SeedHistory();
        Fixture(c.file);
        std::string caption;
        dialogs.ExpectMessage(Question(c.label, c.lower), AnswerYes);
        dialogs.ExpectModal("FindFile", PickFile(c.file, &caption));
        dialogs.ExpectMessage(Imported(c.label), AnswerOK);
        Run(c.year);
        dialogs.Verify();
        EXPECT_EQ(caption, std::string("Import ") + c.label + " History from Excel File");

        Book h;
        h.ReadFile(Site("mahist.vts"));
        const int s = c.sheet;
        EXPECT_EQ(CellValue(h, Month(s, 5, 1)), Value::Number(1234.5));
        EXPECT_EQ(CellValue(h, Month(s, 5, 2)), Value::Number(2345.6));  // "2,345.60"
        // =E5*2 as its value; the legacy reader gets no formula cells from an .xls.
        if (std::string(c.file).ends_with(".xlsx")) {
            EXPECT_EQ(CellValue(h, Month(s, 5, 3)), Value::Number(2469));
        }
        EXPECT_FALSE(CellIsFormula(h, Month(s, 5, 3)));
        EXPECT_EQ(CellValue(h, Month(s, 5, 4)), Value::Number(-300));    // "(300)"
        EXPECT_EQ(CellValue(h, Month(s, 5, 5)), Value::Text("n/a"));
        EXPECT_EQ(CellValue(h, Month(s, 5, 12)), Value::Number(-12.25));
        EXPECT_EQ(CellValue(h, Month(s, 3160, 12)), Value::Number(-1000000));
        EXPECT_TRUE(CellIsEmpty(h, Month(s, 6, 1))) << CellText(h, Month(s, 6, 1));
        // Outside the block: the year column, the rows above and below, the line texts.
        EXPECT_EQ(CellValue(h, mahist::At(s, 5, mahist::kYearCol)), Value::Number(500));
        EXPECT_EQ(CellText(h, Month(s, 4, 1)), "keep");
        EXPECT_TRUE(CellIsEmpty(h, Month(s, 3161, 1)));
        EXPECT_NE(CellText(h, mahist::At(s, 5, mahist::line::Flag)), "Label");
        // The other years keep their figures.
        for (int other = mahist::kCurrentYear; other <= mahist::kBudget; ++other)
            if (other != s) {
                EXPECT_EQ(CellNumber(h, Month(other, 5, 1)), 7) << "sheet " << other;
            }
        EXPECT_EQ(Session().HistoryLabel, c.label);
        EXPECT_EQ(Session().SheetNumber, s);
    }
}

// No to the question, Cancel in the picker, and a file that is no workbook all leave
// mahist.vts as it was.
TEST_F(HistImportTest, RefusalsAndFailuresChangeNothing) {
    SeedHistory();
    Fixture("hist_figures.xls");
    {
        // A workbook's signature, then nothing that belongs to one.
        std::ofstream(root.File("broken.xls"), std::ios::binary) << "\x89VTS\r\n\x1A\ndamaged";
    }
    const std::string before = Bytes(Site("mahist.vts"));
    struct Case {
        const char* name;
        std::function<void(ScriptedDialogs&)> script;
    };
    const std::vector<Case> cases = {
        {"no", [&](ScriptedDialogs& d) { d.ExpectMessage(Question("Last Year", "last year"), AnswerNo); }},
        {"cancel", [&](ScriptedDialogs& d) {
             d.ExpectMessage(Question("Last Year", "last year"), AnswerYes);
             d.ExpectModal("FindFile", PressCancel());
         }},
        {"unreadable", [&](ScriptedDialogs& d) {
             d.ExpectMessage(Question("Last Year", "last year"), AnswerYes);
             d.ExpectModal("FindFile", PickFile("broken.xls"));
             d.ExpectMessageContaining({"The history could not be imported - nothing has been changed",
                                        "Import History", Buttons::OK, Icon::Exclamation, 1},
                                       AnswerOK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session().PickedPath = root.File("hist_figures.xls");  // left by an earlier operation
        c.script(dialogs);
        Run(exports::HistoryYearName::LastYear);
        dialogs.Verify();
        EXPECT_TRUE(Unchanged(Site("mahist.vts"), before));
    }
}

}  // namespace
}  // namespace corvanel::test
