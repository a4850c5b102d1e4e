// The company lock: a second program is refused while a run holds it; runs of one program
// nest; the lock goes when the run ends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/company_lock.h"
#include "support/harness.h"

namespace corvanel {
namespace {

// Another program's hold on the lock file: flock on a descriptor of its own.
class OtherProgram {
public:
    // flock belongs to the open file description, so a separate open counts as a rival holder even
    // inside this one process. Constructing the object takes no lock; the test must call Lock()
    // itself.
    explicit OtherProgram(const std::string& folder, const std::string& note = "") {
        fd_ = ::open(CompanyLockFile(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (!note.empty()) {
            EXPECT_EQ(::write(fd_, note.data(), note.size()), static_cast<ssize_t>(note.size()));
        }
    }
    ~OtherProgram() { ::close(fd_); }
    // LOCK_NB makes a refused lock return at once. A waiting flock would hang the test, since the
    // holder runs in this same thread.
    bool Lock() { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    void Unlock() { ::flock(fd_, LOCK_UN); }

private:
    int fd_ = -1;
};

class CompanyLockTest : public test::RootTest {
protected:
    std::string folder = root.File("co1/");
    void SetUp() override { std::filesystem::create_directories(folder); }
};

TEST_F(CompanyLockTest, HeldLockRefusesAnotherProgramUntilReleased) {
    CompanyLock lock;
    ASSERT_TRUE(lock.Take(folder, "Backup"));
    OtherProgram other(folder);
    EXPECT_FALSE(other.Lock());
    lock.Release();
    EXPECT_TRUE(other.Lock());
    other.Unlock();
}

TEST_F(CompanyLockTest, AnotherProgramsRunIsNamedInTheRefusal) {
    // The note is what a holder leaves in the lock file. Take must report its first line alone, so
    // holder comes back as "Month End" without the 4711 line.
    OtherProgram other(folder, "Month End\n4711\n");
    ASSERT_TRUE(other.Lock());
    CompanyLock lock;
    std::string holder;
    EXPECT_FALSE(lock.Take(folder, "Restore", &holder));
    EXPECT_EQ(holder, "Month End");
    EXPECT_FALSE(lock.Held());

    dialogs.ExpectMessage({"Restore cannot start - Month End is already running for this "
                           "company in another Corvanel window. Try again when it has finished.",
                           "Restore", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    EXPECT_FALSE(TakeCompanyLock(lock, folder, "Restore", "Restore"));
}

TEST_F(CompanyLockTest, NestedRunsOfOneProgramShareTheLock) {
    // Two lock objects in one process stand for a run started inside another. The inner Release
    // must leave the outer hold in place, and only the second Release lets the other program in.
    CompanyLock monthEnd, backup;
    ASSERT_TRUE(monthEnd.Take(folder, "Month End"));
    ASSERT_TRUE(backup.Take(folder, "Backup"));
    backup.Release();
    OtherProgram other(folder);
    EXPECT_FALSE(other.Lock()) << "the outer run still holds it";
    monthEnd.Release();
    EXPECT_TRUE(other.Lock());
    other.Unlock();
}

TEST_F(CompanyLockTest, LockGoesWithItsOwner) {
    {
        // The inner scope ends without a Release call, so the destructor has to give the lock up.
        CompanyLock lock;
        ASSERT_TRUE(lock.Take(folder, "Year End"));
    }
    CompanyLock again;
    EXPECT_TRUE(again.Take(folder, "Year End"));
}

TEST_F(CompanyLockTest, MissingCompanyFolderIsAnError) {
    CompanyLock lock;
    // The folder co9 is never created. The result is an exception and not false, which keeps a
    // missing folder distinct from a lock held elsewhere.
    EXPECT_THROW(lock.Take(root.File("co9/"), "Backup"), std::runtime_error);
}

}  // namespace
}  // namespace corvanel
