/*
 * Sets up a template company on disk, enters its first site and prepares the dialog answers for
 * the export tests. The setters change the company's workbooks through WithBook, so a test calls
 * them before it runs the command that reads those files. The Expect methods queue answers in
 * advance and are likewise called before the command, in the order in which its dialogs appear.
 */
#include "exports/export_fixture.h"

#include <QDialog>
#include <QString>

#include <filesystem>

#include "exports/export_dest.h"
#include "platform/book.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

ExportTest::ExportTest(TemplateCompany c) : company(std::move(c)) {
    // The company has to exist before its site can be entered, and companyFolder is set here
    // because the setters and SitePath build their paths from it.
    companyFolder = MakeTemplateCompany(root, company);
    EnterTemplateSite(root, company, 1);
    std::filesystem::create_directories(OutFolder());
}

void ExportTest::SetExportSettings(const ExportSettings& e) {
    WithBook(companyFolder + "maparam.vts", [&](Book& p) {
        SetCellText(p, maparam::SiteExportFormat.Of(1), e.format);
        SetCellText(p, maparam::SiteExportName.Of(1), e.name);
        SetCellText(p, maparam::SiteId.Of(1), e.siteId);
        SetCellText(p, maparam::SiteExportFolder.Of(1), e.folder);
    });
}

void ExportTest::SetPeriod(const std::string& month, const std::string& caption) {
    WithBook(companyFolder + "madate.vts", [&](Book& d) {
        SetCellText(d, madate::MonthWord, month);
        SetCellText(d, madate::PeriodCaption, caption);
    });
}

void ExportTest::ExpectPath(const std::string& path, const std::string& caption,
                            const std::string& offered) {
    // The strings are captured by copy, since the handler runs only when the dialog opens, after
    // the caller's temporaries are gone.
    dialogs.ExpectModal("FindPath", [=](QDialog& p) {
        if (!caption.empty()) {
            EXPECT_EQ(p.windowTitle().toStdString(), caption);
        }
        if (!offered.empty()) {
            EXPECT_EQ(TextOf(p, "Text1"), offered);
        }
        SetText(p, "Text1", path);
        Click(p, "OK");
        return p.result();
    });
}

void ExportTest::ExpectCancel() {
    dialogs.ExpectModal("FindPath", [](QDialog& p) {
        Click(p, "Cancel");
        return p.result();
    });
}

// The path is appended directly, so words has to end with its own separator, as in "saved as - ".
void ExportTest::ExpectSaved(const std::string& words, const std::string& path) {
    dialogs.ExpectMessage({words + path,
                           exports::kExportTitle, Buttons::OK, Icon::Information},
                          AnswerOK);
}

void ExportTest::ExpectFailed() {
    dialogs.ExpectMessage({exports::kExportFailed, exports::kExportTitle, Buttons::OK, Icon::Exclamation},
                          AnswerOK);
}

std::string ExportTest::SitePath(const std::string& file) const {
    return companyFolder + "site1/" + file;
}

// No trailing slash is returned, so callers add "/" before a file name.
std::string ExportTest::OutFolder() const { return root.Folder() + "Out"; }

}  // namespace corvanel::test
