/*
 * Gives each print test a private copy of the demo company and sends its prints to a folder inside
 * that copy's root. Tests first edit or recalculate the stored books on disk, then register the
 * dialogs they expect, and only then start the print, because a modal dialog is answered while the
 * print call is still running. The session is shared state: the constructor and the start of a
 * print both set fields in it. The free functions read back what a dialog listed and what a PDF
 * contains.
 */
#include "print_fixture.h"

#include <QListWidget>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "support/generated_demo.h"

namespace corvanel::test {

namespace fs = std::filesystem;

PrintTest::PrintTest(const std::string& group) {
    CopyGeneratedDemo(root, group);
    Session().RevisionNumber = "3.28";
    fs::create_directories(root.File("prints"));
    prints = std::make_unique<PdfPrints>(root.File("prints"));
}

PrintTest::~PrintTest() = default;

void PrintTest::Param(const std::function<void(Book&)>& change) {
    WithBook(Company() + "maparam.vts", change);
}

// The parameter book must be read first, since the report options are loaded from it.
void PrintTest::StartPrint(printing::PrintBooks& books) {
    Session().BooksLoaded = false;
    books.Param.ReadFile(Company() + "maparam.vts");
    printing::LoadReportOptions(books.Param);
}

// The report's links name the data book by its file name, so the open copy is bound under that
// name for the recalculation. It is unbound before saving, as `data` is a local book that goes
// away when the function ends.
void PrintTest::RecalcReport(int site) {
    Book data, report;
    data.ReadFile(Site(site) + "madata.vts");
    report.ReadFile(Site(site) + "mareport.vts");
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);
    report.WriteFile(Site(site) + "mareport.vts", FileType::Workbook);
}

// Only registers expectations; the caller opens the dialog afterwards and then calls Verify. The
// lambda holds copies of `caption` and `drive` because it runs after this function has returned.
void PrintTest::PrintThroughDialog(const std::string& caption, const std::string& document,
                                   const std::string& pdf, const std::function<void(QDialog&)>& drive) {
    dialogs.ExpectModal("Printcopies", [caption, drive](QDialog& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), caption);
        drive(w);
        Click(w, "OK");
        Click(w, "Cancel");
        return w.result();
    });
    dialogs.ExpectInput({"Save the print as the PDF file:", caption, prints->Folder() + "/" + document + ".pdf"},
                        Pdf(pdf));
}

// The match is exact and case-sensitive. A failed assertion leaves this helper but not the test
// that called it, so the print would go on with the selection unchanged.
void SelectEntry(QDialog& dialog, const std::string& text) {
    QListWidget* list = Find<QListWidget>(dialog, "Depts");
    if (!list) return;
    const auto items = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << text;
    list->setCurrentItem(items.front());
}

std::vector<std::string> Entries(QDialog& dialog) {
    std::vector<std::string> texts;
    if (QListWidget* list = Find<QListWidget>(dialog, "Depts"))
        for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

int PdfPages(const std::string& path) { return static_cast<int>(PdfPageTexts(path).size()); }

// A form feed follows every page, the last included, so a search cannot match text that runs
// across two pages.
std::string PdfText(const std::string& path) {
    std::string all;
    for (const std::string& page : PdfPageTexts(path)) all += page + "\f";
    return all;
}

}  // namespace corvanel::test
