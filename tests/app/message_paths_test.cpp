// The backup's and restore's messages name the installation's files as they are stored, from
// its folder down ("co1/site1/madata.vts"): the machine's own part of a path tells the user
// nothing. A folder outside the installation keeps its whole path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sitting.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

class MessagePaths : public SittingTest {
public:
    using SittingTest::Run;
    using SittingTest::user;
    using RootTest::root;

    // The demo's archives, by name.
    std::vector<std::string> Archives() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root.File("backups")))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A folder stands where the file was: nothing can read or replace it.
    void Block(const std::string& relative) {
        fs::remove(root.File(relative));
        fs::create_directory(root.File(relative));
        blocked = relative;
    }
    void BackUp() {
        Run("mnuBackup");
        ASSERT_TRUE(user.Saw("Backup is complete")) << user.All();
        ASSERT_EQ(Archives().size(), 2u);
    }
    std::string blocked;  // as stored, from the installation's folder
};

struct Case {
    const char* name;
    std::function<void(MessagePaths&)> prepare;  // the command then runs from its menu item
    const char* item;
    std::function<std::string(MessagePaths&)> message;  // "title: text", exactly
};

const Case kCases[] = {
    {"BackupOverAnArchiveBlockedByAFolder",
     [](MessagePaths& t) {
         t.BackUp();
         t.Block("backups/" + t.Archives().front());
     },
     "mnuBackup",
     [](MessagePaths& t) {
         return "Backup Error: Backup was unsuccessful - " + t.blocked + ": cannot be written (a folder stands in its place)";
     }},
    {"RestoreOverASiteFileThatCannotBeRead",
     [](MessagePaths& t) {
         t.BackUp();
         t.Block("co1/site1/madata.vts");
     },
     "mnuRestore",
     [](MessagePaths&) {
         return std::string("Restore Error: Restore was unsuccessful!\n\nco1/site1/madata.vts: is a folder, not a "
                            "file\n\nNothing has been changed.");
     }},
    {"RestoreOfACompanyWhosePeriodCannotBeRead", [](MessagePaths& t) { t.Block("co1/madate.vts"); }, "mnuRestore",
     [](MessagePaths&) {
         return std::string("Restore Error: Restore was unsuccessful!\n\nco1/madate.vts: is a folder, not a file");
     }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MessagePathsTest : public MessagePaths, public ::testing::WithParamInterface<Case> {};

TEST_P(MessagePathsTest, NameTheInstallationsFilesAsStored) {
    ASSERT_NE(Open(), nullptr);
    GetParam().prepare(*this);
    ASSERT_FALSE(HasFailure());
    user.Clear();
    Run(GetParam().item);
    const std::string expected = GetParam().message(*this);
    EXPECT_TRUE(std::find(user.shown.begin(), user.shown.end(), expected) != user.shown.end())
        << expected << "\n---\n" << user.All();
    EXPECT_EQ(user.All().find(root.Folder()), std::string::npos) << user.All();
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagePathsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace corvanel::test
