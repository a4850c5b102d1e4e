#include "session/company_create.h"

#include <stdexcept>

#include "platform/book.h"
#include "session/coselect_support.h"

namespace corvanel {

namespace {

// Supervisors among the first ten users (columns H to Q) get full access.
constexpr int kFirstUserCol = 8, kLastUserCol = 17;
constexpr int kDepartments = 25;

int ReportStyleOf(double cell) {
    if (cell == 1) return 1;
    if (cell == 2) return 2;
    return 0;
}

// The site templates copied under their own names; mahead.vts comes by layout group.
constexpr const char* kSiteTemplates[] = {"madata.vts", "madbase.vts", "mahist.vts"};

}  // namespace

std::string HeadingsTemplateFor(const std::string& layoutGroup) {
    return layoutGroup == "Tolverin" ? "mahead95.vts" : "mahead.vts";
}

std::optional<CreatedCompany> CreateCompany(const std::string& root, int reportStyle) {
    Book temp;
    temp.ReadFile(root + "maparam.vts");
    const bool standard = temp.CellText(1, 4, 2) == "Standard";
    const std::string headings = HeadingsTemplateFor(temp.CellText(1, 4, 2));

    Book reg;
    reg.ReadFile(root + "macomp.vts");
    const int n = static_cast<int>(reg.CellNumber(1, 4, 2)) + 1;
    if (n > kMaxCompanies) return std::nullopt;
    const std::string report = ReportTemplateFor(standard, reportStyle);
    if (report.empty()) throw std::runtime_error("no report style has been chosen");
    CheckTemplates(root, {"maparam.vts", "madate.vts", "macons.vts", "madata.vts",
                          "madbase.vts", headings, "mahist.vts", report});

    const std::string number = std::to_string(n);
    CreatedCompany made{n, "New Company " + number, root + "co" + number + "/", false};
    const std::string siteFolder = made.folder + "site1/";
    made.newFolder = MakeFolder(made.folder);
    try {
        MakeFolder(siteFolder);
        for (const char* name : {"maparam.vts", "madate.vts", "macons.vts"})
            CopyTemplate(root, {name, name}, made.folder);
        for (const char* name : kSiteTemplates) CopyTemplate(root, {name, name}, siteFolder);
        CopyTemplate(root, {headings, "mahead.vts"}, siteFolder);
        CopyTemplate(root, {report, "mareport.vts"}, siteFolder);

        if (standard) {
            temp.ReadFile(made.folder + "maparam.vts");
            temp.SetCellNumber(1, 7, 2, reportStyle);
            temp.Recalc();
            temp.WriteFile(made.folder + "maparam.vts", FileType::Workbook);
        }

        // The register is written last, so a failure above leaves it untouched.
        const int row = 8 + n;
        reg.SetCellNumber(1, 4, 2, n);
        reg.SetCellEntry(1, row, 1, "Company " + number);
        reg.SetCellEntry(1, row, 2, made.name);
        reg.SetCellEntry(1, row, 3, "co" + number + "\\");
        reg.SetCellEntry(1, row, 4, "Y");
        reg.SetCellNumber(1, row, 5, n);
        for (int col = kFirstUserCol; col <= kLastUserCol; ++col)
            if (reg.CellText(1, 8, col) == "S") reg.SetCellText(1, row, col, "F");
        reg.WriteFile(root + "macomp.vts", FileType::Workbook);
    } catch (...) {
        if (made.newFolder) RemoveFolderQuietly(made.folder);
        throw;
    }
    return made;
}

CreatedSite CreateSite(const std::string& root, const std::string& companyFolder,
                       bool standardGroup) {
    Book param;
    param.ReadFile(companyFolder + "maparam.vts");
    param.SetActiveSheet(1);
    const int site = static_cast<int>(param.CellNumber(1, 91, 2)) + 1;
    if (site > kMaxSites) return {SiteCreation::TooManySites, 0};
    const std::string report =
        ReportTemplateFor(standardGroup, ReportStyleOf(param.CellNumber(1, 7, 2)));
    if (report.empty()) return {SiteCreation::NoReportStyle, 0};
    const std::string headings = HeadingsTemplateFor(param.CellText(1, 4, 2));
    CheckTemplates(root, {"madata.vts", "madbase.vts", headings, "mahist.vts", report});

    const std::string number = std::to_string(site);
    const std::string folder = companyFolder + "site" + number + "/";
    const bool madeFolder = MakeFolder(folder);
    try {
        for (const char* name : kSiteTemplates) CopyTemplate(root, {name, name}, folder);
        CopyTemplate(root, {headings, "mahead.vts"}, folder);
        CopyTemplate(root, {report, "mareport.vts"}, folder);

        const int row = 95 + site;
        const int col = 7 + site;
        param.SetCellNumber(1, 91, 2, site);
        param.SetCellEntry(1, row, 1, "Site " + number);
        param.SetCellEntry(1, row, 2, "New Site " + number);
        param.SetCellEntry(1, row, 3, "site" + number + "\\");
        param.SetCellEntry(1, row, 4, "Y");
        param.SetCellNumber(1, row, 5, site);
        param.SetCellEntry(1, 41, col, "New Site " + number);
        param.SetCellEntry(1, 42, col, "site" + number + "\\");
        param.SetCellEntry(1, 44, col, "c:\\site" + number + "\\");
        for (int d = 1; d <= kDepartments; ++d)
            if (param.CellText(1, 44 + d, 7) == "ENABLED")
                param.CopyRange(94 + d, col, 94 + d, col, 44 + d, 1, 44 + d, 1);
        param.Recalc();
        param.WriteFile(companyFolder + "maparam.vts", FileType::Workbook);
    } catch (...) {
        if (madeFolder) RemoveFolderQuietly(folder);
        throw;
    }
    return {SiteCreation::Created, site};
}

}  // namespace corvanel
