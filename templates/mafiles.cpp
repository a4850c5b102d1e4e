// The file catalogue: the installed revision, no pending action, and the workbooks of the
// root, company and site folders that file maintenance checks.
#include "templates/mafiles.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/book.h"
#include "templates/templates.h"
#include "workbooks/mafiles.h"

namespace corvanel::templates {

namespace {

constexpr int S = mafiles::kSheet;

const std::vector<std::string> kCompanyFiles = {"maparam", "madate", "macons"};
const std::vector<std::string> kSiteFiles = {"madata", "madbase", "mahead", "mahist", "mareport"};

std::string Stem(std::string_view fileName) {
    constexpr std::string_view ext = ".vts";
    if (fileName.size() > ext.size() && fileName.substr(fileName.size() - ext.size()) == ext)
        fileName.remove_suffix(ext.size());
    return std::string(fileName);
}

void WriteList(Book& book, int col, const std::vector<std::string>& names) {
    SetCellNumber(book, mafiles::ListCount(col), static_cast<double>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        SetCellText(book, mafiles::ListName(col, static_cast<int>(i)), names[i]);
}

}  // namespace

void BuildMafiles(Book& book) {
    book.NewBook();
    book.SetCellText(S, 1, 1, "Corvanel file catalogue");
    book.SetCellText(S, 1, 2, "Revision");
    book.SetCellText(S, 1, 3, "Date");
    book.SetCellText(S, 1, 4, "Pending action");
    SetCellText(book, mafiles::Revision, kRevision);
    SetCellText(book, mafiles::RevisionDate, kRevisionDate);
    // D2 stays empty: no update or upgrade is pending in a new installation.

    book.SetCellText(S, 4, 1, "Root folder");
    book.SetCellText(S, 4, 2, "Company folder");
    book.SetCellText(S, 4, 3, "Site folder");

    // Every workbook the installation builds lives in the root folder.
    std::vector<std::string> rootFiles;
    for (const TemplateDef& def : All()) rootFiles.push_back(Stem(def.fileName));
    WriteList(book, mafiles::kRootCol, rootFiles);
    WriteList(book, mafiles::kCompanyCol, kCompanyFiles);
    WriteList(book, mafiles::kSiteCol, kSiteFiles);

    CellFormat heading;
    heading.bold = true;
    book.SetFormat(S, 1, 1, 1, 4, heading);
    book.SetFormat(S, 4, 1, 4, 3, heading);
    book.SetActiveSheet(S);
    book.SetColWidth(1, 1, 24 * 256);
    book.SetColWidth(2, 3, 18 * 256);
    book.SetColWidth(4, 4, 16 * 256);
}

}  // namespace corvanel::templates
