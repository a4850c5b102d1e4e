/*
 * Builds a company on disk from the template workbooks in a test root and points the session at
 * it. MakeTemplateCompany copies the files, fills the company's own maparam.vts and then enters
 * the company in the root's macomp.vts. EnterTemplateSite only sets session fields, from the same
 * folder naming, so the files must have been made first if the code under test reads them.
 */
#include "support/template_company.h"

#include <filesystem>

#include "platform/book.h"
#include "session/session_state.h"
#include "support/test_root.h"
#include "workbooks/macomp.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

namespace {
namespace fs = std::filesystem;

std::string CompanyDir(const TemplateCompany& c) { return "co" + std::to_string(c.number) + "/"; }
}  // namespace

std::string MakeTemplateCompany(const TestRoot& root, const TemplateCompany& c) {
    const std::string company = root.File(CompanyDir(c));
    fs::create_directories(company);
    for (const char* name : {"madate.vts", "macons.vts"})
        fs::copy_file(root.File(name), company + name, fs::copy_options::overwrite_existing);

    Book param;
    // Read from the root but written to the company's folder below, so the root's maparam.vts
    // stays a clean template for the next company.
    param.ReadFile(root.File("maparam.vts"));
    using maparam::SiteTable;
    SetCellText(param, maparam::LayoutGroup, c.layoutGroup);
    SetCellText(param, maparam::CompanyName, c.name);
    SetCellNumber(param, maparam::SiteRows, static_cast<double>(c.sites.size()));
    for (int s = 1; s <= static_cast<int>(c.sites.size()); ++s) {
        const TemplateSite& site = c.sites[s - 1];
        const std::string folder = "site" + std::to_string(s);
        SetCellText(param, SiteTable.Label(s), "Site " + std::to_string(s));
        SetCellText(param, SiteTable.Name(s), site.name);
        // Folders are stored in the workbooks relative and with a closing backslash, "site1\",
        // while paths on disk and in the session use '/'.
        SetCellText(param, SiteTable.Folder(s), folder + "\\");
        SetCellText(param, SiteTable.Active(s), site.active ? "Y" : "N");
        SetCellNumber(param, SiteTable.Number(s), s);
        fs::create_directories(company + folder);
        for (const char* name : {"madata.vts", "madbase.vts", "mahead.vts", "mahist.vts"})
            fs::copy_file(root.File(name), company + folder + "/" + name,
                          fs::copy_options::overwrite_existing);
        // The layout group picks the source, but the copy is named mareport.vts either way.
        fs::copy_file(root.File(c.layoutGroup == "Standard" ? "mareport1.vts" : "mareport.vts"),
                      company + folder + "/mareport.vts", fs::copy_options::overwrite_existing);
    }
    param.Recalc();
    param.WriteFile(company + "maparam.vts", FileType::Workbook);

    WithBook(root.File("macomp.vts"), [&](Book& reg) {
        using macomp::CompanyTable;
        SetCellText(reg, CompanyTable.Name(c.number), c.name);
        SetCellText(reg, CompanyTable.Folder(c.number), "co" + std::to_string(c.number) + "\\");
        SetCellText(reg, CompanyTable.Active(c.number), c.active ? "Y" : "N");
        // The row count is only ever raised: with 3 rows, company 2 leaves it at 3 and company 5
        // makes it 5. Lowering it would drop companies registered earlier from the count.
        if (CellNumber(reg, macomp::CompanyRows) < c.number) SetCellNumber(reg, macomp::CompanyRows, c.number);
    });
    return company;
}

void EnterTemplateSite(const TestRoot& root, const TemplateCompany& c, int site) {
    SessionState& s = Session();
    s.CompanyFolder = root.File(CompanyDir(c));
    s.CompanyName = c.name;
    s.SiteFolder = s.CompanyFolder + "site" + std::to_string(site) + "/";
    // site counts from 1 and must not exceed the number of c.sites.
    s.SiteName = c.sites[site - 1].name;
    s.SiteNumber = site;
    s.LayoutGroup = LayoutOf(c.layoutGroup);
}

}  // namespace corvanel::test
