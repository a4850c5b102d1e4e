// The accounts view and the printed schedules of the demo leave out the same lines.
#include <gtest/gtest.h>

#include <string>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "print_fixture.h"
#include "printing/print_dialog.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "viewing/accounts_view.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace mr = mareport;

using DemoViewAndPrint = PrintTest;

TEST_F(DemoViewAndPrint, TheViewHidesTheScheduleLinesThePrintHides) {
    // Every schedule printed, so that each has its marked lines hidden on paper.
    Param([](Book& p) {
        for (int k = 1; k <= maparam::kSchedules; ++k) SetCellText(p, maparam::ScheduleTable.Site(k, 1), "Y");
    });
    printing::PrintBooks books;
    StartPrint(books);
    printing::PrintRequest request;
    request.all = true;
    PrintJob job("schedules", Pdf("schedules.pdf"));
    printing::PrintSelection({.kind = printing::PrintKind::Schedules}, books, request, job);
    job.Finish();
    Book& paper = books.Report;

    Book view, temp, param;
    BuildAccountsView(view, temp, param);

    int compared = 0, hidden = 0;
    std::string marked;
    for (int k = 1; k <= mr::kSchedules; ++k) {
        const int sheet = mr::ScheduleSheet(k);
        const std::string name = paper.SheetName(sheet);
        SCOPED_TRACE(name);
        const int shown = view.FindSheet(name);
        ASSERT_GT(shown, 0);
        ++compared;
        paper.SetActiveSheet(sheet);
        view.SetActiveSheet(shown);
        std::string differ;
        int here = 0;
        for (int r = 1; r <= mr::schedule::kMarkerRows; ++r) {
            here += paper.RowHidden(r);
            if (paper.RowHidden(r) != view.RowHidden(r))
                differ += " " + std::to_string(r) + (paper.RowHidden(r) ? " hidden on paper" : " shown on paper");
        }
        EXPECT_EQ(differ, "");
        hidden += here;
        if (here) marked += " " + name;
    }
    EXPECT_EQ(compared, mr::kSchedules);
    EXPECT_GT(hidden, 0);
    // The schedules the view's own list once left out carry marked lines on the demo.
    EXPECT_NE(marked.find("Service Labour Schedule"), std::string::npos) << marked;
}

}  // namespace
}  // namespace corvanel::test
