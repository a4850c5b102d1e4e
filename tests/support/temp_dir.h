#pragma once
// A private temporary folder (corvanel-<tag>-XXXXXX under the system's temporary folder),
// removed with everything in it when the object goes.
#include <string>

namespace corvanel::test {

class TempDir {
public:
    explicit TempDir(const std::string& tag = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The folder, without a trailing '/'.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace corvanel::test
