#pragma once
// The page-setup window PrintMargins: edits the page-setup column of the print kind in
// FormMode (ColumnNumber for any other word) and saves maparam.vts at once.
namespace corvanel::printing {

// Shows the window modally; true when OK stored the values (maparam.vts and the session's
// page-setup variables). Throws when maparam.vts cannot be read.
bool ShowPrintMargins();

}  // namespace corvanel::printing
