#pragma once
// The group text file: one tab-separated line per numbered accounts line and per numbered
// schedule or analysis line of the current site, each led by the site number, the month and
// a department text. The group Tolverin lays its lines out through the template matext.vts
// (export_text_template.cpp); every other group through the column moves here.
#include <string>

namespace corvanel {
class Book;
class Corvanel;
}  // namespace corvanel

namespace corvanel::exports {

// Lays sheet 1 of data (the site's madata.vts as loaded) out as the group text file, using
// the department table of heads (the site's mahead.vts).
void BuildGroupText(Book& data, const Book& heads, const std::string& siteNo, const std::string& monthText);

// File > Export Accounts > As Text File (and the toolbar's Export Text).
void ExportText(Corvanel& window);

}  // namespace corvanel::exports
