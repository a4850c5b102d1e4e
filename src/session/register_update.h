#pragma once
// The company register (macomp.vts) changed by a window: read afresh under the register's
// lock, changed, recalculated and written back before the lock goes, so that whatever
// another program wrote since the window read it (a company created, a user added, a
// password changed) is kept.
#include <functional>
#include <string>

namespace corvanel {

class Book;

// reg ends holding the register as written. Throws std::runtime_error naming the cause; then
// nothing is written.
void UpdateRegister(const std::string& rootFolder, Book& reg, const std::function<void(Book&)>& change);

}  // namespace corvanel
