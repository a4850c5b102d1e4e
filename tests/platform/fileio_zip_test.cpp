// Zip packages (.xlsx, .ods) from outside: a part that fails its CRC or size check, a size
// beyond what a workbook holds, or a cut-off archive is refused with a message naming the
// file, before anything is inflated into memory.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <functional>

#include "fileio_test_util.h"
#include "platform/book.h"
#include "platform/fileio.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::test {
namespace {

// An .xlsx of one sheet of numbers (row r holds 424200 + r), every part stored
// uncompressed, so a test can change a part's bytes in place.
std::string StoredXlsx(const TempDir& dir) {
    BookData d;
    d.sheets.resize(1);
    d.sheets[0].name = "TB";
    for (int r = 1; r <= 40; ++r) PutValue(d, 1, r, 1, Value::Number(424200 + r));
    const std::string packed = dir.File("packed.xlsx");
    fileio::WriteXlsx(d, packed);
    int err = 0;
    zip_t* in = zip_open(packed.c_str(), ZIP_RDONLY, &err);
    EXPECT_NE(in, nullptr);
    const std::string stored = dir.File("stored.xlsx");
    zip_t* out = zip_open(stored.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    std::vector<std::string> bodies(std::size_t(zip_get_num_entries(in, 0)));
    for (zip_int64_t i = 0; i < zip_get_num_entries(in, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(in, zip_uint64_t(i), 0, &st);
        std::string& body = bodies[std::size_t(i)];
        body.resize(st.size);
        zip_file_t* f = zip_fopen_index(in, zip_uint64_t(i), 0);
        EXPECT_EQ(zip_fread(f, body.data(), body.size()), zip_int64_t(body.size()));
        zip_fclose(f);
        const zip_int64_t idx =
            zip_file_add(out, st.name, zip_source_buffer(out, body.data(), body.size(), 0), 0);
        zip_set_file_compression(out, zip_uint64_t(idx), ZIP_CM_STORE, 0);
    }
    EXPECT_EQ(zip_close(out), 0);
    zip_discard(in);
    return ReadBytes(stored);
}

void PutU32(std::string& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// Sets the uncompressed size that the local and the central header give for `part`.
void SetSize(std::string& b, const std::string& part, std::uint32_t size) {
    for (std::size_t at = b.find("PK\x01\x02"); at != std::string::npos; at = b.find("PK\x01\x02", at + 4)) {
        std::uint16_t nameLength;
        std::uint32_t local;
        std::memcpy(&nameLength, b.data() + at + 28, 2);
        std::memcpy(&local, b.data() + at + 42, 4);
        if (b.compare(at + 46, nameLength, part) != 0) continue;
        PutU32(b, at + 24, size);
        PutU32(b, local + 22, size);
        return;
    }
    ADD_FAILURE() << "no part " << part;
}

TEST(FileioZip, DamagedOrOversizedPartsAreRefusedByName) {
    TempDir dir;
    const std::string good = StoredXlsx(dir);
    const std::string sheet = "xl/worksheets/sheet1.xml";
    // Every part is stored: checking the whole package inflates no more than its size.
    const std::uint64_t whole = good.size();
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* expected;  // part of the message
        std::uint64_t mostInflated;
    };
    const Case cases[] = {
        // Still well-formed XML, one figure changed: only the CRC can tell.
        {"a digit of a stored sheet changed",
         [](std::string& b) { b[b.find("424217")] = '5'; }, "is a damaged Excel file: its part xl/worksheets/sheet1.xml",
         whole},
        // Refused from the directory, before anything is inflated.
        {"a sheet claiming 4 GB", [&](std::string& b) { SetSize(b, sheet, 0xF0000000u); }, "unpacks to 3840 MB", 0},
        {"a sheet holding more than it claims", [&](std::string& b) { SetSize(b, sheet, 100); }, "is a damaged Excel file",
         whole},
        {"cut short", [](std::string& b) { b.resize(b.size() * 2 / 3); }, "is a damaged Excel file", whole},
        {"cut to its first part", [](std::string& b) { b.resize(200); }, "is a damaged Excel file", whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.damage(bytes);
        const std::string path = dir.File("bad.xlsx");
        WriteBytes(path, bytes);
        Book book;
        book.SetCellNumber(1, 1, 1, 7);
        const std::uint64_t inflatedBefore = fileio::detail::ZipBytesChecked();
        try {
            book.ReadFile(path);
            ADD_FAILURE() << "read, A1 = " << book.CellText(1, 1, 1);
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        EXPECT_LE(fileio::detail::ZipBytesChecked() - inflatedBefore, c.mostInflated);
        EXPECT_EQ(book.CellNumber(1, 1, 1), 7);  // the book stays as it was
    }
    // The undamaged package reads whole.
    WriteBytes(dir.File("good.xlsx"), good);
    Book book;
    book.ReadFile(dir.File("good.xlsx"));
    EXPECT_EQ(book.CellNumber(1, 17, 1), 424217);
    EXPECT_EQ(book.CellNumber(1, 40, 1), 424240);
}

// A part that inflates beyond the cap is refused from its directory entry, before inflating.
TEST(FileioZip, PartBeyondTheCapIsRefusedBeforeInflating) {
    TempDir dir;
    std::string bytes = StoredXlsx(dir);
    SetSize(bytes, "xl/worksheets/sheet1.xml", std::uint32_t(300) << 20);
    WriteBytes(dir.File("big.xlsx"), bytes);
    BookData d;
    try {
        fileio::ReadExcel(dir.File("big.xlsx"), d);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("xl/worksheets/sheet1.xml unpacks to 300 MB"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace corvanel::test
