#pragma once
// RestoreData: the main window's entry into restore. Opens the restore window with the
// company's settings; after a restore (which rebuilds every restored site for the restored
// period before it commits) reloads the company's settings and refreshes the status bar.
// Cancel leaves everything as it was.
namespace corvanel {

class Corvanel;

void RestoreData(Corvanel& main);

}  // namespace corvanel
