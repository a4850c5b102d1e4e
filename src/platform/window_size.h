#pragma once
// How windows meet the screen and the font: report views open large, and every window makes
// room for its own captions, whatever font the desktop uses.
class QApplication;
class QWidget;

namespace corvanel {

// Resizes the window to `fraction` of its screen's available area (the primary screen's
// before it is shown) and centres it there.
void OpenLarge(QWidget& window, double fraction = 0.9);

// Widens every label and button of the window whose caption would be cut, and the window
// to hold them. Many windows place their controls at the positions of a smaller font; the
// captions must still show whole.
void FitCaptions(QWidget& window);

// Runs FitCaptions on every window as it is shown, for the rest of the run.
void FitCaptionsOfEveryWindow(QApplication& app);

}  // namespace corvanel
