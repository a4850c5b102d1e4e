// Backup, Restore and File Maintenance from the main window's menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <filesystem>

#include "periodend/file_maint.h"
#include "periodend/restore.h"
#include "support/widgets.h"
#include "tests/session/main_window_fixture.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

class BackupCommandsTest : public MainWindowTest {};

// Finds the window by its type among the application's top-level widgets. The visibility check
// passes over one that was closed but still exists; the result is null when none is showing, so
// the caller must check it before use.
FileMaintenanceWindow* OpenFileMaintenanceWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FileMaintenanceWindow*>(w); f && f->isVisible()) return f;
    return nullptr;
}

TEST_F(BackupCommandsTest, MenuItemsRunTheirProcedures) {
    WriteCompany(root, {});
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    for (const char* item : {"mnuBackup", "mnuRestore", "mnuFileMaintenenace"})
        EXPECT_TRUE(w->Item(item)->isEnabled()) << item;

    // The answer is registered before trigger(), because the dialog opens and has to be answered
    // while that call is still running.
    dialogs.ExpectModal("FindPath", [](QDialog& d) {
        Click(d, "Cancel");
        return d.result();
    });
    w->Item("mnuBackup")->trigger();
    dialogs.Verify();

    dialogs.ExpectModal("RestoreOptions", [](QDialog& d) {
        Click(d, "Cancel");
        return d.result();
    });
    w->Item("mnuRestore")->trigger();
    dialogs.Verify();
    EXPECT_EQ(w->Panel(1)->text().toStdString(), "   Active Company : Alpha Motors - Main Site   ");

    // No modal answer is registered here: the window is modeless, so trigger() returns with it
    // still open, and the test has to find it and close it itself.
    w->Item("mnuFileMaintenenace")->trigger();
    FileMaintenanceWindow* maintenance = OpenFileMaintenanceWindow();
    ASSERT_NE(maintenance, nullptr);
    EXPECT_FALSE(maintenance->isModal());
    maintenance->close();
}

TEST_F(BackupCommandsTest, RestoreSaysAFolderThatCannotBeListed) {
    CompanyFiles c;
    WriteCompany(root, c);
    // Nothing creates gone/ under the test root, so the stored backup folder names a path that
    // cannot be listed.
    WithBook(root.File("co1/maparam.vts"),
             [&](Book& p) { SetCellText(p, maparam::BackupFolder, root.File("gone/")); });
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    // Cancel ends the attempt; the folder would still be missing on a retry.
    dialogs.ExpectMessage({"The default path in utilities settings - " + root.File("gone/") +
                               " - is not accessible!  There may be no media in the drive - insert "
                               "media and re-try",
                           "Drive Error", Buttons::RetryCancel, Icon::Exclamation, 1},
                          AnswerCancel);
    // No restore window after the Cancel.
    EXPECT_EQ(RestoreData(*w), RestoreResult::Cancelled);
    dialogs.Verify();
    EXPECT_EQ(Session().LastFolder, "C:\\");
}

}  // namespace
}  // namespace corvanel::test
