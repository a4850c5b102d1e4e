#pragma once
// A second program holding a company's lock: a child process that takes corvanel.lock as
// CompanyLock does (flock, with its operation noted in the file) and keeps it until this
// object goes. For tests of the refusal every writer gives while another program runs.
#include <map>
#include <string>

#include <sys/types.h>

namespace corvanel::test {

class OtherProgram {
public:
    // Returns once the child holds the lock; fails the test when it could not take it.
    OtherProgram(const std::string& companyFolder, const std::string& operation);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    bool Holds() const { return holds_; }

private:
    pid_t child_ = -1;
    int release_ = -1;  // the pipe end whose closing lets the child go
    bool holds_ = false;
};

// Every file under folder, path to bytes, but the lock file (whose note of its holder changes
// with every hold): a refused writer must leave this unchanged.
std::map<std::string, std::string> FilesUnder(const std::string& folder);

}  // namespace corvanel::test
