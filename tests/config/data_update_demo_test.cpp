// The data update on the installed demo when it fails half-way and when it is killed between
// its renames: the message names the company, the site and the file (and no empty support
// number), the company keeps its files as they were, and the next start finishes the update.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "config/data_update.h"
#include "platform/book.h"
#include "platform/commit_recovery.h"
#include "platform/file_set.h"
#include "session/session_state.h"
#include "support/answer_first.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/other_program.h"
#include "workbooks/madbase.h"
#include "workbooks/mafiles.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

const MessageInfo kStart{"The Corvanel Application will now update your system as required",
                         "Corvanel Update", Buttons::OK, Icon::Critical, 1};
const MessageInfo kDone{"The update of all companies and sites has been successfully completed - "
                        "the revision number will not have been changed by this update",
                        "Update Complete", Buttons::OK, Icon::Information, 1};

// The files of `now` that differ from `was` (missing, extra or other bytes), by name.
std::string Differing(const std::map<std::string, std::string>& was,
                      const std::map<std::string, std::string>& now) {
    std::string out;
    for (const auto& [path, bytes] : was) {
        const auto it = now.find(path);
        if (it == now.end()) out += path + " missing; ";
        else if (it->second != bytes) out += path + " changed; ";
    }
    for (const auto& [path, bytes] : now)
        if (!was.count(path)) out += path + " extra; ";
    return out;
}

// The demo (installed without a support number), generated, with the update requested.
class DataUpdateDemoTest : public RootTest {
protected:
    DataUpdateDemoTest() {
        company = CopyGeneratedDemo(root);
        WithBook(root.File("mafiles.vts"), [](Book& b) { SetCellText(b, mafiles::PendingAction, "Update"); });
    }
    std::string Site(int n) const { return company + "site" + std::to_string(n) + "/"; }
    // "old": every file of the company as the demo has it; "new": every one updated; else
    // which files are which.
    std::string State() const {
        const bool param = CellTextOf(company + "maparam.vts", maparam::SystemCode) == "IR" &&
                           CellNumberOf(company + "maparam.vts", maparam::NominalCodeLength) == 11;
        std::string each = param ? "new" : "old";
        bool mixed = false;
        for (int n : {1, 2}) {
            const bool fresh = CellNumberOf(Site(n) + "madbase.vts", madbase::RecordCount) == 0;
            mixed = mixed || fresh != param;
            each += std::string(",") + (fresh ? "new" : "old");
        }
        return mixed ? "maparam,site1,site2: " + each : each.substr(0, 3);
    }
    void ExpectUpdated() {
        dialogs.ExpectMessage(kStart, AnswerOK);
        dialogs.ExpectMessage(kDone, AnswerOK);
        OpenDataUpdate();
        dialogs.Verify();
        EXPECT_EQ(endedWith, 0);
        EXPECT_EQ(State(), "new");
        EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::PendingAction), "");
    }

    std::string company;
};

TEST_F(DataUpdateDemoTest, ASiteThatFailsLeavesItsCompanyAsItWasAndTheNextStartFinishes) {
    struct Case { int site; const char* name; };
    for (const Case c : {Case{1, "Main Dealership"}, Case{2, "Used Car Centre"}}) {
        SCOPED_TRACE(c.name);
        company = CopyGeneratedDemo(root);
        WithBook(root.File("mafiles.vts"), [](Book& b) { SetCellText(b, mafiles::PendingAction, "Update"); });
        ASSERT_GT(CellNumberOf(Site(c.site) + "madbase.vts", madbase::RecordCount), 0);
        const std::string head = Site(c.site) + "mahead.vts", aside = root.File("mahead.aside");
        fs::rename(head, aside);
        std::string cause;
        try {
            Book b;
            b.ReadFile(head);
        } catch (const std::exception& e) {
            cause = e.what();
        }
        ASSERT_NE(cause.find("site" + std::to_string(c.site) + "/mahead.vts"), std::string::npos) << cause;
        const auto before = FilesUnder(company);

        dialogs.ExpectMessage(kStart, AnswerOK);
        // No support number is stored: the message ends with what happened.
        dialogs.ExpectMessage({"The update program has encountered a problem in the company Demo Motors, site " +
                                   std::string(c.name) + ": " + cause + ". Demo Motors has been left as it was",
                               "Upgrade Error", Buttons::OK, Icon::Critical, 1},
                              AnswerOK);
        OpenDataUpdate();
        dialogs.Verify();
        EXPECT_EQ(endedWith, 1);
        EXPECT_EQ(Differing(before, FilesUnder(company)), "");
        EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::PendingAction), "Update");

        // The file is back: the next start updates the company.
        fs::rename(aside, head);
        endedWith.reset();
        ExpectUpdated();
    }
}

// A stored support number is offered after the cause; none, and the sentence is left out.
TEST_F(DataUpdateDemoTest, TheSupportNumberIsOfferedOnlyWhenOneIsStored) {
    struct Case { const char* phone; const char* tail; };
    for (const Case c : {Case{"", ". Demo Motors has been left as it was"},
                         Case{"0100 555 0199", ". Demo Motors has been left as it was - please contact Support "
                                               "on 0100 555 0199"}}) {
        SCOPED_TRACE(c.phone);
        const DataUpdateError error("Demo Motors", "Used Car Centre", "co1/site2/mahead.vts: cannot be read");
        EXPECT_EQ(DataUpdateFailureText(error, c.phone),
                  std::string("The update program has encountered a problem in the company Demo Motors, site "
                              "Used Car Centre: co1/site2/mahead.vts: cannot be read") +
                      c.tail);
    }
    // Outside any company (the register unreadable) nothing is said to be left as it was.
    EXPECT_EQ(DataUpdateFailureText(DataUpdateError("", "", "macomp.vts: cannot be read"), ""),
              "The update program has encountered a problem: macomp.vts: cannot be read");
}

// Killed before its first rename, between two and after the last, the update leaves the
// company (once its interrupted commit is put right, as any opening does) all old or all
// new, and the next start finishes it.
TEST_F(DataUpdateDemoTest, KilledBetweenRenamesTheCompanyIsAllOldOrAllNew) {
    const long first = FileSet::RenameCount();
    {
        AnswerFirst quiet;
        SetDialogs(&quiet);
        RunDataUpdate(Session(), nullptr);
        SetDialogs(&dialogs);
    }
    const long renames = FileSet::RenameCount() - first;
    ASSERT_EQ(renames, 3) << "maparam.vts and the two sites' madbase.vts";
    ASSERT_EQ(State(), "new");

    for (long k = 0; k <= renames; ++k) {
        SCOPED_TRACE("killed after rename " + std::to_string(k));
        company = CopyGeneratedDemo(root);
        WithBook(root.File("mafiles.vts"), [](Book& b) { SetCellText(b, mafiles::PendingAction, "Update"); });
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(120);
            AnswerFirst quiet;
            SetDialogs(&quiet);
            FileSet::KillAfterRenameForTest(static_cast<int>(k));
            RunDataUpdate(Session(), nullptr);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FileSet::kKilledExitCode) << status;
        EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::PendingAction), "Update");

        const RecoveryReport report = RecoverCompany(company);
        EXPECT_EQ(report.problems.size(), 0u);
        const std::string state = State();
        EXPECT_TRUE(state == "old" || state == "new") << state;
        endedWith.reset();
        ExpectUpdated();
    }
}

}  // namespace
}  // namespace corvanel::test
