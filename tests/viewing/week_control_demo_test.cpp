// The weekly management controls printed from the generated demo in each layout group: every
// line of the company summary that is in use is printed, and nothing of the summary's page
// headings is printed as a line.
#include <QDialog>

#include <gtest/gtest.h>

#include <string>

#include "platform/book.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "support/pdf_prints.h"
#include "viewing/week_control.h"
#include "viewing/viewing_fixture.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

class WeeklyControlsDemoTest : public RootTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WeeklyControlsDemoTest, PrintsTheSummarysLinesAndNoHeadingAsALine) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    CopyGeneratedDemo(root, GetParam());
    const bool standard = std::string(GetParam()) == "Standard";
    Book report;
    report.ReadFile(Session().SiteFolder + "mareport.vts");
    const int sheet = mareport::kCompanySummarySheet, split = mareport::kStandardSplitRow;
    const int text = (standard ? mareport::StandardColumns : mareport::OtherColumns).text;
    // The summary's page 2 starts with its title (in the description column of the other
    // layouts), then its lines.
    const std::string secondTitle = report.CellText(sheet, split, 1);
    ASSERT_NE(secondTitle, "");
    const std::string firstLine = report.CellText(sheet, split + mareport::SecondHeadingRows(standard), text);
    ASSERT_NE(firstLine, "");

    PdfPrints prints(root.File("prints"));
    dialogs.ExpectModal("WeekControl", [&](QDialog& w) {
        SetText(w, "Text1", "31");
        SetText(w, "Text2", "14");
        dialogs.ExpectMessageContaining({"The print has been saved as - ", "Print Weekly Management Controls",
                                         Buttons::OK, Icon::Information, 1},
                                        AnswerOK);
        Click(w, "PrintWeek");
        return w.result();
    });
    ShowWeekControls(nullptr);
    dialogs.Verify();
    ASSERT_EQ(prints.Files().size(), 1u);
    const std::string printed = AllPdfText(prints.Files());
    EXPECT_NE(printed.find("WEEKLY MANAGEMENT CONTROLS"), std::string::npos) << printed;
    EXPECT_NE(printed.find(firstLine), std::string::npos) << printed;
    EXPECT_EQ(printed.find(secondTitle), std::string::npos) << printed;
    EXPECT_EQ(printed.find("(continued)"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(Layouts, WeeklyControlsDemoTest, ::testing::Values("Standard", "Dravel", "Tolverin"));

}  // namespace
}  // namespace corvanel::test
