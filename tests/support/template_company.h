#pragma once
// A company made from the installed templates, as company and site creation leave it: the
// company's maparam.vts, madate.vts and macons.vts, and per site its madata.vts,
// madbase.vts, mahead.vts, mahist.vts and mareport.vts; registered in macomp.vts and in the
// company's site table.
#include <string>
#include <vector>

namespace corvanel::test {

class TestRoot;

struct TemplateSite {
    std::string name;
    bool active = true;
};

struct TemplateCompany {
    int number = 1;              // folder co<number>, register row 8 + number
    std::string name = "Alpha Motors";
    bool active = true;          // macomp.vts column D
    std::vector<TemplateSite> sites = {{"Main Site"}};  // folders site1, site2, ...
    std::string layoutGroup = "Standard";
};

// Writes the company; returns its folder, ending '/'. Raises the register's company row
// count to number when it is lower.
std::string MakeTemplateCompany(const TestRoot& root, const TemplateCompany& company);

// Points the session at the company and its site s (1-based): CompanyFolder, CompanyName,
// SiteFolder, SiteName, SiteNumber, LayoutGroup.
void EnterTemplateSite(const TestRoot& root, const TemplateCompany& company, int site = 1);

}  // namespace corvanel::test
