#pragma once
// The path of a consolidation export: proposed from the current site's export settings in
// maparam.vts (the folder, and the "nnnmmmyy" or the standard name followed by the export's
// ending), confirmed or changed by the user in the path dialog, and checked before anything
// is written.
#include <string>

#include "platform/dialogs.h"

namespace corvanel {

class Book;

// The export's title in its messages.
inline constexpr const char* kFileExportTitle = "File Export";

// The message of a failed save of a consolidation export.
void TellExportFailed();
// A message of a consolidation export, titled "File Export"; its answer goes to Answer.
int Tell(const std::string& text, Icon icon);

// Proposes DefaultFolder and DefaultFileName (`ending` after the name; madate.vts is read
// into `date` for the "nnnmmmyy" form), shows the path dialog in `mode` and checks the path
// given. `param` holds maparam.vts. True with `target` (the file to write) and `picked` (the
// path as the user left it) when the export may go on; false when the Site No message was
// shown, the dialog was cancelled or the path was refused.
bool PickExportPath(const Book& param, Book& date, const std::string& ending,
                    const std::string& mode, std::string& target, std::string& picked);

// Counts the active rows of the site table of `param` (column 4 "Y").
int ActiveSiteRows(const Book& param);

}  // namespace corvanel
