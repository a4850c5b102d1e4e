// Every writer syncs a new file before it takes the old one's name: with the disk failing its
// syncs, each reports the failure and leaves the old file as it was, with nothing beside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fileio_test_util.h"
#include "platform/book.h"
#include "platform/disk_sync.h"
#include "platform/file_copy.h"
#include "platform/file_set.h"
#include "platform/fileio.h"
#include "platform/zip_archive.h"

namespace corvanel::test {
namespace {

class FailingSyncs {
public:
    FailingSyncs() { disk::FailFileSyncsForTest(true); }
    ~FailingSyncs() { disk::FailFileSyncsForTest(false); }
};

TEST(DiskSync, FileSyncReportsWhatFailed) {
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "a");
    const struct {
        std::string path;
        int err;
    } cases[] = {
        {dir.File("a.txt"), 0},
        {dir.File("missing.txt"), ENOENT},
        {"/dev/null", EINVAL},  // a device that cannot be synced
    };
    for (const auto& c : cases) {
        EXPECT_EQ(disk::SyncFile(c.path), c.err) << c.path;
        EXPECT_EQ(disk::Wait(*disk::SyncFileLater(c.path)), c.err) << c.path << " on another thread";
    }
    FailingSyncs failing;
    EXPECT_EQ(disk::SyncFile(dir.File("a.txt")), EIO);
    EXPECT_EQ(disk::Wait(*disk::SyncFileLater(dir.File("a.txt"))), EIO);
}

// Many more syncs handed on at once than there are threads for them: every one ends, with
// its own file's result, whichever order they are waited for in.
TEST(DiskSync, EverySyncHandedOnEndsWithItsOwnResult) {
    TempDir dir;
    std::vector<std::shared_ptr<disk::LaterSync>> syncs;
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) {
        const std::string name = dir.File("f" + std::to_string(i));
        if (i % 3 != 0) WriteBytes(name, "x");
        syncs.push_back(disk::SyncFileLater(name));
        expected.push_back(i % 3 != 0 ? 0 : ENOENT);
    }
    for (int i = 39; i >= 0; --i) EXPECT_EQ(disk::Wait(*syncs[i]), expected[i]) << "f" << i;
}

// Writes `target` anew from `source` (both in one folder); reports failure by throwing.
struct Writer {
    const char* name;
    std::function<void(const std::string& source, const std::string& target)> write;
};

TEST(DiskSync, WriterWhoseSyncFailsLeavesTheOldFile) {
    const Writer writers[] = {
        {"atomic write",
         [](const std::string&, const std::string& target) { fileio::AtomicWriteFile(target, "new"); }},
        {"copy", [](const std::string& source, const std::string& target) { ReplaceWithCopy(source, target); }},
        {"batched copies",
         [](const std::string& source, const std::string& target) {
             const std::vector<std::string> failed = ReplaceWithCopies({{source, target}});
             if (!failed.empty()) throw std::runtime_error(failed.front());
         }},
        {"staged book",
         [](const std::string&, const std::string& target) {
             Book book;
             book.NewBook();
             FileSet files;
             files.StageBook(book, target);
             files.Commit();
         }},
        {"staged copy",
         [](const std::string& source, const std::string& target) {
             FileSet files;
             files.StageCopy(source, target);
             files.Commit();
         }},
        {"archive",
         [](const std::string& source, const std::string& target) { zip::WriteArchive(target, {source}); }},
    };
    for (const Writer& w : writers) {
        TempDir dir;
        const std::string source = dir.File("source.vts"), target = dir.File("target.vts");
        WriteBytes(source, "new");
        WriteBytes(target, "old");
        {
            FailingSyncs failing;
            EXPECT_THROW(w.write(source, target), std::runtime_error) << w.name;
        }
        EXPECT_EQ(ReadBytes(target), "old") << w.name;
        EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"source.vts", "target.vts"})) << w.name;
        // The same write with the disk well replaces the file.
        w.write(source, target);
        EXPECT_NE(ReadBytes(target), "old") << w.name;
    }
}

// A staged book reaches the disk on another thread, after its stage has returned: when that
// sync fails, however the book came into the set, the commit fails naming it and replaces
// nothing, not even the books whose syncs went well.
TEST(DiskSync, CommitOfAStagedBookWhoseSyncFailedReplacesNothing) {
    const struct {
        const char* name;
        std::function<FileSet(Book&, const std::string&)> stage;
    } ways[] = {
        {"staged in the set",
         [](Book& book, const std::string& target) {
             FileSet files;
             files.StageBook(book, target);
             return files;
         }},
        {"adopted from another set",
         [](Book& book, const std::string& target) {
             FileSet part;
             part.StageBook(book, target);
             FileSet files;
             files.Adopt(std::move(part));
             return files;
         }},
    };
    for (const auto& way : ways) {
        TempDir dir;
        const std::string failing = dir.File("failing.vts"), fine = dir.File("fine.vts");
        WriteBytes(failing, "old");
        WriteBytes(fine, "old");
        Book book;
        book.NewBook();
        FileSet files;
        files.StageBook(book, fine);
        disk::FailSyncsOfFilesEndingForTest(FileSet::StagedPathForTest(failing));
        files.Adopt(way.stage(book, failing));
        try {
            files.Commit();
            ADD_FAILURE() << way.name << ": the commit went through";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(failing + ": cannot be written"), std::string::npos)
                << way.name << ": " << e.what();
            // The file the set staged is its own: never named to the user.
            EXPECT_EQ(std::string(e.what()).find(".new"), std::string::npos) << way.name << ": " << e.what();
        }
        disk::FailSyncsOfFilesEndingForTest("");
        EXPECT_EQ(ReadBytes(failing), "old") << way.name;
        EXPECT_EQ(ReadBytes(fine), "old") << way.name;
        EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"failing.vts", "fine.vts"})) << way.name;
    }
}

}  // namespace
}  // namespace corvanel::test

namespace corvanel::test {
namespace {

// Removals side by side: every file named goes, whatever their number, and nothing else.
TEST(DiskSync, RemovesEveryFileNamedAndNoOther) {
    for (const int count : {0, 1, 2, 9, 40}) {
        TempDir dir;
        WriteBytes(dir.File("keep.txt"), "k");
        std::vector<std::string> names{dir.File("never-made.txt")};
        for (int i = 0; i < count; ++i) {
            names.push_back(dir.File("f" + std::to_string(i)));
            WriteBytes(names.back(), "x");
        }
        disk::RemoveFiles(names);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"keep.txt"}) << count << " files";
        // Folders synced side by side, one of them gone: nothing is thrown, nothing changes.
        disk::SyncFolders({dir.Path(), dir.File("gone"), dir.Path()});
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"keep.txt"});
    }
}

}  // namespace
}  // namespace corvanel::test

namespace corvanel::test {
namespace {

// The descriptors this process holds open on files under folder.
int OpenUnder(const std::string& folder) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string to = std::filesystem::read_symlink(e.path(), ec).string();
        if (!ec && to.rfind(folder + "/", 0) == 0) ++n;
    }
    return n;
}

// Removals whose freeing comes later: the names are gone at once, whatever their number (more
// than are ever held open among them), a file with another name keeps its bytes there, and
// once settled no file of theirs is held open.
TEST(DiskSync, RemovalsFreedLaterLeaveNoNameAndNoDescriptor) {
    for (const int count : {0, 1, 9, 300}) {
        TempDir dir;
        WriteBytes(dir.File("keep.txt"), "kept bytes");
        std::filesystem::create_hard_link(dir.File("keep.txt"), dir.File("keep.old"));
        std::vector<std::string> names{dir.File("never-made.txt"), dir.File("keep.old")};
        for (int i = 0; i < count; ++i) {
            names.push_back(dir.File("f" + std::to_string(i)));
            WriteBytes(names.back(), std::string(5000, 'x'));
        }
        disk::RemoveFilesFreeingLater(names);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"keep.txt"}) << count << " files";
        EXPECT_EQ(ReadBytes(dir.File("keep.txt")), "kept bytes");
        disk::SettleFreeing();
        EXPECT_EQ(OpenUnder(dir.Path()), 0) << count << " files";
    }
}

}  // namespace
}  // namespace corvanel::test
