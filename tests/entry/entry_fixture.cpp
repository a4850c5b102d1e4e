/*
 * Builds the state the entry window tests start from, and helps them play a window and compare
 * files. The constructor writes the demo company, loads its settings into the shared session and
 * runs a real generation. A test then queues extra expectations with Then, calls Drive, and only
 * afterwards opens the window.
 */
#include "entry/entry_fixture.h"

#include <QDialog>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "platform/book.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madate.h"

namespace corvanel::test {

// Binary mode keeps line endings as stored; a file that cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

EntryTest::EntryTest() {
    const SampleCompany demo = DemoCompany();
    company_ = WriteSampleCompany(root.Folder(), demo);
    root.Enter();  // the trial balance's stored path is relative to the root
    Book param;
    param.ReadFile(company_ + "maparam.vts");
    TakeCompanySettings(param, company_);
    SessionState& s = Session();
    s.SiteRowCount = static_cast<int>(demo.sites.size());
    s.CompanyAccess = AccessLevel::Full;
    site_ = s.SiteFolder;

    GenerateBooks books;
    const char* const title = "Generate Management Accounts";
    // Both answers are queued before GenerateAccounts, which asks for them as it runs.
    dialogs.ExpectMessage({"Generate accounts for month ending - " +
                               CellTextOf(company_ + "madate.vts", madate::PeriodCaption) + " ?",
                           title, Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerOK);
    dialogs.ExpectMessage(
        {"Accounts Successfully Generated", title, Buttons::OK, Icon::Information, 1}, AnswerOK);
    GenerateAccounts(books.run);
    dialogs.Verify();
    site_ = s.SiteFolder;
}

// Subfolders are not entered. Keys are paths, so comparing two snapshots also reveals a file added
// or removed.
std::map<std::string, std::string> EntryTest::Snapshot() const {
    std::map<std::string, std::string> files;
    for (const std::string& folder : {company_, site_})
        for (const auto& e : std::filesystem::directory_iterator(folder))
            // The company lock file is no workbook: its note of the holder changes with
            // every hold.
            if (e.is_regular_file() && e.path().filename() != "corvanel.lock")
                files[e.path().string()] = Bytes(e.path().string());
    return files;
}

void EntryTest::Drive(const std::string& name, const std::function<void(QDialog&)>& drive) {
    dialogs.ExpectModal(name, [drive](QDialog& w) {
        drive(w);
        return w.result();
    });
    // Runs after ExpectModal so its expectations queue behind the window's; clearing it keeps a
    // later Drive from repeating them.
    if (then_) then_();
    then_ = nullptr;
}

}  // namespace corvanel::test
