#include "mapping/headings_import.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "mapping/apply_headings.h"
#include "mapping/import_check.h"
#include "platform/book.h"
#include "platform/paths.h"
#include "session/session_state.h"
#include "workbooks/macons.h"
#include "workbooks/mahead.h"
#include "workbooks/mahead_layout.h"

namespace corvanel {

namespace {

void Report(const std::function<void(int)>& progress, int value) {
    if (progress) progress(value);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Every "corvanel", in any case, becomes "pelgrave"; the rest of the folder keeps its case,
// since folder names here are case-sensitive.
std::string PelgraveFolder(std::string folder) {
    const std::string what = "corvanel", with = "pelgrave";
    for (std::size_t at = Lower(folder).find(what); at != std::string::npos;
         at = Lower(folder).find(what, at + with.size()))
        folder.replace(at, what.size(), with);
    return folder;
}

// The chosen rows of the source's headings sheet onto the same rows of the target sheet,
// columns A to F: text, hide mark, listed mark, code, summary codes.
void CopyRows(Book& target, int targetSheet, const Book& source,
              const std::vector<std::pair<int, int>>& rows) {
    if (targetSheet > target.SheetCount())
        throw std::runtime_error("the workbook has no headings sheet " + std::to_string(targetSheet));
    for (const auto& [first, last] : rows)
        target.CopyRangeFrom(targetSheet, first, mahead::line_col::Text, last,
                             mahead::line_col::Last, source, mahead::kHeadings, first,
                             mahead::line_col::Text, last, mahead::line_col::Last);
}

}  // namespace

std::vector<std::pair<int, int>> ImportedHeadingRows(HeadingsImportScope scope,
                                                     bool wideBlocks) {
    using mahead::DepartmentFirstRow;
    if (scope == HeadingsImportScope::All)
        return {{mahead::kFirstImportedRow, mahead::kLastImportedRow}};
    // Departments 3 to 20 from their first expense line, 48 rows (58 when 95 apart); then
    // the overheads and the balance sheet at their rows of the ordinary layout.
    std::vector<std::pair<int, int>> rows;
    for (int d = 3; d < mahead::kDepartments; ++d) {
        const int first = DepartmentFirstRow(d, wideBlocks) + mahead::kFirstExpenseLine;
        rows.push_back({first, first + (wideBlocks ? 57 : 47)});
    }
    rows.push_back({DepartmentFirstRow(2), 110});
    rows.push_back({DepartmentFirstRow(mahead::kDepartments), 1845});
    return rows;
}

void ImportHeadings(const SessionState& s, const HeadingsImportRequest& request,
                    const std::function<void(int)>& progress,
                    const std::function<void(const std::string&)>& status) {
    Book source;
    source.ReadFile(request.sourcePath);
    // Rows of anything else would wipe the headings and, through them, the site's books.
    CheckHeadingsFile(source, request.sourcePath);

    if (request.consolidation) {
        // The consolidation headings always keep the 90-row spacing.
        const std::string path = s.CompanyFolder + "macons.vts";
        Book cons;
        cons.ReadFile(path);
        cons.SetAutoRecalc(false);
        CopyRows(cons, macons::kHeadings, source, ImportedHeadingRows(request.scope, false));
        cons.SetAutoRecalc(true);  // recalculates what the copy changed
        cons.WriteFile(path, FileType::Workbook);
        Report(progress, 100);
        return;
    }

    const std::string path = s.SiteFolder + "mahead.vts";
    Book head;
    head.ReadFile(path);
    // The rows follow the site's own blocks, which the source must share.
    const mahead::BlockLayout layout = mahead::FindBlockLayout(head);
    const mahead::BlockLayout from = mahead::FindBlockLayout(source);
    if (layout != mahead::BlockLayout::Unknown && from != layout)
        throw ImportRefused("The file " + request.sourcePath + " has its department blocks " +
                            (from == mahead::BlockLayout::Wide ? "95" : "90") + " rows apart, the site's headings " +
                            (layout == mahead::BlockLayout::Wide ? "95" : "90") +
                            ", so its lines would land on others - nothing has been imported");
    head.SetAutoRecalc(false);
    CopyRows(head, mahead::kHeadings, source,
             ImportedHeadingRows(request.scope, layout == mahead::BlockLayout::Wide));
    // Sheets 2 and 3 follow sheet 1 through the workbook's own formulas.
    head.SetAutoRecalc(true);
    head.WriteFile(path, FileType::Workbook);

    if (status) status("  Updating files - please wait...   ");
    Report(progress, 20);
    ApplyHeadings(head, s, HeadingsRun::Import(), progress);
}

std::string DefaultHeadingsSource(const SessionState& s, bool consolidation, bool standAlone) {
    if (consolidation) return NativePath("c:\\mahead.vts");
    // The root template of the site's own block layout, so that the rows line up.
    if (standAlone) {
        bool wide = false;
        try {
            Book head;
            head.ReadFile(s.SiteFolder + "mahead.vts");
            wide = mahead::HasWideBlocks(head);
        } catch (const std::exception&) {
            // Only the offer: the import itself reports a site whose headings are unreadable.
        }
        return s.RootFolder + mahead::HeadingsTemplate(wide);
    }
    return PelgraveFolder(s.SiteFolder) + "headings.vts";
}

}  // namespace corvanel
