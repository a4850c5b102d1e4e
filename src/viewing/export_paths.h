#pragma once
// Where an Excel export may be written. The path comes from the user's path dialog as typed;
// it must not land on one of the installation's own files, and an existing file is replaced
// only when the user says so.
#include <string>

namespace corvanel {

class Book;

// The path dialog's text as a path of this machine: a Windows drive path ("c:\exports\x")
// maps as stored folder texts do, backslashes become separators.
std::string ExportTarget(const std::string& picked);

// True when path may be written: it is not a workbook of the installation (a .vts file or
// the trial-balance copy in the root, the company's folder or one of its site folders), and,
// when a file is there already, the user agreed to replace it. Otherwise the user has been
// told (title `title`) and nothing may be written.
bool ExportPathAllowed(const std::string& path, const std::string& title);

// The default export file name from the site's export-name settings in maparam.vts (the
// site's column): "nnnmmmyy" names (site number, month word, two-digit year, from
// madate.vts) or the fixed prefix, followed by suffix ("NomBal.xlsx"). Empty, after the
// Site No message, when the "nnnmmmyy" form has no site number. Sets DefaultFolder (the
// site's export folder) and DefaultFileName, and MonthName and YearText for that form.
bool DefaultExportName(const Book& param, Book& date, const std::string& suffix);

}  // namespace corvanel
