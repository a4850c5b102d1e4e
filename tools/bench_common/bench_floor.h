#pragma once
// The floor a whole-run bench is measured against, in the same run: the time the engine
// takes to load and save exactly the workbooks the operation touched, with as many threads
// as the operation uses. The ratio of the two says how much the operation adds to the I/O
// it cannot avoid, whatever else the machine is doing.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/book.h"

namespace corvanel::bench {

// Each .vts file under a folder with what tells a rewritten file from an untouched one.
struct FileStamp {
    long long mtimeNs = 0;
    long long size = 0;
    unsigned long long inode = 0;
    bool operator==(const FileStamp&) const = default;
};
using Stamps = std::map<std::string, FileStamp>;

inline Stamps StampWorkbooks(const std::string& folder) {
    Stamps out;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string path = it->path().string();
        if (!it->is_regular_file() || it->path().extension() != ".vts") continue;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) continue;
        out[path] = {st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, st.st_size,
                     static_cast<unsigned long long>(st.st_ino)};
    }
    return out;
}

// The workbooks written (new or rewritten) between two stamps.
inline std::vector<std::string> Written(const Stamps& before, const Stamps& after) {
    std::vector<std::string> out;
    for (const auto& [path, stamp] : after) {
        const auto it = before.find(path);
        if (it == before.end() || !(it->second == stamp)) out.push_back(path);
    }
    return out;
}

// Loads each workbook and saves it beside itself under a scratch name (removed again),
// `threads` at a time; gives the wall time.
inline double LoadSaveSeconds(const std::vector<std::string>& files, int threads) {
    threads = std::clamp(threads, 1, std::max(1, static_cast<int>(files.size())));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            Book book;
            book.ReadFile(files[i]);
            const std::string scratch = files[i] + ".floor.vts";
            book.WriteFile(scratch, FileType::Workbook);
            std::remove(scratch.c_str());
        }
    };
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::future<void>> workers;
    for (int t = 1; t < threads; ++t) workers.push_back(std::async(std::launch::async, work));
    work();
    for (auto& w : workers) w.get();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median of a few runs of the floor, so that one run slowed by the machine's other
// work counts no more than one that was not.
inline double FloorSeconds(const std::vector<std::string>& files, int threads, int runs = 3) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) times.push_back(LoadSaveSeconds(files, threads));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Resident memory: the peak since the last ResetPeak (or the start), in MB.
inline double PeakMegabytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb / 1024.0;
}
inline void ResetPeak() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// The lines every whole-run bench ends with; the last is the ratio (the headline).
inline void PrintAgainstFloor(const std::string& what, double seconds, const std::vector<std::string>& files,
                              int threads, double floor) {
    std::printf("%s: %.3f s\n", what.c_str(), seconds);
    std::printf("Floor, loading and saving the same %zu workbooks with %d thread(s): %.3f s\n", files.size(),
                threads, floor);
    std::printf("%s, ratio to the floor: %.2f\n", what.c_str(), floor > 0 ? seconds / floor : 0.0);
}

}  // namespace corvanel::bench
