// Atomic file replacement: a write that fails part-way leaves the earlier file whole and
// no temporary file behind.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "fileio_test_util.h"
#include "platform/fileio.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::test {
namespace {

// Limits the size of files this process may write, as a full disk would; restored on exit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // A write past the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored the write fails with EFBIG, so the code under test meets an ordinary
        // error.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        // Lowering the soft limit alone keeps the hard one, so the destructor can raise it again
        // without privilege.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler: the other order would leave a moment where a
        // long write kills the test run.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST(FileioAtomic, CreatesAndReplacesWithoutLeftovers) {
    TempDir dir;
    const std::string path = dir.File("a.vts");
    fileio::AtomicWriteFile(path, "first");
    EXPECT_EQ(ReadBytes(path), "first");
    // The length is given because the text holds a NUL: 6 bytes, the NUL and 8 more make 15, where
    // a plain C string would stop at 6.
    fileio::AtomicWriteFile(path, std::string("second\0with nul", 15));
    EXPECT_EQ(ReadBytes(path), std::string("second\0with nul", 15));
    fileio::AtomicWriteFile(path, "");
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"a.vts"});
}

TEST(FileioAtomic, ReplacedFileKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir.File("shared.vts");
    WriteBytes(path, "old");
    // 0640 differs from the 0644 that a new file commonly gets under umask 022, so a replacement
    // that did not carry the mode over would show.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    fileio::AtomicWriteFile(path, "new");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileioAtomic, WriteThroughSymlinkReplacesTheTarget) {
    TempDir dir;
    WriteBytes(dir.File("real.vts"), "old");
    // The link's text is relative, so it resolves against the link's own folder and not the
    // working directory.
    std::filesystem::create_symlink("real.vts", dir.File("link.vts"));
    fileio::AtomicWriteFile(dir.File("link.vts"), "new");
    // A rename onto the link's own name would turn it into a regular file and leave real.vts old;
    // the two checks together rule that out.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.vts")));
    EXPECT_EQ(ReadBytes(dir.File("real.vts")), "new");
}

TEST(FileioAtomic, DiskFullPartWayLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("madata.vts");
    WriteBytes(path, "the old workbook");
    // Four times the 64 KiB limit set below, so the write can begin and then fails on the way.
    const std::string big(256 * 1024, 'x');
    {
        FileSizeLimit limit(64 * 1024);
        try {
            fileio::AtomicWriteFile(path, big);
            ADD_FAILURE() << "the write succeeded past the size limit";
        } catch (const std::runtime_error& e) {
            // The message must hold the full path the caller gave; the name of a dot-prefixed
            // temporary beside it would not match.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ReadBytes(path), "the old workbook");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"madata.vts"});
}

TEST(FileioAtomic, VtsWriteThatFailsLeavesTheOldWorkbook) {
    TempDir dir;
    const std::string path = dir.File("book.vts");
    BookData small;
    small.sheets.resize(1);
    small.sheets[0].name = "Old";
    PutValue(small, 1, 1, 1, Value::Text("kept"));
    fileio::WriteVts(small, path);
    BookData big = small;
    // 5000 rows of 40 characters are 200,000 characters of text against a limit of 16,384 bytes.
    // They go into a copy, so small still describes what the file must hold afterwards.
    for (int row = 1; row <= 5000; ++row) PutValue(big, 1, row, 2, Value::Text(std::string(40, 'y')));
    {
        FileSizeLimit limit(16 * 1024);
        EXPECT_THROW(fileio::WriteVts(big, path), std::runtime_error);
    }
    BookData back;
    fileio::ReadVts(path, back);
    ExpectSameBook(small, back);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"book.vts"});
}

TEST(FileioAtomic, UnwritablePlacesAreReportedByName) {
    TempDir dir;
    const std::string missing = dir.File("no/such/folder/x.vts");
    try {
        fileio::AtomicWriteFile(missing, "x");
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    std::filesystem::create_directory(dir.File("folder.vts"));
    // Here the parent folder exists but the target is itself a folder; it must neither be replaced
    // nor removed to make room.
    EXPECT_THROW(fileio::AtomicWriteFile(dir.File("folder.vts"), "x"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.vts")));
}

// Root writes into any folder: where the tests run as root, the write is tried by a child
// that has given up root for an unprivileged user.
TEST(FileioAtomic, ReadOnlyFolderLeavesTheOldFile) {
    TempDir dir;
    const std::string sub = dir.File("ro");
    std::filesystem::create_directory(sub);
    WriteBytes(sub + "/a.vts", "old");
    // The unprivileged child must be able to pass through the outer folder, or it would be refused
    // before reaching the read-only one.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
    // These values double as the child's exit status, so both ways of running the write end in the
    // same outcome.
    enum { kRefused = 0, kWritten = 1, kNoUser = 2 };
    const auto tryWrite = [&] {
        try {
            fileio::AtomicWriteFile(sub + "/a.vts", "new");
            return kWritten;
        } catch (const std::runtime_error&) {
            return kRefused;
        }
    };
    int outcome = kNoUser;
    if (geteuid() != 0) {
        outcome = tryWrite();
    } else {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A child that hangs is ended by SIGALRM; the parent's wait then returns and WIFEXITED
            // fails the test.
            alarm(60);
            const gid_t nobody = 65534;
            // The user id goes last, since dropping the groups needs the root rights that setuid
            // gives away.
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0 || geteuid() == 0)
                _exit(kNoUser);
            // _exit skips the atexit handlers and the flushing of stdio buffers copied by fork,
            // which would print the parent's pending output twice.
            _exit(tryWrite());
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        outcome = WEXITSTATUS(status);
    }
    // Write permission returns before the skip, which leaves the test at once: files in a folder
    // without it cannot be deleted by an ordinary user.
    chmod(sub.c_str(), 0755);
    if (outcome == kNoUser) GTEST_SKIP() << "running as root, and root cannot be given up here (setuid)";
    EXPECT_EQ(outcome, kRefused);
    EXPECT_EQ(ReadBytes(sub + "/a.vts"), "old");
    EXPECT_EQ(FilesIn(sub), std::vector<std::string>{"a.vts"});
}

// A save killed between writing and renaming leaves its temporary; the next save of that
// file removes it, and leaves alone what a live save, or another file, holds.
TEST(FileioAtomic, NextSaveRemovesStaleTemporariesOnly) {
    TempDir dir;
    const std::string path = dir.File("a.vts");
    WriteBytes(path, "old");
    // A writer killed mid-save (its process ends inside the write).
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The callback ends the process with 0 once the temporary is written, so the rename is
        // never reached; status 1 would mean that AtomicReplace returned.
        fileio::detail::AtomicReplace(path, [](const std::string& tmp) {
            WriteBytes(tmp, std::string(4096, 'z'));
            _exit(0);
        });
        _exit(1);
    }
    int status = 0;
    // Waiting also reaps the child: until then its pid would still exist, and its temporary could
    // pass for a running writer's.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string killed = ".a.vts.tmp-" + std::to_string(child) + "-";
    std::vector<std::string> files = FilesIn(dir.Path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].starts_with(killed)) << files[0];
    const std::string self = std::to_string(getpid());
    const std::string parent = std::to_string(getppid());
    // This and the next name carry the same live pid, so only the lock taken below tells the
    // abandoned file from the one in use.
    WriteBytes(dir.File(".a.vts.tmp-" + self + "-900-1"), "left by this process");
    WriteBytes(dir.File(".a.vts.tmp-" + self + "-901-1"), "a live save of this process");
    WriteBytes(dir.File(".a.vts.tmp-" + parent + "-0-1"), "a running writer's");
    WriteBytes(dir.File(".b.vts.tmp-" + std::to_string(child) + "-0-1"), "another file's");
    WriteBytes(dir.File(".a.vts.tmp-notapid"), "not ours");
    // An flock belongs to the open file description, so it also conflicts with another open in
    // this same process. The descriptor has to stay open until the save is done, as closing it
    // drops the lock.
    const int live = ::open(dir.File(".a.vts.tmp-" + self + "-901-1").c_str(), O_RDONLY);
    ASSERT_EQ(flock(live, LOCK_EX), 0);
    fileio::AtomicWriteFile(path, "new");
    close(live);
    EXPECT_EQ(ReadBytes(path), "new");
    // Two names are absent here and must be gone: the killed child's temporary and the unlocked
    // 900 one.
    std::vector<std::string> kept{".a.vts.tmp-" + parent + "-0-1", ".a.vts.tmp-" + self + "-901-1",
                                  ".a.vts.tmp-notapid", ".b.vts.tmp-" + std::to_string(child) + "-0-1", "a.vts"};
    // Pids sort as text, so the order of these names changes from run to run.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FilesIn(dir.Path()), kept);
}

}  // namespace
}  // namespace corvanel::test
