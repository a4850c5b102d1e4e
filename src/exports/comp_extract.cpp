// The composite extract: options (group Dravel), the default name from the site's export
// settings, the path dialog, then the lines of the layout the customer reads.
#include <algorithm>
#include <string>
#include <vector>

#include "exports/comp_export.h"
#include "exports/comp_extract_lines.h"
#include "exports/comp_set.h"
#include "exports/export_dest.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

// Needs maparam.vts loaded in the book; the comparison is exact, including upper and lower case.
bool Vesk(const Book& param) { return CellText(param, maparam::CustomerWord) == "Vesk"; }

}  // namespace

// Loads the books, sets the session's codes and period, settles the target file, then gathers the
// lines in one of two layouts and writes them through temp. Each early return lies before the busy
// display starts, so none has to end it.
void CompositeExtract(const ExtractBooks& b, QWidget* parent) {
    SessionState& s = Session();
    if (s.LayoutGroup == Layout::Dravel) {
        CompositeExtractOptionsWindow options(parent);
        if (!options.Loaded()) return;
        TheDialogs().ShowModal(options);
        // Only the window's own Cancel stops the extract; its close box does not.
        if (options.Cancelled()) return;
    }

    b.maDate.ReadFile(s.CompanyFolder + "madate.vts");
    b.maData.ReadFile(s.SiteFolder + "madata.vts");
    b.maDbase.ReadFile(s.SiteFolder + "madbase.vts");
    const double records = CellNumber(b.maDbase, madbase::RecordCount);
    // 120 records give row 124. A count of 0 or less gives 4, so the record loop from row 5 does
    // not run. The limits are applied before the cast, so an oversized count cannot overflow the
    // int.
    s.LastRow = static_cast<int>(std::clamp(records + 4, 4.0, double(madbase::kLastRecordRow)));
    // Read only after the options window, whose OK writes this file; reading earlier would miss
    // the new settings.
    b.maParam.ReadFile(s.CompanyFolder + "maparam.vts");
    s.DealerCompositeCode = CellText(b.maParam, maparam::SiteCompositeCode.Of(s.SiteNumber));
    s.DigitsToRemove = CellNumber(b.maParam, maparam::SiteLeadingDigits.Of(s.SiteNumber));
    // MAR with a caption ending in 24 gives 0324. The session's earlier period is passed along as
    // the fallback for a month word that is not recognised.
    s.ExtractPeriod = compextract::PeriodOf(CellText(b.maDate, madate::MonthWord),
                                            CellText(b.maDate, madate::PeriodCaption), s.ExtractPeriod);

    const bool comma = Vesk(b.maParam);
    exports::ExportNaming naming;
    naming.standardSuffix = comma ? ".csv" : ".prn";
    naming.nnnSuffix = comma ? "CompositeExtract.csv" : "CompositeExtract.prn";
    naming.refusal = "You must enter a Site No in [utilities] [settings] before you can export the composite extract";
    if (!exports::NameExport(b.maParam, b.maDate, naming)) return;
    const std::optional<exports::ExportFile> target =
        exports::PickExportPath(PathPickerMode::ExportCompositeExtract, parent);
    if (!target) return;

    exports::BeginExportBusy(" Exporting composite extract - please wait...   ");
    std::vector<std::string> lines;
    if (Vesk(b.maParam)) {
        lines = compextract::CommaLayout(b.maData);
        SetBusyProgress(50);
    } else {
        // A negative number of digits counts as 0. FixedLayout alters the loaded maData while it
        // works; that book is not written back here.
        lines = compextract::FixedLayout(
            b.maDbase, b.maData, s.LastRow,
            compextract::FixedHeader{s.DealerCompositeCode, s.ExtractPeriod, std::max(0.0, s.DigitsToRemove)},
            &SetBusyProgress);
        SetBusyProgress(70);
    }
    b.temp.NewBook();
    // One line per row in column A, rows counting from 1, so that the text file keeps the order of
    // the lines.
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) b.temp.SetCellText(1, i + 1, 1, lines[i]);
    exports::FinishExport(
        *target, [&b](const std::string& path) { b.temp.WriteFile(path, FileType::Text); },
        "The composite extract file has been saved as - ", true, 100);
}

}  // namespace corvanel
