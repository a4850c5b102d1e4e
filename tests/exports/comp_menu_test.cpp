// The composites' menu items of the main window run their commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

#include <string>

#include "platform/book.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "support/harness.h"
#include "support/pdf_prints.h"
#include "support/template_company.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

// Builds a Dravel company with composite reporting switched on and one composite record, then
// opens the main window on it and fires the menu actions by item name. The workbooks and the
// session's folder and access levels are set before the window opens, and the tests reach the
// commands through its actions. The print is followed through to the text of its PDF, while the
// export and the extract are cancelled at their first dialog, which is enough to show that the
// command started.
class CompMenuTest : public RootTest {
protected:
    CompMenuTest() {
        TemplateCompany c;
        c.layoutGroup = "Dravel";
        const std::string folder = MakeTemplateCompany(root, c);
        WithBook(folder + "maparam.vts", [](Book& b) { SetCellText(b, maparam::CompositeReporting, "Y"); });
        WithBook(folder + "site1/madbase.vts", [](Book& b) {
            b.SetCellText(madbase::kLists, 5, madbase::kBmCodeCol, "BM77");
            b.SetCellText(madbase::kLists, 5, madbase::kBmDescCol, "Menu composite");
            b.SetCellNumber(madbase::kLists, 5, madbase::kBmBalanceCol, 5);
            SetCellText(b, madbase::CompositeCount, "1");
        });
        SessionState& s = Session();
        s.CompanyFolder = "co1\\";
        s.CompanyAccess = AccessLevel::Full;
        s.SystemAccess = true;
        window = OpenMainWindow() ? MainWindow() : nullptr;
    }
    ~CompMenuTest() override {
        CloseMainWindow();
        // Deletions posted with deleteLater wait for an event loop, and none runs between tests,
        // so they are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Triggering a disabled QAction does nothing, so the enabled check makes that a named failure.
    // Dialogs that the command opens must be queued before the call.
    void Trigger(const std::string& item) {
        ASSERT_NE(window, nullptr);
        QAction* action = window->Item(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    void ExpectCancelled(const std::string& name) {
        dialogs.ExpectModal(name, [](QDialog& w) {
            Click(w, "Cancel");
            return w.result();
        });
    }
    Corvanel* window = nullptr;
};

TEST_F(CompMenuTest, EachItemRunsItsCommand) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    {
        PdfPrints prints(root.File("prints"));
        Trigger("mnuCompPrint");
        ASSERT_EQ(prints.Files().size(), 1u);
        std::string text;
        // Pages are joined first, so the record may stand on whichever page the layout gives it.
        for (const std::string& page : PdfPageTexts(prints.Files().front())) text += page;
        EXPECT_NE(text.find("Menu composite"), std::string::npos) << text;
    }
    ExpectCancelled("FindPath");
    Trigger("mnuCompExport");
    dialogs.Verify();
    ExpectCancelled("CompSet");  // the extract stops there: no path is asked for
    Trigger("mnuCompExtract");
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
