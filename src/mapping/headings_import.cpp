#include "mapping/headings_import.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "mapping/apply_headings.h"
#include "platform/book.h"
#include "platform/paths.h"
#include "session/company_create.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

constexpr int kLastCol = 6;  // A to F: text, hide mark, listed mark, code, summary codes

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

// The chosen rows of the source's sheet 1 onto the same rows of the target sheet.
void CopyRows(Book& target, int targetSheet, const Book& source,
              const std::vector<std::pair<int, int>>& rows) {
    if (targetSheet > target.SheetCount())
        throw std::runtime_error("the workbook has no headings sheet " + std::to_string(targetSheet));
    for (const auto& [first, last] : rows)
        target.CopyRangeFrom(targetSheet, first, 1, last, kLastCol, source, 1, first, 1, last,
                             kLastCol);
}

}  // namespace

std::vector<std::pair<int, int>> ImportedHeadingRows(HeadingsImportScope scope,
                                                     bool tolverinSpacing) {
    if (scope == HeadingsImportScope::All) return {{2, 5100}};
    std::vector<std::pair<int, int>> rows;
    for (int i = 1; i <= 18; ++i)
        rows.push_back(tolverinSpacing ? std::pair{95 * i + 68, 95 * i + 125}
                                       : std::pair{90 * i + 68, 90 * i + 115});
    rows.push_back({42, 110});
    rows.push_back({1742, 1845});
    return rows;
}

void ImportHeadings(const SessionState& s, const HeadingsImportRequest& request,
                    const std::function<void(int)>& progress,
                    const std::function<void(const std::string&)>& status) {
    Book source;
    source.ReadFile(request.sourcePath);

    if (request.consolidation) {
        // The consolidation headings always keep the 90-row spacing.
        const std::string path = s.CompanyFolder + "macons.vts";
        Book macons;
        macons.ReadFile(path);
        macons.SetAutoRecalc(false);
        CopyRows(macons, 22, source, ImportedHeadingRows(request.scope, false));
        macons.SetAutoRecalc(true);  // recalculates what the copy changed
        macons.WriteFile(path, FileType::Workbook);
        Report(progress, 100);
        return;
    }

    const std::string path = s.SiteFolder + "mahead.vts";
    Book head;
    head.ReadFile(path);
    head.SetAutoRecalc(false);
    CopyRows(head, 1, source, ImportedHeadingRows(request.scope, s.LayoutGroup == "Tolverin"));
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
    if (standAlone) return s.RootFolder + HeadingsTemplateFor(s.LayoutGroup);
    return PelgraveFolder(s.SiteFolder) + "headings.vts";
}

}  // namespace corvanel
