/*
 * Tests the schedule history export by writing a real Excel file and reading it back, then feeding
 * that file to the matching import. The fixture seeds the current year's months in madata.vts and
 * last year's in mahist.vts, with different figures, so the source of an exported number can be
 * told from its value. Both tests export through one helper that plays the path dialog and the
 * closing message.
 */
#include <gtest/gtest.h>

#include <QDialog>

#include <string>
#include <vector>

#include "exports/hist_fixture.h"
#include "exports/sched_hist_export.h"
#include "exports/sched_hist_import.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using madata::ShCell;

class SchedExportTest : public HistTest {
protected:
    // The "Y" format with number 012 gives the offered names their "012" prefix, and the folder
    // setting keeps the files in the test's root.
    SchedExportTest() {
        WithBook(Company("maparam.vts"), [&](Book& b) {
            SetCellText(b, maparam::SiteExportFormat.Of(1), "Y");
            SetCellText(b, maparam::SiteId.Of(1), "012");
            SetCellText(b, maparam::SiteExportFolder.Of(1), root.Folder());
        });
        // Row 6000 is the last row exported and 6001 the first left behind; 11, 12 and 13 tell the
        // three figures apart.
        WithBook(Site("madata.vts"), [](Book& b) {
            SetCellText(b, ShCell(5, madata::sh::Text), "STOCK LINE");
            SetCellNumber(b, ShCell(5, madata::MonthTotalCol(1)), 11);
            SetCellNumber(b, ShCell(6000, madata::MonthTotalCol(12)), 12);
            SetCellNumber(b, ShCell(6001, madata::MonthTotalCol(1)), 13);
        });
        // Month 1 of the same line, but 21 where the current year has 11.
        WithBook(Site("mahist.vts"), [](Book& b) {
            SetCellNumber(b, mahist::At(mahist::kLastYear, 5, mahist::ScheduleMonthCol(1)), 21);
        });
    }
    // Runs the export through the path dialog; returns the offered text and the caption.
    std::pair<std::string, std::string> Run(bool lastYear, const std::string& path) {
        std::string offered, caption;
        dialogs.ExpectModal("FindPath", [&](QDialog& w) {
            caption = w.windowTitle().toStdString();
            // The offered name must be read before the next line replaces it with the path wanted
            // by the test.
            offered = TextOf(w, "Text1");
            SetText(w, "Text1", path);
            Click(w, "OK");
            return w.result();
        });
        // Gives just the fixed start of the text, since the saved path follows it.
        dialogs.ExpectMessageContaining({"The Excel file has been saved as - ", "File Export", Buttons::OK,
                                         Icon::Information, 1},
                                        AnswerOK);
        exports::ExportScheduleHistory({MaParam, MaDate, MaData, MaHist, Temp}, lastYear);
        dialogs.Verify();
        return {offered, caption};
    }
};

// Texts, codes and months by SH row; row 3's captions from the data workbook in both years;
// rows past 6000 stay behind.
TEST_F(SchedExportTest, ExportsLinesAndTheYearsMonths) {
    Book data;
    data.ReadFile(Site("madata.vts"));
    // Caption and code are taken from the template's own data, so the test does not depend on
    // their wording.
    const std::string monthCaption = CellText(data, madata::MonthCaption(1));
    const std::string code = CellText(data, ShCell(5, madata::sh::Code));
    // An empty caption would equal an empty cell and make the comparison below meaningless.
    ASSERT_FALSE(monthCaption.empty());
    struct Case {
        bool lastYear;
        const char* name;
        const char* caption;
        double first;  // month 1 of SH line 5
    };
    const std::vector<Case> cases = {
        {false, "012Current Year Schedule Data.xlsx", "Export Schedule History for Current Year", 11},
        {true, "012Last Year Schedule Data.xlsx", "Export Schedule History for Last Year", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root.File(c.name);
        const auto [offered, caption] = Run(c.lastYear, path);
        EXPECT_TRUE(offered.ends_with(std::string("/") + c.name)) << offered;
        EXPECT_EQ(caption, c.caption);
        Book out;
        out.ReadFile(path);
        EXPECT_EQ(out.SheetCount(), 1);
        EXPECT_EQ(out.CellText(1, 5, 1), "STOCK LINE");
        // In the file the text is in column 1, the code in 3 and the months from 5 on, so month 12
        // is in column 5 + 11 = 16.
        EXPECT_EQ(out.CellText(1, 5, 3), code);
        EXPECT_EQ(out.CellNumber(1, 5, 5), c.first);
        EXPECT_EQ(out.CellText(1, 3, 5), monthCaption);
        // The 13 seeded on this row must not arrive.
        EXPECT_TRUE(out.CellIsEmpty(1, 6001, 5));
        EXPECT_EQ(out.LastRow(1), 6000);
        out.SetActiveSheet(1);
        EXPECT_EQ(out.ColWidth(1), 10240);
        // The 12 on row 6000 was seeded for the current year alone.
        if (!c.lastYear) {
            EXPECT_EQ(out.CellNumber(1, 6000, 16), 12);
        }
    }
}

// What the export writes, the import takes back: the current year's months return to the
// data workbook after they were lost there.
TEST_F(SchedExportTest, ImportReadsWhatTheExportWrote) {
    const std::string name = "012Current Year Schedule Data.xlsx";
    Run(false, root.File(name));
    // Clears both figures after the export, so the 11 and 12 found at the end can only have come
    // from the file.
    WithBook(Site("madata.vts"), [](Book& b) {
        SetCellNumber(b, ShCell(5, madata::MonthTotalCol(1)), 0);
        SetCellNumber(b, ShCell(6000, madata::MonthTotalCol(12)), 0);
    });
    dialogs.ExpectMessage({"Are you sure you want to import the schedule history for the current year? - "
                           "This will overwrite any existing history",
                           "Import Schedule History", Buttons::YesNo, Icon::Critical, 2},
                          AnswerYes);
    // The picker lists the root folder, which is where the export above put the file.
    dialogs.ExpectModal("FindFile", PickFile(name));
    exports::ImportScheduleHistory({Temp, MaData, MaHist, MaDate, MaReport}, false);
    dialogs.Verify();
    // Read from the workbook on disk, which shows that the import saved its result.
    EXPECT_EQ(CellNumberOf(Site("madata.vts"), ShCell(5, madata::MonthTotalCol(1))), 11);
    EXPECT_EQ(CellNumberOf(Site("madata.vts"), ShCell(6000, madata::MonthTotalCol(12))), 12);
}

}  // namespace
}  // namespace corvanel::test
