// The set-up exports: the headings copy, the mapping list in the import's layout, and the
// consolidation headings workbook.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "exports/commands.h"
#include "exports/export_fixture.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "workbooks/macons.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line-end translation out of the comparison. A path that cannot be opened gives
// an empty string rather than an error.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SetUpExports : public ExportTest {
protected:
    // The offered paths in these tests start with this folder, but none uses the name "Accounts":
    // the set-up exports bring file names of their own.
    SetUpExports() { SetExportSettings({"N", "Accounts", "", OutFolder()}); }
    // Looks the command up by its menu name, so the registration is tested along with the export.
    // The assertion leaves only Run, not the calling test, and keeps a null handler from being
    // called.
    void Run(const std::string& name) {
        CommandTable table;
        RegisterExportsCommands(table);
        const CommandTable::Handler* handler = table.Find(name);
        ASSERT_NE(handler, nullptr) << name;
        (*handler)(window);
    }
    Corvanel window;
};

TEST_F(SetUpExports, HeadingsAreCopiedByteForByte) {
    // The changed cell gives this site's headings a text of their own, so copying some other
    // headings workbook would fail the byte comparison.
    WithBook(SitePath("mahead.vts"), [](Book& h) { h.SetCellText(1, 5, 7, "NEW CARS OWN NAME"); });
    const std::string path = OutFolder() + "/Heads.vts";
    ExpectPath(path, "Export Headings File", OutFolder() + "/mahead.vts");
    ExpectSaved("The Corvanel headings file has been saved as - ", path);
    Run("mnuExportHeadings");
    dialogs.Verify();
    EXPECT_EQ(Bytes(path), Bytes(SitePath("mahead.vts")));
}

TEST_F(SetUpExports, MappingListStartsAtTheFirstRecordAndKeepsGaps) {
    namespace rec = madbase::rec;
    WithBook(SitePath("madbase.vts"), [](Book& d) {
        using madbase::Record;
        SetCellText(d, madbase::RecordsTitle, "TITLE NOT EXPORTED");
        // Records begin at row 5 and the list at row 1, so row r lands on r - 4: 5 becomes 1, 6
        // becomes 2, the unused 7 stays as an empty row 3, and 8 becomes 4. That is why the last
        // row is 4 for three records.
        const struct { int row; const char* code; const char* text; int ma; const char* sh; } rows[] = {
            {5, "1-0100", "Sales new", 110, "S12"},
            {6, "1-0200", "Sales used", 120, ""},
            {8, "01-0300", "Parts", 0, "S40"},   // row 7 stays empty
        };
        for (const auto& r : rows) {
            SetCellText(d, Record(r.row, rec::Code), r.code);
            SetCellText(d, Record(r.row, rec::Description), r.text);
            // A zero means the MA code is not written at all, which leaves the cell untouched
            // instead of storing 0.
            if (r.ma) SetCellNumber(d, Record(r.row, rec::MaCode), r.ma);
            SetCellText(d, Record(r.row, rec::ShCode), r.sh);
            SetCellText(d, Record(r.row, rec::BmCode), "BM1");
            SetCellNumber(d, Record(r.row, rec::Balance), 99);   // not part of the list
        }
    });
    WithBook(companyFolder + "maparam.vts", [](Book& p) { SetCellText(p, maparam::SiteName.Of(1), ""); });
    const std::string path = OutFolder() + "/Map.xlsx";
    ExpectPath(path, "Export Mapping File", OutFolder() + "/ Mapping.xlsx");
    ExpectSaved("The Corvanel mapping file has been saved as - ", path);
    Run("mnuExportDatabase");
    dialogs.Verify();
    Book list;
    list.ReadFile(path);
    ASSERT_EQ(list.SheetCount(), 1);
    EXPECT_EQ(list.LastRow(1), 4);
    // Code, description, MA code, SH code and BM code make five columns; a sixth would mean that
    // the balance of 99 had slipped in.
    EXPECT_EQ(list.LastCol(1), 5);
    EXPECT_EQ(list.CellText(1, 1, 1), "1-0100");
    EXPECT_EQ(list.CellText(1, 1, 2), "Sales new");
    EXPECT_EQ(list.CellNumber(1, 1, 3), 110);
    EXPECT_EQ(list.CellText(1, 1, 4), "S12");
    EXPECT_EQ(list.CellText(1, 1, 5), "BM1");
    EXPECT_EQ(list.CellText(1, 2, 1), "1-0200");
    EXPECT_TRUE(list.CellIsEmpty(1, 3, 1));
    EXPECT_EQ(list.CellText(1, 4, 1), "01-0300");
}

TEST_F(SetUpExports, ConsolidationHeadingsLeaveOutTheSiteSheets) {
    Book cons;
    cons.ReadFile(companyFolder + "macons.vts");
    const int sheets = cons.SheetCount();
    // Makes sure the headings sheet exists before its name is read. The kHeadings - 1 sheets in
    // front of it are the ones left out: if kHeadings were 4, a workbook of 10 sheets would export
    // 7.
    ASSERT_GT(sheets, macons::kHeadings - 1);
    const std::string headingsName = cons.SheetName(macons::kHeadings);
    WithBook(companyFolder + "macons.vts", [](Book& c) { c.SetCellText(macons::kHeadings, 5, 1, "CONS LINE"); });
    // Read after the edit above, so the comparison at the end shows what the export alone did to
    // the source workbook.
    const std::string before = Bytes(companyFolder + "macons.vts");
    const std::string path = OutFolder() + "/conshead.vts";
    ExpectPath(path, "Export Headings File", OutFolder() + "/conshead.vts");
    ExpectSaved("The Corvanel consolidation headings file has been saved as - ", path);
    Run("mnuExportConsHeads");
    dialogs.Verify();
    Book out;
    out.ReadFile(path);
    EXPECT_EQ(out.SheetCount(), sheets - (macons::kHeadings - 1));
    EXPECT_EQ(out.SheetName(1), headingsName);
    EXPECT_EQ(out.CellText(1, 5, 1), "CONS LINE");
    EXPECT_EQ(Bytes(companyFolder + "macons.vts"), before);
}

TEST_F(SetUpExports, FailuresAndCancelWriteNothing) {
    // Each command runs twice: first with a path in a folder that does not exist, which has to end
    // in the failure message, then with Cancel, which has to end without a message. Caption and
    // offered text are not checked here because they differ between the commands.
    for (const char* name : {"mnuExportHeadings", "mnuExportDatabase", "mnuExportConsHeads"}) {
        SCOPED_TRACE(name);
        ExpectPath(OutFolder() + "/missing/x.vts");
        ExpectFailed();
        Run(name);
        dialogs.Verify();
        ExpectCancel();
        Run(name);
        dialogs.Verify();
    }
    EXPECT_FALSE(fs::exists(OutFolder() + "/missing"));
    // Checked after all six runs, so a file left behind by an earlier command still shows up.
    EXPECT_TRUE(fs::is_empty(OutFolder()));
}

}  // namespace
}  // namespace corvanel::test
