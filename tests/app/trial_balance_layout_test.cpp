// A trial balance that is not in the layout of the company's accounting system (the demo's is
// Sage's: code, name, debit, credit) is refused by Generate, naming the file and the line
// that shows it, and nothing is written; it is not parsed into a month whose only warning
// is that it does not balance.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sitting.h"
#include "support/other_program.h"

namespace corvanel::test {
namespace {

class TrialBalanceLayout : public SittingTest {
public:
    using SittingTest::Run;
    using SittingTest::user;
    using RootTest::root;
};

TEST_F(TrialBalanceLayout, AnotherLayoutIsRefusedNamingTheFileAndWritingNothing) {
    const struct {
        const char* name;
        const char* file;
        int line;       // the first line with a code and an amount
        int fields;     // it has
    } cases[] = {
        // Another program's export: code, name and a signed balance.
        {"three columns", "\"N/C\",\"Name\",\"Balance\"\r\n\"0010\",\"Freehold Property\",\"245,000.00\"\r\n"
                          "\"2100\",\"Creditors Control Account\",\"-245,000.00\"\r\n", 2, 3},
        // Code and balance, tab-separated.
        {"two columns", "0010\t245000.00\n2100\t-245000.00\n", 1, 2},
    };
    ASSERT_NE(Open(), nullptr);
    const std::string tb = "co1/sage-trial-balance.csv";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(root.File(tb), std::ios::binary) << c.file;
        const auto before = FilesUnder(root.Folder());
        user.Clear();
        Run("mnuGenerate");
        const std::string refusal =
            "Import Error: Import of file " + tb +
            " was unsuccessful! Please check path of import file in [utilities] [settings]\nThe trial balance " + tb +
            " is not in the layout of Sage (SA): its line " + std::to_string(c.line) + " has a code and an amount in " +
            std::to_string(c.fields) +
            " fields, where the layout has 4. Check the accounting system in the configuration and that the file is "
            "the trial balance exported in its layout.";
        EXPECT_TRUE(user.Saw(refusal)) << user.All();
        EXPECT_TRUE(user.Saw("Accounts Generation Aborted")) << user.All();
        EXPECT_FALSE(user.Saw("Trial balance totals to")) << user.All();
        EXPECT_TRUE(FilesUnder(root.Folder()) == before);
    }
}

}  // namespace
}  // namespace corvanel::test
