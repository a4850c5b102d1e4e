#pragma once
// How windows meet the screen and the font: report views open large, and every window makes
// room for its own captions, whatever font the desktop uses.
class QApplication;
class QLineEdit;
class QString;
class QWidget;

namespace corvanel {

// Resizes the window to `fraction` of its screen's available area (the primary screen's
// before it is shown) and centres it there.
void OpenLarge(QWidget& window, double fraction = 0.9);

// Widens every label and button of the window whose caption would be cut, and the window
// to hold them. Many windows place their controls at the positions of a smaller font; the
// captions must still show whole.
void FitCaptions(QWidget& window);

// The proportional families the installation brings (scripts/install-deps), best first.
extern const char* const kInterfaceFamilies[2];

// Draws the program in the first of kInterfaceFamilies that is installed, at the desktop's
// size: a machine's default sans-serif may resolve to a monospaced face. Returns the family
// (the desktop's own when none is installed).
const char* UseInterfaceFont(QApplication& app);

// The width a line edit needs to show `text` whole: the text, its margins and its frame.
int LineEditWidth(const QLineEdit& box, const QString& text);

// Runs FitCaptions on every window as it is shown, for the rest of the run.
void FitCaptionsOfEveryWindow(QApplication& app);

}  // namespace corvanel
