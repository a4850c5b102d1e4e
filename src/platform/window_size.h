#pragma once
// Windows that show a whole report sheet open large: most of the screen they are on,
// centred, so that a user does not have to maximise each one by hand.
class QWidget;

namespace corvanel {

// Resizes the window to `fraction` of its screen's available area (the primary screen's
// before it is shown) and centres it there.
void OpenLarge(QWidget& window, double fraction = 0.9);

}  // namespace corvanel
