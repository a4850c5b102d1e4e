/*
 * Plays a second program with forked children that take the lock file with flock, so that the
 * parent meets a lock held by another process. The parent prepares strings and pipes before the
 * fork, and the child sends one byte over the ready pipe to say whether it got the lock, which the
 * constructor waits for. OtherProgram's child then holds on until its release pipe closes, whereas
 * OtherRegisterWriter's child waits out a time and renames a prepared file over the register.
 * FilesUnder takes snapshots to compare.
 */
#include "support/other_program.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/book.h"
#include "platform/company_lock.h"

namespace corvanel::test {

OtherProgram::OtherProgram(const std::string& companyFolder, const std::string& operation) {
    const std::string path = CompanyLockFile(companyFolder);
    // Built before the fork, because allocating memory in the child of a threaded program can
    // deadlock.
    const std::string note = operation + "\n";
    int ready[2], release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the other program";
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        // Only calls that are safe after fork in a threaded program.
        ::close(ready[0]);
        ::close(release[1]);
        char ok = 0;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // LOCK_NB makes the child give up at once when the lock is taken. The file is emptied only
        // after the lock is held, so a present holder's note is not wiped.
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::ftruncate(fd, 0) == 0 &&
            ::pwrite(fd, note.data(), note.size(), 0) == static_cast<ssize_t>(note.size()))
            ok = 1;
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        char any;
        // read returns 0 once the parent's end is closed. The child had to close its own copy of
        // that end first, or it would keep itself waiting.
        while (::read(release[0], &any, 1) > 0) {
        }
        ::_exit(ok ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char ok = 0;
    // A child that ends without writing closes the pipe, so read gives 0 and holds_ stays false
    // instead of the parent hanging.
    holds_ = child_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
    ::close(ready[0]);
    EXPECT_TRUE(holds_) << "the other program could not take " << path;
}

OtherProgram::~OtherProgram() {
    // Closing comes before waitpid; the other way round, parent and child would wait for each
    // other.
    if (release_ >= 0) ::close(release_);
    if (child_ > 0) {
        int status = 0;
        ::waitpid(child_, &status, 0);
    }
}

OtherRegisterWriter::OtherRegisterWriter(const std::string& rootFolder,
                                         const std::function<void(Book&)>& change, int holdMs) {
    // The staged file lies in the register's own folder, so that the rename replaces the register
    // in one step.
    const std::string lockPath = CompanyLockFile(rootFolder), target = rootFolder + "macomp.vts",
                      staged = rootFolder + "other-program-macomp.tmp";
    Book reg;
    reg.ReadFile(target);
    change(reg);
    reg.Recalc();
    reg.WriteFile(staged, FileType::Workbook);
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the other program";
        return;
    }
    std::fflush(nullptr);
    child_ = ::fork();
    if (child_ == 0) {
        // Only calls that are safe after fork in a threaded program.
        ::close(ready[0]);
        const char note[] = "Register\n";
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // Without LOCK_NB the child waits for a present holder, and the constructor waits with it.
        char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::ftruncate(fd, 0) == 0 &&
                  ::pwrite(fd, note, sizeof note - 1, 0) == static_cast<ssize_t>(sizeof note - 1);
        if (::write(ready[1], &ok, 1) != 1 || !ok) ::_exit(1);
        ::usleep(static_cast<useconds_t>(holdMs) * 1000);
        const bool renamed = ::rename(staged.c_str(), target.c_str()) == 0;
        // The note is emptied while the lock is still held; the lock goes when the process exits,
        // after the rename.
        [[maybe_unused]] const int t = ::ftruncate(fd, 0);
        ::_exit(renamed ? 0 : 1);
    }
    ::close(ready[1]);
    char ok = 0;
    const bool holds = child_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
    ::close(ready[0]);
    EXPECT_TRUE(holds) << "the other program could not take " << lockPath;
}

bool OtherRegisterWriter::Wrote() {
    // A child can be waited for only once, so its outcome is kept for later calls.
    if (!ended_ && child_ > 0) {
        int status = 0;
        ::waitpid(child_, &status, 0);
        wrote_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ended_ = true;
    }
    return wrote_;
}

OtherRegisterWriter::~OtherRegisterWriter() { Wrote(); }

std::map<std::string, std::string> FilesUnder(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().filename() == "corvanel.lock") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[e.path().string()] = bytes.str();
    }
    return files;
}

}  // namespace corvanel::test
