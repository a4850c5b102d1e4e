/*
 * Makes the folders and workbooks of a new company or a further site by copying root templates and
 * then filling in cells. CreateCompany and CreateSite follow one sequence: read the current count,
 * refuse when full, choose the report and headings templates, check that the templates are there,
 * make the folder, copy, and save the counting workbook last. That workbook is macomp.vts for a
 * company and the company's maparam.vts for a site. Until it is saved the new number is not taken,
 * so a failed attempt can be repeated with the same number.
 */
#include "session/company_create.h"

#include <stdexcept>
#include <utility>

#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/kept_formulas.h"
#include "session/coselect_support.h"
#include "workbooks/macomp.h"
#include "workbooks/maparam.h"
#include "workbooks/report_template.h"

namespace corvanel {

namespace {

// Supervisors among the first ten users (columns H to Q) get full access.
constexpr int kSupervisorUsers = 10;

// The cell is compared exactly, not truncated: 2 gives 2, while 1.5 or 3 gives 0. CreateSite
// passes the result to ReportTemplateFor and refuses the site when no template name comes back.
int ReportStyleOf(double cell) {
    if (cell == 1) return 1;
    if (cell == 2) return 2;
    return 0;
}

// The site templates copied under their own names; mahead.vts comes by layout group.
constexpr const char* kSiteTemplates[] = {"madata.vts", "madbase.vts", "mahist.vts"};

}  // namespace

std::string HeadingsTemplateFor(Layout layoutGroup) {
    return layoutGroup == Layout::Tolverin ? "mahead95.vts" : "mahead.vts";
}

// Gives eight paths: the three fixed templates, both headings templates, the report outside
// "Standard" and the two "Standard" report styles. A template that CreateSite starts copying has
// to be added here too, or its formulas are not read ahead.
std::vector<std::string> SiteTemplatePaths(const std::string& rootFolder) {
    std::vector<std::string> paths;
    for (const char* name : kSiteTemplates) paths.push_back(rootFolder + name);
    for (Layout group : {Layout::Standard, Layout::Tolverin}) paths.push_back(rootFolder + HeadingsTemplateFor(group));
    paths.push_back(rootFolder + maparam::ReportTemplate(false, 0));
    for (int style : {1, 2}) paths.push_back(rootFolder + maparam::ReportTemplate(true, style));
    return paths;
}

void KeepTemplateFormulas(const std::string& rootFolder, std::function<void()> then) {
    std::vector<std::string> paths = SiteTemplatePaths(rootFolder);
    paths.push_back(rootFolder + "maimport.vts");
    KeepFormulasOf(std::move(paths), std::move(then));
}

// Strips the root from the front of the company folder: with root "/srv/acc/" and company
// "/srv/acc/co5/", site 2 gives "co5/exports/site2/". An empty root, or a company folder that does
// not begin with the root, leaves the path whole.
std::string DefaultExportFolder(const std::string& rootFolder, const std::string& companyFolder, int site) {
    std::string company = companyFolder;
    if (!rootFolder.empty() && company.compare(0, rootFolder.size(), rootFolder) == 0)
        company = company.substr(rootFolder.size());
    return company + "exports/site" + std::to_string(site) + "/";
}

namespace {
// Turns a stored folder back into one that can be made on disk: "backups/" gets the root in front,
// while a path beginning with '/' is taken as it is. The test for empty comes first because
// front() of an empty string is undefined.
std::string UnderRoot(const std::string& root, const std::string& stored) {
    return !stored.empty() && stored.front() == '/' ? stored : root + stored;
}
}  // namespace

std::optional<CreatedCompany> CreateCompany(const std::string& root, int reportStyle) {
    Book temp;
    temp.ReadFile(root + "maparam.vts");
    const bool standard = LayoutOf(CellText(temp, maparam::LayoutGroup)) == Layout::Standard;
    const std::string headings = HeadingsTemplateFor(LayoutOf(CellText(temp, maparam::LayoutGroup)));

    // The register is read and written under its lock: two companies made at once take
    // two numbers.
    CompanyLock registerLock;
    TakeRegisterLock(registerLock, root);
    Book reg;
    reg.ReadFile(root + "macomp.vts");
    // Rows of deleted companies still count, as deletion only sets their Active cell to "N". With
    // 5 rows the next company is 6 in co6/; with 92 rows n is 93 and the company is refused.
    const int n = static_cast<int>(CellNumber(reg, macomp::CompanyRows)) + 1;
    if (n > kMaxCompanies) return std::nullopt;
    const std::string report = ReportTemplateFor(standard, reportStyle);
    if (report.empty()) throw std::runtime_error("no report style has been chosen");
    CheckTemplates(root, {"maparam.vts", "madate.vts", "macons.vts", "madata.vts",
                          "madbase.vts", headings, "mahist.vts", report});

    const std::string number = std::to_string(n);
    CreatedCompany made{n, "New Company " + number, root + "co" + number + "/", false};
    const std::string siteFolder = made.folder + "site1/";
    // Records whether this call made the folder, which the handler below needs to know. It stands
    // before the try because there is nothing to remove yet if it throws.
    made.newFolder = MakeFolder(made.folder);
    try {
        MakeFolder(siteFolder);
        for (const char* name : {"maparam.vts", "madate.vts", "macons.vts"})
            CopyTemplate(root, {name, name}, made.folder);
        for (const char* name : kSiteTemplates) CopyTemplate(root, {name, name}, siteFolder);
        // The site's copies are called mahead.vts and mareport.vts whichever templates they come
        // from, so the file names in a site folder do not depend on layout or style.
        CopyTemplate(root, {headings, "mahead.vts"}, siteFolder);
        CopyTemplate(root, {report, "mareport.vts"}, siteFolder);

        // Until now temp held the root's template. Reading the new copy into it sends the settings
        // below to the company and leaves the template as it was.
        temp.ReadFile(made.folder + "maparam.vts");
        // CreateSite reads this style back when it picks the report template of a later site.
        if (standard) SetCellNumber(temp, maparam::ReportStyle, reportStyle);
        const std::string exports = DefaultExportFolder(root, made.folder, 1);
        SetCellText(temp, maparam::BackupFolder, kDefaultBackupFolder);
        SetCellText(temp, maparam::SiteExportFolder.Of(1), exports);
        SetCellText(temp, maparam::SiteExportName.Of(1), "site1");  // an export is never named only ".xlsx"
        MakeFolder(root + kDefaultBackupFolder);
        MakeFolder(UnderRoot(root, exports));
        temp.Recalc();
        temp.WriteFile(made.folder + "maparam.vts", FileType::Workbook);

        // The register is written last, so a failure above leaves it untouched.
        using macomp::CompanyTable;
        SetCellNumber(reg, macomp::CompanyRows, n);
        SetCellEntry(reg, CompanyTable.Label(n), "Company " + number);
        SetCellEntry(reg, CompanyTable.Name(n), made.name);
        // Stored relative to the root with a trailing backslash, unlike made.folder, which begins
        // with the root and ends in '/'.
        SetCellEntry(reg, CompanyTable.Folder(n), "co" + number + "\\");
        SetCellEntry(reg, CompanyTable.Active(n), "Y");
        SetCellNumber(reg, CompanyTable.Number(n), n);
        for (int u = 1; u <= kSupervisorUsers; ++u) {
            const int col = macomp::UserColumn(u);
            // FillCompanyList offers a company to an ordinary user only by the letter in its row,
            // so without this "F" the supervisors would not see the new company.
            if (CellText(reg, macomp::UserLevel(col)) == "S") SetCellText(reg, CompanyTable.At(n, col), "F");
        }
        reg.WriteFile(root + "macomp.vts", FileType::Workbook);
    } catch (...) {
        // A folder that was there before may hold other files, so it stays, along with whatever
        // has been copied into it.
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
    const int site = static_cast<int>(CellNumber(param, maparam::SiteRows)) + 1;
    if (site > kMaxSites) return {SiteCreation::TooManySites, 0};
    const std::string report =
        ReportTemplateFor(standardGroup, ReportStyleOf(CellNumber(param, maparam::ReportStyle)));
    if (report.empty()) return {SiteCreation::NoReportStyle, 0};
    const std::string headings = HeadingsTemplateFor(LayoutOf(CellText(param, maparam::LayoutGroup)));
    CheckTemplates(root, {"madata.vts", "madbase.vts", headings, "mahist.vts", report});

    const std::string number = std::to_string(site);
    const std::string folder = companyFolder + "site" + number + "/";
    const bool madeFolder = MakeFolder(folder);
    try {
        for (const char* name : kSiteTemplates) CopyTemplate(root, {name, name}, folder);
        CopyTemplate(root, {headings, "mahead.vts"}, folder);
        CopyTemplate(root, {report, "mareport.vts"}, folder);

        using maparam::SiteTable;
        // These changes are made to param in memory. The file on disk keeps the old site count
        // until WriteFile, so an exception in between leaves no half-entered site.
        SetCellNumber(param, maparam::SiteRows, site);
        SetCellEntry(param, SiteTable.Label(site), "Site " + number);
        SetCellEntry(param, SiteTable.Name(site), "New Site " + number);
        SetCellEntry(param, SiteTable.Folder(site), "site" + number + "\\");
        SetCellEntry(param, SiteTable.Active(site), "Y");
        SetCellNumber(param, SiteTable.Number(site), site);
        // Name and folder are held twice, in the site's table row and in its settings column (row
        // 97 and column 9 for site 2), so both places are written with the same text.
        SetCellEntry(param, maparam::SiteName.Of(site), "New Site " + number);
        SetCellEntry(param, maparam::SiteFolder.Of(site), "site" + number + "\\");
        const std::string exports = DefaultExportFolder(root, companyFolder, site);
        SetCellText(param, maparam::SiteExportFolder.Of(site), exports);
        SetCellText(param, maparam::SiteExportName.Of(site), "site" + number);
        MakeFolder(UnderRoot(root, exports));
        // The new site's names of the enabled departments start as their captions.
        for (int d = 1; d <= maparam::kDepartments; ++d)
            if (CellText(param, maparam::DepartmentTable.Marker(d)) == "ENABLED") {
                const workbooks::Cell to = maparam::SiteDepartmentName(d, site);
                const workbooks::Cell from = maparam::DepartmentTable.Caption(d);
                // CopyRange takes the target cell first and the source cell second.
                param.CopyRange(to.row, to.col, to.row, to.col, from.row, from.col, from.row, from.col);
            }
        param.Recalc();
        param.WriteFile(companyFolder + "maparam.vts", FileType::Workbook);
    } catch (...) {
        if (madeFolder) RemoveFolderQuietly(folder);
        throw;
    }
    return {SiteCreation::Created, site};
}

}  // namespace corvanel
