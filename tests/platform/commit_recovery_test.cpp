// A commit killed between two renames: the next open finishes it (every new file still
// whole) or undoes it (a staged file gone), removes what killed runs left behind, and leaves
// alone what a live run is still working on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fileio_test_util.h"
#include "platform/book.h"
#include "platform/commit_recovery.h"
#include "platform/file_copy.h"
#include "platform/file_set.h"
#include "support/other_program.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// Runs body in a child process; its exit code (or 128 + the signal that ended it).
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);  // a child that hangs is ended
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A process id that no process has any more.
pid_t DeadPid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Every file under folder (relative names, sorted), the company lock's file aside.
std::vector<std::string> AllFiles(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (!e.is_directory() && e.path().filename() != "corvanel.lock")
            out.push_back(fs::relative(e.path(), folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

// An installation root with one company of two sites: the root's register, the company's
// settings and each site's data; one save replaces all four (the second site's data is new).
class CommitRecovery : public ::testing::Test {
protected:
    CommitRecovery() {
        fs::create_directories(dir.File("co1/site1"));
        fs::create_directories(dir.File("co1/site2"));
        for (const char* f : {"macomp.vts", "co1/maparam.vts", "co1/site1/madata.vts"})
            WriteBytes(dir.File(f), std::string("old ") + f);
    }
    std::string Co() const { return dir.File("co1/"); }
    void Stage(FileSet& set) const {
        for (const char* f : kFiles) set.StageBytes(std::string("new ") + f, dir.File(f));
    }
    // Commits in a child killed after the k-th rename; expects it to have been killed.
    // keptAhead: the old files were kept before the commit (KeepOldFiles).
    void CommitKilledAfter(int k, bool keptAhead = false) const {
        const int code = InChild([&] {
            FileSet set;
            Stage(set);
            if (keptAhead) set.KeepOldFiles();
            FileSet::KillAfterRenameForTest(k);
            set.Commit();
            return 0;
        });
        ASSERT_EQ(code, FileSet::kKilledExitCode) << "k = " << k;
    }
    // The new file a killed run left staged beside target (a path in the root).
    std::string StagedFor(const std::string& target) const {
        const fs::path t(dir.File(target));
        const std::string start = "." + t.filename().string() + ".";
        for (const auto& e : fs::directory_iterator(t.parent_path())) {
            const std::string name = e.path().filename().string();
            if (name.starts_with(start) && name.ends_with(".new")) return e.path().string();
        }
        return {};
    }
    std::vector<std::string> Journals(const std::string& folder) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().starts_with(".corvanel-journal")) out.push_back(e.path().string());
        return out;
    }
    void ExpectAll(const char* state) const {
        for (const char* f : kFiles) {
            const bool had = std::string(f) != "co1/site2/madata.vts";
            if (std::string(state) == "old" && !had) EXPECT_FALSE(fs::exists(dir.File(f))) << f;
            else EXPECT_EQ(ReadBytes(dir.File(f)), std::string(state) + " " + f);
        }
    }
    std::vector<std::string> Clean(bool withNew) const {
        std::vector<std::string> files = {"co1/maparam.vts", "co1/site1/madata.vts", "macomp.vts"};
        if (withNew) files.insert(files.begin() + 2, "co1/site2/madata.vts");
        return files;
    }

    static constexpr const char* kFiles[] = {"macomp.vts", "co1/maparam.vts", "co1/site1/madata.vts",
                                             "co1/site2/madata.vts"};
    TempDir dir;
};

TEST_F(CommitRecovery, AKilledCommitIsFinishedWhenEveryNewFileIsWhole) {
    // k = 0: killed once the journal is written, before any rename; 4: after the last.
    for (int k : {0, 1, 2, 4}) {
        SCOPED_TRACE("killed after rename " + std::to_string(k));
        CommitKilledAfter(k);
        // The save touched the root's register too: its journal lives in the root folder.
        EXPECT_EQ(Journals(dir.Path()).size(), 1u);
        EXPECT_TRUE(Journals(Co()).empty());

        const RecoveryReport report = RecoverCompany(Co());
        EXPECT_EQ(report.completed, 1);
        EXPECT_EQ(report.undone, 0);
        EXPECT_TRUE(report.problems.empty()) << report.problems.front();
        EXPECT_NE(report.Message().find("completed"), std::string::npos) << report.Message();
        ExpectAll("new");
        EXPECT_EQ(AllFiles(dir.Path()), Clean(true));

        // Once put right there is nothing more to do or to say.
        EXPECT_EQ(RecoverCompany(Co()).Message(), "");
        for (const char* f : {"macomp.vts", "co1/maparam.vts", "co1/site1/madata.vts"})
            WriteBytes(dir.File(f), std::string("old ") + f);
        fs::remove(dir.File("co1/site2/madata.vts"));
    }
}

TEST_F(CommitRecovery, AKilledCommitWhoseNewFileIsGoneIsUndone) {
    struct Case {
        int k;
        const char* lost;  // the staged file that went missing
    };
    for (const bool keptAhead : {false, true}) {
        for (const Case& c : {Case{1, "co1/site1/madata.vts"}, Case{3, "co1/site2/madata.vts"},
                              Case{0, "co1/maparam.vts"}}) {
            SCOPED_TRACE(std::string("killed after rename ") + std::to_string(c.k) + ", " + c.lost + "'s new file gone" +
                         (keptAhead ? ", old files kept ahead" : ""));
            CommitKilledAfter(c.k, keptAhead);
            const std::string lost = StagedFor(c.lost);
            ASSERT_TRUE(fs::exists(lost)) << c.lost;
            fs::remove(lost);

            const RecoveryReport report = RecoverCompany(Co());
            EXPECT_EQ(report.undone, 1);
            EXPECT_EQ(report.completed, 0);
            EXPECT_NE(report.Message().find("undone"), std::string::npos) << report.Message();
            ExpectAll("old");
            EXPECT_EQ(AllFiles(dir.Path()), Clean(false));
        }
    }
}

TEST_F(CommitRecovery, ALiveRunIsLeftAlone) {
    CommitKilledAfter(1);
    WriteBytes(dir.File("co1/site1/.mahist.vts.new"), "staged by a run without a journal yet");
    const std::vector<std::string> killed = AllFiles(dir.Path());
    {
        // Another program holds the journal (its commit goes on) and the company's lock.
        const int journal = ::open(Journals(dir.Path()).front().c_str(), O_RDONLY);
        const int lock = ::open((Co() + "corvanel.lock").c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_EQ(::flock(journal, LOCK_EX | LOCK_NB), 0);
        ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        const RecoveryReport report = RecoverCompany(Co());
        EXPECT_EQ(report.Message(), "");
        EXPECT_EQ(AllFiles(dir.Path()), killed);
        EXPECT_EQ(ReadBytes(dir.File("macomp.vts")), "new macomp.vts");
        EXPECT_EQ(ReadBytes(dir.File("co1/maparam.vts")), "old co1/maparam.vts");
        ::close(journal);
        // Its commit is over, but it still works on the company: its staged files stay.
        const RecoveryReport second = RecoverCompany(Co());
        EXPECT_EQ(second.completed, 1);
        ExpectAll("new");
        EXPECT_TRUE(fs::exists(dir.File("co1/site1/.mahist.vts.new")));
        ::close(lock);
    }
    RecoverCompany(Co());
    EXPECT_EQ(AllFiles(dir.Path()), Clean(true));
}

TEST_F(CommitRecovery, LeftoversOfKilledRunsGoAndOtherFilesStay) {
    const pid_t dead = DeadPid();
    const std::string tmp = [] {
        const char* t = std::getenv("TMPDIR");
        return std::string(t && *t ? t : "/tmp") + "/";
    }();
    const std::string deadWork = tmp + "corvanel-restore." + std::to_string(dead) + "-Ab12Cd";
    const std::string liveWork = tmp + "corvanel-backup." + std::to_string(::getpid()) + "-Ef34Gh";
    for (const std::string& w : {deadWork, liveWork}) {
        fs::create_directories(w + "/site1");
        WriteBytes(w + "/site1/madata.vts", "company data");
    }
    struct File {
        std::string name;
        bool goes;
    };
    const std::vector<File> files = {
        {"co1/.maparam.vts.new", true},
        {"co1/.maparam.vts.old", true},
        {"co1/site1/madata.vts.restore-new", true},
        {"co1/site1/madata.vts.restore-old", true},
        {"co1/site1/backup/madata.bak.part", true},
        {"co1/.madate.vts.tmp-" + std::to_string(dead) + "-1-2", true},
        {"co1/.madate.vts.tmp-" + std::to_string(::getpid()) + "-1-2", false},  // a save of ours
        // An earlier version's register, its writer not named: no writer holds the
        // register's lock, so nobody writes it.
        {".macomp.vts.new", true},
        // What a killed run staged or kept goes at once wherever it is, named as its own.
        {".macomp.vts." + std::to_string(dead) + ".new", true},
        {".macomp.vts." + std::to_string(::getpid()) + ".new", false},  // a live run's
        {"backups/.corv co1 site1 jan26.zip." + std::to_string(dead) + ".new", true},
        {"backups/.corv co1 site1 jan26.zip." + std::to_string(dead) + ".old", true},
        {"backups/.corv co1 site2 jan26.zip.tmp-" + std::to_string(dead) + "-zip", true},
        {"backups/.corv co1 site2 jan26.zip.tmp-" + std::to_string(::getpid()) + "-zip", false},
        {"backups/.corv co2 site1 jan26.zip.new", false},  // whose, nobody can tell
        {"co2/.maparam.vts.new", false},                   // another company's
        {"co2/.maparam.vts." + std::to_string(dead) + ".new", true},
        // Another company's interrupted commit is put right when that company is opened:
        // nothing its journal names goes before.
        {"co3/.corvanel-journal-" + std::to_string(dead) + "-0", false},
        {"co3/.maparam.vts." + std::to_string(dead) + ".old", false},
        {"co1/site3/backup/mendbackup.zip.part", true},
        // The new periods of a change of year end that was killed.
        {"co1/newmadate.vts", true},
        {"co1/site1/newmadate.vts", false},
        {"co1/notes.new", false},
        {"co1/.profile", false},
        {"co1/site1/backup/madata.bak", false},
    };
    for (const File& f : files) {
        fs::create_directories(fs::path(dir.File(f.name)).parent_path());
        WriteBytes(dir.File(f.name), "x");
    }
    EXPECT_EQ(RecoverCompany(Co()).Message(), "") << "leftovers go without a word";
    for (const File& f : files) EXPECT_EQ(fs::exists(dir.File(f.name)), !f.goes) << f.name;
    EXPECT_FALSE(fs::exists(deadWork));
    EXPECT_TRUE(fs::exists(liveWork + "/site1/madata.vts"));
    fs::remove_all(liveWork);

    // A writer holding the register's lock may be writing it: it stays.
    WriteBytes(dir.File(".macomp.vts.new"), "x");
    {
        OtherProgram writer(dir.Path(), "Register");
        RecoverCompany(Co());
        EXPECT_TRUE(fs::exists(dir.File(".macomp.vts.new")));
    }
    RecoverCompany(Co());
    EXPECT_FALSE(fs::exists(dir.File(".macomp.vts.new")));
}

// A full disk or a size limit ends a copy short: it fails naming the file and replaces
// nothing; std::filesystem::copy_file's error code alone did not show it.
TEST(CheckedCopy, AShortCopyFailsAndReplacesNothing) {
    TempDir dir;
    const std::string big(3 << 20, 'n');
    WriteBytes(dir.File("source.vts"), big);
    WriteBytes(dir.File("good.bak"), "good old copy");
    WriteBytes(dir.File("target.vts"), "old target");
    enum : int { Fine = 0, NoThrow = 10, Replaced = 11, LeftBehind = 12, Staged = 13 };
    const int code = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            ReplaceWithCopy(dir.File("source.vts"), dir.File("good.bak"));
            return int(NoThrow);
        } catch (const std::runtime_error&) {
        }
        if (ReadBytes(dir.File("good.bak")) != "good old copy") return int(Replaced);
        FileSet set;
        try {
            set.StageCopy(dir.File("source.vts"), dir.File("target.vts"));
            return int(NoThrow);
        } catch (const std::runtime_error&) {
        }
        if (!set.Empty()) return int(Staged);
        set.Commit();
        if (ReadBytes(dir.File("target.vts")) != "old target") return int(Replaced);
        if (FilesIn(dir.Path()).size() != 3) return int(LeftBehind);
        return int(Fine);
    });
    EXPECT_EQ(code, Fine);

    // Without the limit the same copies are whole.
    ReplaceWithCopy(dir.File("source.vts"), dir.File("good.bak"));
    EXPECT_EQ(ReadBytes(dir.File("good.bak")), big);
    CopyFileChecked(dir.File("source.vts"), dir.File("copy.vts"));
    EXPECT_EQ(ReadBytes(dir.File("copy.vts")), big);
    EXPECT_THROW(CopyFileChecked(dir.File("missing.vts"), dir.File("copy2.vts")), std::runtime_error);
    EXPECT_FALSE(fs::exists(dir.File("copy2.vts")));
}

// Copies made together: one cut short fails alone, naming its target, which stays as it
// was; the others replace their targets; no half copy is left beside any of them.
TEST(CheckedCopy, ACopyCutShortAmongSeveralFailsAloneAndLeavesNothingBeside) {
    TempDir dir;
    const std::string big(3 << 20, 'n');
    WriteBytes(dir.File("big.vts"), big);
    WriteBytes(dir.File("small.vts"), "new small");
    WriteBytes(dir.File("big.bak"), "good old big");
    WriteBytes(dir.File("small.bak"), "old small");
    enum : int { Fine = 0, WrongFailures = 10, BigReplaced = 11, SmallNotReplaced = 12, LeftBehind = 13 };
    const int code = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<std::string> failed = ReplaceWithCopies(
            {{dir.File("big.vts"), dir.File("big.bak")}, {dir.File("small.vts"), dir.File("small.bak")}});
        if (failed.size() != 1 || failed[0].find(dir.File("big.bak")) == std::string::npos)
            return int(WrongFailures);
        if (ReadBytes(dir.File("big.bak")) != "good old big") return int(BigReplaced);
        if (ReadBytes(dir.File("small.bak")) != "new small") return int(SmallNotReplaced);
        if (FilesIn(dir.Path()).size() != 4) return int(LeftBehind);
        return int(Fine);
    });
    EXPECT_EQ(code, Fine);

    // Without the limit both are whole; a missing source fails alone.
    const std::vector<std::string> failed =
        ReplaceWithCopies({{dir.File("big.vts"), dir.File("big.bak")},
                           {dir.File("gone.vts"), dir.File("gone.bak")},
                           {dir.File("small.vts"), dir.File("small.bak")}});
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("gone.bak"), std::string::npos) << failed[0];
    EXPECT_EQ(ReadBytes(dir.File("big.bak")), big);
    EXPECT_EQ(ReadBytes(dir.File("small.bak")), "new small");
    EXPECT_EQ(FilesIn(dir.Path()).size(), 4u);
}

// A staged workbook cut short (a full disk): the stage fails naming the file, nothing stays
// staged or beside the target, and a commit of the set changes nothing.
TEST(CheckedCopy, AStagedBookCutShortFailsAndLeavesNothingStaged) {
    TempDir dir;
    WriteBytes(dir.File("target.vts"), "old target");
    Book book;
    book.NewBook();
    for (int r = 1; r <= 16000; ++r)
        for (int c = 1; c <= 8; ++c) book.SetCellText(1, r, c, "text of cell " + std::to_string(r) + "/" + std::to_string(c));
    enum : int { Fine = 0, NoThrow = 10, Staged = 11, Replaced = 12, LeftBehind = 13, Unnamed = 14 };
    const int code = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        FileSet set;
        try {
            set.StageBook(book, dir.File("target.vts"));
            return int(NoThrow);
        } catch (const std::runtime_error& e) {
            if (std::string(e.what()).find("target.vts") == std::string::npos) return int(Unnamed);
        }
        if (!set.Empty()) return int(Staged);
        set.Commit();
        if (ReadBytes(dir.File("target.vts")) != "old target") return int(Replaced);
        if (FilesIn(dir.Path()).size() != 1) return int(LeftBehind);
        return int(Fine);
    });
    EXPECT_EQ(code, Fine);

    // Without the limit the same book stages and commits whole.
    FileSet set;
    set.StageBook(book, dir.File("target.vts"));
    set.Commit();
    Book back;
    back.ReadFile(dir.File("target.vts"));
    EXPECT_EQ(back.CellText(1, 16000, 8), "text of cell 16000/8");
    EXPECT_EQ(FilesIn(dir.Path()).size(), 1u);
}

}  // namespace
}  // namespace corvanel::test
