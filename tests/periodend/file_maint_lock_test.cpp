// File Maintenance's repairs replace or rebuild the company's files: while another program
// holds the company (a month end), each is refused with the message naming it, before any
// question, and nothing is written. Viewing and checking files stay open to it.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPointer>

#include <string>
#include <vector>

#include "periodend/file_maint.h"
#include "support/other_program.h"
#include "support/widgets.h"
#include "tests/periodend/backup_fixture.h"

namespace corvanel::test {
namespace {

class FileMaintLockTest : public BackupFixture {
protected:
    FileMaintLockTest() {
        Session().SystemAccess = true;
        window = new FileMaintenanceWindow;
        window->show();
    }
    ~FileMaintLockTest() override { delete window.data(); }
    void Choose(const char* listButton, const std::string& file, const char* option) {
        Click(*window, listButton);
        if (!file.empty()) {
            auto items =
                window->fileList_->findItems(QString::fromStdString(file), Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << file;
            window->fileList_->setCurrentItem(items.front());
        }
        Click(*window, option);
    }
    QPointer<FileMaintenanceWindow> window;
};

TEST_F(FileMaintLockTest, RepairsAreRefusedWhileAnotherProgramHoldsTheCompany) {
    struct Case {
        const char* list;
        const char* file;
        const char* option;
    };
    const std::vector<Case> cases = {
        {"CoFiles", "madate", "Option3"},    // recover from the backup folder
        {"SiteFiles", "mareport", "Option4"},  // copy from the root
        {"CoFiles", "", "Option6"},          // recover the import file
        {"SiteFiles", "", "Option7"},        // rebuild madbase.vts
    };
    const auto before = FilesUnder(root.Folder());
    OtherProgram monthEnd(co, "Month End");
    ASSERT_TRUE(monthEnd.Holds());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        if (std::string(c.option) == "Option3")  // choosing it tells the last backup's date
            dialogs.ExpectMessageContaining({"These Files were last backed-up on",
                                             "File Maintenance", Buttons::OK, Icon::Information, 1},
                                            AnswerOK);
        Choose(c.list, c.file, c.option);
        dialogs.ExpectMessage({"File Maintenance cannot start - Month End is already running for "
                               "this company in another Corvanel window. Try again when it has "
                               "finished.",
                               "File Maintenance", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        Click(*window, "OK");
        dialogs.Verify();
        EXPECT_EQ(FilesUnder(root.Folder()), before);
    }
    // Checking for corrupt files writes nothing, and is not refused.
    Choose("CoFiles", "", "Option5");
    dialogs.ExpectMessage({"All files are readable", "File Corruption", Buttons::OK,
                           Icon::Exclamation, 1},
                          AnswerOK);
    Click(*window, "OK");
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
