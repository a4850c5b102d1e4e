// The commands that write the company register (macomp.vts) do so from the register as it is
// then, under its lock: a password another program changes while the command runs is kept
// beside the command's own change, whichever of the two goes first.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/book.h"
#include "platform/passwords.h"
#include "sitting.h"
#include "support/named_cells.h"
#include "support/other_program.h"
#include "workbooks/macomp.h"

namespace corvanel::test {
namespace {

class RegisterWriters : public SittingTest {
public:
    using SittingTest::Run;
    using SittingTest::user;
    using RootTest::root;

    std::string Register() const { return root.File("macomp.vts"); }
    std::string CompanyName() const { return CellTextOf(Register(), macomp::CompanyTable.Name(1)); }

    // The other program starts now and writes its change holdMs later.
    void StartOther(int holdMs) {
        other.emplace(root.Folder(), [this](Book& b) { SetCellText(b, macomp::UserPassword(kUser), hash); }, holdMs);
    }
    // The Settings window renames the company; with the other program started just before OK
    // when holdMs is given.
    void Rename(const std::string& name, std::optional<int> holdMs) {
        user.drive["Settings"] = [=, this](QDialog& w) {
            SetText(w, "Text1(2)", name);
            if (holdMs) StartOther(*holdMs);
            Click(w, "OK");
        };
        Run("mnuSettings");
        EXPECT_TRUE(user.drive.empty()) << user.All();
        EXPECT_FALSE(user.Saw("not been saved")) << user.All();
    }

    static constexpr int kUser = macomp::UserColumn(1);
    const std::string hash = HashPassword("changed elsewhere");
    std::optional<OtherRegisterWriter> other;
};

struct Writer {
    const char* name;
    std::function<void(RegisterWriters&)> run;  // starts the other program itself
    std::string companyName;                    // the register's name of the company after it
};

const Writer kWriters[] = {
    {"SettingsSave", [](RegisterWriters& t) { t.Rename("Demo Motors Group", 1500); }, "Demo Motors Group"},
    // The restore brings back the name the company had when it was backed up.
    {"Restore",
     [](RegisterWriters& t) {
         t.Run("mnuBackup");
         ASSERT_TRUE(t.user.Saw("Backup is complete")) << t.user.All();
         t.Rename("Renamed Motors", std::nullopt);
         ASSERT_EQ(t.CompanyName(), "Renamed Motors");
         t.user.drive["RestoreOptions"] = [&t](QDialog& w) {
             w.findChild<QListWidget*>("File1")->selectAll();
             w.findChild<QPushButton*>("Add")->click();
             t.StartOther(1500);
             w.findChild<QPushButton*>("OK")->click();
         };
         t.user.Clear();
         t.Run("mnuRestore");
         EXPECT_TRUE(t.user.drive.empty()) << t.user.All();
     },
     "Demo Motors"},
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

class RegisterWriterTest : public RegisterWriters, public ::testing::WithParamInterface<Writer> {};

TEST_P(RegisterWriterTest, AnotherProgramsChangeMadeWhileItRunsIsKept) {
    ASSERT_NE(Open(), nullptr);
    GetParam().run(*this);
    ASSERT_TRUE(other.has_value()) << user.All();
    EXPECT_TRUE(other->Wrote());
    EXPECT_EQ(CellTextOf(Register(), macomp::UserPassword(kUser)), hash) << user.All();
    EXPECT_EQ(CompanyName(), GetParam().companyName) << user.All();
}

INSTANTIATE_TEST_SUITE_P(Writers, RegisterWriterTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) { return info.param.name; });

}  // namespace
}  // namespace corvanel::test
