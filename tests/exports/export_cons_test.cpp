// The site's consolidation exports: the Excel file's fixed blocks and the consolidation
// workbook's frozen data sheets with the report pages on sheet 4.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "consolidation/cons_file.h"
#include "exports/commands.h"
#include "exports/export_cons.h"
#include "exports/export_fixture.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

// Binary mode keeps line-end translation out of the comparison. A file that cannot be opened gives
// an empty string, not an error.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tests of the build functions use these books directly. The menu tests go through Run, which
// passes on only the window, so their input must first be stored in the site's files.
class ConsExports : public ExportTest {
protected:
    ConsExports() {
        SetExportSettings({"N", "North", "", OutFolder()});
        report.ReadFile(SitePath("mareport.vts"));
    }
    // Finds the handler by its menu name and calls it. On an unknown name ASSERT_NE leaves Run
    // alone, before the null handler is used; the calling test goes on.
    void Run(const std::string& name) {
        CommandTable table;
        RegisterExportsCommands(table);
        const CommandTable::Handler* handler = table.Find(name);
        ASSERT_NE(handler, nullptr) << name;
        (*handler)(window);
    }
    Book report, data, out;
    Corvanel window;
};

// Department sheet s puts row r at (s - 1) * 200 + r in the same column; schedule k stacks the
// same way, 50 columns to the right. Sheet 3 row 10 gives 2 * 200 + 10 = 410; schedule 12 row 200
// column 50 gives 2400, column 100.
TEST_F(ConsExports, ExcelBlocksPutEveryReportCellAtAFixedAddress) {
    struct Case {
        int sheet, row, col;        // in the report
        int outRow, outCol;         // in the file
    };
    const Case cases[] = {
        {3, 10, 2, 410, 2},
        {1, 1, 1, 1, 1},
        {25, 200, 50, 5000, 50},
        {mareport::ScheduleSheet(2), 10, 2, 210, 52},
        {mareport::ScheduleSheet(12), 200, 50, 2400, 100},
    };
    for (const Case& c : cases)
        report.SetCellText(c.sheet, c.row, c.col, "cell " + std::to_string(c.sheet) + "/" + std::to_string(c.row));
    // Copied without limits, these two would spill into other blocks: row 201 is where department
    // 2 starts, column 51 where schedule 1 starts.
    report.SetCellText(1, 201, 1, "beyond the block");
    report.SetCellText(1, 10, 51, "beyond the columns");
    report.SetCellFormula(4, 7, 3, "6*7");
    exports::BuildExcelConsolidation(report, out);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outRow);
        EXPECT_EQ(out.CellText(1, c.outRow, c.outCol), "cell " + std::to_string(c.sheet) + "/" + std::to_string(c.row));
    }
    EXPECT_EQ(out.CellText(1, 201, 1), report.CellText(2, 1, 1));   // row 201 is department 2's row 1
    EXPECT_NE(out.CellText(1, 201, 1), "beyond the block");
    EXPECT_NE(out.CellText(1, 10, 51), "beyond the columns");
    EXPECT_EQ(out.CellNumber(1, 607, 3), 42);
    EXPECT_FALSE(out.CellIsFormula(1, 607, 3));
    EXPECT_EQ(out.SheetCount(), 1);
    EXPECT_LE(out.LastRow(1), 5000);
}

TEST_F(ConsExports, ExcelFileFromTheMenu) {
    // Sheet 30 is schedule 5, so row 10 column 2 is looked for at 4 * 200 + 10 = 810, column 52.
    WithBook(SitePath("mareport.vts"), [](Book& r) { r.SetCellText(30, 10, 2, "SCHEDULE FIVE"); });
    WithBook(companyFolder + "maparam.vts", [](Book& p) {
        SetCellText(p, maparam::ScheduleTable.Site(5, 1), "N");   // not used: still exported
    });
    const std::string path = OutFolder() + "/NorthExCons.xlsx";
    // Answers are queued before Run, because the dialogs come up while the command is running.
    ExpectPath(path, "Export Excel File", OutFolder() + "/NorthExCons.xlsx");
    ExpectSaved("The Excel file has been saved as - ", path);
    Run("mnuExportExcelCons");
    dialogs.Verify();
    Book file;
    file.ReadFile(path);
    EXPECT_EQ(file.CellText(1, 810, 52), "SCHEDULE FIVE");
}

// Report sheet s starts at row (s - 1) * 500 + 1 of sheet 4 and brings 499 rows and 100 columns:
// sheet 2 row 499 lands on 999, sheet 25 row 3 on 12003.
TEST_F(ConsExports, ConsolidationFileFreezesDataAndLaysOutPages) {
    data.ReadFile(SitePath("madata.vts"));
    data.SetCellNumber(1, 10, 3, 4);
    data.SetCellFormula(1, 10, 4, "C10*2");
    data.SetCellFormula(1, 10, 51, "C10*3");     // right of the frozen block
    data.SetCellFormula(2, 6101, 1, "1+1");      // below it
    report.SetCellText(1, 1, 1, "PAGE ONE");
    report.SetCellText(2, 1, 1, "PAGE TWO");
    report.SetCellText(2, 499, 100, "LAST OF TWO");
    report.SetCellText(2, 500, 1, "NOT COPIED");
    report.SetCellText(2, 10, 101, "NOT COPIED");
    report.SetCellText(25, 3, 3, "PAGE 25");
    // Widths belong to the active sheet, so a sheet must be chosen before a width is set or read.
    report.SetActiveSheet(1);
    report.SetColWidth(3, 3, 4321);
    LayConsolidationFile(data, report, false);
    EXPECT_EQ(data.CellNumber(1, 10, 4), 8);
    EXPECT_FALSE(data.CellIsFormula(1, 10, 4));
    EXPECT_TRUE(data.CellIsFormula(1, 10, 51));
    EXPECT_TRUE(data.CellIsFormula(2, 6101, 1));
    const int s4 = madata::kExport;
    EXPECT_EQ(data.CellText(s4, 1, 1), "PAGE ONE");
    EXPECT_EQ(data.CellText(s4, 501, 1), "PAGE TWO");
    EXPECT_EQ(data.CellText(s4, 999, 100), "LAST OF TWO");
    EXPECT_NE(data.CellText(s4, 1000, 1), "NOT COPIED");
    EXPECT_NE(data.CellText(s4, 510, 101), "NOT COPIED");
    EXPECT_EQ(data.CellText(s4, 12003, 3), "PAGE 25");
    data.SetActiveSheet(s4);
    EXPECT_EQ(data.ColWidth(3), 4321);
    EXPECT_EQ(data.ActiveSheet(), s4);
}

// With the flag, zeros of row 2950 are emptied up to column 57, other values stay, and column 58
// keeps its zero. Without it the zeros stay.
TEST_F(ConsExports, DravelEmptiesTheZerosOfItsRow) {
    for (const bool dravel : {true, false}) {
        SCOPED_TRACE(dravel);
        // Both books are read again so that the second pass does not start from cells the first
        // one emptied.
        data.ReadFile(SitePath("madata.vts"));
        report.ReadFile(SitePath("mareport.vts"));
        data.SetCellNumber(1, 2950, 10, 0);
        data.SetCellNumber(1, 2950, 57, 0);
        data.SetCellNumber(1, 2950, 20, 12.5);
        data.SetCellNumber(1, 2950, 58, 0);
        LayConsolidationFile(data, report, dravel);
        EXPECT_EQ(data.CellIsEmpty(1, 2950, 10) || data.CellText(1, 2950, 10).empty(), dravel);
        EXPECT_EQ(data.CellText(1, 2950, 57).empty(), dravel);
        EXPECT_EQ(data.CellNumber(1, 2950, 20), 12.5);
        EXPECT_EQ(data.CellText(1, 2950, 58), "0");
    }
}

TEST_F(ConsExports, ConsolidationFileFromTheMenuLeavesTheSiteUnchanged) {
    SetExportSettings({"Y", "North", "123", OutFolder()});
    SetPeriod("JAN", "January 2019");
    WithBook(SitePath("madata.vts"), [](Book& d) { d.SetCellNumber(1, 20, 3, 77); });
    // Taken after the 77 is stored; an earlier copy would differ through the test's own edit.
    const std::string before = Bytes(SitePath("madata.vts"));
    const std::string path = OutFolder() + "/123JAN19.vts";
    ExpectPath(path, "Export Corvanel Consolidation File", path);
    ExpectSaved("The Corvanel consolidation file has been saved as - ", path);
    Run("mnuExportCorvanel");
    dialogs.Verify();
    Book file;
    file.ReadFile(path);
    EXPECT_EQ(file.CellNumber(1, 20, 3), 77);
    EXPECT_GE(file.SheetCount(), 4);
    EXPECT_EQ(Bytes(SitePath("madata.vts")), before);

    // The folder "none" does not exist, so this second run must end in the failure message.
    ExpectPath(OutFolder() + "/none/x.vts");
    ExpectFailed();
    Run("mnuExportCorvanel");
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
