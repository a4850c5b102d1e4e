// The nominal balances print of the generated demo, by MA code with the month balances:
// every page holds lines of the records, none a lone column.
#include <QCheckBox>
#include <QDialog>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "support/pdf_prints.h"
#include "viewing/nom_print.h"

namespace corvanel::test {
namespace {

// A printed line of a record: a description word and an amount on one line of the page.
bool HoldsRecordLine(const std::string& page) {
    const QRegularExpression word(R"([A-Za-z]{3,})"), amount(R"(-?[\d,]+\.\d\d\b)");
    for (const QString& line : QString::fromStdString(page).split('\n'))
        if (word.match(line).hasMatch() && amount.match(line).hasMatch() && !line.contains("Printed"))
            return true;
    return false;
}

class NomPrintDemo : public RootTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NomPrintDemo, MonthBalancesByMaCodePrintLinesOnEveryPage) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    const bool landscape = GetParam();
    CopyGeneratedDemo(root);
    std::filesystem::create_directories(root.File("prints"));
    PdfPrints prints(root.File("prints"));
    dialogs.ExpectModal("NomPrint", [&](QDialog& w) {
        Click(w, "Option1");
        Find<QCheckBox>(w, "Check2")->setChecked(true);
        Find<QCheckBox>(w, "Check3")->setChecked(landscape);
        dialogs.ExpectMessageContaining({"The print has been saved as - ", "Print Nominal Balances", Buttons::OK,
                                         Icon::Information, 1},
                                        AnswerOK);
        Click(w, "PrintBal");
        return 0;
    });
    ShowNomPrint(nullptr);
    dialogs.Verify();
    ASSERT_EQ(prints.Files().size(), 1u);
    const std::vector<std::string> pages = PdfPageTexts(prints.Files().front());
    ASSERT_FALSE(pages.empty());
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(HoldsRecordLine(pages[i])) << "page " << i + 1 << " of " << pages.size() << ":\n" << pages[i];
}

INSTANTIATE_TEST_SUITE_P(Orientations, NomPrintDemo, ::testing::Values(false, true));

}  // namespace
}  // namespace corvanel::test
