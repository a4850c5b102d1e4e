#pragma once
// The busy state of the main window: wait pointer, status panel 3 text and progress bar.
// Long operations stay on the one thread; between BeginBusy and EndBusy the caller writes
// panel 3 and the bar through the two setters, which repaint at once.
#include <string>

namespace corvanel {

void BeginBusy();
void EndBusy();
// Panel 3 of the main window's status bar; no-op when no main window is open.
void SetBusyText(const std::string& text);
// The main window's progress bar, 0 to 100; no-op when no main window is open.
void SetBusyProgress(int percent);

}  // namespace corvanel
