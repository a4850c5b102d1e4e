#pragma once
// The screen as drawn: what a shown, laid-out window cuts, hides or draws out of place.
// Each fault is one line naming the window, the control and what it lacks.
#include <string>
#include <vector>

#include "platform/dialogs.h"

class QWidget;

namespace corvanel::test {

// The smallest screen the program is laid out for.
constexpr int kScreenWidth = 1280, kScreenHeight = 800;

// The faults of a window that is shown and laid out: larger than a 1280x800 screen; a visible
// control of no size or reaching outside the window; a tab bar lower than it needs; a
// label, button, read-only box or combo box whose text does not show whole (one line by
// the font's metrics, or wrapped inside its box); two texts of a status bar drawn over
// each other.
std::vector<std::string> ScreenFaults(QWidget& window);

// The faults of the message box the program shows for info (built as the Qt dialogs
// service builds it, shown, then closed).
std::vector<std::string> MessageBoxFaults(const MessageInfo& info);

// The faults, one a line, for a test's failure message.
std::string Lines(const std::vector<std::string>& faults);

}  // namespace corvanel::test
