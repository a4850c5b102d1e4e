#pragma once
// The headings import: copies the heading lines (columns A to F) of another headings
// workbook over the current site's mahead.vts sheet 1 and applies them to the site's other
// workbooks, or over the company's consolidation headings (macons.vts sheet 22). Columns G
// onward, which hold the target's own departments and in-use flags, never change.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace corvanel {
struct SessionState;

enum class HeadingsImportScope { All, ExpensesOnly };

struct HeadingsImportRequest {
    std::string sourcePath;
    bool consolidation = false;  // macons.vts sheet 22 instead of the site's headings
    HeadingsImportScope scope = HeadingsImportScope::All;
};

// The sheet rows copied, as first/last pairs. The expense rows of departments 3 to 20 step
// 95 rows apart in headings with the wide block layout (wideBlocks), else 90.
std::vector<std::pair<int, int>> ImportedHeadingRows(HeadingsImportScope scope,
                                                     bool wideBlocks);

// Runs the import for the session's site or company. progress and status (may be empty)
// receive the bar values and the busy texts after the first. Throws ImportRefused
// (mapping/import_check.h), with every file unchanged, when the source is no headings file
// or its department blocks are laid out otherwise than the target's (rows would land on
// other lines); std::runtime_error when the source or a target cannot be read or written,
// when workbooks written before the failure stay written.
void ImportHeadings(const SessionState& s, const HeadingsImportRequest& request,
                    const std::function<void(int)>& progress,
                    const std::function<void(const std::string&)>& status);

// The source offered when the window opens: the budgeting product's headings.vts of the
// same company and site, or for a stand-alone company (maparam.vts B30 "Y") the
// installation's headings template of the site's block layout, or the consolidation
// headings file of the home folder.
std::string DefaultHeadingsSource(const SessionState& s, bool consolidation, bool standAlone);

}  // namespace corvanel
