/*
 * Locks a company or root folder between processes with a non-blocking flock on its lock file, and
 * within this process by counting. Take first looks for the path in a process-wide map: a path
 * already there only gains a count, otherwise the file is opened, locked and entered. Release
 * reverses this, and the descriptor is closed when the last count goes. The two helpers at the end
 * build on Take: one retries for the register, the other tells the user why it failed and runs
 * recovery after an outermost take.
 */
#include "platform/company_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>

#include "platform/commit_recovery.h"
#include "platform/dialogs.h"

namespace corvanel {

namespace {

// The descriptor stays open while count is above zero, since closing it would drop the flock.
struct HeldLock {
    int fd = -1;
    int count = 0;
};

// The locks this process holds, by lock file: a nested Take counts instead of locking again
// (flock on a second descriptor of the same file would refuse ourselves).
std::map<std::string, HeldLock>& Registry() {
    static std::map<std::string, HeldLock> held;
    return held;
}

// Returns the first line, so "Backup\n4321\n" gives "Backup". An empty file gives "", as when the
// holder has locked it but not yet written its note.
std::string ReadHolder(int fd) {
    char buf[128] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string text(buf, static_cast<size_t>(n));
    // "operation\npid\n"
    const auto nl = text.find('\n');
    return nl == std::string::npos ? text : text.substr(0, nl);
}

}  // namespace

std::string CompanyLockFile(const std::string& companyFolder) {
    std::string folder = companyFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "corvanel.lock";
}

CompanyLock::~CompanyLock() { Release(); }

// The count stays as it is because the hold only changes owner. The source key must be emptied, or
// both objects would release the same hold.
CompanyLock::CompanyLock(CompanyLock&& other) noexcept : key_(std::move(other.key_)) {
    other.key_.clear();
}

CompanyLock& CompanyLock::operator=(CompanyLock&& other) noexcept {
    if (this != &other) {
        Release();
        key_ = std::move(other.key_);
        other.key_.clear();
    }
    return *this;
}

bool CompanyLock::Take(const std::string& companyFolder, const std::string& operation,
                       std::string* holder) {
    // One object has at most one hold, so an earlier one is given up even if this attempt then
    // fails.
    Release();
    const std::string path = CompanyLockFile(companyFolder);
    auto& registry = Registry();
    if (auto it = registry.find(path); it != registry.end()) {
        ++it->second.count;
        key_ = path;
        return true;
    }
    // O_CLOEXEC keeps the descriptor out of programs started by exec, which could otherwise keep
    // the flock alive after us.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        throw std::runtime_error("The lock file " + path + " cannot be opened (" +
                                 std::strerror(errno) + ")");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since the read and close below may change errno.
        const int err = errno;
        if (holder) *holder = ReadHolder(fd);
        ::close(fd);
        if (err == EWOULDBLOCK) return false;
        throw std::runtime_error("The lock file " + path + " cannot be locked (" +
                                 std::strerror(err) + ")");
    }
    // Who holds it, for the message another program shows; the lock itself is the flock.
    const std::string note = operation + "\n" + std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, note.data(), note.size(), 0);
    }
    registry[path] = HeldLock{fd, 1};
    key_ = path;
    return true;
}

void CompanyLock::Release() {
    if (key_.empty()) return;
    auto& registry = Registry();
    if (auto it = registry.find(key_); it != registry.end() && --it->second.count == 0) {
        // The note is emptied while the lock is still ours; after unlocking, this could wipe the
        // next holder's note.
        [[maybe_unused]] const int r = ::ftruncate(it->second.fd, 0);
        ::flock(it->second.fd, LOCK_UN);
        ::close(it->second.fd);
        registry.erase(it);
    }
    key_.clear();
}

// Also false for the first holder while a nested one is alive, because the count is then 2.
bool CompanyLock::Outermost() const {
    if (key_.empty()) return false;
    const auto it = Registry().find(key_);
    return it != Registry().end() && it->second.count == 1;
}

void TakeRegisterLock(CompanyLock& lock, const std::string& rootFolder) {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + 10s;
    std::string holder;
    while (!lock.Take(rootFolder, "Register", &holder)) {
        // Checked only after a failed Take, so at least one attempt is made.
        if (std::chrono::steady_clock::now() > until)
            throw std::runtime_error("the company register macomp.vts is in use by another program (" +
                                     (holder.empty() ? std::string("unknown") : holder) +
                                     ") - try again when it has finished");
        std::this_thread::sleep_for(20ms);
    }
}

bool TakeCompanyLock(CompanyLock& lock, const std::string& companyFolder,
                     const std::string& operation, const std::string& title) {
    std::string holder;
    try {
        // A nested take skips recovery, which could remove transient files the outer operation is
        // still using.
        if (lock.Take(companyFolder, operation, &holder)) {
            // Nobody else writes now: what a killed run left is put right before we start.
            if (lock.Outermost()) RecoverCompanyAndTell(companyFolder);
            return true;
        }
    } catch (const std::exception& e) {
        TheDialogs().Msg(operation + " cannot start - " + e.what(), title, Buttons::OK,
                         Icon::Exclamation);
        return false;
    }
    const std::string what = holder.empty() ? "Another run" : holder;
    TheDialogs().Msg(operation + " cannot start - " + what +
                         " is already running for this company in another Corvanel window. "
                         "Try again when it has finished.",
                     title, Buttons::OK, Icon::Exclamation);
    return false;
}

}  // namespace corvanel
