#pragma once
// What every export of accounts and files shares: the default name from the current site's
// export settings in maparam.vts (standard or "nnnmmmyy" form), the path dialog in the
// export's mode, the busy state, the trapped final write and the closing messages.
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

using corvanel::BuildExport;
using corvanel::ExportFile;
using corvanel::FinishExport;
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

}  // namespace corvanel::exports
