/*
 * Sets up a small company on disk for each test and provides helpers that fill its books and work
 * a window's controls. The template books are built once per program run; the constructor copies
 * them into the test's own folder and points the session there. The Put functions and SetParam
 * then change those copies, which has to happen before a window loads them.
 */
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
#include "mapping/mapping_fixture.h"
#include "support/temp_dir.h"
#include "templates/session_templates.h"
#include "workbooks/madbase.h"

namespace corvanel::test {

namespace fs = std::filesystem;
namespace rec = madbase::rec;

namespace {

// The three templates, built on first use and removed when the test program ends.
struct TemplateFolder {
    TemplateFolder() : path(dir.Path() + "/") {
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
    // Must stay declared ahead of path: members are initialised in the order of declaration, and
    // path is made from this folder.
    TempDir dir{"site"};
    std::string path;
};

const std::string& Templates() {
    static const TemplateFolder folder;
    return folder.path;
}

}  // namespace

// Copying the templates lets a test change its books without affecting the next one. The session
// is reset first, so that the folders set below are not wiped again.
SiteTest::SiteTest() {
    ResetSession();
    fs::create_directories(folder + "co1/site1");
    fs::copy_file(Templates() + "maparam.vts", folder + "co1/maparam.vts");
    for (const char* name : {"madbase.vts", "mahead.vts"})
        fs::copy_file(Templates() + name, folder + "co1/site1/" + name);
    SessionState& s = Session();
    s.RootFolder = folder;
    s.CompanyFolder = folder + "co1/";
    s.SiteFolder = folder + "co1/site1/";
}

SiteTest::~SiteTest() = default;

std::string SiteTest::Madbase() const { return folder + "co1/site1/madbase.vts"; }
std::string SiteTest::Maparam() const { return folder + "co1/maparam.vts"; }

// Writes the records from the first record row down and sets the count. Rows below the last one
// given are not cleared, so a second call with fewer records leaves the old cells there.
void SiteTest::PutRecords(const std::vector<NominalRecord>& records) {
    // Stored as a window leaves them before Save: the totals are not recalculated.
    WithBook(Madbase(), [&](Book& b) {
        b.SetAutoRecalc(false);
        int row = madbase::kFirstRecordRow;
        for (const NominalRecord& r : records) {
            // A code with a leading zero is written as text, so that 0456 keeps its zero.
            if (!r.code.empty() && r.code[0] == '0')
                SetCellText(b, madbase::Record(row, rec::Code), r.code);
            else
                SetCellEntry(b, madbase::Record(row, rec::Code), r.code);
            SetCellEntry(b, madbase::Record(row, rec::Description), r.description);
            SetCellEntry(b, madbase::Record(row, rec::MaCode), r.ma);
            SetCellEntry(b, madbase::Record(row, rec::ShCode), r.sh);
            SetCellEntry(b, madbase::Record(row, rec::BmCode), r.bm);
            SetCellNumber(b, madbase::Record(row, rec::Balance), r.balance);
            SetCellNumber(b, madbase::Record(row, rec::Journal), r.journal);
            CopyRecordFormulas(b, row);
            ++row;
        }
        // Written as text, the form in which the window keeps the count.
        SetCellText(b, madbase::RecordCount, std::to_string(records.size()));
    });
}

void SiteTest::PutComposites(const std::vector<std::pair<std::string, std::string>>& composites) {
    WithBook(Madbase(), [&](Book& b) {
        b.SetAutoRecalc(false);
        int row = madbase::kFirstListRow;
        for (const auto& [code, text] : composites) {
            SetCellEntry(b, madbase::List(row, madbase::kBmCodeCol), code);
            SetCellText(b, madbase::List(row, madbase::kBmDescCol), text);
            ++row;
        }
        SetCellText(b, madbase::CompositeCount, std::to_string(composites.size()));
    });
}

void SiteTest::SetParam(workbooks::Cell cell, const std::string& text) {
    WithBook(Maparam(), [&](Book& b) { SetCellText(b, cell, text); });
}

// Read in binary mode, so that nothing is translated and two results can be compared exactly. A
// file that cannot be opened gives an empty string.
std::string SiteTest::Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The event goes straight to the box, so the window need not be active. It is handled before
// sendEvent returns, which means a check and its message are over by then.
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
    // Qt sends this signal only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand to reach the window's handler.
    emit combo->activated(index);
}

// Visibility is taken relative to the window, so a control counts as visible even before the
// window itself is shown.
bool Usable(QWidget& window, const std::string& name) {
    QWidget* w = FindWidget(window, name);
    return w && w->isEnabled() && w->isVisibleTo(&window);
}

// Reads a combo box or a list widget; anything else fails the test and gives an empty result.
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
