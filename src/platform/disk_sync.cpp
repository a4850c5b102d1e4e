#include "platform/disk_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/thread_pool.h"

namespace corvanel::disk {

class LaterSync {
public:
    explicit LaterSync(std::string path) : path(std::move(path)) {}
    void Finish(int err) {
        {
            const std::lock_guard<std::mutex> hold(mutex);
            this->err = err;
            done = true;
        }
        ended.notify_all();
    }
    const std::string path;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    int err = 0;
};

namespace {
std::atomic<bool> failFileSyncs{false};
// Tests: the files whose syncs fail, by how their paths end.
std::mutex failingMutex;
std::string failingEnding;
std::atomic<int> failingErr{EIO};
std::atomic<bool> failSomeSyncs{false};

bool FailsForTest(const std::string& path) {
    if (!failSomeSyncs.load(std::memory_order_relaxed)) return false;
    const std::lock_guard<std::mutex> hold(failingMutex);
    return path.size() >= failingEnding.size() &&
           path.compare(path.size() - failingEnding.size(), failingEnding.size(), failingEnding) == 0;
}

// Threads waiting for the disk side by side wait together; beyond a few they only queue there.
constexpr std::size_t kMostThreads = 8;

// Calls each(i) for every i below count on a few threads, the calling one among them.
void SideBySide(std::size_t count, const std::function<void(std::size_t)>& each) {
    if (count <= 1) {
        if (count == 1) each(0);
        return;
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next++) < count;) each(i);
    };
    std::vector<Task<void>> helpers;
    const std::size_t extra = std::min(count, kMostThreads) - 1;
    try {
        for (std::size_t t = 0; t < extra; ++t) helpers.push_back(OnWorker(work));
    } catch (const std::system_error&) {
        // No thread to be had: the calling one does the rest.
    }
    work();
    for (Task<void>& t : helpers) t.wait();
}
// The files held open for a later freeing, and how many batches are still closing them.
// Never destroyed: a batch may still be closing while the process exits.
struct Freeing {
    std::mutex mutex;
    std::condition_variable settled;
    int batches = 0;
    int held = 0;
};
Freeing& TheFreeing() {
    static Freeing* freeing = new Freeing;
    return *freeing;
}
// Descriptors held at once, at most: well below any usual limit, so that nothing else of the
// process is ever refused one.
constexpr int kMostHeld = 256;
// The files waiting for SyncFileLater's threads, and how many of those are at work.
struct LaterSyncs {
    std::mutex mutex;
    std::deque<std::shared_ptr<LaterSync>> waiting;
    std::size_t running = 0;
};
LaterSyncs& TheLaterSyncs() {
    static LaterSyncs* syncs = new LaterSyncs;  // never destroyed: a sync may end at exit
    return *syncs;
}

// Syncs what waits until nothing does.
void SyncWaiting() {
    LaterSyncs& q = TheLaterSyncs();
    for (;;) {
        std::shared_ptr<LaterSync> next;
        {
            const std::lock_guard<std::mutex> hold(q.mutex);
            if (q.waiting.empty()) {
                --q.running;
                return;
            }
            next = std::move(q.waiting.front());
            q.waiting.pop_front();
        }
        next->Finish(SyncFile(next->path));
    }
}
}  // namespace

void FailFileSyncsForTest(bool on) { failFileSyncs = on; }

void FailSyncsOfFilesEndingForTest(const std::string& ending, int err) {
    const std::lock_guard<std::mutex> hold(failingMutex);
    failingEnding = ending;
    failingErr = err;
    failSomeSyncs = !ending.empty();
}

int Wait(LaterSync& sync) {
    std::unique_lock<std::mutex> hold(sync.mutex);
    sync.ended.wait(hold, [&sync] { return sync.done; });
    return sync.err;
}

const std::string& PathOf(const LaterSync& sync) { return sync.path; }

std::shared_ptr<LaterSync> SyncFileLater(const std::string& path) {
    auto sync = std::make_shared<LaterSync>(path);
    LaterSyncs& q = TheLaterSyncs();
    bool start = false;
    {
        const std::lock_guard<std::mutex> hold(q.mutex);
        q.waiting.push_back(sync);
        if (q.running < kMostThreads) {
            ++q.running;
            start = true;
        }
    }
    if (!start) return sync;
    try {
        RunOnPooledThread(SyncWaiting);
    } catch (const std::system_error&) {
        SyncWaiting();  // no thread to be had: synced here
    }
    return sync;
}

int SyncFd(int fd) {
    if (failFileSyncs.load(std::memory_order_relaxed)) return EIO;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int SyncFile(const std::string& path) {
    if (FailsForTest(path)) return failingErr.load();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = SyncFd(fd);
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SyncFolders(const std::vector<std::string>& folders) {
    SideBySide(folders.size(), [&](std::size_t i) { SyncFolder(folders[i]); });
}

void RemoveFiles(const std::vector<std::string>& paths) {
    SideBySide(paths.size(), [&](std::size_t i) { ::unlink(paths[i].c_str()); });
}

void RemoveFilesFreeingLater(const std::vector<std::string>& paths) {
    Freeing& f = TheFreeing();
    int room = 0;
    {
        const std::lock_guard<std::mutex> hold(f.mutex);
        room = std::min<int>(kMostHeld - f.held, static_cast<int>(paths.size()));
        room = std::max(room, 0);
        f.held += room;
    }
    std::vector<int> fds;
    fds.reserve(static_cast<std::size_t>(room));
    std::vector<std::string> rest;
    for (const std::string& path : paths) {
        const int fd = static_cast<int>(fds.size()) < room
                           ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)
                           : -1;
        if (fd < 0) {
            rest.push_back(path);
            continue;
        }
        ::unlink(path.c_str());
        fds.push_back(fd);
    }
    RemoveFiles(rest);
    {
        const std::lock_guard<std::mutex> hold(f.mutex);
        f.held -= room - static_cast<int>(fds.size());
        if (fds.empty()) return;
        ++f.batches;
    }
    auto close = [&f](std::vector<int> batch) {
        for (const int fd : batch) ::close(fd);
        const std::lock_guard<std::mutex> hold(f.mutex);
        f.held -= static_cast<int>(batch.size());
        if (--f.batches == 0) f.settled.notify_all();
    };
    try {
        RunOnPooledThread([close, fds]() mutable { close(std::move(fds)); });
    } catch (const std::system_error&) {
        close(std::move(fds));  // no thread to be had: freed here
    }
}

void SettleFreeing() {
    Freeing& f = TheFreeing();
    std::unique_lock<std::mutex> hold(f.mutex);
    f.settled.wait(hold, [&f] { return f.batches == 0; });
}

void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) SyncFolder(".");
    else SyncFolder(slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace corvanel::disk
