// Export Balances as the main window runs it: the path dialog, the Excel workbook written
// where the user said, and its messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exports/comp_export.h"
#include "exports/comp_fixture.h"
#include "exports/export_dest.h"
#include "platform/book.h"
#include "session/session_state.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// The leading blank counts, because ExpectPath compares the whole label text.
constexpr const char* kNote = " Note - the file must have a .xlsx extension";

class CompExportTest : public CompTest {
protected:
    // The base constructor has already created the company and entered site 2, so its files can be
    // edited here.
    CompExportTest() {
        WriteComposites({{"BM01", "Vehicle sales", 1234.5}, {"BM02", "Workshop", -200}});
        SetSiteSetting(39, "Y");  // the site's name format plays no part here
        SetSiteSetting(40, "DLR");
        // This marker shows whether an export has touched the work book: it must survive a
        // cancelled dialog.
        temp.SetCellText(1, 1, 1, "before");
    }
    // Call this before the export runs and after ExpectPath, the order in which the two windows
    // appear. The message must repeat the path exactly as it was typed.
    void ExpectDone(const std::string& path) {
        dialogs.ExpectMessage({"The composite data has been successfully exported as " + path, "",
                               Buttons::OK, Icon::Information},
                              AnswerOK);
    }
    Book param, dbase, temp;
};

TEST_F(CompExportTest, WritesTheRecordsWhereTheUserSaid) {
    // Typed without an extension and with capitals: used and shown as typed.
    const std::string path = OutFolder() + "/Composite BAL";
    ExpectPath("Export Composite File", kNote, OutFolder() + "/Composite Data.xlsx", path);
    ExpectDone(path);
    ExportCompositeBalances(param, dbase, temp);
    dialogs.Verify();

    ASSERT_TRUE(fs::exists(path));
    // Reading the file into a new Book checks what reached the disk, not what is still held in
    // temp.
    Book out;
    out.ReadFile(path);
    EXPECT_EQ(out.CellText(1, 1, 1), "BM01");
    EXPECT_EQ(out.CellText(1, 1, 2), "Vehicle sales");
    EXPECT_EQ(out.CellNumber(1, 1, 3), 1234.5);
    EXPECT_EQ(out.CellText(1, 2, 1), "BM02");
    EXPECT_EQ(out.CellNumber(1, 2, 3), -200);
    EXPECT_FALSE(out.CellIsFormula(1, 2, 3));
    EXPECT_EQ(Session().DefaultFileName, "Composite Data.xlsx");
    EXPECT_EQ(Session().Answer, AnswerOK);
}

TEST_F(CompExportTest, CancelLeavesEverythingAsItWas) {
    ExpectPathCancelled();
    ExportCompositeBalances(param, dbase, temp);
    dialogs.Verify();
    // The marker is still there, so the path is asked for before the work book is filled.
    EXPECT_EQ(temp.CellText(1, 1, 1), "before");
    EXPECT_TRUE(fs::is_empty(OutFolder()));
}

TEST_F(CompExportTest, AFolderThatDoesNotExistFailsTheExport) {
    // Only the last folder is absent. The export must report the failure and must not create the
    // folder to make the save succeed.
    const std::string path = OutFolder() + "/missing/Composite Data.xlsx";
    ExpectPath("Export Composite File", kNote, OutFolder() + "/Composite Data.xlsx", path);
    dialogs.ExpectMessage({exports::kExportFailed, exports::kExportTitle, Buttons::OK, Icon::Exclamation},
                          AnswerOK);
    ExportCompositeBalances(param, dbase, temp);
    dialogs.Verify();
    EXPECT_FALSE(fs::exists(OutFolder() + "/missing"));
}

}  // namespace
}  // namespace corvanel::test
