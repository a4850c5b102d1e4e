#pragma once
// A fresh root with a company register the test writes, and helpers that open company
// selection and read its controls.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/book.h"
#include "session/coselect.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "support/harness.h"
#include "workbooks/macomp.h"
#include "workbooks/mafiles.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

struct CompanyRow {
    int number;
    std::string name;
    std::string active;   // column D
};

// A cell no template uses, where a test marks each report template with its own name.
inline constexpr workbooks::Cell kOriginMark{1, 16000, 200};

class CoSelectTest : public RootTest {
protected:
    CoSelectTest() {
        SessionState& s = Session();
        s.UserId = "kvx";
        s.UserColumn = 4;
        s.Supervisor = false;
        s.SystemAccess = true;
        SetProgramEndHandler([this](int code) { endCodes.push_back(code); });
    }
    ~CoSelectTest() override {
        SetProgramEndHandler(nullptr);
        if (CompanySelectionWindow* w = CompanySelection()) w->Unload();
        CloseMainWindow();
        if (QWidget* users = TopLevel("UserSec")) users->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The exit codes of every end of the program so far.
    std::vector<int> endCodes;

    std::string Macomp() const { return root.File("macomp.vts"); }

    // A user of the register in column col (H = 8).
    void AddUser(int col, const std::string& id, const std::string& level) {
        WithBook(Macomp(), [&](Book& b) {
            SetCellText(b, macomp::UserName(col), "User " + id);
            SetCellText(b, macomp::UserId(col), id);
            SetCellText(b, macomp::UserLevel(col), level);
        });
    }
    void LogOnAs(const std::string& id, int col, bool supervisor, bool systemAccess) {
        SessionState& s = Session();
        s.UserId = id;
        s.UserColumn = col;
        s.Supervisor = supervisor;
        s.SystemAccess = systemAccess;
    }

    // Register rows as company creation writes them, B4 the highest number.
    void WriteCompanies(const std::vector<CompanyRow>& rows) {
        WithBook(Macomp(), [&](Book& b) {
            int count = 0;
            using macomp::CompanyTable;
            for (const CompanyRow& c : rows) {
                const std::string n = std::to_string(c.number);
                SetCellEntry(b, CompanyTable.Label(c.number), "Company " + n);
                SetCellEntry(b, CompanyTable.Name(c.number), c.name);
                SetCellEntry(b, CompanyTable.Folder(c.number), "co" + n + "\\");
                SetCellEntry(b, CompanyTable.Active(c.number), c.active);
                SetCellNumber(b, CompanyTable.Number(c.number), c.number);
                count = std::max(count, c.number);
            }
            SetCellNumber(b, macomp::CompanyRows, count);
        });
    }
    void SetAccess(int col, int company, const std::string& letter) {
        WithBook(Macomp(), [&](Book& b) { SetCellText(b, macomp::CompanyTable.At(company, col), letter); });
    }
    // The company's folders with plain copies of the templates, as creation makes them,
    // named in maparam.vts B8 as the settings window would.
    void MakeCompanyFiles(int number, const std::string& name) {
        namespace fs = std::filesystem;
        const std::string co = root.File("co" + std::to_string(number) + "/");
        fs::create_directories(co + "site1");
        for (const char* f : {"maparam.vts", "madate.vts", "macons.vts"})
            fs::copy_file(root.File(f), co + f, fs::copy_options::overwrite_existing);
        for (const char* f : {"madata.vts", "madbase.vts", "mahead.vts", "mahist.vts"})
            fs::copy_file(root.File(f), co + "site1/" + f, fs::copy_options::overwrite_existing);
        fs::copy_file(root.File("mareport1.vts"), co + "site1/mareport.vts",
                      fs::copy_options::overwrite_existing);
        WithBook(co + "maparam.vts", [&](Book& b) { SetCellText(b, maparam::CompanyName, name); });
    }
    void SetPending(const std::string& action) {
        WithBook(root.File("mafiles.vts"), [&](Book& b) { SetCellText(b, mafiles::PendingAction, action); });
    }

    // Opens company selection as logon does; nullptr when its load ended the program.
    CompanySelectionWindow* OpenWindow() {
        OpenCompanySelection();
        return CompanySelection();
    }
    static std::vector<std::string> Listed(CompanySelectionWindow& w) {
        std::vector<std::string> out;
        auto* list = Find<QListWidget>(w, "Company");
        if (!list) return out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    // The open top-level window of that objectName, else nullptr.
    static QWidget* TopLevel(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }
    static bool Enabled(CompanySelectionWindow& w, const std::string& name) {
        QWidget* c = FindWidget(w, name);
        return c && c->isEnabled();
    }
    static void Select(CompanySelectionWindow& w, const std::string& company) {
        auto* list = Find<QListWidget>(w, "Company");
        if (!list) return;
        const auto items = list->findItems(QString::fromStdString(company), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << company;
        list->setCurrentItem(items.front());
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The file holds exactly these bytes (workbooks are binary, so a difference is
    // reported by size and first differing byte).
    static ::testing::AssertionResult SameBytes(const std::string& path,
                                                const std::string& before) {
        const std::string now = Bytes(path);
        if (now == before) return ::testing::AssertionSuccess();
        size_t i = 0;
        while (i < now.size() && i < before.size() && now[i] == before[i]) ++i;
        return ::testing::AssertionFailure()
               << path << " differs: " << before.size() << " bytes expected, " << now.size()
               << " found, first difference at byte " << i;
    }
};

}  // namespace corvanel::test
