// Failures of the run, a run again after one, the confirmation and Exit, and company
// selection after a completed upgrade.
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "session/coselect.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "upgrade/main_window.h"
#include "upgrade/upgrade_fixture.h"
#include "upgrade/upgrade_run.h"
#include "workbooks/mahead_layout.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

const MessageInfo kConfirm{"Are you sure you want to upgrade your system at this time?",
                           "Corvanel Upgrade", Buttons::OKCancel, Icon::Question, 2};
// The start of the failure message; the cause and the log's path follow it.
const MessageInfo kError{std::string("The upgrade program has encountered a problem - please "
                                     "contact Support on ") + kPhone + "\n\nWhat failed: ",
                         "Upgrade Error", Buttons::OK, Icon::Critical, 1};
const MessageInfo kCompleted{
    std::string("The upgrade of all companies and sites has been successfully completed - when "
                "you run Corvanel the opening screen should show the version number 3.29 - "
                "January 2019 - if it does not please contact Support on ") + kPhone,
    "Upgrade Complete", Buttons::OK, Icon::Information, 1};

class UpgradeFailureTest : public UpgradeTest {
protected:
    // Two companies of one active site each, on the old layout, and the release installed.
    void TwoCompanies() {
        MakeTemplateCompany(root, {1, "Alpha Motors", true, {{"North"}}});
        MakeTemplateCompany(root, {2, "Beta Motors", true, {{"South"}}});
    }
    bool SiteUpgraded(const std::string& site) {
        Book head;
        head.ReadFile(root.File(site) + "mahead.vts");
        return mahead::HasWideBlocks(head) && CellText(head, mahead::UpgradedRevision) == "3.29";
    }
    // Runs the upgrade from the main window; the messages after the confirmation are those given.
    void Run(const std::vector<MessageInfo>& after) {
        upgrade::UpgradeMainWindow w;
        w.Load();
        w.show();
        dialogs.ExpectMessage(kConfirm, AnswerOK);
        for (const MessageInfo& m : after) {
            if (m.title == kError.title) dialogs.ExpectMessageContaining(m, AnswerOK);
            else dialogs.ExpectMessage(m, AnswerOK);
        }
        w.upgradeAction_->trigger();
        dialogs.Verify();
        EXPECT_FALSE(w.Panel(1)->isVisible());
        EXPECT_FALSE(w.Panel(2)->isVisible());
    }
    // The text of the last message shown.
    std::string LastMessage() const {
        return dialogs.Messages().empty() ? std::string() : dialogs.Messages().back().text;
    }
    void ExpectStillPending() {
        EXPECT_EQ(CellTextOf(root.File("macomp.vts"), "B3"), "3.28");
        EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), "D2"), "Upgrade");
    }
};

// Every failure shows the one message and ends the program; the data set keeps revision
// 3.28 and its pending upgrade. Templates are read first, so a bad one changes nothing; a
// failing site is left whole, the companies before it stay upgraded.
struct FailureCase {
    const char* what;
    bool newHeadings;
    std::function<void(const TestRoot&)> breakIt;
    bool firstCompanyUpgraded;
    const char* cause;  // part of the message's and the log's cause
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class UpgradeFailureTable : public UpgradeFailureTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UpgradeFailureTable, EndsTheRunWithTheMessage) {
    const FailureCase& c = GetParam();
    TwoCompanies();
    InstallRelease(c.newHeadings);
    c.breakIt(root);
    const auto before = Snapshot();
    const bool secondSiteExists = fs::exists(root.File("co2/site1"));
    const auto secondSite = secondSiteExists ? Snapshot("co2/site1/") : decltype(before){};
    Start();
    Run({kError});
    EXPECT_EQ(upgradeEnded, std::vector<int>{1});
    ExpectStillPending();
    // The cause is in the message, and in the log beside the root's files.
    const std::string log = root.File("corvanel-upgrade.log");
    EXPECT_NE(LastMessage().find(c.cause), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find("The upgrade is recorded in " + log), std::string::npos) << LastMessage();
    const std::string logged = Bytes(log);
    EXPECT_NE(logged.find("Failed: "), std::string::npos) << logged;
    EXPECT_NE(logged.find(c.cause), std::string::npos) << logged;
    if (c.firstCompanyUpgraded) {
        EXPECT_TRUE(SiteUpgraded("co1/site1/"));
        if (secondSiteExists) {
            EXPECT_EQ(Changed(secondSite, Snapshot("co2/site1/")), Files{});
        }
    } else {
        auto after = Snapshot();
        after.erase(log);
        EXPECT_EQ(Changed(before, after), Files{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, UpgradeFailureTable,
    ::testing::Values(
        FailureCase{"headings template of the old layout", false, [](const TestRoot&) {}, false,
                    "mahead.vts does not have the 95-row department blocks"},
        FailureCase{"report template missing", true,
                    [](const TestRoot& r) { fs::remove(r.File("mareport.vts")); }, false,
                    "Reading the templates of "},
        FailureCase{"second site without madbase.vts", true,
                    [](const TestRoot& r) { fs::remove(r.File("co2/site1/madbase.vts")); }, true,
                    "Beta Motors - South: Updating madbase... - "},
        FailureCase{"second company's folder leads outside the root", true,
                    [](const TestRoot& r) {
                        WithBook(r.File("macomp.vts"), [](Book& b) {
                            SetCellText(b, macomp::CompanyTable.Folder(2), "..\\co2\\");
                        });
                    },
                    true, "Beta Motors - "},
        FailureCase{"second site's folder missing", true,
                    [](const TestRoot& r) { fs::remove_all(r.File("co2/site1")); }, true,
                    "co2/site1/"}));

// A run after a failure passes over the sites already upgraded and completes the rest.
TEST_F(UpgradeFailureTest, RunAgainAfterAFailureSkipsUpgradedSites) {
    TwoCompanies();
    InstallRelease();
    fs::rename(root.File("co2/site1/madbase.vts"), root.File("madbase.aside"));
    Start();
    Run({kError});
    ASSERT_TRUE(SiteUpgraded("co1/site1/"));
    ASSERT_FALSE(SiteUpgraded("co2/site1/"));
    const auto firstSite = Snapshot("co1/site1/");

    fs::rename(root.File("madbase.aside"), root.File("co2/site1/madbase.vts"));
    upgradeEnded.clear();
    Start();
    Run({kCompleted});
    EXPECT_EQ(upgradeEnded, std::vector<int>{0});
    EXPECT_EQ(Changed(firstSite, Snapshot("co1/site1/")), Files{}) << "upgraded once only";
    EXPECT_TRUE(SiteUpgraded("co2/site1/"));
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), "B3"), "3.29");
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), "D2"), "");
}

// The revision and the pending action are written together: a catalogue that cannot be
// written after the completion message leaves the register at 3.28 as well.
TEST_F(UpgradeFailureTest, MarkingFailureKeepsTheOldRevision) {
    TwoCompanies();
    InstallRelease();
    {
        std::ofstream out(root.File("mafiles.vts"), std::ios::trunc);
        out << "\x89VTS\r\n\x1A\n" << "damaged";
    }
    Start();
    Run({kCompleted, kError});
    EXPECT_EQ(upgradeEnded, std::vector<int>{1});
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), "B3"), "3.28");
    EXPECT_EQ(Bytes(root.File("mafiles.vts")), "\x89VTS\r\n\x1A\n" "damaged");
}

TEST_F(UpgradeFailureTest, CancelAtTheConfirmationChangesNothingAndMayRunAgain) {
    TwoCompanies();
    InstallRelease();
    const auto before = Snapshot();
    Start();
    upgrade::UpgradeMainWindow w;
    w.Load();
    w.show();
    dialogs.ExpectMessage(kConfirm, AnswerCancel);
    w.upgradeAction_->trigger();
    dialogs.Verify();
    EXPECT_TRUE(upgradeEnded.empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Changed(before, Snapshot()), Files{});

    dialogs.ExpectMessage(kConfirm, AnswerOK);
    dialogs.ExpectMessage(kCompleted, AnswerOK);
    w.upgradeAction_->trigger();
    dialogs.Verify();
    EXPECT_EQ(upgradeEnded, std::vector<int>{0});
    EXPECT_TRUE(SiteUpgraded("co2/site1/"));
}

TEST_F(UpgradeFailureTest, ExitEndsAtOnce) {
    TwoCompanies();
    InstallRelease();
    const auto before = Snapshot();
    Start();
    upgrade::UpgradeMainWindow w;
    w.Load();
    w.show();
    w.exitAction_->trigger();
    EXPECT_EQ(upgradeEnded, std::vector<int>{0});
    EXPECT_EQ(Changed(before, Snapshot()), Files{});
}

// Company selection waits for the upgrade with its list locked; once the upgrade has run it
// opens the list again and shows the new revision.
TEST_F(UpgradeFailureTest, CompanySelectionOpensAgainAfterTheUpgrade) {
    TwoCompanies();
    InstallRelease();
    SessionState& s = Session();
    s.UserId = "kvx";
    s.UserColumn = 4;
    s.Supervisor = true;
    s.SystemAccess = true;
    const auto revisionShown = [] {
        OpenCompanySelection();
        CompanySelectionWindow* w = CompanySelection();
        if (!w) return std::string("(no company selection)");
        auto* list = Find<QListWidget>(*w, "Company");
        const std::string shown = (list && list->isEnabled() ? "open " : "locked ") + TextOf(*w, "Label3");
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    };
    EXPECT_EQ(revisionShown(), "locked Revision 3.28 - 1 December 2026");
    Start();
    Run({kCompleted});
    EXPECT_EQ(revisionShown(), "open Revision 3.29 - January 2019");
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), "B3"), "3.29");
}

}  // namespace
}  // namespace corvanel::test
