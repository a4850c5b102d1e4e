// The upgrade program run in a child process that is killed right after the k-th rename of
// its commits, for every k, on an installation made by the installer with a generated month;
// then the program run again as the user would, answering what it shows: every site ends
// fully upgraded, byte for byte as an uninterrupted run leaves it, and nothing of the killed
// run (staged or kept files, journals) is left behind.
#include <QApplication>
#include <QWidget>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/file_set.h"
#include "support/answer_first.h"
#include "support/generated_demo.h"
#include "support/named_cells.h"
#include "support/temp_dir.h"
#include "upgrade/main_window.h"
#include "upgrade/open_form.h"
#include "upgrade/upgrade_fixture.h"
#include "upgrade/upgrade_log.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

class UpgradeKill : public UpgradeTest, public ::testing::WithParamInterface<std::string> {
protected:
    UpgradeKill() {
        CopyGeneratedDemo(root, GetParam());
        LayDownRelease(root.Folder());
        fs::copy(root.Folder(), pristine, fs::copy_options::recursive);
    }

    // The installation as it was before any run.
    void PutBack() {
        for (const auto& e : fs::directory_iterator(root.Folder())) fs::remove_all(e.path());
        fs::copy(pristine, root.Folder(), fs::copy_options::recursive);
    }

    // The program started in the root: OK on the start window, then Upgrade on the main
    // window, every message answered with OK.
    void RunTheProgram(AnswerFirst& answers) {
        Dialogs& previous = TheDialogs();
        SetDialogs(&answers);
        Start();
        auto* start = new upgrade::StartWindow;
        start->Load();
        start->show();
        Click(*start, "OK");
        upgrade::UpgradeMainWindow* main = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<upgrade::UpgradeMainWindow*>(w); m && m->isVisible())
                main = m;
        if (main) main->upgradeAction_->trigger();
        if (main) main->close();
        delete start;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDialogs(&previous);
    }

    // The program in a child process that ends right after its k-th rename (k = 0: once the
    // first commit's journal is written); the child's exit code.
    int KilledRun(long k) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(300);
            AnswerFirst answers;
            FileSet::KillAfterRenameForTest(static_cast<int>(k));
            RunTheProgram(answers);
            ::_exit(answers.Saw("Upgrade Error") ? 2 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Every file of the installation with its bytes, but the upgrade's own log.
    std::map<std::string, std::string> Files() const {
        auto files = Snapshot();
        files.erase(root.File(upgrade::kLogName));
        return files;
    }

    TempDir pristineDir{"upgrade-kill"};
    fs::path pristine = pristineDir.Path();
};

TEST_P(UpgradeKill, AtEveryRenameThenASecondRun) {
    ASSERT_EQ(CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber), "3.28");
    ASSERT_EQ(CellTextOf(root.File("co1/maparam.vts"), maparam::LayoutGroup), GetParam());

    // The uninterrupted run, and how many renames its commits make.
    AnswerFirst clean;
    const long first = FileSet::RenameCount();
    RunTheProgram(clean);
    const long renames = FileSet::RenameCount() - first;
    ASSERT_TRUE(clean.Saw("Upgrade Complete: ")) << clean.Titles();
    ASSERT_EQ(CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber), "3.29");
    // Two sites of five books each, the company's parameters, the register and catalogue.
    ASSERT_EQ(renames, 13);
    const auto expected = Files();
    upgradeEnded.clear();

    for (long k = 0; k <= renames; ++k) {
        SCOPED_TRACE("killed after rename " + std::to_string(k) + " of " + std::to_string(renames));
        PutBack();
        ASSERT_EQ(KilledRun(k), FileSet::kKilledExitCode);

        AnswerFirst again;
        RunTheProgram(again);
        EXPECT_FALSE(again.Saw("Upgrade Error")) << (again.shown.empty() ? "" : again.shown.back());
        // Either the upgrade is finished now, or the kill came after the register was in
        // place and the program says the data set is upgraded already.
        EXPECT_TRUE(again.Saw("Upgrade Complete: ") || again.Saw("revision is already 3.29")) << again.Titles();
        if (k > 0) {
            EXPECT_TRUE(again.Saw("File Recovery: ")) << again.Titles();
        }

        const auto after = Files();
        std::vector<std::string> differing;
        for (const auto& [path, bytes] : expected)
            if (!after.count(path) || after.at(path) != bytes) differing.push_back(path);
        for (const auto& [path, bytes] : after)
            if (!expected.count(path)) differing.push_back(path + " (left behind)");
        EXPECT_EQ(differing, std::vector<std::string>{});
        if (HasFailure()) break;
    }
}

// Standard migrates the headings to the new blocks; Tolverin's have them already and are kept
// (Dravel takes Standard's path with Tolverin's report template).
INSTANTIATE_TEST_SUITE_P(Groups, UpgradeKill, ::testing::Values("Standard", "Tolverin"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace corvanel::test
