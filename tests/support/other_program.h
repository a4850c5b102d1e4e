#pragma once
// A second program holding a company's lock: a child process that takes corvanel.lock as
// CompanyLock does (flock, with its operation noted in the file) and keeps it until this
// object goes. For tests of the refusal every writer gives while another program runs.
#include <functional>
#include <map>
#include <string>

#include <sys/types.h>

namespace corvanel {
class Book;
}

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

// Another program changing the company register as every writer of it must: it takes the
// register's lock (that of the root folder) and, `holdMs` later, puts its change in place
// and lets the lock go. The change is made here, to the register as it is when this object
// is made (so that the child does only what is safe after fork): nothing may write the
// register meanwhile but a writer that waits for the lock. A writer that runs during the hold
// without the lock loses this change, or this change loses the writer's.
class OtherRegisterWriter {
public:
    OtherRegisterWriter(const std::string& rootFolder, const std::function<void(Book&)>& change, int holdMs);
    ~OtherRegisterWriter();
    OtherRegisterWriter(const OtherRegisterWriter&) = delete;
    OtherRegisterWriter& operator=(const OtherRegisterWriter&) = delete;
    // Waits for the child to end; true when it took the lock and wrote its change.
    bool Wrote();

private:
    pid_t child_ = -1;
    bool ended_ = false, wrote_ = false;
};

// Every file under folder, path to bytes, but the lock file (whose note of its holder changes
// with every hold): a refused writer must leave this unchanged.
std::map<std::string, std::string> FilesUnder(const std::string& folder);

}  // namespace corvanel::test
