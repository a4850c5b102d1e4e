#pragma once
// The installed template workbooks and shared workbooks of an installation root, defined
// as code. The template builder (tools/corvanel-templates) and the test harness build them.
#include <string>
#include <vector>

namespace corvanel {
class Book;

namespace templates {

struct TemplateDef {
    const char* fileName;        // "macomp.vts"
    void (*build)(Book& book);   // fills an empty book
};

// Every workbook an installation root holds, in build order.
const std::vector<TemplateDef>& All();

// Builds every template into folder (which must exist), writing each as .vts, and the user
// guide as help/corvanel.html.
void BuildAll(const std::string& folder);

// The user guide (docs/help/corvanel.html, built into the program) written to
// folder/help/corvanel.html, where Help opens it.
void WriteHelpFile(const std::string& folder);
extern const char kHelpHtml[];

}  // namespace templates
}  // namespace corvanel
