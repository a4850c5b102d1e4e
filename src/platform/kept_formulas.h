#pragma once
// The templates' formulas decoded ahead, while the program waits for its user.
#include <functional>
#include <string>
#include <vector>

namespace corvanel {

// Reads the workbooks at paths, one after another, on a thread of its own at a low priority,
// and lets them go: their formulas stay decoded for the process (see formula::DecodeShared).
// The books of every site are made from a few templates. Without this the first Generate,
// month end or restore after the program starts decodes each of their formulas on every
// worker at once, the workers queueing to keep the same trees. A file that cannot be read
// is passed over. Only the first call reads; returns at once. then, when given, runs on the
// same thread once the workbooks are read, unless the program is ending.
void KeepFormulasOf(std::vector<std::string> paths, std::function<void()> then = {});
// Waits until the workbooks given to KeepFormulasOf are read, and its then has run (at once
// when there are none).
void WaitFormulasKept();

}  // namespace corvanel
