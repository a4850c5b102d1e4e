/*
 * Appends time-stamped lines to a text file, holding no open handle between calls.
 */
#include "upgrade/upgrade_log.h"

#include <cstdio>
#include <ctime>

namespace corvanel::upgrade {

void UpgradeLog::Line(const std::string& text) const {
    std::FILE* f = std::fopen(path_.c_str(), "a");
    if (!f) return;
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a local time the stamp stays empty and the text is still written.
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(f, "%s %s\n", stamp, text.c_str());
    std::fclose(f);
}

}  // namespace corvanel::upgrade
