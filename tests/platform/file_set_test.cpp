// Several files written as one: after Commit every target holds its new bytes; after a
// failure every target holds its old bytes, and no staged or kept file is left beside them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "fileio_test_util.h"
#include "platform/file_copy.h"
#include "platform/file_set.h"
#include "platform/fileio.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// A snapshot (a .bak of a workbook) may share the workbook's file: it must still hold the old
// bytes once the workbook is replaced, never change the workbook's permissions, and leave
// nothing beside when it is taken again of an unchanged workbook. Where no link can be made
// (another file system) it is a copy.
TEST(FileSet, SnapshotsKeepTheOldBytesOnceTheSourceIsReplaced) {
    struct Way {
        const char* what;
        bool fileSet;       // else ReplaceWithCopies
        bool otherDevice;   // the source on /dev/shm
    };
    for (const Way& w : {Way{"staged in a file set", true, false}, Way{"replaced with copies", false, false},
                         Way{"staged from another file system", true, true}}) {
        SCOPED_TRACE(w.what);
        TempDir dir;
        std::string source = dir.File("a.vts");
        if (w.otherDevice) {
            struct stat shm {}, here {};
            if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.Path().c_str(), &here) != 0 || shm.st_dev == here.st_dev)
                continue;
            source = "/dev/shm/corvanel-snapshot-test-" + std::to_string(::getpid());
        }
        WriteBytes(source, "first");
        chmod(source.c_str(), 0640);
        const std::string bak = dir.File("a.bak");
        WriteBytes(bak, "older");
        chmod(bak.c_str(), 0600);
        auto snapshot = [&] {
            if (w.fileSet) {
                FileSet set;
                set.StageSnapshot(source, bak);
                set.Commit();
            } else {
                EXPECT_TRUE(ReplaceWithCopies({{source, bak, true}}).empty());
            }
        };
        snapshot();
        // Again with the source unchanged: the snapshot may be that very file already.
        snapshot();
        EXPECT_EQ(ReadBytes(bak), "first");
        EXPECT_EQ(fs::status(source).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fileio::AtomicWriteFile(source, "second");
        EXPECT_EQ(ReadBytes(source), "second");
        EXPECT_EQ(ReadBytes(bak), "first");
        const std::vector<std::string> files = w.otherDevice ? std::vector<std::string>{"a.bak"}
                                                             : std::vector<std::string>{"a.bak", "a.vts"};
        EXPECT_EQ(FilesIn(dir.Path()), files) << "nothing left beside";
        if (w.otherDevice) fs::remove(source);
    }
}

TEST(FileSet, CommitReplacesEveryTargetAndLeavesNothingBeside) {
    TempDir dir;
    WriteBytes(dir.File("a.vts"), "old a");
    chmod(dir.File("a.vts").c_str(), 0640);
    FileSet set;
    set.StageBytes("new a", dir.File("a.vts"));
    set.StageBytes("new b", dir.File("b.vts"));  // a target that did not exist
    EXPECT_EQ(ReadBytes(dir.File("a.vts")), "old a") << "nothing is replaced before Commit";
    set.Commit();
    EXPECT_EQ(ReadBytes(dir.File("a.vts")), "new a");
    EXPECT_EQ(ReadBytes(dir.File("b.vts")), "new b");
    EXPECT_EQ(fs::status(dir.File("a.vts")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"a.vts", "b.vts"}));
    EXPECT_TRUE(set.Empty());
}

TEST(FileSet, AFailureOnTheWayPutsBackTheFilesAlreadyReplaced) {
    struct Case {
        const char* what;
        bool folderInTheWay;  // else the last staged file vanishes before its rename
    };
    for (const Case& c : {Case{"a folder where the last file goes", true},
                          Case{"the last staged file gone", false}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir.File("a.vts"), "old a");
        WriteBytes(dir.File("b.vts"), "old b");
        if (c.folderInTheWay) fs::create_directory(dir.File("c.vts"));
        else WriteBytes(dir.File("c.vts"), "old c");
        FileSet set;
        set.StageBytes("new a", dir.File("a.vts"));
        set.StageBytes("new b", dir.File("b.vts"));
        set.StageBytes("new c", dir.File("c.vts"));
        if (!c.folderInTheWay)
            for (const std::string& f : FilesIn(dir.Path()))
                if (f.starts_with(".c.vts")) fs::remove(dir.File(f));
        try {
            set.Commit();
            ADD_FAILURE() << "Commit succeeded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("c.vts"), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadBytes(dir.File("a.vts")), "old a");
        EXPECT_EQ(ReadBytes(dir.File("b.vts")), "old b");
        if (c.folderInTheWay) EXPECT_TRUE(fs::is_directory(dir.File("c.vts")));
        else EXPECT_EQ(ReadBytes(dir.File("c.vts")), "old c");
        EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"a.vts", "b.vts", "c.vts"}));
    }
}

TEST(FileSet, DiscardAndDestructionRemoveWhatWasStaged) {
    TempDir dir;
    WriteBytes(dir.File("a.vts"), "old a");
    {
        FileSet set;
        set.StageBytes("new a", dir.File("a.vts"));
        set.StageCopy(dir.File("a.vts"), dir.File("copy.vts"));
    }
    FileSet kept;
    kept.StageBytes("new a", dir.File("a.vts"));
    kept.Discard();
    kept.Commit();  // nothing left to commit
    EXPECT_EQ(ReadBytes(dir.File("a.vts")), "old a");
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"a.vts"}));
}

TEST(FileSet, AdoptedFilesCommitWithTheirNewOwner) {
    TempDir dir;
    WriteBytes(dir.File("a.vts"), "old a");
    WriteBytes(dir.File("b.vts"), "old b");
    FileSet company, site;
    company.StageBytes("new a", dir.File("a.vts"));
    site.StageBytes("new b", dir.File("b.vts"));
    company.Adopt(std::move(site));
    EXPECT_TRUE(site.Empty());
    site.Commit();  // the worker's set no longer owns the file
    EXPECT_EQ(ReadBytes(dir.File("b.vts")), "old b");

    EXPECT_THROW(company.StageBytes("again", dir.File("a.vts")), std::logic_error);

    company.Commit();
    EXPECT_EQ(ReadBytes(dir.File("a.vts")), "new a");
    EXPECT_EQ(ReadBytes(dir.File("b.vts")), "new b");
}

// Old files kept ahead of the commit, by the workers that staged the new ones, serve as the
// commit's own would: a failure on the way puts back what each target held when the commit
// began, a file replaced or made since it was kept included.
TEST(FileSet, OldFilesKeptAheadArePutBackAsTheCommitFoundThem) {
    struct Case {
        const char* what;
        bool replaceA;  // a.vts replaced by a new file after it was kept
        bool makeB;     // b.vts, absent when kept, made meanwhile
    };
    for (const Case& c : {Case{"as they were kept", false, false}, Case{"a replaced since", true, false},
                          Case{"b made since", false, true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string a = dir.File("a.vts"), b = dir.File("b.vts"), third = dir.File("c.vts");
        WriteBytes(a, "old a");
        WriteBytes(third, "old c");
        FileSet set;
        set.StageBytes("new a", a);
        set.StageBytes("new b", b);
        set.StageBytes("new c", third);
        set.KeepOldFiles();
        if (c.replaceA) {
            WriteBytes(dir.File("later"), "later a");
            fs::rename(dir.File("later"), a);
        }
        if (c.makeB) WriteBytes(b, "later b");
        FileSet::FailRenameForTest(2);  // c.vts, once a.vts and b.vts are replaced
        EXPECT_THROW(set.Commit(), std::runtime_error);
        FileSet::FailRenameForTest(-1);
        EXPECT_EQ(ReadBytes(a), c.replaceA ? "later a" : "old a");
        if (c.makeB) EXPECT_EQ(ReadBytes(b), "later b");
        else EXPECT_FALSE(fs::exists(b));
        EXPECT_EQ(ReadBytes(third), "old c");
        const std::vector<std::string> left =
            c.makeB ? std::vector<std::string>{"a.vts", "b.vts", "c.vts"} : std::vector<std::string>{"a.vts", "c.vts"};
        EXPECT_EQ(FilesIn(dir.Path()), left);
    }
}

TEST(FileSet, OldFilesKeptAheadLeaveNothingBesideOnCommitOrDiscard) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "discarded");
        TempDir dir;
        WriteBytes(dir.File("a.vts"), "old a");
        FileSet set;
        set.StageBytes("new a", dir.File("a.vts"));
        set.StageBytes("new b", dir.File("b.vts"));
        set.KeepOldFiles();
        EXPECT_TRUE(fs::exists(FileSet::KeptPathForTest(dir.File("a.vts"))));
        if (commit) set.Commit();
        else set.Discard();
        EXPECT_EQ(ReadBytes(dir.File("a.vts")), commit ? "new a" : "old a");
        const std::vector<std::string> left =
            commit ? std::vector<std::string>{"a.vts", "b.vts"} : std::vector<std::string>{"a.vts"};
        EXPECT_EQ(FilesIn(dir.Path()), left);
    }
}

TEST(FileSet, ATargetReachedThroughALinkIsReplacedWhereItPoints) {
    TempDir dir;
    fs::create_directory(dir.File("real"));
    WriteBytes(dir.File("real/a.vts"), "old a");
    fs::create_symlink(dir.File("real/a.vts"), dir.File("a.vts"));
    FileSet set;
    set.StageBytes("new a", dir.File("a.vts"));
    set.Commit();
    EXPECT_TRUE(fs::is_symlink(dir.File("a.vts")));
    EXPECT_EQ(ReadBytes(dir.File("real/a.vts")), "new a");
}

}  // namespace
}  // namespace corvanel::test
