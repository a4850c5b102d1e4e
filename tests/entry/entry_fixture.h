#pragma once
// The demo company after a Generate Accounts run, entered as its first site, for the entry
// windows; and the byte images of files that Cancel must leave untouched.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/harness.h"

class QDialog;

namespace corvanel::test {

std::string Bytes(const std::string& path);

class EntryTest : public RootTest {
protected:
    // The demo company written and generated once; the session on its first site.
    EntryTest();
    std::string Site(const std::string& name) const { return site_ + name; }
    std::string Company(const std::string& name) const { return company_ + name; }
    // Every file of the site and the company but the lock file, by path, as bytes.
    std::map<std::string, std::string> Snapshot() const;
    // Expects the window named `name` to be shown modally and drives it; then the
    // expectations given to Then, which come while the window is open.
    void Drive(const std::string& name, const std::function<void(QDialog&)>& drive);
    void Then(std::function<void()> expectations) { then_ = std::move(expectations); }

    std::string company_, site_;
    std::function<void()> then_;
};

}  // namespace corvanel::test
