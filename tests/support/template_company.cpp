#include "support/template_company.h"

#include <filesystem>

#include "platform/book.h"
#include "session/session_state.h"
#include "support/test_root.h"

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
    param.ReadFile(root.File("maparam.vts"));
    param.SetCellText(1, 4, 2, c.layoutGroup);
    param.SetCellText(1, 8, 2, c.name);
    param.SetCellNumber(1, 91, 2, static_cast<double>(c.sites.size()));
    for (int s = 1; s <= static_cast<int>(c.sites.size()); ++s) {
        const TemplateSite& site = c.sites[s - 1];
        const std::string folder = "site" + std::to_string(s);
        param.SetCellText(1, 95 + s, 1, "Site " + std::to_string(s));
        param.SetCellText(1, 95 + s, 2, site.name);
        param.SetCellText(1, 95 + s, 3, folder + "\\");
        param.SetCellText(1, 95 + s, 4, site.active ? "Y" : "N");
        param.SetCellNumber(1, 95 + s, 5, s);
        fs::create_directories(company + folder);
        for (const char* name : {"madata.vts", "madbase.vts", "mahead.vts", "mahist.vts"})
            fs::copy_file(root.File(name), company + folder + "/" + name,
                          fs::copy_options::overwrite_existing);
        fs::copy_file(root.File(c.layoutGroup == "Standard" ? "mareport1.vts" : "mareport.vts"),
                      company + folder + "/mareport.vts", fs::copy_options::overwrite_existing);
    }
    param.Recalc();
    param.WriteFile(company + "maparam.vts", FileType::Workbook);

    WithBook(root.File("macomp.vts"), [&](Book& reg) {
        const int row = 8 + c.number;
        reg.SetCellText(1, row, 2, c.name);
        reg.SetCellText(1, row, 3, "co" + std::to_string(c.number) + "\\");
        reg.SetCellText(1, row, 4, c.active ? "Y" : "N");
        if (reg.CellNumber(1, 4, 2) < c.number) reg.SetCellNumber(1, 4, 2, c.number);
    });
    return company;
}

void EnterTemplateSite(const TestRoot& root, const TemplateCompany& c, int site) {
    SessionState& s = Session();
    s.CompanyFolder = root.File(CompanyDir(c));
    s.CompanyName = c.name;
    s.SiteFolder = s.CompanyFolder + "site" + std::to_string(site) + "/";
    s.SiteName = c.sites[site - 1].name;
    s.SiteNumber = site;
    s.LayoutGroup = c.layoutGroup;
}

}  // namespace corvanel::test
