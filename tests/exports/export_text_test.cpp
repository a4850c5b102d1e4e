// The group text file: the standard layout's lines from the data workbook, the department
// table, the validation question, and the template layout of the group Tolverin with its
// dropped lines and its refusal on unmapped codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "exports/commands.h"
#include "exports/export_fixture.h"
#include "exports/export_text.h"
#include "exports/export_text_template.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/matext.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// The rows of sheet 1 whose column `col` holds the number n.
std::vector<int> RowsWith(const Book& b, int col, double n) {
    // Row numbers come back in ascending order. The empty test comes first so that a blank cell
    // does not count as a match when n is 0.
    std::vector<int> rows;
    for (int r = 1; r <= b.LastRow(1); ++r)
        if (!b.CellIsEmpty(1, r, col) && b.CellNumber(1, r, col) == n) rows.push_back(r);
    return rows;
}

// Splits each line at its tabs. An empty cell between two tabs is kept, but one after the last tab
// is not: "a\t\tb" gives three cells and "a\t" gives one. Callers therefore check a line's size
// before indexing it.
std::vector<std::vector<std::string>> TextLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        lines.push_back(cells);
    }
    return lines;
}

// An account line at MA row 100, a heading at 101, a schedule line at SH row 10 marked
// "Not Used", and a code too high to keep at row 102.
void FillData(Book& d) {
    // Account lines and schedule lines share this sheet side by side: accounts have their texts in
    // columns 1 and 2 and their code in 3, schedules have their text in 27, their mark in 28 and
    // their code in 29. Row 10 can thus hold a schedule line whatever account line stands there.
    const int s = madata::kData;
    d.SetCellText(s, 1, 1, "HEAD A");
    d.SetCellText(s, 1, 3, "HEAD C");
    d.SetCellNumber(s, 1, 14, 14);
    d.SetCellNumber(s, 1, 17, 17);
    d.SetCellNumber(s, 1, 20, 20);
    d.SetCellText(s, 100, 1, "SALES");
    d.SetCellText(s, 100, 2, "NEW");
    d.SetCellNumber(s, 100, 3, 100);
    d.SetCellNumber(s, 100, 14, 1234);
    d.SetCellNumber(s, 100, 15, 1000);
    d.SetCellNumber(s, 100, 19, 300);
    d.SetCellNumber(s, 100, 23, 2300);
    d.SetCellText(s, 100, 51, "X51");
    d.SetCellText(s, 101, 1, "HEADING ONLY");
    // With no code in column 3 the row counts as a heading, which the standard layout has to drop.
    d.ClearCell(s, 101, 3);
    d.SetCellText(s, 102, 1, "TOO HIGH");
    d.SetCellNumber(s, 102, 3, 6100);
    d.SetCellText(s, 10, 27, "DEMO STOCK");
    d.SetCellText(s, 10, 28, "Not Used");
    d.SetCellNumber(s, 10, 29, 10);
    d.SetCellNumber(s, 10, 32, 55);
}

// The members data and heads are copies in memory for tests that call the builders directly. Run
// works from the workbooks on disk, so a test using it has to make its changes again through
// WithBook.
class TextExport : public ExportTest {
protected:
    TextExport() {
        data.ReadFile(SitePath("madata.vts"));
        heads.ReadFile(SitePath("mahead.vts"));
        FillData(data);
        const mahead::TextFileDepartments& t = mahead::TextFileDepartmentTable;
        // A table of the test's own in place of the shipped one.
        heads.SetActiveSheet(mahead::kHeadings);
        // ClearRange is given no sheet and works on the one made active just before. Clearing
        // columns 22 to 24 for the whole table keeps shipped ranges from naming departments for
        // the test's lines.
        heads.ClearRange(t.Row(1), 22, t.Row(mahead::kTextFileDepartments), 24, ClearKind::Contents);
        SetCellText(heads, t.Text(1), "new cars");
        // The range 90 to 110 takes in the account line at row 100, which is how that line gets
        // its department.
        SetCellNumber(heads, t.FirstRow(1), 90);
        SetCellNumber(heads, t.LastRow(1), 110);
        SetCellText(heads, t.Text(2), "stock");
        // Schedule rows are numbered on from the last account row, 3124, so schedule row 10 is
        // addressed as 3134.
        SetCellNumber(heads, t.FirstRow(2), 3124 + 10);
        SetCellNumber(heads, t.LastRow(2), 3124 + 10);
        // The last numbered account line: the schedule lines take its site number and month.
        int lastAccount = 0;
        for (int r = 3; r <= 3124; ++r) {
            // Uses the limits for a numbered line, above 4 and below 6100, so the 6100 at row 102
            // is passed over. The last match wins, and row 100 ensures there is at least one.
            const double code = data.CellNumber(madata::kData, r, 3);
            if (code > 4 && code < 6100) lastAccount = r;
        }
        SetCellText(heads, t.Text(3), "balance");
        SetCellNumber(heads, t.FirstRow(3), lastAccount);
        SetCellNumber(heads, t.LastRow(3), lastAccount);
        SetCellText(heads, t.Text(4), "nowhere");   // no rows: addresses nothing
    }
    void Run() {
        CommandTable table;
        RegisterExportsCommands(table);
        (*table.Find("mnuExportText"))(window);
    }
    Book data, heads, text;
    Corvanel window;
};

TEST_F(TextExport, StandardLayoutKeepsNumberedLinesWithTheirColumns) {
    // Rebuilds sheet 1 of data in place, so the checks below read the export's columns and no
    // longer those FillData wrote to.
    exports::BuildGroupText(data, heads, "123", "JAN 19");
    const int s = 1;
    EXPECT_EQ(data.CellText(s, 1, 1), "SITE NO");
    EXPECT_EQ(data.CellText(s, 1, 3), "DEPT");
    EXPECT_EQ(data.CellText(s, 1, 4), "HEAD A");
    EXPECT_EQ(data.CellText(s, 1, 5), "HEAD C");
    // One heading is spread over each group of value columns: 14 over three, 17 over three and 20
    // over four.
    for (int c : {6, 7, 8}) EXPECT_EQ(data.CellNumber(s, 1, c), 14) << c;
    for (int c : {9, 10, 11}) EXPECT_EQ(data.CellNumber(s, 1, c), 17) << c;
    for (int c : {12, 13, 14, 15}) EXPECT_EQ(data.CellNumber(s, 1, c), 20) << c;

    // Lines are found by their code in column 5, since dropping rows changes the row numbers.
    const std::vector<int> account = RowsWith(data, 5, 100);
    ASSERT_EQ(account.size(), 1u);
    const int a = account[0];
    EXPECT_GE(a, 3);
    EXPECT_EQ(data.CellText(s, a, 1), "123");
    EXPECT_EQ(data.CellText(s, a, 2), "JAN 19");
    EXPECT_EQ(data.CellText(s, a, 3), "NEW CARS");
    EXPECT_EQ(data.CellText(s, a, 4), "SALES NEW");
    // Value columns move left by 8: 14 goes to 6, 15 to 7, 19 to 11 and 23 to 15. The text from
    // column 51 follows directly in 16.
    EXPECT_EQ(data.CellNumber(s, a, 6), 1234);
    EXPECT_EQ(data.CellNumber(s, a, 7), 1000);
    EXPECT_EQ(data.CellNumber(s, a, 11), 300);
    EXPECT_EQ(data.CellNumber(s, a, 15), 2300);
    EXPECT_EQ(data.CellText(s, a, 16), "X51");

    // Schedule codes are raised by 5000 to keep them apart from account codes, so code 10 becomes
    // 5010.
    const std::vector<int> schedule = RowsWith(data, 5, 5010);
    ASSERT_EQ(schedule.size(), 1u);   // kept although "Not Used"
    const int r = schedule[0];
    EXPECT_GT(r, a);
    EXPECT_EQ(data.CellText(s, r, 4), " DEMO STOCK");
    EXPECT_EQ(data.CellNumber(s, r, 6), 55);
    EXPECT_EQ(data.CellText(s, r, 3), "STOCK");
    EXPECT_EQ(data.CellText(s, r, 1), "123");

    for (int row = 2; row <= data.LastRow(s); ++row) {
        // The trailing space belongs to the comparison: the two text columns are joined with a
        // space, so a heading with an empty second column would read "HEADING ONLY ".
        EXPECT_NE(data.CellText(s, row, 4), "HEADING ONLY ") << row;
        // Searching backwards from position 0 finds a match only at the very start, so this
        // rejects the text whatever follows it.
        EXPECT_NE(data.CellText(s, row, 4).rfind("TOO HIGH", 0), 0u) << row;
    }
    // Account codes up to the first schedule line, schedule codes (+5000) with the site
    // number and month from there to the last line.
    int firstSchedule = 0;
    for (int row = 3; row <= data.LastRow(s) && !firstSchedule; ++row)
        if (data.CellNumber(s, row, 5) > 5000) firstSchedule = row;
    // Also fails when no schedule line was found, because firstSchedule is then still 0.
    ASSERT_GT(firstSchedule, a);
    for (int row = 3; row < firstSchedule; ++row) EXPECT_LT(data.CellNumber(s, row, 5), 5000) << row;
    for (int row = firstSchedule; row <= data.LastRow(s); ++row) {
        // Codes up to 4 are not kept, so the lowest schedule code possible is 5 + 5000 = 5005.
        EXPECT_GT(data.CellNumber(s, row, 5), 5004) << row;
        EXPECT_EQ(data.CellText(s, row, 2), "JAN 19") << row;
    }
}

TEST_F(TextExport, ValidationQuestionComesFirstAndNoStops) {
    // A count other than zero raises the question. After No neither a path dialog nor a closing
    // message is expected, and the folder has to stay empty.
    WithBook(SitePath("madata.vts"), [](Book& d) { SetCellNumber(d, madata::ChecksFailing, 2); });
    dialogs.ExpectMessage({"There are validation entries that do not agree - please review these before exporting "
                           "accounts - continue with export?",
                           "Data Validation", Buttons::YesNo, Icon::Exclamation, 1},
                          AnswerNo);
    Run();
    dialogs.Verify();
    EXPECT_TRUE(fs::is_empty(OutFolder()));
}

TEST_F(TextExport, WritesTheFileWithTheCurrentMonth) {
    WithBook(SitePath("madata.vts"), [](Book& d) { FillData(d); });
    SetExportSettings({"N", "Group", "77", OutFolder()});
    // The file's month joins the month word to the last two digits of the caption's year: "MAR"
    // and "March 2021" give "MAR 21".
    SetPeriod("MAR", "March 2021");
    WithBook(SitePath("madata.vts"), [](Book& d) { SetCellNumber(d, madata::ChecksFailing, 1); });
    WithBook(SitePath("mahead.vts"), [](Book& h) {
        const mahead::TextFileDepartments& t = mahead::TextFileDepartmentTable;
        SetCellText(h, t.Text(1), "new cars");
        SetCellNumber(h, t.FirstRow(1), 90);
        SetCellNumber(h, t.LastRow(1), 110);
    });
    dialogs.ExpectMessageContaining({"continue with export?", "Data Validation", Buttons::YesNo, Icon::Exclamation, 1},
                                    AnswerYes);
    const std::string path = OutFolder() + "/Group.txt";
    // The offered path is the stored folder and name with .txt added, and the same path is typed
    // back.
    ExpectPath(path, "Export Text File", path);
    ExpectSaved("The Group text file has been saved as - ", path);
    Run();
    dialogs.Verify();
    const auto lines = TextLines(path);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0][0], "SITE NO");
    bool found = false;
    for (const auto& l : lines)
        if (l.size() > 5 && l[4] == "100") {
            found = true;
            EXPECT_EQ(l[0], "77");
            EXPECT_EQ(l[1], "MAR 21");
            EXPECT_EQ(l[3], "SALES NEW");
        }
    // Without this the test would pass on a file that lacks the account line, as the checks in the
    // loop would not run.
    EXPECT_TRUE(found);
}

class TolverinText : public TextExport {
protected:
    // Runs after the base constructors have entered the site, and makes Run take the template
    // layout instead of the standard one.
    TolverinText() { Session().LayoutGroup = Layout::Tolverin; }
};

TEST_F(TolverinText, TemplateLinesAreStampedAndThinnedOut) {
    // The 105 stored here is the row of the 999 below, the control total expected in column 7 of
    // the last line.
    data.SetCellNumber(madata::kControls, 7, 9, 105);
    data.SetCellNumber(madata::kControls, 105, 5, 999);
    ASSERT_TRUE(exports::BuildTemplateText(text, data, heads, "123", "JAN 19"));
    EXPECT_EQ(text.SheetCount(), 1);
    const std::vector<int> account = RowsWith(text, 5, 100);
    ASSERT_EQ(account.size(), 1u);
    const int a = account[0];
    EXPECT_EQ(text.CellText(1, a, 1), "123");
    EXPECT_EQ(text.CellText(1, a, 2), "JAN 19");
    EXPECT_EQ(text.CellText(1, a, 3), "NEW CARS");   // from the headings' table, as the standard file
    EXPECT_EQ(text.CellText(1, a, 4), "SALES NEW");
    EXPECT_EQ(text.CellNumber(1, a, 6), 1234);
    // The month is the difference of the first two value columns in the data: 1234 - 1000 = 234.
    EXPECT_EQ(text.CellNumber(1, a, 7), 234);        // the month's value
    EXPECT_EQ(text.CellNumber(1, a, 8), 300);        // the budget, in H once H has gone
    // The joined text has to be a plain value by now, not a formula.
    EXPECT_FALSE(text.CellIsFormula(1, a, 4));
    const std::vector<int> schedule = RowsWith(text, 5, 5010);
    ASSERT_EQ(schedule.size(), 1u);
    EXPECT_EQ(text.CellText(1, schedule[0], 3), "STOCK");
    // The last line carries the control total and stays; no row is left without a code.
    const int last = text.LastRow(1);
    EXPECT_EQ(text.CellNumber(1, last, 7), 999);
    for (int r = 2; r < last; ++r) EXPECT_NE(text.CellNumber(1, r, 5), 0) << r;
    // Losing H moves the later columns one place left, BUDGET from 9 to 8 and TYPE from 11 to 10.
    EXPECT_EQ(text.CellText(1, 1, 8), "BUDGET");     // H and L:O are gone
    EXPECT_EQ(text.CellText(1, 1, 10), "TYPE");
    EXPECT_TRUE(text.CellIsEmpty(1, 1, 11));
}

TEST_F(TolverinText, LinesOutsideTheTemplatesRangeAreLeftAlone) {
    WithBook(root.File("matext.vts"), [](Book& t) {
        // A first row of 50 after a last row of 40 makes an empty range, so no line is stamped or
        // dropped. Row 45, between the two, shows this by having no site number.
        SetCellNumber(t, matext::FirstLineRow, 50);
        SetCellNumber(t, matext::LastLineRow, 40);
    });
    ASSERT_TRUE(exports::BuildTemplateText(text, data, heads, "123", "JAN 19"));
    EXPECT_EQ(text.LastRow(1), matext::kLastLine);   // nothing dropped
    EXPECT_EQ(text.CellText(1, 45, 1), "");
}

TEST_F(TolverinText, UnmappedCodesAbortWithTheTemplateKeptForSupport) {
    WithBook(SitePath("madata.vts"), [](Book& d) {
        FillData(d);
        d.SetCellText(1, 200, 4, "M");      // a line of month values ...
        d.ClearCell(1, 200, 3);             // ... without its code
        d.SetCellNumber(1, 200, 14, 50);
        // With no failing checks the validation question is not raised, so the path dialog is the
        // first one expected.
        SetCellNumber(d, madata::ChecksFailing, 0);
    });
    SetExportSettings({"N", "Group", "77", OutFolder()});
    // The path is asked for before the unmapped codes are reported, so this answer has to be
    // queued even though no file is written there.
    ExpectPath(OutFolder() + "/Group.txt");
    dialogs.ExpectMessage({"WARNING - The text file contains 1 unmapped codes - the export will be aborted - you "
                           "should contact support for assistance",
                           "Export Error", Buttons::OK, Icon::Critical},
                          AnswerOK);
    Run();
    dialogs.Verify();
    EXPECT_FALSE(fs::exists(OutFolder() + "/Group.txt"));
    Book kept;
    kept.ReadFile(root.File("textexporterror.xlsx"));
    // The kept workbook holds the same 1 that the message gives as the number of unmapped codes.
    EXPECT_EQ(kept.CellNumber(1, 11, 14), 1);
}

}  // namespace
}  // namespace corvanel::test
