/*
 * Plays a user at the program's windows and turns what a command showed into one text, so that two
 * runs can be compared. The fixture's constructor installs its SittingUser as the dialogs service,
 * so an action triggered by Run calls back into Message, Input and ShowModal, which answer at
 * once; messages and window names go to shown, the contents of viewers and charts to drawn. Read
 * joins both with the text of the PDFs in the print folder and masks the times. Open has to come
 * before Run, which fails while main is null, and Run empties the records first, so they hold one
 * command's output.
 */
#include "sitting.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <set>

#include "charts/chart_window.h"
#include "periodend/restore_options.h"
#include "platform/chart.h"
#include "platform/grid_view.h"
#include "platform/printers.h"
#include "session/main_window.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "support/generated_demo.h"
#include "support/named_cells.h"
#include "support/pdf_prints.h"
#include "workbooks/macomp.h"

namespace corvanel::test {

namespace fs = std::filesystem;

namespace {

std::string Figures(const Chart& chart) {
    const ChartFigures& f = chart.Figures();
    std::string out = "chart " + chart.ChartTitle() + "\n";
    for (std::size_t s = 0; s < f.values.size(); ++s) {
        // A series without a name is written as "?", and a month without a figure as "-", so a gap
        // stays distinct from a zero, which prints as 0.000000.
        out += s < f.series.size() ? f.series[s] : "?";
        for (std::size_t c = 0; c < f.values[s].size(); ++c)
            out += "\t" + (c < f.categories.size() ? f.categories[c] : "") + "=" +
                   (f.values[s][c] ? std::to_string(*f.values[s][c]) : "-");
        out += "\n";
    }
    return out;
}

// Every sheet of a viewer as a user clicks through its tabs.
std::string EveryTab(GridView& grid) {
    QTabBar* tabs = grid.Tabs();
    // With the tab bar hidden there is no tab to click, so the count of 1 reads the sheet on show
    // once.
    const int count = tabs->isVisible() ? tabs->count() : 1;
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (tabs->isVisible()) tabs->setCurrentIndex(i);
        QApplication::processEvents();
        out += DrawnCells(grid);
    }
    return out;
}

// Times of day and the time stamps of PDF names differ from one run to the next.
std::string WithoutTimes(std::string text) {
    // Both 9:05 and 14:05:09 become <time>. The dotted form with a date in front, and a "(2)"
    // after it if there is one, is replaced as a whole.
    static const QRegularExpression times(
        R"(\d{4}-\d{2}-\d{2} \d{2}\.\d{2}\.\d{2}( \(\d+\))?|\b\d{1,2}:\d{2}(:\d{2})?\b)");
    return QString::fromStdString(text).replace(times, "<time>").toStdString();
}

// The set sorts by path, so prints are read in the same order each time, whatever order the
// directory lists them in. A folder that can't be read gives an empty set rather than an
// exception.
std::set<std::string> PdfsIn(const std::string& folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".pdf") out.insert(it->path().string());
    return out;
}

}  // namespace

// ---- The user ----------------------------------------------------------------------------

int SittingUser::Message(const MessageInfo& info) {
    shown.push_back(info.title + ": " + info.text);
    switch (info.buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return AnswerYes;
    // Cancel, unlike the other answers, does not go along with the question: Retry could bring the
    // same message back without end. OK/Cancel falls to the default and gets OK.
    case Buttons::RetryCancel: return AnswerCancel;
    default: return AnswerOK;
    }
}

std::optional<std::string> SittingUser::Input(const std::string&, const std::string&,
                                              const std::string& text) {
    return text;
}

// No event loop of its own runs here: the window is shown, driven by the first branch that fits,
// and hidden before the return. A play registered in drive comes before all built-in handling,
// including that of viewers.
int SittingUser::ShowModal(QDialog& w) {
    const std::string name = w.objectName().toStdString();
    shown.push_back("window " + name);
    w.setModal(true);
    w.show();
    QApplication::processEvents();
    const QList<GridView*> grids = w.findChildren<GridView*>();
    if (auto own = drive.find(name); own != drive.end()) {
        // Taken out of the map before it runs, so it serves one window, and the play itself may
        // register another for the same name.
        const std::function<void(QDialog&)> play = std::move(own->second);
        drive.erase(own);
        play(w);
    } else if (name == "FindPath" && typePath) {
        SetText(w, "Text1", *typePath);
        // Reset before OK is clicked, because the click may open a further path box, which must
        // get its own offered path.
        typePath.reset();
        Click(w, "OK");
    } else if (name == "FindFile" && pickFile) {
        auto* files = w.findChild<QListWidget*>("File1");
        const auto found = files->findItems(QString::fromStdString(*pickFile), Qt::MatchExactly);
        pickFile.reset();
        // A name that is not in the list leaves the selection as it was, and OK is clicked all the
        // same.
        if (!found.isEmpty()) files->setCurrentItem(found.front());
        Click(w, "OK");
    } else if (name == "RestoreOptions") {
        w.findChild<QListWidget*>("File1")->selectAll();
        w.findChild<QPushButton*>("Add")->click();
        w.findChild<QPushButton*>("OK")->click();
        if (auto* restore = dynamic_cast<RestoreWindow*>(&w))
            shown.push_back(restore->Result() == RestoreResult::Restored ? "restore committed" : "restore stopped");
    } else if (name == "Chart") {
        if (auto* chart = dynamic_cast<ChartWindow*>(&w)) drawn += Figures(chart->Shown());
        w.reject();
    } else if (!grids.isEmpty()) {
        drawn += "window " + name + "\n";
        for (GridView* grid : grids) {
            if (!grid->isVisible()) continue;
            if (onViewer) onViewer(w, *grid);
            drawn += EveryTab(*grid);
        }
        w.reject();
    } else if (auto* ok = w.findChild<QPushButton*>("OK"); ok && ok->isEnabled()) {
        ok->click();
        // A picker that opens its own window stays open behind it: closed as the user would.
        if (name == "ChartSelect" && w.isVisible()) w.reject();
    } else {
        w.reject();
    }
    // A play, or an OK that the window refused, can leave it open. Hiding sets no result, so a new
    // dialog that was neither accepted nor rejected returns 0, the value of Rejected.
    if (w.isVisible()) w.hide();
    return w.result();
}

// The settings onViewer, typePath, pickFile and drive are kept: tests set them before Run, which
// calls this first.
void SittingUser::Clear() {
    shown.clear();
    drawn.clear();
}

bool SittingUser::Saw(const std::string& text) const {
    return std::any_of(shown.begin(), shown.end(),
                       [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

std::string SittingUser::All() const {
    std::string all;
    for (const std::string& m : shown) all += m + "\n";
    return all;
}

std::string DrawnCells(GridView& grid) {
    QTableView* table = grid.Table();
    const QAbstractItemModel* model = table->model();
    const QRect port = table->viewport()->rect();
    const int firstRow = table->rowAt(0), firstCol = table->columnAt(0);
    int lastRow = table->rowAt(port.height() - 1), lastCol = table->columnAt(port.width() - 1);
    // rowAt and columnAt give -1 where the table ends before the viewport does; the last row or
    // column of the model then closes the range.
    if (lastRow < 0) lastRow = model->rowCount() - 1;
    if (lastCol < 0) lastCol = model->columnCount() - 1;
    QTabBar* tabs = grid.Tabs();
    std::string out = "[" + (tabs->count() ? tabs->tabText(tabs->currentIndex()).toStdString() : "") + "]\n";
    if (firstRow < 0 || firstCol < 0) return out;
    for (int r = firstRow; r <= lastRow; ++r) {
        if (table->isRowHidden(r)) continue;
        std::string line;
        for (int c = firstCol; c <= lastCol; ++c) {
            if (table->isColumnHidden(c)) continue;
            line += model->index(r, c).data().toString().toStdString() + "\t";
        }
        // Empty cells at the end leave tabs that are cut off. In a row of nothing but tabs the
        // search gives npos, npos + 1 wraps to 0, the whole line is erased and the row is left
        // out.
        line.erase(line.find_last_not_of('\t') + 1);
        if (!line.empty()) out += std::to_string(r + 1) + ": " + line + "\n";
    }
    return out;
}

// ---- The sitting -------------------------------------------------------------------------

SittingTest::SittingTest() {
    SetProgramEndHandler([](int) {});
    company = CopyGeneratedDemo(root);
    printFolder = root.File("prints/");
    fs::create_directories(printFolder);
    SetPdfPrinterDefault(true);
    SetPdfPrinterFolder(printFolder);
    SetDialogs(&user);
}

SittingTest::~SittingTest() {
    // The user member is destroyed after this body, so the service is switched back first;
    // anything shown while the windows close goes to the harness's dialogs.
    SetDialogs(&dialogs);
    Close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetPdfPrinterFolder("");
    SetPdfPrinterDefault(false);
    SetProgramEndHandler(nullptr);
}

Corvanel* SittingTest::Open() {
    Close();
    user.Clear();
    // As the company selection leaves the session: the register's folder text.
    SessionState& s = Session();
    s.CompanyFolder = "co1\\";
    s.CompanyNumber = 1;
    s.CompanyAccess = AccessLevel::Full;
    s.SystemAccess = true;
    s.RevisionNumber = CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber);
    // EXPECT rather than ASSERT, since an ASSERT can't return from a function with a value.
    // Callers therefore check the returned pointer.
    EXPECT_TRUE(OpenMainWindow()) << user.All();
    main = MainWindow();
    QApplication::processEvents();
    return main;
}

void SittingTest::Close() {
    CloseMainWindow();
    // Windows given to deleteLater are destroyed now, not at some later event while the next
    // window is already open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main = nullptr;
}

// A failed ASSERT leaves this method but not the test that called it, which goes on with empty
// records.
void SittingTest::Run(const char* item) {
    user.Clear();
    ASSERT_NE(main, nullptr);
    QAction* action = main->Item(item);
    ASSERT_NE(action, nullptr) << item;
    ASSERT_TRUE(action->isVisible() || action->menu()) << item;
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    QApplication::processEvents();
}

std::string SittingTest::Read(const char* item) {
    // The prints of this command only: an earlier one of the same name would be overwritten.
    for (const std::string& pdf : PdfsIn(printFolder)) fs::remove(pdf);
    Run(item);
    std::string out = std::string(item) + "\n" + user.All() + user.drawn;
    for (const std::string& pdf : PdfsIn(printFolder))
        for (const std::string& page : PdfPageTexts(pdf)) out += page;
    return WithoutTimes(out);
}

void SittingTest::ReadersMatchAFreshWindow() {
    struct Reader {
        const char* item;
        const char* success;  // what each run must show
    };
    const Reader readers[] = {
        {"mnuViewAccounts", "window ViewFile"}, {"mnuPrintAccounts", "ADMINISTRATION"},
        {"mnuValidation", "Validation"},        {"mnuViewCons", "window ConsView"},
        {"mnuViewChart", "chart "},             {"mnuGenerate", "Accounts Successfully Generated"},
    };
    const std::string snapshot = root.File("snapshot/");
    // Copied before the first reader runs, because Generate, the last of them, changes the
    // company; the second round must start from the same books.
    fs::copy(company, snapshot, fs::copy_options::recursive);
    std::vector<std::string> here;
    for (const Reader& r : readers) {
        here.push_back(Read(r.item));
        EXPECT_NE(here.back().find(r.success), std::string::npos) << here.back();
    }
    Close();
    fs::remove_all(company);
    fs::rename(snapshot, company);
    ASSERT_NE(Open(), nullptr);
    for (std::size_t i = 0; i < std::size(readers); ++i) {
        SCOPED_TRACE(readers[i].item);
        EXPECT_EQ(here[i], Read(readers[i].item));
    }
}

}  // namespace corvanel::test
