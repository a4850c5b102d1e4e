// The installation step: what it writes, that secrets reach the disk only as salted
// hashes, and that it never replaces an installation's register unasked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/passwords.h"
#include "templates/install.h"
#include "templates/macomp.h"
#include "workbooks/macomp.h"
#include "templates/templates.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

using namespace corvanel;
namespace fs = std::filesystem;
namespace mc = corvanel::macomp;

namespace {

// GoogleTest builds a new fixture for each test, so no installation carries over from one test to
// the next.
class Install : public ::testing::Test {
protected:
    // The path is only named here, not created: the test of invalid users relies on the root not
    // existing until CreateInstallation makes it.
    void SetUp() override { root_ = dir_.File("root"); }

    // Each password is a distinct string, so a search for one cannot hit another. The ID "Ann" and
    // the level "o" are in the wrong case on purpose: the register must hold "ann" and "O".
    static InstallOptions Options() {
        InstallOptions o;
        o.systemPassword = "Sys-Secret-17";
        o.masterPassword = "Mstr-Secret-29";
        o.builtInPassword = "Bltn-Secret-31";
        o.supportPhone = "0100 555 0199";
        o.users = {{"Ann Supervisor", "Ann", "Ann-Secret-43", "S"},
                   {"Bob Operator", "bob", "Bob-Secret-59", "o"}};
        return o;
    }
    // Reads the file from disk into a new Book on each call, so the tests see what was written and
    // not something still held in memory.
    Book Register() const {
        Book book;
        book.ReadFile(root_ + "/macomp.vts");
        return book;
    }

    test::TempDir dir_{"install"};
    std::string root_;
};

}  // namespace

TEST_F(Install, ProvisionsTheRegister) {
    CreateInstallation(root_, Options());
    for (const templates::TemplateDef& def : templates::All())
        EXPECT_TRUE(fs::is_regular_file(fs::path(root_) / def.fileName)) << def.fileName;

    Book reg = Register();
    struct Secret {
        const char* label;
        workbooks::Cell cell;
        const char* password;
    };
    // The labels name the cells in a failure trace. User 1 stands in column H and user 2 in column
    // I, both with the password in row 7.
    const Secret secrets[] = {
        {"AX4", mc::SystemPassword, "Sys-Secret-17"},
        {"AX5", mc::MasterPassword, "Mstr-Secret-29"},
        {"D7", mc::BuiltInPassword, "Bltn-Secret-31"},
        {"H7", mc::UserPassword(mc::UserColumn(1)), "Ann-Secret-43"},
        {"I7", mc::UserPassword(mc::UserColumn(2)), "Bob-Secret-59"},
    };
    for (const Secret& s : secrets) {
        SCOPED_TRACE(s.label);
        const std::string stored = CellText(reg, s.cell);
        EXPECT_TRUE(IsPasswordHash(stored)) << stored;
        EXPECT_TRUE(PasswordMatches(stored, s.password));
        // Differs from the system password in its last character only and is nobody's password, so
        // this one wrong guess serves for all five cells.
        EXPECT_FALSE(PasswordMatches(stored, "Sys-Secret-18"));
    }
    const int ann = mc::UserColumn(1), bob = mc::UserColumn(2);
    EXPECT_EQ(CellText(reg, mc::SupportPhone), "0100 555 0199");
    EXPECT_EQ(CellText(reg, mc::UserName(ann)), "Ann Supervisor");
    EXPECT_EQ(CellText(reg, mc::UserId(ann)), "ann");  // IDs in lower case, as logon types them
    EXPECT_EQ(CellText(reg, mc::UserLevel(ann)), "S");
    EXPECT_EQ(CellText(reg, mc::UserId(bob)), "bob");
    EXPECT_EQ(CellText(reg, mc::UserLevel(bob)), "O");
    EXPECT_EQ(CellText(reg, mc::UserCount), "2");  // H5 as stored: recalculated before the write
    EXPECT_EQ(CellEntry(reg, mc::CompanyRows), "0");

    // Runs the lookup on the register read back, which shows that its formulas survived the write.
    // Bob is the second user and users start at column H, which is 8, so he is found in column 9.
    SetCellText(reg, mc::FindUserId, "bob");
    reg.Recalc();
    EXPECT_EQ(CellText(reg, mc::FoundUserId), "bob");
    EXPECT_EQ(CellNumber(reg, mc::FoundUserColumn), 9);
}

TEST_F(Install, NoSecretInClearInAnyCellOrFile) {
    const InstallOptions options = Options();
    CreateInstallation(root_, options);
    // The support phone is left out because the register keeps it in clear.
    std::vector<std::string> secrets = {options.systemPassword, options.masterPassword,
                                        options.builtInPassword};
    for (const auto& u : options.users) secrets.push_back(u.password);

    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root_)) {
        if (!e.is_regular_file()) continue;
        // The raw bytes catch a secret anywhere in the file, even outside the cells. The cell scan
        // below reads through Book, and so does not depend on how the format stores text.
        const std::string bytes = test::FileBytes(e.path().string());
        for (const std::string& secret : secrets) EXPECT_EQ(bytes.find(secret), std::string::npos) << e.path();
        if (e.path().extension() != ".vts") continue;  // the user guide is checked as bytes only
        ++files;
        Book book;
        book.ReadFile(e.path().string());
        for (const std::string& secret : secrets) {
            EXPECT_EQ(bytes.find(secret), std::string::npos) << e.path();
            for (int sheet = 1; sheet <= book.SheetCount(); ++sheet)
                for (int row = 1; row <= book.LastRow(sheet); ++row)
                    for (int col = 1; col <= book.LastCol(sheet); ++col) {
                        // Entry and text are both searched, as a cell's formula and its result can
                        // differ.
                        EXPECT_EQ(book.CellEntry(sheet, row, col).find(secret), std::string::npos)
                            << e.path() << " " << sheet << ":" << row << "," << col;
                        EXPECT_EQ(book.CellText(sheet, row, col).find(secret), std::string::npos)
                            << e.path() << " " << sheet << ":" << row << "," << col;
                    }
        }
    }
    // Without this count the test would also pass on a folder with no workbooks in it. A stray
    // extra workbook fails it too.
    EXPECT_EQ(files, static_cast<int>(templates::All().size()));
    // The loop has searched the guide's bytes if it is there; this makes sure that it was.
    EXPECT_TRUE(fs::is_regular_file(fs::path(root_) / "help" / "corvanel.html"));
}

// An empty password must leave an empty cell, not the hash of an empty string, which would look
// like a password that had been set.
TEST_F(Install, EmptyOptionalPasswordsLeaveTheirCellsEmpty) {
    InstallOptions o = Options();
    o.masterPassword.clear();
    o.builtInPassword.clear();
    o.supportPhone.clear();
    CreateInstallation(root_, o);
    Book reg = Register();
    EXPECT_TRUE(CellIsEmpty(reg, mc::MasterPassword));
    EXPECT_TRUE(CellIsEmpty(reg, mc::BuiltInPassword));
    EXPECT_TRUE(CellIsEmpty(reg, mc::SupportPhone));
    EXPECT_TRUE(PasswordMatches(CellText(reg, mc::SystemPassword), "Sys-Secret-17"));
}

TEST_F(Install, RefusesToReplaceAnInstallationUnlessAsked) {
    CreateInstallation(root_, Options());
    const fs::path reg = fs::path(root_) / "macomp.vts";
    // Comparing whole files shows that the refused call did not touch the register at all, which a
    // look at single cells could miss.
    const std::string before = test::FileBytes(reg.string());

    InstallOptions again = Options();
    again.systemPassword = "Other-Secret-71";
    EXPECT_THROW(CreateInstallation(root_, again), InstallError);
    EXPECT_EQ(test::FileBytes(reg.string()), before);

    // The same options now go through. The old system password must stop matching, which proves
    // that the register was replaced and not kept.
    again.overwrite = true;
    CreateInstallation(root_, again);
    Book book = Register();
    const std::string stored = CellText(book, mc::SystemPassword);
    EXPECT_TRUE(PasswordMatches(stored, "Other-Secret-71"));
    EXPECT_FALSE(PasswordMatches(stored, "Sys-Secret-17"));
}

TEST_F(Install, InvalidUsersAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* label;
        InstallOptions::User user;
    };
    // Each user is added after two valid ones, so the whole list has to be checked before the
    // first write. "ANN" clashes with "Ann" because IDs are compared without regard to case, and
    // the built-in IDs are refused in either case.
    const Case cases[] = {
        {"same ID in another case", {"Another Ann", "ANN", "Pw-Secret-83", "O"}},
        {"unknown level", {"Cy", "cy", "Pw-Secret-83", "X"}},
        {"empty password", {"Cy", "cy", "", "O"}},
        {"empty ID", {"Cy", "", "Pw-Secret-83", "O"}},
        {"empty name", {"", "cy", "Pw-Secret-83", "O"}},
        {"built-in ID", {"Cy", "KVX", "Pw-Secret-83", "S"}},
        {"other built-in ID", {"Cy", "kvy", "Pw-Secret-83", "S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        InstallOptions o = Options();
        o.users.push_back(c.user);
        // Caught by hand, not with EXPECT_THROW, because the message has to be examined: it must
        // not quote the password of the refused user, of a valid user or of the system.
        try {
            CreateInstallation(root_, o);
            ADD_FAILURE() << "accepted";
        } catch (const InstallError& e) {
            const std::string what = e.what();
            for (const char* secret : {"Pw-Secret-83", "Ann-Secret-43", "Sys-Secret-17"})
                EXPECT_EQ(what.find(secret), std::string::npos) << what;
        }
        // Not even the root folder may be left behind. The cases share one root, so this also
        // keeps the next case starting from nothing.
        EXPECT_FALSE(fs::exists(root_)) << "something was written";
    }
}
