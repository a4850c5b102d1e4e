// The stale-save rule of windows that read at opening and write at Save: a file changed in
// any byte since it was read refuses the save, naming it; so does another program holding
// the company; the window's own writes, noted again, do not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/company_lock.h"
#include "platform/read_stamps.h"
#include "support/harness.h"
#include "support/other_program.h"

namespace corvanel {
namespace {

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ReadStampsTest : public test::RootTest {
protected:
    std::string folder = root.File("co1/");
    std::string a = folder + "maparam.vts", b = folder + "madate.vts";
    void SetUp() override {
        std::filesystem::create_directories(folder);
        Write(a, "period=1;flag=N");
        Write(b, "dates");
    }
};

TEST_F(ReadStampsTest, AnyChangeSinceTheReadIsFoundAndNamed) {
    struct Case {
        const char* what;
        std::function<void(const std::string& a, const std::string& b)> change;
        std::string changed;  // "a", "b" or "" for none
    };
    const std::vector<Case> cases = {
        {"nothing", [](auto&, auto&) {}, ""},
        {"rewritten with the same bytes", [](auto& a, auto&) { Write(a, "period=1;flag=N"); }, ""},
        {"one byte, same size", [](auto& a, auto&) { Write(a, "period=5;flag=N"); }, "a"},
        {"longer", [](auto& a, auto&) { Write(a, "period=1;flag=N;"); }, "a"},
        {"emptied", [](auto&, auto& b) { Write(b, ""); }, "b"},
        {"removed", [](auto&, auto& b) { std::filesystem::remove(b); }, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(a, "period=1;flag=N");
        Write(b, "dates");
        ReadStamps read;
        read.Note(a);
        read.Note(b);
        c.change(a, b);
        EXPECT_EQ(read.FirstChanged(), c.changed.empty() ? "" : c.changed == "a" ? a : b);
    }
}

TEST_F(ReadStampsTest, AFileMissingWhenReadThenMadeCountsAsChanged) {
    const std::string c = folder + "import.txt";
    ReadStamps read;
    read.Note(c);
    EXPECT_EQ(read.FirstChanged(), "");
    Write(c, "");
    EXPECT_EQ(read.FirstChanged(), c);
}

TEST_F(ReadStampsTest, NotingAgainTakesTheWindowsOwnWrite) {
    ReadStamps read;
    read.Note(a);
    Write(a, "period=2;flag=N");
    EXPECT_EQ(read.FirstChanged(), a);
    read.Note(a);
    EXPECT_EQ(read.FirstChanged(), "");
}

TEST_F(ReadStampsTest, SaveStartsOnlyWithTheLockAndTheFilesAsRead) {
    ReadStamps read;
    read.Note(a);
    read.Note(b);
    {
        CompanyLock lock;
        EXPECT_TRUE(BeginWindowSave(lock, read, folder, "Settings", "Settings"));
        EXPECT_TRUE(lock.Held());
    }
    {
        test::OtherProgram monthEnd(folder, "Month End");
        ASSERT_TRUE(monthEnd.Holds());
        dialogs.ExpectMessage({"Settings cannot start - Month End is already running for this "
                               "company in another Corvanel window. Try again when it has "
                               "finished.",
                               "Settings", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        CompanyLock lock;
        EXPECT_FALSE(BeginWindowSave(lock, read, folder, "Settings", "Settings"));
        EXPECT_FALSE(lock.Held());
        dialogs.Verify();
    }
    Write(b, "dates moved");
    // The file as stored below the installation, not the machine's whole path to it.
    root.Enter();
    dialogs.ExpectMessage({"The file co1/madate.vts has been changed since this window opened it - nothing has "
                           "been saved. Close the window and open it again to make your changes.",
                           "Settings", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    CompanyLock lock;
    EXPECT_FALSE(BeginWindowSave(lock, read, folder, "Settings", "Settings"));
    dialogs.Verify();
    // The refusal lets the lock go: another program may run at once.
    EXPECT_FALSE(lock.Held());
    test::OtherProgram after(folder, "Backup");
    EXPECT_TRUE(after.Holds());
}

}  // namespace
}  // namespace corvanel
