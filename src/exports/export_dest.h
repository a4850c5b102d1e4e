#pragma once
// What every export of accounts and files shares: the default name from the current site's
// export settings in maparam.vts (standard or "nnnmmmyy" form), the path dialog with the
// export's mode word, the busy state, the trapped final write and the closing messages.
//
// An export runs:  NameExport (or NameFixedExport) -> PickExportPath -> BeginExportBusy ->
// build the content -> FinishExport. A false or empty result at any step means the user has
// been told (or cancelled) and the export stops there.
#include <functional>
#include <string>

#include "session/export_path.h"

namespace corvanel {
class Book;
}

namespace corvanel::exports {

using corvanel::ExportFile;
using corvanel::ExportNaming;
using corvanel::kExportFailed;
using corvanel::kExportTitle;
using corvanel::kSiteNoRefusal;
using corvanel::PickExportPath;
using corvanel::TellExported;
using corvanel::TellExportFailed;

// Reads the company's maparam.vts into param, then DefaultExportName: DefaultFolder (the
// site's export folder) and DefaultFileName; in the "nnnmmmyy" form also madate.vts into
// date, MonthName and YearText. False, after the refusal, when that form has no site number.
bool NameExport(Book& param, Book& date, const ExportNaming& naming);

// For the exports with one fixed file name: reads maparam.vts into param, DefaultFolder as
// above, DefaultFileName := name.
void NameFixedExport(Book& param, const std::string& name);

// BeginBusy, the busy text in panel 3, the progress bar at 10.
void BeginExportBusy(const std::string& busyText);

// Writes the file under the trap: write(path) throws on failure. Success: the bar at
// finalProgress, EndBusy (when busy), the closing words followed by the path as typed
// ("File Export"). Failure: EndBusy (when busy) and the failure message. True on success.
bool FinishExport(const ExportFile& target, const std::function<void(const std::string&)>& write,
                  const std::string& closing, bool busy, int finalProgress = 100);

// The one ending of an export that failed before its write (a workbook or template that
// could not be read or does not fit): EndBusy when busy, then "The <what> could not be
// exported: " and the cause (exclamation, "File Export"). Runs build() and gives true when
// it did not throw.
bool BuildExport(const std::function<void()>& build, bool busy = true, const std::string& what = "accounts");

}  // namespace corvanel::exports
