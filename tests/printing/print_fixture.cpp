#include "print_fixture.h"

#include <QListWidget>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "templates/install.h"

namespace corvanel::test {

namespace {

namespace fs = std::filesystem;

// Answers every message of the generation with its first button.
class AnswerFirst : public Dialogs {
public:
    int Message(const MessageInfo& info) override {
        return info.buttons == Buttons::YesNo || info.buttons == Buttons::YesNoCancel ? AnswerYes : AnswerOK;
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    int ShowModal(QDialog&) override { return 0; }
};

std::string Generated() {
    std::string pattern = (fs::temp_directory_path() / "corvanel-print-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a temporary folder");
    const std::string root = pattern + "/";
    CreateInstallation(root, InstallOptions{});
    const std::string company = WriteSampleCompany(root, DemoCompany());
    const fs::path before = fs::current_path();
    fs::current_path(root);
    Dialogs& previous = TheDialogs();
    AnswerFirst answers;
    SetDialogs(&answers);
    Book param;
    param.ReadFile(company + "maparam.vts");
    Session().RootFolder = root;
    TakeCompanySettings(param, company);
    GenerateBooks books;
    GenerateAccounts(books.run);
    SetDialogs(&previous);
    fs::current_path(before);
    return root;
}

struct Pristine {
    std::string folder = Generated();
    ~Pristine() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

}  // namespace

PrintTest::PrintTest() {
    static Pristine pristine;
    fs::copy(pristine.folder, root.Folder(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    root.Enter();
    Book param;
    param.ReadFile(Company() + "maparam.vts");
    Session().RootFolder = root.Folder();
    TakeCompanySettings(param, Company());
    Session().RevisionNumber = "3.28";
    fs::create_directories(root.File("prints"));
    prints = std::make_unique<PdfPrints>(root.File("prints"));
}

PrintTest::~PrintTest() = default;

void PrintTest::Param(const std::function<void(Book&)>& change) {
    WithBook(Company() + "maparam.vts", change);
}

void PrintTest::RecalcReport(int site) {
    Book data, report;
    data.ReadFile(Site(site) + "madata.vts");
    report.ReadFile(Site(site) + "mareport.vts");
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);
    report.WriteFile(Site(site) + "mareport.vts", FileType::Workbook);
}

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

std::string PdfText(const std::string& path) {
    std::string all;
    for (const std::string& page : PdfPageTexts(path)) all += page + "\f";
    return all;
}

}  // namespace corvanel::test
