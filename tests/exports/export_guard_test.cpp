// The one guard every export passes: no file of the installation can be written over, in
// any company or site, their backup folders or their trial-balance files; a folder chosen
// as the file is named as a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "exports/export_dest.h"
#include "exports/export_fixture.h"
#include "periodend/backup_set.h"
#include "platform/book.h"
#include "session/export_path.h"
#include "session/sample_company.h"
#include "session/session_state.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExportGuard : public ExportTest {
protected:
    ExportGuard() {
        // A second company of two sites as the program makes one, with its trial-balance
        // file, and the .bak copies a month end leaves in each of its sites.
        SampleCompany other;
        other.name = "Other Motors";
        other.sites = {"North", "South"};
        other.trialBalanceFile = "tb.csv";
        second = WriteSampleCompany(root.Folder(), other);
        for (const char* site : {"site1/", "site2/"})
            EXPECT_TRUE(MakeBakCopies(second, second + site).empty());
    }
    std::string second;
};

TEST_F(ExportGuard, RefusesEveryFileOfTheInstallation) {
    const std::string r = root.Folder();
    const std::string refused[] = {
        r + "macomp.vts",
        r + "mareport1.vts",
        companyFolder + "maparam.vts",
        companyFolder + "import.txt",
        SitePath("madata.vts"),
        second + "maparam.vts",               // another company
        second + "site2/mahist.vts",          // another company's second site
        second + "site1/backup/madata.bak",   // a site's backup copy
        second + "site2/backup/maparam.bak",
        second + "tb.csv",                    // another company's trial-balance file
        second + "site1/corvanel.lock",
        second + "site1/backup/notes.xlsx",   // nothing of a backup folder
        second + "site1/../site1/madbase.vts",  // the same file by another way
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        const bool existed = fs::exists(path);
        const std::string before = existed ? Bytes(path) : "";
        dialogs.ExpectMessage({"The file " + path +
                                   " is one of the program's own workbooks - choose another name for the export",
                               "File Export", Buttons::OK, Icon::Exclamation},
                              AnswerOK);
        EXPECT_FALSE(ExportPathAllowed(path, "File Export"));
        dialogs.Verify();
        EXPECT_EQ(fs::exists(path), existed);
        if (existed) {
            EXPECT_EQ(Bytes(path), before);
        }
    }
}

TEST_F(ExportGuard, ExportsOfTheirOwnKindMayGoBesideTheWorkbooks) {
    const std::string allowed[] = {
        OutFolder() + "/maparam.vts",           // outside the installation, any name
        second + "site1/North accounts.xlsx",   // an export's own kind in a site folder
        root.Folder() + "123JAN19.txt",
        OutFolder() + "/backup/madata.bak",     // a folder named backup elsewhere
    };
    for (const std::string& path : allowed) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(ExportPathAllowed(path, "File Export"));
        dialogs.Verify();
    }
}

TEST_F(ExportGuard, AFolderIsNamedAsAFolderAndNotReplaced) {
    for (const std::string& path : {OutFolder(), OutFolder() + "/", second + "site1/backup"}) {
        SCOPED_TRACE(path);
        dialogs.ExpectMessage({"The path " + path + " is a folder - add a file name for the export", "File Export",
                               Buttons::OK, Icon::Exclamation},
                              AnswerOK);
        EXPECT_FALSE(ExportPathAllowed(path, "File Export"));
        dialogs.Verify();
        EXPECT_TRUE(fs::is_directory(path));
    }
}

// Through an export's own dialog: the other company's settings survive a Yes to any
// question, because no question is asked.
TEST_F(ExportGuard, AnExportCannotReplaceAnotherCompanysSettings) {
    Book param;
    const std::string target = second + "maparam.vts";
    const std::string before = Bytes(target);
    exports::NameFixedExport(param, "conshead.vts");
    ExpectPath(target, "Export Headings File");
    dialogs.ExpectMessageContaining({"is one of the program's own workbooks", "File Export", Buttons::OK,
                                     Icon::Exclamation},
                                    AnswerYes);
    EXPECT_FALSE(exports::PickExportPath(PathPickerMode::ExportHeadings).has_value());
    dialogs.Verify();
    EXPECT_EQ(Bytes(target), before);
}

}  // namespace
}  // namespace corvanel::test
