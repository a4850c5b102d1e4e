#pragma once
// The upgrade program's log beside the root's files (corvanel-upgrade.log): what each run
// did and, when it failed, where and why. Support reads it when company selection started
// the program and its standard error went nowhere. Lines are appended and flushed one by
// one, so a killed run leaves what it had done; a log that cannot be written never stops
// the upgrade.
#include <string>
#include <utility>

namespace corvanel::upgrade {

class UpgradeLog {
public:
    explicit UpgradeLog(std::string path) : path_(std::move(path)) {}
    // Appends "YYYY-MM-DD hh:mm:ss text".
    void Line(const std::string& text) const;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline constexpr const char* kLogName = "corvanel-upgrade.log";

}  // namespace corvanel::upgrade
