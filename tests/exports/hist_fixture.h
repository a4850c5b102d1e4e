#pragma once
// A template company with one site for the history transfer tests, the picker drivers and
// the figure files: hist_figures.xls / .xlsx, saved by a spreadsheet program from
// hist_figures.fods. Sheet 1 of those files holds E4 55 (above the figures); row 5: D5
// "Label", E5 1234.5 shown "1,234.50", F5 the text "2,345.60", G5 =E5*2, H5 the text
// "(300)", I5 the text "n/a", P5 -12.25, Q5 77; P3160 -1000000; E3161 999; P6000 6000;
// E6001 6001. Sheet 2 E5 8.
#include <QDialog>
#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"

namespace corvanel::test {

class HistTest : public RootTest {
protected:
    HistTest() {
        MakeTemplateCompany(root, company);
        EnterTemplateSite(root, company);
    }

public:
    std::string Site(const std::string& name) const { return Session().SiteFolder + name; }
    std::string Company(const std::string& name) const { return Session().CompanyFolder + name; }

    // Copies a fixture file into the root folder, where the file picker opens.
    std::string Fixture(const std::string& name) const {
        const std::string to = root.File(name);
        std::filesystem::copy_file(CORVANEL_FIXTURES_DIR "/exports/" + name, to,
                                   std::filesystem::copy_options::overwrite_existing);
        return to;
    }

protected:
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The file on disk still holds `before`, byte for byte.
    static ::testing::AssertionResult Unchanged(const std::string& path, const std::string& before) {
        if (Bytes(path) == before) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << " has changed";
    }

    TemplateCompany company;
    Book Temp, MaParam, MaDate, MaData, MaHist, MaHead, MaReport, MaPlan;
};

// Drives FilePickerWindow: picks `name` from the file list of the root folder and presses OK;
// records the caption.
inline std::function<int(QDialog&)> PickFile(const std::string& name, std::string* caption = nullptr) {
    return [name, caption](QDialog& w) {
        if (caption) *caption = w.windowTitle().toStdString();
        auto* files = Find<QListWidget>(w, "File1");
        if (!files) return int(QDialog::Rejected);
        const auto found = files->findItems(QString::fromStdString(name), Qt::MatchExactly);
        if (found.isEmpty()) {
            ADD_FAILURE() << name << " is not offered";
            return int(QDialog::Rejected);
        }
        files->setCurrentItem(found.front());
        Click(w, "OK");
        return w.result();
    };
}

inline std::function<int(QDialog&)> PressCancel() {
    return [](QDialog& w) {
        Click(w, "Cancel");
        return w.result();
    };
}

}  // namespace corvanel::test
