/*
 * Checks how folder and file texts stored in the Windows manner become paths on this machine:
 * joined below a base, mapped from a drive letter to a folder under HOME, or given a closing
 * slash. The cases sit in tables, each walked by one loop that puts the stored text in the trace,
 * so a failure names its row. The drive mapping depends on the environment, so its fixture
 * replaces HOME and USER before each test and sets them again afterwards.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace corvanel {
namespace {

struct JoinCase {
    const char* base;
    const char* stored;
    const char* expected;  // nullptr: refused
};

TEST(JoinStored, JoinsStoredFolderTextsAndRefusesEscapes) {
    // One closing separator is accepted, but an empty, "." or ".." part is refused wherever it
    // stands. "co3/../x" would resolve to /r/x, still below the base, and is refused all the same.
    const JoinCase cases[] = {
        {"/r/", "co3\\", "/r/co3/"},
        {"/r/", "co3\\site2\\", "/r/co3/site2/"},
        {"/r/co3/", "site1\\madata.vts", "/r/co3/site1/madata.vts"},
        {"/r/", "macomp.vts", "/r/macomp.vts"},
        {"/r", "co1/", "/r/co1/"},                  // base without its slash
        {"/r/", "co1/site1/", "/r/co1/site1/"},     // forward slashes as stored
        {"/r/", "co..3\\", "/r/co..3/"},            // dots inside a name are a name
        {"/r/", ".hidden", "/r/.hidden"},
        {"/r/", "", nullptr},
        {"/r/", "\\", nullptr},
        {"/r/", "/etc/passwd", nullptr},
        {"/r/", "\\\\server\\share\\", nullptr},
        {"/r/", "C:\\data\\", nullptr},
        {"/r/", "c:co3\\", nullptr},
        {"/r/", "..\\", nullptr},
        {"/r/", "co3\\..\\..\\", nullptr},
        {"/r/", "co3/../x", nullptr},
        {"/r/", ".\\", nullptr},
        {"/r/", "co3\\.\\site1\\", nullptr},
        {"/r/", "co3\\\\site1\\", nullptr},
        {"/r/", "co3\\\\", nullptr},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        if (c.expected) {
            EXPECT_EQ(JoinStored(c.base, c.stored), c.expected);
        } else {
            EXPECT_THROW(JoinStored(c.base, c.stored), PathError);
        }
    }
}

TEST(JoinStored, RefusesEmbeddedNul) {
    // The length 5 is given because the literal holds a NUL: built from the pointer alone, the
    // view would end at "co3" and the refusal would not be tested.
    EXPECT_THROW(JoinStored("/r/", std::string_view("co3\0\\", 5)), PathError);
}

// Points HOME at a folder of the test's own for the drive mapping.
class NativePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string before setenv runs, since the pointer from getenv may not survive a
        // change to the environment.
        if (const char* h = std::getenv("HOME")) oldHome_ = h;
        if (const char* u = std::getenv("USER")) oldUser_ = u;
        setenv("HOME", "/home/tester", 1);
        // A user with no mounted media folder, so the floppy falls back to home.
        setenv("USER", "corvanel-no-such-user", 1);
    }
    void TearDown() override {
        setenv("HOME", oldHome_.c_str(), 1);
        setenv("USER", oldUser_.c_str(), 1);
    }
    std::string oldHome_, oldUser_;
};

TEST_F(NativePathTest, NativePathMapsDrives) {
    const struct { const char* stored; const char* expected; } cases[] = {
        {"C:\\", "/home/tester/"},
        {"C:\\Accounts\\tb.txt", "/home/tester/Accounts/tb.txt"},
        {"c:\\accounts\\", "/home/tester/accounts/"},
        {"D:\\Exports\\", "/home/tester/Exports/"},
        {"C:", "/home/tester/"},
        {"A:\\", "/home/tester/corvanel-floppy/"},
        {"a:\\corv co1 site1 Mar05.zip", "/home/tester/corvanel-floppy/corv co1 site1 Mar05.zip"},
        {"/srv/data/tb.txt", "/srv/data/tb.txt"},
        {"exports\\tb.txt", "exports/tb.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(NativePath(c.stored), c.expected);
    }
}

TEST(Paths, WithSlashAndCurrentFolder) {
    EXPECT_EQ(WithSlash("/a/b"), "/a/b/");
    EXPECT_EQ(WithSlash("/a/b/"), "/a/b/");
    // An empty text stays empty; a slash added to it would name the root folder.
    EXPECT_EQ(WithSlash(""), "");
    EXPECT_EQ(CurrentFolder(), std::filesystem::current_path().string() + "/");
}

}  // namespace
}  // namespace corvanel
