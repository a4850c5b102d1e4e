// The upgrade writes each company as its one writer: a company held by another program (a
// month end) stops the run with the message naming it; that company is left as it was, and
// a run after the other program has finished completes the upgrade.
#include <QLabel>

#include <string>
#include <vector>

#include "platform/passwords.h"
#include "support/named_cells.h"
#include "support/other_program.h"
#include "upgrade/main_window.h"
#include "upgrade/upgrade_fixture.h"
#include "upgrade/upgrade_run.h"
#include "workbooks/mahead_layout.h"

namespace corvanel::test {
namespace {

const MessageInfo kConfirm{"Are you sure you want to upgrade your system at this time?",
                           "Corvanel Upgrade", Buttons::OKCancel, Icon::Question, 2};
const MessageInfo kInUse{"Upgrade cannot start - Month End is already running for this company "
                         "in another Corvanel window. Try again when it has finished.",
                         "Upgrade Error", Buttons::OK, Icon::Exclamation, 1};
const MessageInfo kCompleted{
    std::string("The upgrade of all companies and sites has been successfully completed - when "
                "you run Corvanel the opening screen should show the version number 3.29 - "
                "January 2019 - if it does not please contact Support on ") + kPhone,
    "Upgrade Complete", Buttons::OK, Icon::Information, 1};
const MessageInfo kError{std::string("The upgrade program has encountered a problem - please "
                                     "contact Support on ") + kPhone + "\n\nWhat failed: ",
                         "Upgrade Error", Buttons::OK, Icon::Critical, 1};

class UpgradeLockTest : public UpgradeTest {
protected:
    void Run(const std::vector<MessageInfo>& after) {
        upgrade::UpgradeMainWindow w;
        w.Load();
        w.show();
        dialogs.ExpectMessage(kConfirm, AnswerOK);
        for (const MessageInfo& m : after) {
            if (m.text == kError.text) dialogs.ExpectMessageContaining(m, AnswerOK);
            else dialogs.ExpectMessage(m, AnswerOK);
        }
        w.upgradeAction_->trigger();
        dialogs.Verify();
    }
    bool Upgraded(const std::string& site) {
        Book head;
        head.ReadFile(root.File(site) + "mahead.vts");
        return mahead::HasWideBlocks(head) && CellText(head, mahead::UpgradedRevision) == "3.29";
    }
};

TEST_F(UpgradeLockTest, ACompanyInUseStopsTheRunAndIsLeftAlone) {
    MakeTemplateCompany(root, {1, "Alpha Motors", true, {{"North"}}});
    MakeTemplateCompany(root, {2, "Beta Motors", true, {{"South"}}});
    InstallRelease();
    const auto second = Snapshot("co2/");
    {
        OtherProgram monthEnd(root.File("co2/"), "Month End");
        ASSERT_TRUE(monthEnd.Holds());
        Start();
        Run({kInUse, kError});
    }
    EXPECT_EQ(upgradeEnded, std::vector<int>{1});
    EXPECT_TRUE(Upgraded("co1/site1/"));
    EXPECT_EQ(Changed(second, Snapshot("co2/")), Files{});
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), "D2"), "Upgrade");

    // Once the other program has finished, the upgrade runs to its end.
    upgradeEnded.clear();
    Start();
    Run({kCompleted});
    EXPECT_EQ(upgradeEnded, std::vector<int>{0});
    EXPECT_TRUE(Upgraded("co2/site1/"));
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), "D2"), "");
}

// Another program changes a password while the run upgrades the companies, holding the
// register as it writes: the revision goes into the register as it is after that change.
TEST_F(UpgradeLockTest, ARegisterChangeMadeDuringTheRunIsKept) {
    MakeTemplateCompany(root, {1, "Alpha Motors", true, {{"North"}}});
    InstallRelease();
    Start();
    upgrade::UpgradeRun run(upgrade::State(), {});
    run.UpgradeAll();
    const std::string hash = HashPassword("changed elsewhere");
    {
        OtherRegisterWriter other(root.Folder(), [&](Book& b) { SetCellText(b, macomp::UserPassword(macomp::UserColumn(1)), hash); },
                                  1000);
        run.MarkUpgraded();
        EXPECT_TRUE(other.Wrote());
    }
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), macomp::UserPassword(macomp::UserColumn(1))), hash);
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber), "3.29");
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), "D2"), "");
}

}  // namespace
}  // namespace corvanel::test
