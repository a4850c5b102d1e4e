#pragma once
// The path of a consolidation export: proposed from the current site's export settings in
// maparam.vts (the folder, and the "nnnmmmyy" or the standard name followed by the export's
// ending), confirmed or changed by the user in the path dialog, and checked before anything
// is written.
#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "session/export_path.h"

namespace corvanel {

class Book;

// A message of a consolidation export, titled "File Export"; its answer goes to Answer.
int Tell(const std::string& text, Icon icon);

// Proposes DefaultFolder and DefaultFileName (`ending` after the name; madate.vts is read
// into `date` for the "nnnmmmyy" form), then PickExportPath in `mode`. Empty
// when the Site No message was shown, the dialog was cancelled or the path was refused.
std::optional<ExportFile> PickConsolidationPath(const Book& param, Book& date, const std::string& ending,
                                                PathPickerMode mode);

// Counts the active rows of the site table of `param` (column 4 "Y").
int ActiveSiteRows(const Book& param);

}  // namespace corvanel
