#include "support/demo_root.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "support/test_root.h"
#include "templates/install.h"

namespace corvanel::test {

namespace {

namespace fs = std::filesystem;

// Answers every message of the generation with its first button.
class AnswerFirst : public Dialogs {
public:
    int Message(const MessageInfo& info) override {
        shown += info.text + "\n";
        return info.buttons == Buttons::YesNo || info.buttons == Buttons::YesNoCancel ? AnswerYes : AnswerOK;
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    int ShowModal(QDialog&) override { return 0; }
    std::string shown;
};

std::string Generated(const std::string& layoutGroup) {
    std::string pattern = (fs::temp_directory_path() / "corvanel-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a temporary folder");
    const std::string root = pattern + "/";
    CreateInstallation(root, InstallOptions{});
    if (layoutGroup != "Standard") {
        // The group a customer's installation is set up for: its companies are made in it.
        Book templ;
        templ.ReadFile(root + "maparam.vts");
        SetCellText(templ, maparam::LayoutGroup, layoutGroup);
        templ.WriteFile(root + "maparam.vts", FileType::Workbook);
    }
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
    // A demo that did not generate would let every test of it pass on empty figures.
    if (answers.shown.find("Accounts Successfully Generated") == std::string::npos)
        throw std::runtime_error("The " + layoutGroup + " demo did not generate:\n" + answers.shown);
    return root;
}

struct Pristine {
    explicit Pristine(const std::string& layoutGroup) : folder(Generated(layoutGroup)) {}
    std::string folder;
    ~Pristine() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

}  // namespace

std::string EnterGeneratedDemo(TestRoot& root, const std::string& layoutGroup) {
    static std::map<std::string, std::unique_ptr<Pristine>> made;
    std::unique_ptr<Pristine>& pristine = made[layoutGroup];
    if (!pristine) pristine = std::make_unique<Pristine>(layoutGroup);
    fs::copy(pristine->folder, root.Folder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    root.Enter();
    const std::string company = root.File("co1/");
    Book param;
    param.ReadFile(company + "maparam.vts");
    Session().RootFolder = root.Folder();
    TakeCompanySettings(param, company);
    return company;
}

}  // namespace corvanel::test
