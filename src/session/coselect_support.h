#pragma once
// Helpers shared by company selection, company creation and site selection: questions
// whose answer the session keeps, the end of the program, and the template copies that
// create a company or a site.
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "session/ask.h"

namespace corvanel {


// Ends the program: closes company selection and the main window, then EndProgram().
void LeaveProgram();

// The report template a new site or company gets: mareport1.vts or mareport2.vts by style
// for the "Standard" layout group, mareport.vts for every other group. Empty when a
// "Standard" style is neither 1 nor 2.
std::string ReportTemplateFor(bool standardGroup, int style);

// One template copy: the root folder's file `from` into `toFolder` as `to`.
struct TemplateCopy {
    std::string from;
    std::string to;
};

// Throws std::runtime_error naming the first template of the list missing in rootFolder.
void CheckTemplates(const std::string& rootFolder, const std::vector<std::string>& names);

// Makes the folder (and its parents) when missing; an existing folder is used as it is.
// Returns true when the folder did not exist before. Throws std::runtime_error on failure.
bool MakeFolder(const std::string& folder);

// Copies a template over any file of the same name, through a temporary file and a rename,
// so that a failed copy leaves no half-written workbook. Throws std::runtime_error.
void CopyTemplate(const std::string& rootFolder, const TemplateCopy& copy,
                  const std::string& toFolder);

// Removes a folder that a failed creation made, with whatever was copied into it.
void RemoveFolderQuietly(const std::string& folder);

}  // namespace corvanel
