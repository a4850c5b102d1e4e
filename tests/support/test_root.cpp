#include "support/test_root.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/book.h"
#include "session/session_state.h"
#include "templates/templates.h"

namespace corvanel::test {

namespace {

namespace fs = std::filesystem;

// Fills a new root as an installation would.
void ProvisionRoot(const std::string& folder) { templates::BuildAll(folder); }

}  // namespace

TestRoot::TestRoot() {
    std::string pattern = (fs::temp_directory_path() / "corvanel-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("Cannot create a temporary folder");
    folder_ = std::string(buf.data()) + "/";
    ProvisionRoot(folder_);
}

TestRoot::~TestRoot() {
    std::error_code ec;
    if (!previousDir_.empty()) fs::current_path(previousDir_, ec);
    fs::remove_all(folder_, ec);
}

std::string TestRoot::File(std::string_view relative) const {
    return folder_ + std::string(relative);
}

void TestRoot::Enter() {
    if (previousDir_.empty()) previousDir_ = fs::current_path().string();
    fs::current_path(folder_);
}

RootTest::RootTest() {
    ResetSession();
    Session().RootFolder = root.Folder();
}

void ParseA1(std::string_view a1, int& row, int& col) {
    row = col = 0;
    size_t i = 0;
    while (i < a1.size() && std::isalpha(static_cast<unsigned char>(a1[i])))
        col = col * 26 + (std::toupper(static_cast<unsigned char>(a1[i++])) - 'A' + 1);
    while (i < a1.size() && std::isdigit(static_cast<unsigned char>(a1[i])))
        row = row * 10 + (a1[i++] - '0');
    if (i != a1.size() || row < 1 || col < 1) {
        ADD_FAILURE() << "Not a cell address: \"" << a1 << "\"";
        row = col = 1;
    }
}

std::string CellTextOf(const std::string& path, int sheet, int row, int col) {
    Book book;
    book.ReadFile(path);
    return book.CellText(sheet, row, col);
}

double CellNumberOf(const std::string& path, int sheet, int row, int col) {
    Book book;
    book.ReadFile(path);
    return book.CellNumber(sheet, row, col);
}

std::string CellTextOf(const std::string& path, std::string_view a1) {
    int row, col;
    ParseA1(a1, row, col);
    return CellTextOf(path, 1, row, col);
}

double CellNumberOf(const std::string& path, std::string_view a1) {
    int row, col;
    ParseA1(a1, row, col);
    return CellNumberOf(path, 1, row, col);
}

void WithBook(const std::string& path, const std::function<void(Book&)>& fn) {
    Book book;
    book.ReadFile(path);
    fn(book);
    book.WriteFile(path, FileType::Workbook);
}

}  // namespace corvanel::test
