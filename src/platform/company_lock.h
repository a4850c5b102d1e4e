#pragma once
// One backup, restore, month end or year end at a time per company: an advisory lock file
// (corvanel.lock) in the company folder, held with flock for as long as the run lasts. A
// second program working on the same company is refused; the lock goes with the process, so
// a crashed run leaves nothing to clear by hand. Within one program the lock nests: the
// month end holds it and the backup it runs takes it again.
#include <string>

namespace corvanel {

class CompanyLock {
public:
    CompanyLock() = default;
    ~CompanyLock();
    CompanyLock(const CompanyLock&) = delete;
    CompanyLock& operator=(const CompanyLock&) = delete;
    CompanyLock(CompanyLock&& other) noexcept;
    CompanyLock& operator=(CompanyLock&& other) noexcept;

    // Takes the lock of companyFolder (ending '/') for `operation` ("Backup", "Month End").
    // False when another program holds it; *holder then names its operation when known.
    // Throws std::runtime_error when the lock file cannot be made at all.
    bool Take(const std::string& companyFolder, const std::string& operation,
              std::string* holder = nullptr);
    void Release();
    bool Held() const { return !key_.empty(); }
    // Held, and not inside another hold of this program.
    bool Outermost() const;

private:
    std::string key_;  // the lock file's path while held
};

// The lock file of a company folder.
std::string CompanyLockFile(const std::string& companyFolder);

// The installation's company register (macomp.vts, the root folder's own files) is read,
// changed and written back by one program at a time, under the root folder's lock. A holder
// keeps it only for a read and a write, so it is waited for (a few seconds); throws
// std::runtime_error naming the register when it stays held or cannot be taken.
void TakeRegisterLock(CompanyLock& lock, const std::string& rootFolder);

// Takes the lock, or shows why not (title `title`, exclamation icon) and gives false. A lock
// file that cannot be made is shown as well. The outermost take first puts right what a
// killed run left in the company (RecoverCompanyAndTell).
bool TakeCompanyLock(CompanyLock& lock, const std::string& companyFolder,
                     const std::string& operation, const std::string& title);

}  // namespace corvanel
