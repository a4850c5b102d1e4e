// Generate and Rebuild System are writers of the company: while another program holds it
// (a month end), both are refused with the message naming it, and nothing is written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "generate/generate_fixture.h"
#include "generate/generate_run.h"
#include "generate/rebuild.h"
#include "support/other_program.h"

namespace corvanel::test {
namespace {

class GenerateLockTest : public GenerateTest {
protected:
    GenerateLockTest() {
        WriteSimpleParserBook();
        Session().SystemCode = "X";  // code and balance, tab-separated: the lines written here
        WriteTrialBalance("4000\t5\n");
    }
};

TEST_F(GenerateLockTest, RefusedWhileAnotherProgramHoldsTheCompany) {
    struct Case {
        const char* operation;
        const char* title;
        std::function<void(RunBooks&)> run;
    };
    const std::vector<Case> cases = {
        {"Generate", "Generate Management Accounts", [](RunBooks& b) { GenerateAccounts(b.run); }},
        {"Rebuild System", "Rebuild System",
         [](RunBooks&) {
             Book date, param, data, hist, report;
             RebuildSystem({date, param, data, hist, report});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const auto before = FilesUnder(root.Folder());
        OtherProgram monthEnd(companyFolder, "Month End");
        ASSERT_TRUE(monthEnd.Holds());
        dialogs.ExpectMessage({std::string(c.operation) +
                                   " cannot start - Month End is already running for this "
                                   "company in another Corvanel window. Try again when it has "
                                   "finished.",
                               c.title, Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        c.run(books);
        dialogs.Verify();
        EXPECT_EQ(FilesUnder(root.Folder()), before);
    }
}

}  // namespace
}  // namespace corvanel::test
