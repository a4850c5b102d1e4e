#include "session/register_update.h"

#include <utility>

#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/register_file.h"

namespace corvanel {

void UpdateRegister(const std::string& rootFolder, Book& reg, const std::function<void(Book&)>& change) {
    CompanyLock lock;
    Book fresh;
    ReadRegisterUnderLock(lock, fresh, rootFolder);
    fresh.Recalc();  // the change may read today's date and the user count
    change(fresh);
    fresh.Recalc();
    fresh.WriteFile(RegisterFile(rootFolder), FileType::Workbook);
    reg = std::move(fresh);
}

}  // namespace corvanel
