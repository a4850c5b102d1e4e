#pragma once
// The demo company (two sites) generated once per test program, copied into each test's
// root, with the session on its first site and every print going to the PDF printer.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/pdf_prints.h"

namespace corvanel::printing {
struct PrintBooks;
}

namespace corvanel::test {

class PrintTest : public RootTest {
public:
    // The demo generated in layout group `group` ("Standard", "Dravel", "Tolverin").
    explicit PrintTest(const std::string& group = "Standard");
    ~PrintTest() override;

    std::string Company() const { return root.File("co1/"); }
    std::string Site(int s = 1) const { return root.File("co1/site" + std::to_string(s) + "/"); }
    // Changes the company's maparam.vts.
    void Param(const std::function<void(Book&)>& change);
    // A print of the session's site as the print window starts one: nothing loaded yet, and
    // the company's report options read into `books`.
    void StartPrint(printing::PrintBooks& books);
    // The site's stored report recalculated against its stored data and saved, as every
    // save of the data leaves it.
    void RecalcReport(int site = 1);

    // Expects the print dialog captioned `caption`: `drive` sets it up (selection, boxes);
    // then OK, the PDF file's name asked (offered as `document`.pdf) and answered with `pdf`
    // in the print folder, and Cancel.
    void PrintThroughDialog(const std::string& caption, const std::string& document,
                            const std::string& pdf, const std::function<void(QDialog&)>& drive);
    // The PDF file `name` in the test's print folder.
    std::string Pdf(const std::string& name) const { return prints->Folder() + "/" + name; }

    std::unique_ptr<PdfPrints> prints;
};

// Selects the list entry whose text is `text` in the dialog's list Depts.
void SelectEntry(QDialog& dialog, const std::string& text);
// The texts of the dialog's list.
std::vector<std::string> Entries(QDialog& dialog);
// Page count and the first page's size ("842 x 595") of a PDF file.
int PdfPages(const std::string& path);
// Every page's text joined.
std::string PdfText(const std::string& path);

}  // namespace corvanel::test
