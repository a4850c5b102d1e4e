#include "site_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QListWidget>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <fstream>
#include <sstream>

#include "platform/book.h"
#include "session/session_state.h"
#include "templates/session_templates.h"

namespace corvanel::test {

namespace fs = std::filesystem;

namespace {

std::string MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "corvanel-site-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a temporary folder");
    return pattern + "/";
}

// The three templates, built on first use and removed when the test program ends.
struct TemplateFolder {
    TemplateFolder() : path(MakeTempFolder()) {
        const std::pair<const char*, void (*)(Book&)> defs[] = {
            {"maparam.vts", templates::BuildMaparam},
            {"madbase.vts", templates::BuildMadbase},
            {"mahead.vts", templates::BuildMahead},
        };
        for (const auto& [name, build] : defs) {
            Book b;
            build(b);
            b.WriteFile(path + name, FileType::Workbook);
        }
    }
    ~TemplateFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

const std::string& Templates() {
    static const TemplateFolder folder;
    return folder.path;
}

}  // namespace

SiteTest::SiteTest() {
    ResetSession();
    folder = MakeTempFolder();
    fs::create_directories(folder + "co1/site1");
    fs::copy_file(Templates() + "maparam.vts", folder + "co1/maparam.vts");
    for (const char* name : {"madbase.vts", "mahead.vts"})
        fs::copy_file(Templates() + name, folder + "co1/site1/" + name);
    SessionState& s = Session();
    s.RootFolder = folder;
    s.CompanyFolder = folder + "co1/";
    s.SiteFolder = folder + "co1/site1/";
}

SiteTest::~SiteTest() {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

std::string SiteTest::Madbase() const { return folder + "co1/site1/madbase.vts"; }
std::string SiteTest::Maparam() const { return folder + "co1/maparam.vts"; }

void SiteTest::PutRecords(const std::vector<NominalRecord>& records) {
    // Stored as a window leaves them before Save: the totals are not recalculated.
    WithBook(Madbase(), [&](Book& b) {
        b.SetAutoRecalc(false);
        int row = 5;
        for (const NominalRecord& r : records) {
            if (!r.code.empty() && r.code[0] == '0') b.SetCellText(2, row, 5, r.code);
            else b.SetCellEntry(2, row, 5, r.code);
            b.SetCellEntry(2, row, 6, r.description);
            b.SetCellEntry(2, row, 7, r.ma);
            b.SetCellEntry(2, row, 8, r.sh);
            b.SetCellEntry(2, row, 9, r.bm);
            b.SetCellNumber(2, row, 10, r.balance);
            b.SetCellNumber(2, row, 11, r.journal);
            b.CopyRangeFrom(2, row, 12, row, 13, b, 2, 2, 21, 2, 22);
            ++row;
        }
        b.SetCellText(2, 1, 19, std::to_string(records.size()));
    });
}

void SiteTest::PutComposites(const std::vector<std::pair<std::string, std::string>>& composites) {
    WithBook(Madbase(), [&](Book& b) {
        b.SetAutoRecalc(false);
        int row = 5;
        for (const auto& [code, text] : composites) {
            b.SetCellEntry(1, row, 27, code);
            b.SetCellText(1, row, 28, text);
            ++row;
        }
        b.SetCellText(1, 1, 35, std::to_string(composites.size()));
    });
}

void SiteTest::SetParam(const std::string& a1, const std::string& text) {
    int row, col;
    ParseA1(a1, row, col);
    WithBook(Maparam(), [&](Book& b) { b.SetCellText(1, row, col, text); });
}

std::string SiteTest::Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Leave(QWidget& window, const std::string& name) {
    QWidget* box = FindWidget(window, name);
    if (!box) return;
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

void Choose(QWidget& window, const std::string& name, int index) {
    auto* combo = Find<QComboBox>(window, name);
    if (!combo) return;
    if (index < 0 || index >= combo->count()) {
        ADD_FAILURE() << "\"" << name << "\" has no entry " << index;
        return;
    }
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

bool Usable(QWidget& window, const std::string& name) {
    QWidget* w = FindWidget(window, name);
    return w && w->isEnabled() && w->isVisibleTo(&window);
}

std::vector<std::string> Entries(QWidget& window, const std::string& name) {
    std::vector<std::string> out;
    QWidget* w = FindWidget(window, name);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    } else {
        ADD_FAILURE() << "\"" << name << "\" is no list";
    }
    return out;
}

}  // namespace corvanel::test
