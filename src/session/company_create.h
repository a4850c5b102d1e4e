#pragma once
// The file work of creating a company and of creating the next site of a company, free of
// any window: company selection's New Company and site selection's New Site ask their
// questions and show their messages around these, and the demo installation is made by
// them too, so that every company starts out the same way.
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "workbooks/layout_group.h"

namespace corvanel {

// Access letters exist for companies 1 to 92 only (rows 9 to 100 of the user block, which
// moves as a whole when a user is deleted); a 93rd company would lose them.
constexpr int kMaxCompanies = 92;
// Site s owns settings column 7 + s; the installation-specific export folders that a
// restore keeps are those of columns H to CV, so sites 1 to 93.
constexpr int kMaxSites = 93;

// The root template a site's mahead.vts is copied from: the 95-row department blocks
// (mahead95.vts) for the "Tolverin" layout group, the 90-row ones for every other group.
std::string HeadingsTemplateFor(Layout layoutGroup);
// Every template of rootFolder (ending '/') that a site's workbooks may be copied from,
// whatever the layout group and report style.
std::vector<std::string> SiteTemplatePaths(const std::string& rootFolder);
// What the program reads ahead at start (KeepFormulasOf): those templates and the trial-
// balance parser maimport.vts, whose formulas Generate and the month end read first; then
// (may be empty) runs once they are read, on the same thread.
void KeepTemplateFormulas(const std::string& rootFolder, std::function<void()> then = {});

// Where a new company keeps its backups and a new site writes its exports: real folders of
// this machine, stored relative to the root folder (the program's current directory) with
// '/' separators, so that they keep working when the installation moves. Creating the company
// or site makes them.
constexpr const char* kDefaultBackupFolder = "backups/";
std::string DefaultExportFolder(const std::string& rootFolder, const std::string& companyFolder, int site);

struct CreatedCompany {
    int number = 0;
    std::string name;    // its name in the register, "New Company " & number
    std::string folder;  // rootFolder & "co" & number, ending '/'
    bool newFolder = false;  // the folder did not exist before
};

// Creates the next company of the register macomp.vts of rootFolder (ending '/'): the
// folders co<n> and co<n>/site1, the copies of the root folder's templates (the report
// template by reportStyle, 1 or 2, when the template maparam.vts is of the "Standard"
// layout group, which then also receives the style in B7; mareport.vts for every other
// group, the style being ignored), the register row 8 + n and full access for the
// supervisors among the first ten users. Returns nullopt, having written nothing, when the
// register already holds kMaxCompanies companies. Throws std::runtime_error when a template
// is missing, a "Standard" style is neither 1 nor 2, or a folder, copy or write fails; the
// register is written last, so it is untouched then, and a folder made here is removed.
std::optional<CreatedCompany> CreateCompany(const std::string& rootFolder, int reportStyle);

enum class SiteCreation {
    Created,
    TooManySites,   // the company already has kMaxSites sites
    NoReportStyle,  // a "Standard" company whose maparam.vts B7 is neither 1 nor 2
};

struct CreatedSite {
    SiteCreation result = SiteCreation::Created;
    int number = 0;  // the new site's number when created
};

// Creates the next site s of the company in companyFolder (ending '/'): the folder
// site<s> (an existing one is used and its files replaced), the copies of rootFolder's
// site templates (the report by the company's style B7 when standardGroup, else
// mareport.vts), and in the company's maparam.vts B91 := s, the site table row 95 + s,
// the site column 7 + s and its enabled departments' captions. Writes nothing when refused.
// Throws std::runtime_error when a template is missing or a copy or write fails; maparam.vts
// is written last and a folder made here is removed.
CreatedSite CreateSite(const std::string& rootFolder, const std::string& companyFolder,
                       bool standardGroup);

}  // namespace corvanel
