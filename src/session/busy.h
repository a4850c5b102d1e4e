#pragma once
// The busy state of the main window: wait pointer, status panel 3 text and progress bar.
// Long operations stay on the one thread and repaint as they go.
#include <string>

namespace corvanel {

void BeginBusy(const std::string& text);
// Sets the progress bar (0 to 100) and repaints; no-op when no main window is open.
void SetBusyProgress(int percent);
void SetBusyText(const std::string& text);
void EndBusy();

}  // namespace corvanel
