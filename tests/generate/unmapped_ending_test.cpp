// The unmapped-codes ending: unmapped.vts for the window while it is open, and nothing of
// the last site written.
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "generate/generate_fixture.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

// Runs the ending that follows a last site with codes the database does not hold, and checks the
// window, its temporary workbook and the session. LookUp has to come first: it stores the records
// and parsed lines, then runs the lookup and site tail whose results UnmappedCodesEnding picks up.
// The workbook exists only while the window is open, so its content is checked inside the window's
// handler and its absence after the ending returns.
class UnmappedEndingTest : public GenerateTest {
protected:
    // The last site's lookup with the lines given; the database holds 4000 only.
    void LookUp(const std::vector<std::pair<std::string, double>>& lines) {
        PutRecords(1, {{"4000", "10"}});
        PutParsedLines(lines);
        SessionState& s = Session();
        s.SiteIndex = 1;
        s.SiteRowCount = 1;
        books.MaDbase.ReadFile(SiteFile(1, "madbase.vts"));
        books.MaDbase.SetActiveSheet(2);
        // A failed ASSERT in a helper leaves only the helper, so the test body would still go on
        // to the ending.
        ASSERT_EQ(LookUpSiteCodes(books.run, true), PhaseEnd::Continue);
        ASSERT_TRUE(SiteTail(books.run));
    }
    std::string Unmapped() const { return companyFolder + "unmapped.vts"; }
};

TEST_F(UnmappedEndingTest, WindowShowsTheCodesFromUnmappedVtsWhichThenGoes) {
    // 4000 is mapped and stays out of the figures: 40 - 15.5 gives the 24.50 of the two others.
    LookUp({{"4000", 5}, {"7000", 40}, {"0123", -15.5}});
    // Taken after the lookup and before the ending, so the comparison at the end covers just what
    // the ending does to the site's file.
    const std::string dbaseBytes = Bytes(SiteFile(1, "madbase.vts"));
    // Registered before the ending is called, since the handler runs while the window is shown.
    dialogs.ExpectModal("UnMapped", [&](QDialog& w) {
        EXPECT_EQ(TextOf(w, "Label1"), "There are 2 unmapped records totalling £  24.50");
        EXPECT_TRUE(std::filesystem::exists(Unmapped()));
        Book b;
        b.ReadFile(Unmapped());
        using madbase::Record;
        namespace rec = madbase::rec;
        auto line = [&](int row) {
            return CellText(b, Record(row, rec::UnmappedCode)) + " " +
                   CellText(b, Record(row, rec::UnmappedBalance));
        };
        const int first = madbase::kFirstRecordRow;
        EXPECT_EQ(CellText(b, madbase::UnmappedCompany), "Alpha Motors");
        EXPECT_EQ(CellText(b, madbase::UnmappedCaption), "2 Unmapped Nominal Codes");
        EXPECT_EQ(line(first), "7000 40");
        // The leading zero shows that the code is kept as text and not turned into the number 123.
        EXPECT_EQ(line(first + 1), "0123 -15.5");
        // Two rows stay empty between the codes and the total, so with two codes the total stands
        // four rows below the first.
        EXPECT_TRUE(CellIsEmpty(b, Record(first + 2, rec::UnmappedCode)));
        EXPECT_TRUE(CellIsEmpty(b, Record(first + 3, rec::UnmappedCode)));
        EXPECT_EQ(line(first + 4), "Total 24.5");
        // The site loop writes E1, not this ending.
        EXPECT_EQ(CellText(b, madbase::RecordsTitle), "");
        // The records with this month's balances.
        EXPECT_EQ(CellText(b, Record(first, rec::Balance)), "5");
        Click(w, "Cancel");
        return int(QDialog::Rejected);
    });
    UnmappedCodesEnding(books.run);
    dialogs.Verify();

    const SessionState& s = Session();
    EXPECT_EQ(s.UnmappedCount, 2);
    EXPECT_EQ(s.UnmappedTotal, "24.50");
    EXPECT_EQ(s.UnmappedRow, 7);
    EXPECT_FALSE(std::filesystem::exists(Unmapped()));
    EXPECT_EQ(Bytes(SiteFile(1, "madbase.vts")), dbaseBytes);
}

TEST_F(UnmappedEndingTest, BalancesThatCancelOutStillEndTheRun) {
    // The sum is 1e-9, which shows as 0.00: the ending has to go by the number of codes, not by
    // their total.
    LookUp({{"7000", 40}, {"7100", -40}, {"7200", 1e-9}});
    dialogs.ExpectModal("UnMapped", [&](QDialog& w) {
        EXPECT_EQ(TextOf(w, "Label1"), "There are 3 unmapped records totalling £  0.00");
        return int(QDialog::Rejected);
    });
    UnmappedCodesEnding(books.run);
    EXPECT_EQ(Session().UnmappedCount, 3);
    EXPECT_FALSE(std::filesystem::exists(Unmapped()));
}

TEST_F(UnmappedEndingTest, FolderThatCannotTakeTheFileIsAFailure) {
    LookUp({{"7000", 40}});
    // Changed only after the lookup, so that the missing folder affects the ending alone. The
    // failure has to come before the window opens.
    Session().CompanyFolder = companyFolder + "missing/";
    EXPECT_THROW(UnmappedCodesEnding(books.run), std::exception);
    EXPECT_TRUE(dialogs.Modals().empty());
}

}  // namespace
}  // namespace corvanel::test
