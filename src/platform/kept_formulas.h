#pragma once
// The templates' formulas decoded ahead, while the program waits for its user.
#include <string>
#include <vector>

namespace corvanel {

// Reads the workbooks at paths, one after another, on a thread of its own at a low priority,
// and lets them go: their formulas stay decoded for the process (see formula::DecodeShared).
// The books of every site are made from a few templates. Without this the first Generate,
// month end or restore after the program starts decodes each of their formulas on every
// worker at once, the workers queueing to keep the same trees. A file that cannot be read
// is passed over. Only the first call reads; returns at once.
void KeepFormulasOf(std::vector<std::string> paths);
// Waits until the workbooks given to KeepFormulasOf are read (at once when there are none).
void WaitFormulasKept();

}  // namespace corvanel
