// The weekly management controls: the template's figures from a company summary and the
// day counts in either style, and the window's print, export and kept day counts.
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/book.h"
#include "session/session_state.h"
#include "support/pdf_prints.h"
#include "templates/session_templates.h"
#include "viewing/viewing_fixture.h"
#include "viewing/week_control.h"
#include "support/named_cells.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"
#include "workbooks/maweek.h"

namespace corvanel::test {
namespace {

using namespace maweek;

// A company summary in the Standard layout's columns: a line on page 1 (source row 6) and
// one on page 2 (source row 106), a line out of use (row 7) and the summary's title.
void Summary(Book& week) {
    const int s = SourceSheet;
    const mareport::Columns& c = mareport::StandardColumns;
    week.SetCellText(s, mareport::kCaptionRow, 1, "DEMO MOTORS");
    // The month after the dash is what the report's note has to show.
    week.SetCellText(s, mareport::kTitleRow, 1, "COMPANY SUMMARY - June 2026");
    week.SetCellText(s, mareport::kHeadingRow, c.text, "Description");
    week.SetCellText(s, 6, c.text, "NEW CARS");
    week.SetCellNumber(s, 6, c.monthActual, 500);
    week.SetCellNumber(s, 6, c.monthBudget, 1000);
    week.SetCellNumber(s, 6, c.ytdActual, 3000);
    week.SetCellNumber(s, 6, c.ytdBudget, 6000);
    week.SetCellNumber(s, 6, c.monthLy, 400);
    week.SetCellNumber(s, 6, c.ytdLy, 2500);
    week.SetCellText(s, 7, c.text, "UNUSED LINE");
    // An H in both marker columns puts the line out of use, although it has a text.
    week.SetCellText(s, 7, c.marker1, "H");
    week.SetCellText(s, 7, c.marker2, "H");
    week.SetCellText(s, 106, c.text, "SERVICE");
    week.SetCellNumber(s, 106, c.monthBudget, 200);
}

TEST(WeekTemplate, FiguresOfEitherStyle) {
    struct Case { int style; double total, days; };
    // Half of the month has gone in the first case and a quarter in the second, so a share fixed
    // at one half would fail.
    for (const Case c : {Case{1, 20, 10}, Case{2, 20, 5}}) {
        SCOPED_TRACE(c.style);
        Book week;
        // The template comes first, then the summary its formulas read, then the day counts.
        // Recalc has to follow all three.
        templates::BuildMaweek(week);
        Summary(week);
        const StyleCells& cells = CellsOf(c.style);
        SetCellNumber(week, cells.TotalDays(), c.total);
        SetCellNumber(week, cells.CumulativeDays(), c.days);
        week.Recalc();
        const int s = ReportSheet;
        EXPECT_EQ(CellText(week, cells.Note()), "June 2026");
        // Source row 6 comes out in report row 7, and the unused row 7 in row 8.
        EXPECT_EQ(week.CellText(s, 7, 1), "NEW CARS");
        EXPECT_EQ(week.CellNumber(s, 7, 2), 1000);
        // With 5 of 20 days gone the share is 0.25: a budget of 1000 gives 250 to date, the actual
        // 500 is 250 over it, and the projected month is 500 / 0.25 = 2000.
        const double gone = c.days / c.total;
        EXPECT_DOUBLE_EQ(week.CellNumber(s, 7, 3), 1000 * gone);          // budget to date
        EXPECT_EQ(week.CellNumber(s, 7, 4), 500);                         // actual to date
        EXPECT_DOUBLE_EQ(week.CellNumber(s, 7, 5), 500 - 1000 * gone);
        EXPECT_DOUBLE_EQ(week.CellNumber(s, 7, 7), 500 / gone);           // projected month
        // The month's full budget is taken out of the year to date and only the elapsed share put
        // back: 6000 - 1000 + 250 = 5250.
        EXPECT_DOUBLE_EQ(week.CellNumber(s, 7, 9), 6000 - 1000 + 1000 * gone);
        EXPECT_EQ(week.CellNumber(s, 7, 10), 3000);
        // The last-year figures belong to style 2 only; style 1 leaves the column blank.
        if (c.style == 2) {
            EXPECT_EQ(week.CellNumber(s, 7, 13), 400);
            EXPECT_EQ(week.CellNumber(s, 7, 14), 2500);
        } else {
            EXPECT_EQ(week.CellText(s, 7, 13), "");
        }
        // The out-of-use line and the empty rows carry both markers; the lines none.
        EXPECT_EQ(week.CellText(s, 8, cells.marker1), "H");
        EXPECT_EQ(week.CellText(s, 8, cells.marker2), "H");
        EXPECT_EQ(week.CellText(s, 20, cells.marker1), "H");
        EXPECT_EQ(week.CellText(s, 7, cells.marker1), "");
        // Page 2 of the summary follows page 1 of the report.
        const int page2 = c.style == 2 ? 86 : 66;
        EXPECT_EQ(week.CellText(s, page2, 1), "SERVICE");
        EXPECT_EQ(week.CellText(s, page2, cells.marker1), "");
    }
}

// The day counts, the style and the export settings live in the company's maparam.vts, which these
// tests set before the window opens and read again after it has closed.
class WeeklyControlsTest : public ViewingTest {
protected:
    std::string Param() const { return companyFolder + "maparam.vts"; }
};

TEST_F(WeeklyControlsTest, PrintKeepsTheDayCountsAndHidesMarkedRows) {
    // The window fills its boxes from these counts, so they are stored before it opens. They
    // differ from the ones typed later, which shows that the print replaces them.
    WithBook(Param(), [](Book& b) {
        SetCellNumber(b, maparam::DaysInMonth, 22);
        SetCellNumber(b, maparam::CumulativeDays, 9);
    });
    PdfPrints prints(root.File("prints"));
    dialogs.ExpectModal("WeekControl", [&](QDialog& w) {
        auto& week = static_cast<WeeklyControlsWindow&>(w);
        EXPECT_EQ(TextOf(w, "Text1"), "22");
        EXPECT_EQ(TextOf(w, "Text2"), "9");
        EXPECT_EQ(TextOf(w, "Label4"), "NB - You must generate the accounts for month ending " +
                                           CellText(week.weeklyReport_, Style1.Note()) +
                                           " using the latest download file before printing the weekly report");
        SetText(w, "Text1", "20");
        SetText(w, "Text2", "10");
        // Two copies come out as two PDF files, counted after the window has closed.
        SetText(w, "Text3", "2");
        // The box opens during the click on PrintWeek and so has to be expected before it.
        dialogs.ExpectMessageContaining({"The print has been saved as - ", "Print Weekly Management Controls",
                                         Buttons::OK, Icon::Information, 1},
                                        AnswerOK);
        Click(w, "PrintWeek");
        // The typed counts must reach the report itself, in the cells of style 1, and not only the
        // parameter file.
        EXPECT_EQ(CellNumber(week.weeklyReport_, Style1.TotalDays()), 20);
        EXPECT_EQ(CellNumber(week.weeklyReport_, Style1.CumulativeDays()), 10);
        EXPECT_TRUE(week.weeklyReport_.RowHidden(100));
        // Ends at L, the twelfth column; the last-year figures of style 2 would start in the next
        // one.
        EXPECT_EQ(week.weeklyReport_.PrintAreaRef(), "A1:L123");
        return w.result();
    });
    ShowWeekControls(nullptr);
    EXPECT_EQ(prints.Files().size(), 2u);
    EXPECT_EQ(CellNumberOf(Param(), maparam::DaysInMonth), 20);
    EXPECT_EQ(CellNumberOf(Param(), maparam::CumulativeDays), 10);
}

TEST_F(WeeklyControlsTest, CopiesAreAWholeNumberFrom0To99AsInThePrintDialog) {
    PdfPrints prints(root.File("prints"));
    dialogs.ExpectModal("WeekControl", [&](QDialog& w) {
        // 100 is the first number past the range and -1 the first below it. A refusal leaves the
        // window open, so one window serves all five attempts.
        for (const char* wrong : {"100000", "100", "1.5", "-1", "two"}) {
            SCOPED_TRACE(wrong);
            SetText(w, "Text3", wrong);
            dialogs.ExpectMessage({"The number of copies must be a whole number from 0 to 99.",
                                   "Print Weekly Management Controls", Buttons::OK, Icon::Exclamation, 1},
                                  AnswerOK);
            Click(w, "PrintWeek");
        }
        // 0 is within the range: no message is expected, and no file may be made.
        SetText(w, "Text3", "0");
        Click(w, "PrintWeek");
        return w.result();
    });
    ShowWeekControls(nullptr);
    EXPECT_EQ(prints.Files().size(), 0u);
}

TEST_F(WeeklyControlsTest, CancelKeepsTheOldCounts) {
    dialogs.ExpectModal("WeekControl", [&](QDialog& w) {
        SetText(w, "Text1", "31");
        Click(w, "Cancel");
        return w.result();
    });
    ShowWeekControls(nullptr);
    // The 31 typed was dropped, and the file still holds the 0 it had before.
    EXPECT_EQ(CellNumberOf(Param(), maparam::DaysInMonth), 0);
}

TEST_F(WeeklyControlsTest, ExportIsOneSheetOfValuesWithoutWorkingColumns) {
    const std::string out = root.File("exports/012week.xlsx");
    std::filesystem::create_directories(root.File("exports"));
    WithBook(Param(), [](Book& b) {
        // Style 2 brings the last-year columns into the export, which the heading in column 13
        // confirms below.
        SetCellNumber(b, maparam::ReportStyle, 2);
        SetCellText(b, maparam::SiteExportFormat.Of(1), "N");
        // The site's export name starts the file name proposed: "Branch1" gives
        // "Branch1WeekControls.xlsx".
        SetCellText(b, maparam::SiteExportName.Of(1), "Branch1");
    });
    dialogs.ExpectModal("WeekControl", [&](QDialog& w) {
        SetText(w, "Text1", "20");
        SetText(w, "Text2", "5");
        // The path window opens from within the export, so its answers are queued before the
        // click. The proposed path is checked first and then replaced by one in the test's folder.
        dialogs.ExpectModal("FindPath", [&](QDialog& p) {
            EXPECT_NE(TextOf(p, "Text1").find("Branch1WeekControls.xlsx"), std::string::npos)
                << TextOf(p, "Text1");
            SetText(p, "Text1", out);
            Click(p, "OK");
            return p.result();
        });
        dialogs.ExpectMessage({"The Excel file has been saved as - " + out,
                               "File Export",
                               Buttons::OK, Icon::Information, 1},
                              AnswerOK);
        Click(w, "ExportWeek");
        return w.result();
    });
    ShowWeekControls(nullptr);
    Book x;
    x.ReadFile(out);
    ASSERT_EQ(x.SheetCount(), 1);
    EXPECT_EQ(x.SheetName(1), "Weekly Controls");
    EXPECT_EQ(x.CellText(1, 2, 1), "WEEKLY MANAGEMENT CONTROLS");
    // A calculated column of the report. The source sheet isn't exported, so the figures must
    // stand as plain values.
    EXPECT_FALSE(x.CellIsFormula(1, 6, 3));
    EXPECT_EQ(x.CellText(1, 5, 13), "Last Year Month");
    // The six working columns (S to X) are gone: nothing stands beyond O in the day rows.
    for (int col = 16; col <= 30; ++col) EXPECT_EQ(x.CellText(1, 2, col), "") << col;
    // An export stores the day counts just as a print does.
    EXPECT_EQ(CellNumberOf(Param(), maparam::CumulativeDays), 5);
}

}  // namespace
}  // namespace corvanel::test
