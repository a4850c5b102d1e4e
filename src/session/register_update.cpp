#include "session/register_update.h"

#include <utility>

#include "platform/book.h"
#include "platform/company_lock.h"

namespace corvanel {

void UpdateRegister(const std::string& rootFolder, Book& reg, const std::function<void(Book&)>& change) {
    CompanyLock lock;
    TakeRegisterLock(lock, rootFolder);
    Book fresh;
    fresh.ReadFile(rootFolder + "macomp.vts");
    fresh.Recalc();  // the change may read today's date and the user count
    change(fresh);
    fresh.Recalc();
    fresh.WriteFile(rootFolder + "macomp.vts", FileType::Workbook);
    reg = std::move(fresh);
}

}  // namespace corvanel
