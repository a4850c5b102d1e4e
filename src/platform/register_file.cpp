/*
 * Locates the company register and loads it with its lock already held.
 */
#include "platform/register_file.h"

#include <stdexcept>

#include "platform/book.h"
#include "platform/company_lock.h"

namespace corvanel {

// Plain joining: rootFolder must end with its separator, as "/data/" gives "/data/macomp.vts".
std::string RegisterFile(const std::string& rootFolder) { return rootFolder + "macomp.vts"; }

void ReadRegisterUnderLock(CompanyLock& lock, Book& reg, const std::string& rootFolder) {
    TakeRegisterLock(lock, rootFolder);
    if (reg.ReadFile(RegisterFile(rootFolder)) != FileType::Workbook)
        throw std::runtime_error("the company register macomp.vts is damaged or is not a Corvanel workbook");
}

}  // namespace corvanel
