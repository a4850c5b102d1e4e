#pragma once
// RestoreData: the main window's entry into restore. Opens the restore window with the
// company's settings; after a restore (which rebuilds every restored site for the restored
// period before it commits) reloads the company's settings and refreshes the status bar.
// Cancel leaves everything as it was. Gives how the restore ended: Restored once the files
// were committed (even if the reload after it failed and was reported).
#include "periodend/restore_run.h"

namespace corvanel {

class Corvanel;

RestoreResult RestoreData(Corvanel& main);

}  // namespace corvanel
