#pragma once
// A fresh installation root per test, in a temporary folder that goes away with it, and
// helpers that read and write cells of workbooks on disk.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace corvanel {
class Book;
}

namespace corvanel::test {

class TestRoot {
public:
    TestRoot();   // creates and provisions the folder
    ~TestRoot();  // goes back to the earlier current directory and removes the folder
    TestRoot(const TestRoot&) = delete;
    TestRoot& operator=(const TestRoot&) = delete;

    // The root folder, ending '/'.
    const std::string& Folder() const { return folder_; }
    // A path inside the root: File("macomp.vts"), File("co1/site1/madata.vts").
    std::string File(std::string_view relative) const;
    // Makes the root the current directory, for code that reads it (the logon's load).
    void Enter();

private:
    TempDir dir_;
    std::string folder_;
    std::string previousDir_;
};

// A test with a fresh root, the scripted dialogs and an empty session whose RootFolder is
// the root. EndProgram records its exit code in endedWith instead of leaving a loop.
class RootTest : public ::testing::Test {
protected:
    RootTest();
    ~RootTest() override;
    TestRoot root;
    ScriptedDialogs dialogs;
    std::optional<int> endedWith;
};

// Cells of a workbook on disk (read fresh each time), by sheet, row and column or by an
// A1 address on sheet 1 ("AX2").
std::string CellTextOf(const std::string& path, int sheet, int row, int col);
double CellNumberOf(const std::string& path, int sheet, int row, int col);
std::string CellTextOf(const std::string& path, std::string_view a1);
double CellNumberOf(const std::string& path, std::string_view a1);
// Loads the workbook, lets fn change it, and saves it back (.vts).
void WithBook(const std::string& path, const std::function<void(Book&)>& fn);
// A stored password hash of the program's form (Argon2id) made at the library's lowest cost,
// so that tests that store many passwords stay fast; the program verifies it like any other.
std::string CheapHash(std::string_view password);
// "AX2" -> row 2, column 50. Fails the test on a malformed address.
void ParseA1(std::string_view a1, int& row, int& col);

}  // namespace corvanel::test
