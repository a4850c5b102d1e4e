// Charts > View Charts... and Print Charts..., and Trends > Chart Data..., from the main window.
#include <QAction>
#include <QDialog>
#include <QListWidget>

#include <gtest/gtest.h>

#include "charts/chart_data_window.h"
#include "platform/book.h"
#include "session/main_window_fixture.h"
#include "support/template_company.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

TEST_F(MainWindowTest, TheChartsMenuItemsOpenTheirWindows) {
    TemplateCompany company;
    MakeTemplateCompany(root, company);
    Session().CompanyNumber = 1;
    Session().SystemCode = "A";
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    const int site = Session().SiteNumber;
    WithBook(Session().CompanyFolder + "maparam.vts", [&](Book& b) {
        for (int d = 1; d <= 21; ++d) SetCellText(b, maparam::DepartmentTable.Site(d, site), "N");
        SetCellText(b, maparam::DepartmentTable.Site(5, site), "Y");
        SetCellText(b, maparam::SiteDepartmentName(5, site), "Parts");
    });
    WithBook(Session().SiteFolder + "mahead.vts", [](Book& b) {
        SetCellText(b, mahead::ListTable.DepartmentUsed(5), "Y");
    });

    struct Case { const char* item; const char* window; };
    // View again after a cancelled print: the selection, not the print window.
    for (const Case c : {Case{"mnuViewChart", "ChartSelect"}, Case{"mnuPrintChart", "ChartPrint"},
                         Case{"mnuViewChart", "ChartSelect"}}) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(w->Item(c.item)->isEnabled());
        dialogs.ExpectModal(c.window, [](QDialog& window) {
            QListWidget* depts = Find<QListWidget>(window, "Depts");
            EXPECT_EQ(depts ? depts->count() : 0, 1);
            if (depts && depts->currentItem()) {
                EXPECT_EQ(depts->currentItem()->text().toStdString(), "Parts");
            }
            Click(window, "Cancel");
            return window.result();
        });
        w->Item(c.item)->trigger();
        dialogs.Verify();
    }

    // Trends > Chart Data... opens the window with no profile picked, whatever the profile
    // editor handed over last.
    ASSERT_TRUE(w->Item("mnuChartData")->isEnabled());
    Session().ListChoice = 0;
    dialogs.ExpectModal("GetData", [](QDialog& window) {
        EXPECT_EQ(TextOf(window, "Combo3"), "");
        EXPECT_EQ(static_cast<ChartDataWindow&>(window).ProfileColumn, 0);
        Click(window, "Cancel");
        return window.result();
    });
    w->Item("mnuChartData")->trigger();
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
