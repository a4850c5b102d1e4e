// The .vts workbook format: lossless round trips, refusal of damaged and foreign files,
// robustness against garbage, and speed.
#include <gtest/gtest.h>

#include <time.h>
#include <cstring>
#include <functional>
#include <random>

#include "fileio_test_util.h"
#include "platform/book.h"
#include "platform/fileio.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::test {
namespace {

// Writes known books, edits the saved bytes and checks what a read returns or refuses. The edits
// rely on the 28-byte header: signature first, version at byte 8, payload length at 12, payload
// checksum at 20, reserved field at 24. Damaged copies must raise std::runtime_error and leave the
// output book as it was. Where the parser's own checks are the target, the bytes are resealed
// after the edit, since the checksum would otherwise stop them first. Other tests cover reads of
// selected columns and put a bound on the processor time of a large book.
constexpr std::size_t kHeader = 28;

// Puts a correct checksum on bytes whose payload was changed, so the parser itself is tried.
void Reseal(std::string& bytes) {
    // Without a whole header the unsigned subtraction below would wrap round and the copies would
    // write past the end of the string.
    if (bytes.size() < kHeader) return;
    std::uint64_t len = bytes.size() - kHeader;
    // The length fills bytes 12 to 19 and the checksum bytes 20 to 23, so a string of 100 bytes
    // gets the length 72. Signature, version and reserved field stay as the caller left them.
    std::memcpy(bytes.data() + 12, &len, 8);
    std::uint32_t crc = fileio::detail::Crc32(bytes.data() + kHeader, len);
    std::memcpy(bytes.data() + 20, &crc, 4);
}

TEST(FileioVts, RoundTripKeepsEveryProperty) {
    TempDir dir;
    const BookData book = FullBook();
    fileio::WriteVts(book, dir.File("full.vts"));
    BookData back;
    fileio::ReadVts(dir.File("full.vts"), back);
    // This compares the contents; the byte comparison below would also catch a difference that
    // ExpectSameBook does not look at.
    ExpectSameBook(book, back);
    // Saving what was read gives the same bytes: nothing drifts from save to save.
    fileio::WriteVts(back, dir.File("again.vts"));
    EXPECT_EQ(ReadBytes(dir.File("full.vts")), ReadBytes(dir.File("again.vts")));
}

TEST(FileioVts, EmptyBookRoundTrips) {
    TempDir dir;
    BookData book;
    // The sheet has a name but no columns, so the format must carry a sheet that no cells follow.
    book.sheets.resize(1);
    book.sheets[0].name = "Sheet1";
    fileio::WriteVts(book, dir.File("empty.vts"));
    BookData back;
    fileio::ReadVts(dir.File("empty.vts"), back);
    ExpectSameBook(book, back);
}

// The reader accepts what Reseal stamps with this same function, so a wrong CRC variant used on
// both sides would still pass the round trips. A fixed outside value pins the variant.
TEST(FileioVts, CrcMatchesTheStandardCheckValue) {
    EXPECT_EQ(fileio::detail::Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(fileio::detail::Crc32("", 0), 0u);
}

// One way to spoil a good file. The function edits a fresh copy in place, and the message of the
// refusal must contain the expected text. std::function lets lambdas with and without captures
// share one table.
struct Mutation {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* expectedText;  // part of the message
};

TEST(FileioVts, DamagedTruncatedOrForeignFilesAreRefused) {
    TempDir dir;
    fileio::WriteVts(FullBook(), dir.File("good.vts"));
    const std::string good = ReadBytes(dir.File("good.vts"));
    // Above 200 bytes, a third of the size is past byte 28, so the flip lands in the payload, and
    // half the size still holds the whole header, so that cut reads as "cut short".
    ASSERT_GT(good.size(), 200u);
    // The cases also fix which complaint wins. A newer version with a missing byte or a bad
    // payload is reported as cut short or as a checksum error, so the advice about a newer version
    // is left for files that are otherwise intact. Version bytes 9 and 11 make the number very
    // large, and that counts as damage, not as a newer version.
    const Mutation cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }, "is damaged or is not a Corvanel workbook"},
        {"signature only", [](std::string& b) { b.resize(4); }, "is damaged or is not a Corvanel workbook"},
        {"header cut", [](std::string& b) { b.resize(20); }, "is damaged or is not a Corvanel workbook"},
        {"header alone", [](std::string& b) { b.resize(kHeader); }, "cut short"},
        {"cut in the middle", [](std::string& b) { b.resize(b.size() / 2); }, "cut short"},
        {"last byte missing", [](std::string& b) { b.pop_back(); }, "cut short"},
        {"byte appended", [](std::string& b) { b.push_back('x'); }, "is damaged"},
        {"payload byte flipped", [](std::string& b) { b[b.size() / 3] ^= 0x20; }, "checksum"},
        {"last byte flipped", [](std::string& b) { b.back() ^= 1; }, "checksum"},
        {"checksum flipped", [](std::string& b) { b[21] ^= 1; }, "checksum"},
        {"wrong signature", [](std::string& b) { b[1] = 'X'; }, "is damaged or is not a Corvanel workbook"},
        {"line ends mangled", [](std::string& b) { b.erase(4, 1); }, "is damaged"},
        {"version zero", [](std::string& b) { std::memset(b.data() + 8, 0, 4); }, "is damaged"},
        {"newer version", [](std::string& b) { b[8] = 3; }, "newer version of Corvanel"},
        {"version's high byte damaged", [](std::string& b) { b[11] = char(0xE7); }, "is damaged"},
        {"version byte damaged", [](std::string& b) { b[9] = 1; }, "is damaged"},
        {"newer version, cut short", [](std::string& b) { b[8] = 3; b.pop_back(); }, "cut short"},
        {"newer version, payload damaged", [](std::string& b) { b[8] = 3; b.back() ^= 1; }, "checksum"},
        {"reserved field set", [](std::string& b) { b[24] = 1; }, "is damaged"},
    };
    for (const Mutation& m : cases) {
        SCOPED_TRACE(m.name);
        std::string bytes = good;
        m.apply(bytes);
        const std::string path = dir.File("bad.vts");
        WriteBytes(path, bytes);
        BookData out;
        // A marker sheet shows whether a refused read has touched the caller's book.
        out.sheets.resize(1);
        out.sheets[0].name = "untouched";
        try {
            fileio::ReadVts(path, out);
            // ADD_FAILURE records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(m.expectedText), std::string::npos) << e.what();
        }
        // ASSERT leaves the test here if the sheet is gone, because the next line indexes it.
        ASSERT_EQ(out.sheets.size(), 1u);
        EXPECT_EQ(out.sheets[0].name, "untouched");
    }
}

// Payload damage that a checksum cannot see (a file written wrongly, or made to harm):
// each is refused by the parser's own checks.
TEST(FileioVts, InconsistentPayloadIsRefused) {
    TempDir dir;
    BookData book;
    book.sheets.resize(1);
    book.sheets[0].name = "S";
    PutValue(book, 1, 5, 3, Value::Number(1));
    fileio::WriteVts(book, dir.File("one.vts"));
    const std::string good = ReadBytes(dir.File("one.vts"));
    // The cell is the last 4 + 1 + 8 bytes: row, tag, number. Before it: u16 column, u32 count.
    const std::size_t cellAt = good.size() - 13;
    // The book holds a single cell, so its record ends the file. The column number therefore
    // starts 19 bytes from the end and the cell count 17 bytes from the end, at colAt + 2.
    const std::size_t colAt = cellAt - 6;
    auto setI32 = [](std::string& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    // Most values lie just outside a limit: rows run from 1 to 16384, the column bytes 01 01 make
    // 257 where the last column is 256, and with one sheet the active sheet can only be 1. The
    // active sheet is the first field of the payload, hence the offset kHeader.
    const Mutation cases[] = {
        {"row 0", [&](std::string& b) { setI32(b, cellAt, 0); }, "row"},
        {"row past the sheet", [&](std::string& b) { setI32(b, cellAt, 16385); }, "row"},
        {"column past the sheet", [&](std::string& b) { b[colAt] = 0x01; b[colAt + 1] = 0x01; }, "column"},
        {"unknown tag", [&](std::string& b) { b[cellAt + 4] = 0x07; }, "tag"},
        {"unknown format", [&](std::string& b) { b[cellAt + 4] |= 0x10; }, "damaged"},
        {"huge cell count", [&](std::string& b) { setI32(b, colAt + 2, 0x7FFFFFFF); }, "count"},
        {"active sheet 0", [&](std::string& b) { setI32(b, kHeader, 0); }, "active sheet"},
        {"active sheet past the end", [&](std::string& b) { setI32(b, kHeader, 2); }, "active sheet"},
    };
    for (const Mutation& m : cases) {
        SCOPED_TRACE(m.name);
        std::string bytes = good;
        m.apply(bytes);
        // Without a fresh checksum each case would be refused for its checksum and never reach the
        // check it is meant for.
        Reseal(bytes);
        WriteBytes(dir.File("bad.vts"), bytes);
        BookData out;
        try {
            fileio::ReadVts(dir.File("bad.vts"), out);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(m.expectedText), std::string::npos) << e.what();
        }
        EXPECT_TRUE(out.sheets.empty());
    }
}

TEST(FileioVts, BookKeepsItsContentWhenAReadFails) {
    TempDir dir;
    fileio::WriteVts(FullBook(), dir.File("good.vts"));
    std::string bytes = ReadBytes(dir.File("good.vts"));
    // The header still promises the full payload, so the file is 10 bytes short of its stated
    // length.
    bytes.resize(bytes.size() - 10);
    WriteBytes(dir.File("cut.vts"), bytes);

    Book book;
    book.SetCellEntry(1, 1, 1, "41");
    book.SetCellFormula(1, 1, 2, "A1+1");
    EXPECT_THROW(book.ReadFile(dir.File("cut.vts")), std::runtime_error);
    EXPECT_EQ(book.CellText(1, 1, 1), "41");
    EXPECT_EQ(book.CellFormula(1, 1, 2), "A1+1");
    book.SetCellEntry(1, 1, 1, "50");  // the dependency graph still works
    // B1 was A1+1 = 42 before the failed read and must now follow A1 to 51.
    EXPECT_EQ(book.CellNumber(1, 1, 2), 51);
}

// Random bytes and random damage behind a valid signature and checksum: every attempt
// ends in a clean refusal or a readable book, never a crash or a runaway allocation.
// A read of some columns gives the whole read with the other columns emptied, and nothing
// else of the book changes; a damaged file is refused all the same.
TEST(FileioVts, ReadingSomeColumnsGivesTheWholeReadWithTheRestEmptied) {
    TempDir dir;
    const std::string path = dir.File("full.vts");
    fileio::WriteVts(FullBook(), path);
    struct Case {
        const char* what;
        // Sheets and columns are counted from 1 here, while the vectors below count from 0, hence
        // the + 1 in the loop.
        std::function<bool(int sheet, int col)> keep;
    };
    const Case cases[] = {
        {"every column", [](int, int) { return true; }},
        {"no column", [](int, int) { return false; }},
        {"the odd columns of the first sheet", [](int sheet, int col) { return sheet == 1 && col % 2 == 1; }},
        {"the second sheet", [](int sheet, int) { return sheet == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookData want;
        fileio::ReadVts(path, want);
        for (std::size_t s = 0; s < want.sheets.size(); ++s)
            for (std::size_t col = 0; col < want.sheets[s].columns.size(); ++col)
                if (!c.keep(int(s) + 1, int(col) + 1)) want.sheets[s].columns.Edit(col).clear();
        BookData got;
        fileio::ReadVtsColumns(path, got, c.keep);
        ExpectSameBook(want, got);
    }
    std::string bytes = ReadBytes(path);
    // The read below wants no column at all, yet the flipped bit must be noticed, so the check has
    // to cover the bytes of skipped columns too.
    bytes[bytes.size() / 2] ^= 0x40;
    WriteBytes(dir.File("damaged.vts"), bytes);
    BookData damaged;
    EXPECT_THROW(fileio::ReadVtsColumns(dir.File("damaged.vts"), damaged, [](int, int) { return false; }),
                 std::runtime_error);
}

// A formula the file stores once for cells of several columns, first met in a column that is
// not read, still gives the cells that are read their own formulas.
TEST(FileioVts, AFormulaFirstMetInAColumnNotReadServesTheColumnsRead) {
    TempDir dir;
    Book book;
    book.NewBook();
    for (int r = 1; r <= 3; ++r) {
        book.SetCellNumber(1, r, 1, r * 10);
        // Columns B and C both refer to the cell on their left, so relative to their own cells the
        // two formulas are the same. Column B, where it comes first, is the one left out of the
        // read.
        book.SetCellEntry(1, r, 2, "=A" + std::to_string(r) + "*2");
        book.SetCellEntry(1, r, 3, "=B" + std::to_string(r) + "*2");
        book.SetCellEntry(1, r, 4, "=$A$1+A" + std::to_string(r));
    }
    book.WriteFile(dir.File("shared.vts"), FileType::Workbook);
    BookData data;
    fileio::ReadVtsColumns(dir.File("shared.vts"), data, [](int, int col) { return col == 3 || col == 4; });
    Book read;
    read.ReplaceData(std::move(data));
    for (int r = 1; r <= 3; ++r) {
        const std::string row = std::to_string(r);
        EXPECT_EQ(read.CellEntry(1, r, 1), "") << "row " << r;
        EXPECT_EQ(read.CellEntry(1, r, 2), "") << "row " << r;
        EXPECT_EQ(read.CellEntry(1, r, 3), "=B" + row + "*2");
        // In row 2 the chain is 20, 40, 80. Column B is empty after this read, so recalculating
        // would lose the 80; the value has to come from the file.
        EXPECT_EQ(read.CellNumber(1, r, 3), r * 40);  // as stored
        EXPECT_EQ(read.CellEntry(1, r, 4), "=$A$1+A" + row);
    }
}

TEST(FileioVts, FuzzedInputIsRefusedCleanly) {
    TempDir dir;
    fileio::WriteVts(FullBook(), dir.File("good.vts"));
    const std::string good = ReadBytes(dir.File("good.vts"));
    // The fixed seed repeats the same sequence of numbers on each run, so a failing round can be
    // reproduced.
    std::mt19937 rng(20240611);
    const std::string name = "fuzz.vts";
    int refused = 0, read = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        // One round in five keeps only the signature and version and follows them with up to 4095
        // random bytes. Short results are padded to a full header, and the reserved field is
        // zeroed because a set one is refused before the payload matters.
        if (round % 5 == 0) {
            bytes.assign(good, 0, 12);
            std::size_t n = rng() % 4096;
            for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>(rng()));
            bytes.resize(std::max<std::size_t>(bytes.size(), kHeader));
            std::memset(bytes.data() + 24, 0, 4);
        } else {
            bytes = good;
            const int edits = 1 + static_cast<int>(rng() % 4);
            for (int e = 0; e < edits; ++e) {
                // Edits stay behind the header, so the damage reaches the parser and not the
                // signature or version checks.
                std::size_t at = kHeader + rng() % (bytes.size() - kHeader);
                switch (rng() % 4) {
                    case 0: bytes[at] = static_cast<char>(rng()); break;
                    case 1: bytes[at] ^= static_cast<char>(1 << (rng() % 8)); break;
                    case 2: bytes.erase(at, 1 + rng() % 16); break;
                    case 3: bytes.insert(at, std::string(1 + rng() % 8, static_cast<char>(rng()))); break;
                }
                // Erasing may have used up the payload; starting again from the good file keeps
                // the modulus above from becoming zero.
                if (bytes.size() <= kHeader) bytes = good;
            }
        }
        Reseal(bytes);
        BookData out;
        try {
            fileio::detail::ParseVts(bytes, name, out);
            ++read;
            // What the reader accepts, the book must take and calculate.
            Book book;
            book.ReplaceData(std::move(out));
            book.Recalc();
        } catch (const std::runtime_error& e) {
            ++refused;
            ASSERT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    // Some edits merely change a value and still read, so the bound asks for more than three
    // quarters of the 20,000 rounds, not all of them.
    EXPECT_GT(refused, 15000);
    std::cout << "fuzz: " << refused << " refused, " << read << " read\n";
}

// 300,000 cells of which 100,000 formulas, saved and loaded.
TEST(FileioVts, LargeBookSavesAndLoadsQuickly) {
    TempDir dir;
    BookData book;
    book.sheets.resize(1);
    book.sheets[0].name = "Data";
    // Each fourth column holds text, and the five text cells of a row share one string, so the
    // file has 50,000 text cells but 10,000 different texts.
    for (int row = 1; row <= 10000; ++row)
        for (int col = 1; col <= 20; ++col)
            PutValue(book, 1, row, col, col % 4 == 0 ? Value::Text("Item " + std::to_string(row)) : Value::Number(row * 0.25 + col));
    const formula::FormulaPtr sum = MakeFormula(book, "SUM(A1:D1)+ROUND(E1*1.175,2)", 1, 1, 21);
    for (int row = 1; row <= 10000; ++row)
        for (int col = 21; col <= 30; ++col) {
            Cell& c = book.sheets[0].columns.Edit(col - 1)[row];
            c.formula = formula::Offset(sum, {1, 1, 21}, {1, row, col});
            c.value = Value::Number(row);
        }
    // Processor time of this thread: a loaded machine slows the wall clock, not this.
    auto cpuMs = [] {
        // Seconds and nanoseconds are joined into milliseconds, so 1 s and 250,000,000 ns give
        // 1250. Only differences between two calls are used.
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    };
    const std::string path = dir.File("large.vts");
    const double t0 = cpuMs();
    fileio::WriteVts(book, path);
    const double t1 = cpuMs();
    BookData back;
    fileio::ReadVts(path, back);
    const double t2 = cpuMs();
    // The file is read for its size after the last time stamp, so this adds nothing to the load
    // time.
    std::cout << "300,000 cells (100,000 formulas), " << ReadBytes(path).size() / 1024 << " KiB: save "
              << t1 - t0 << " ms, load " << t2 - t1 << " ms of processor time\n";
    ExpectSameBook(book, back);
    // The target is 100 ms each on an idle machine (tools/bench_fileio measures it); these
    // bounds catch a slide into per-cell quadratic work, which would take minutes.
    EXPECT_LT(t1 - t0, 10000);
    EXPECT_LT(t2 - t1, 10000);
}

}  // namespace
}  // namespace corvanel::test
