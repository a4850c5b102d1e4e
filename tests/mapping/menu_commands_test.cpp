// The main window's commands that open the record windows.
#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/main_window_fixture.h"

namespace corvanel::test {
namespace {

// Runs each way of opening a record window and lets a scripted handler stand in for the user. The
// handler is queued before the trigger, because the window runs modally inside it; it reads the
// position label, clicks Cancel and returns the dialog's result.
TEST_F(MainWindowTest, RecordWindowsOpenFromTheirMenuItemsAndToolbarButton) {
    WriteCompany(root, {});
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* item;    // menu item, or nullptr for the toolbar button
        const char* window;
    };
    const Case cases[] = {
        {"mnuRecords", "NomData"},
        {"mnuNomRecords", "NomData"},
        {"mnuJournals", "Journals"},
        {nullptr, "NomData"},
    };
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        dialogs.ExpectModal(c.window, [](QDialog& window) {
            EXPECT_EQ(TextOf(window, "Label6"), "Record 1 of 100");
            Click(window, "Cancel");
            return window.result();
        });
        if (c.item) w->Item(c.item)->trigger();
        else w->Button("NominalRecords")->trigger();
        dialogs.Verify();
        opened.push_back(c.window);
    }
    // The log must match the four names in case order, so an extra or misplaced window shows here.
    EXPECT_EQ(dialogs.Modals(), opened);
    EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
}  // namespace corvanel::test
