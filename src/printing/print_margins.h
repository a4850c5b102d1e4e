#pragma once
// The page-setup window PrintMargins: edits the page-setup column of a print kind and saves
// maparam.vts at once.
#include "printing/print_kind.h"

namespace corvanel::printing {

// Shows the window modally; true when OK stored the values (maparam.vts and the session's
// page-setup variables). Throws when maparam.vts cannot be read.
bool ShowPrintMargins(PrintKind kind);

}  // namespace corvanel::printing
