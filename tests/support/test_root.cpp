#include "support/test_root.h"

#include <sodium.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/book.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "templates/install.h"
#include "support/named_cells.h"

namespace corvanel::test {

namespace {

namespace fs = std::filesystem;

// Fills a folder as the installation step does, with no secrets and no users: tests add
// what they need through WithBook.
void ProvisionRoot(const std::string& folder) { CreateInstallation(folder, InstallOptions{}); }

// Building the templates takes far longer than copying them, and ctest starts a process per
// test. So the first process of a test program builds a pristine root beside the program,
// named after the program's build time, and publishes it with one rename: a folder of that
// name is always complete. Every test copies it. Where the program's folder is not
// writable, each process keeps a pristine root of its own.
std::string BuildPristine() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const auto stamp = static_cast<unsigned long long>(
        ec ? 0 : fs::last_write_time(exe, ec).time_since_epoch().count());
    if (!ec) {
        const fs::path dir = exe.parent_path();
        const std::string prefix = "pristine-root-" + exe.filename().string() + "-";
        const fs::path target = dir / (prefix + std::to_string(stamp));
        if (fs::is_directory(target, ec)) return target.string() + "/";
        const fs::path part = dir / (prefix + "part-" + std::to_string(getpid()));
        if (fs::create_directory(part, ec)) {
            ProvisionRoot(part.string() + "/");
            if (::rename(part.c_str(), target.c_str()) != 0) fs::remove_all(part, ec);
            if (fs::is_directory(target, ec)) {
                // Roots of earlier builds of this program are of no further use.
                for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
                    const std::string name = it->path().filename().string();
                    if (name.rfind(prefix, 0) == 0 && it->path() != target &&
                        name.find("part-") == std::string::npos) {
                        std::error_code ignored;
                        fs::remove_all(it->path(), ignored);
                    }
                }
                return target.string() + "/";
            }
        }
    }
    static const TempDir own;
    ProvisionRoot(own.Path() + "/");
    return own.Path() + "/";
}

const std::string& Pristine() {
    static const std::string folder = BuildPristine();
    return folder;
}

}  // namespace

TestRoot::TestRoot() : folder_(dir_.Path() + "/") {
    fs::copy(Pristine(), folder_, fs::copy_options::recursive);
}

// The folder itself goes with dir_, after the way out of it.
TestRoot::~TestRoot() {
    std::error_code ec;
    if (!previousDir_.empty()) fs::current_path(previousDir_, ec);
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
    SetProgramEndHandler([this](int exitCode) { endedWith = exitCode; });
}

RootTest::~RootTest() { SetProgramEndHandler({}); }

std::string CheapHash(std::string_view password) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("Cannot hash a test password");
    return out;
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

std::string CellTextOf(const std::string& path, workbooks::Cell cell) {
    return CellTextOf(path, cell.sheet, cell.row, cell.col);
}

double CellNumberOf(const std::string& path, workbooks::Cell cell) {
    return CellNumberOf(path, cell.sheet, cell.row, cell.col);
}

void WithBook(const std::string& path, const std::function<void(Book&)>& fn) {
    Book book;
    book.ReadFile(path);
    fn(book);
    book.WriteFile(path, FileType::Workbook);
}

}  // namespace corvanel::test
