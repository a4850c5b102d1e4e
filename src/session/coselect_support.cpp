/*
 * Helpers for creating and leaving companies and sites. Creation can call CheckTemplates before
 * anything is written, then MakeFolder, then CopyTemplate per file; failures arrive as
 * std::runtime_error. MakeFolder's result tells the caller whether the folder is new, so that
 * RemoveFolderQuietly is used only on a folder the failed creation made itself.
 */
#include "session/coselect_support.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "session/coselect.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "workbooks/report_template.h"

namespace corvanel {

namespace fs = std::filesystem;

void LeaveProgram() {
    if (CompanySelectionWindow* w = CompanySelection()) w->Unload();
    CloseMainWindow();
    EndProgram();
}

std::string ReportTemplateFor(bool standardGroup, int style) {
    return maparam::ReportTemplate(standardGroup, style);
}

void CheckTemplates(const std::string& rootFolder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::error_code ec;
        // With an error code the test returns false instead of throwing, so an unreachable file is
        // also reported as missing.
        if (!fs::is_regular_file(rootFolder + name, ec))
            throw std::runtime_error("The template " + name + " is missing from " + rootFolder);
    }
}

bool MakeFolder(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return false;
    if (!fs::create_directories(folder, ec) || ec)
        throw std::runtime_error("The folder " + folder + " cannot be made: " + ec.message());
    return true;
}

void CopyTemplate(const std::string& rootFolder, const TemplateCopy& copy,
                  const std::string& toFolder) {
    const std::string source = rootFolder + copy.from;
    const std::string target = toFolder + copy.to;
    const std::string temporary = target + ".part";
    std::error_code ec;
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
    // The temporary file lies beside its target, so the rename stays within one folder and
    // replaces an older target.
    if (!ec) fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw std::runtime_error("The template " + copy.from + " cannot be copied to " + target +
                                 ": " + ec.message());
    }
}

void RemoveFolderQuietly(const std::string& folder) {
    std::error_code ignored;
    // Errors are dropped so that they cannot hide the failure that led here.
    fs::remove_all(folder, ignored);
}

}  // namespace corvanel
