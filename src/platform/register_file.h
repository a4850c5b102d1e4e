#pragma once
// The installation's company register (macomp.vts) for a program that changes it: read
// afresh under the register's lock, so that what another program wrote before (a user
// added, a password changed) goes into what is written. The caller keeps the lock until its
// write, alone or with other files, is done.
#include <string>

namespace corvanel {

class Book;
class CompanyLock;

std::string RegisterFile(const std::string& rootFolder);

// Takes the register's lock into `lock` (TakeRegisterLock) and then reads the register into
// reg. Throws std::runtime_error naming the cause.
void ReadRegisterUnderLock(CompanyLock& lock, Book& reg, const std::string& rootFolder);

}  // namespace corvanel
