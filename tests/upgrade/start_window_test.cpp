// The start window: its texts, the revision check on OK and Cancel.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <filesystem>
#include <string>

#include "upgrade/main_window.h"
#include "upgrade/open_form.h"
#include "upgrade/upgrade_fixture.h"

namespace corvanel::test {
namespace {

// Drives the start window against an installation whose register holds data revision 3.28 unless a
// test rewrites it. The tests that press a button compare three results: the messages taken by the
// scripted dialogs, the codes gathered in upgradeEnded, and whether a main window is open. The
// window under test opens that main window itself, so the fixture has to find it among the
// application's top-level widgets and close it after the test.
class StartWindowTest : public UpgradeTest {
protected:
    ~StartWindowTest() override {
        if (upgrade::UpgradeMainWindow* w = OpenMain()) w->close();
    }
    // A closed window can stay among the top-level widgets until it is deleted, so hidden ones are
    // passed over.
    static upgrade::UpgradeMainWindow* OpenMain() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<upgrade::UpgradeMainWindow*>(w);
                main && main->isVisible())
                return main;
        return nullptr;
    }
    void SetRevision(const std::string& entry) {
        WithBook(root.File("macomp.vts"), [&](Book& b) { SetCellText(b, macomp::RevisionNumber, entry); });
    }
};

TEST_F(StartWindowTest, ShowsTheRevisionAndTheInstallationsTelephone) {
    Start();
    upgrade::StartWindow w;
    w.Load();
    EXPECT_EQ(w.windowTitle().toStdString(), "Corvanel Upgrade");
    EXPECT_EQ(TextOf(w, "Label3"), "Revision 3.29 - January 2019");
    std::string telephone = "Telephone - ";
    telephone += kPhone;
    EXPECT_EQ(TextOf(w, "Label5"), telephone);
    EXPECT_EQ(upgrade::State().RootFolder, root.Folder());
}

TEST_F(StartWindowTest, RootFolderIsTheCurrentDirectory) {
    root.Enter();
    // Takes the path from the process where Start would pass root.Folder(); the strings are
    // compared, so both must have the same spelling.
    upgrade::PrepareState(upgrade::State(), std::filesystem::current_path().string());
    EXPECT_EQ(upgrade::State().RootFolder, root.Folder());
}

// Only "3.28" opens Main; "3.29" is refused whichever button answers, anything else
// is told to reach 3.28 first, quoting the cell as it stands.
TEST_F(StartWindowTest, RevisionCheckTable) {
    const std::string already = " - you cannot run it again - Please call support for advice";
    const std::string older = " - you should upgrade to 3.28 before running this upgrade";
    // The revision is compared as text, not as a number: "3.28 " and "3.280" are refused, and
    // "3.30" gets the message for older revisions although it is higher.
    struct Case {
        const char* entry;
        const char* shown;  // the revision as the message quotes it; nullptr: no message
        bool offersCancel;
        int answer;
    } cases[] = {
        {"3.28", nullptr, false, 0},
        {"3.29", "3.29", true, AnswerOK},
        {"3.29", "3.29", true, AnswerCancel},
        {"3.27", "3.27", false, AnswerOK},
        {"3.28 ", "3.28 ", false, AnswerOK},
        {"3.280", "3.280", false, AnswerOK},
        {"", "", false, AnswerOK},
        {"3.30", "3.30", false, AnswerOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("B3 \"") + c.entry + "\", answer " + std::to_string(c.answer));
        // The codes pile up over the whole test; without this the third case would find {0, 0}.
        upgradeEnded.clear();
        SetRevision(c.entry);
        // Taken after SetRevision, so that the test's own write to the register does not count as
        // a change.
        const auto before = Snapshot();
        Start();
        auto* w = new upgrade::StartWindow;
        w->Load();
        w->show();
        if (c.shown) {
            // An empty entry leaves two spaces in the message: "revision is  - you should
            // upgrade".
            const std::string text = c.offersCancel
                                         ? std::string("Your current Corvanel revision is already ") + c.shown + already
                                         : std::string("Your current Corvanel revision is ") + c.shown + older;
            dialogs.ExpectMessage({text, "Upgrade Check",
                                   c.offersCancel ? Buttons::OKCancel : Buttons::OK, Icon::Exclamation, 1},
                                  c.answer);
        }
        Click(*w, "OK");
        dialogs.Verify();
        EXPECT_FALSE(w->isVisible());
        upgrade::UpgradeMainWindow* main = OpenMain();
        if (c.shown) {
            EXPECT_EQ(upgradeEnded, std::vector<int>{0});
            EXPECT_EQ(main, nullptr);
        } else {
            EXPECT_TRUE(upgradeEnded.empty());
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(main->windowTitle().toStdString(), "Corvanel 3.29 Upgrade");
            EXPECT_FALSE(main->Panel(1)->isVisible());
            EXPECT_FALSE(main->Panel(2)->isVisible());
            main->close();
        }
        EXPECT_EQ(Changed(before, Snapshot()), Files{}) << "the check writes nothing";
        delete w;
        // Control does not return to an event loop between cases, so deferred deletions are
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(StartWindowTest, CancelEndsWithoutLookingAtTheData) {
    // With the register gone, a check made on Cancel would have nothing to read; the empty message
    // list at the end shows that none was made.
    std::filesystem::remove(root.File("macomp.vts"));
    Start();
    upgrade::StartWindow w;
    w.Load();
    w.show();
    Click(w, "Cancel");
    EXPECT_EQ(upgradeEnded, std::vector<int>{0});
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(StartWindowTest, UnreadableRegisterIsReportedAndEnds) {
    Start();
    {
        // The inner block closes the stream, so the damaged content is on disk before OK reads it.
        std::ofstream out(root.File("macomp.vts"), std::ios::trunc);
        out << "\x89VTS\r\n\x1A\n" << "damaged";
    }
    upgrade::StartWindow w;
    w.Load();
    w.show();
    dialogs.ExpectMessageContaining({root.File("macomp.vts") + " cannot be read", "Upgrade Check",
                                     Buttons::OK, Icon::Critical, 1},
                                    AnswerOK);
    Click(w, "OK");
    dialogs.Verify();
    // The code is 0 here too, as for a refused revision or Cancel.
    EXPECT_EQ(upgradeEnded, std::vector<int>{0});
    EXPECT_EQ(OpenMain(), nullptr);
}

}  // namespace
}  // namespace corvanel::test
