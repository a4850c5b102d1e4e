// Book::ReadFile and WriteFile: the kind comes from the content whatever the name says,
// and a file that cannot be read leaves the book as it was.
#include <gtest/gtest.h>
#include <zip.h>

#include "fileio_test_util.h"
#include "platform/book.h"
#include "platform/fileio.h"

namespace corvanel::test {
namespace {

TEST(FileioDetect, ReadFileRecognisesEachKindByContent) {
    TempDir dir;
    Book source;
    source.SetSheetName(1, "Trial");
    source.SetCellEntry(1, 1, 1, "1200");
    source.SetCellText(1, 2, 1, "0456");
    // With A1 at 1200 the formula gives 2400, the value expected in A3 from all three written
    // files.
    source.SetCellFormula(1, 3, 1, "A1*2");
    // Each kind under a name that claims another.
    source.WriteFile(dir.File("workbook.txt"), FileType::Workbook);
    source.WriteFile(dir.File("excel.vts"), FileType::Excel);
    source.WriteFile(dir.File("text.xlsx"), FileType::Text);
    WriteBytes(dir.File("noname"), "code\tamount\n0100\t12.5\n");
    // UTF-16 little-endian: the byte order mark FF FE, then c, a newline, 0 and 1 at two bytes
    // each, 10 in all. The literal is split because \xFE would take the c as a hex digit, and \0 a
    // following 0 or 1 as an octal one.
    WriteBytes(dir.File("unicode.xls"), std::string("\xFF\xFE" "c\0\n\0" "0\0" "1\0", 10));

    // The formula flag is false for text.xlsx although A3 reads 2400: text carries the result and
    // not the formula.
    struct Case { std::string file; FileType kind; std::string a1, a2, a3; bool formula; };
    const Case cases[] = {
        {"workbook.txt", FileType::Workbook, "1200", "0456", "2400", true},
        {"excel.vts", FileType::Excel, "1200", "0456", "2400", true},
        {"text.xlsx", FileType::Text, "1200", "0456", "2400", false},
        {"noname", FileType::Text, "code", "0100", "", false},
        {"unicode.xls", FileType::Text, "c", "01", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(fileio::DetectKind(dir.File(c.file)), c.kind);
        Book book;
        EXPECT_EQ(book.ReadFile(dir.File(c.file)), c.kind);
        EXPECT_EQ(book.CellText(1, 1, 1), c.a1);
        EXPECT_EQ(book.CellText(1, 2, 1), c.a2);
        EXPECT_EQ(book.CellText(1, 3, 1), c.a3);
        EXPECT_EQ(book.CellIsFormula(1, 3, 1), c.formula);
    }
    // The formula read back still recalculates.
    Book book;
    book.ReadFile(dir.File("workbook.txt"));
    EXPECT_EQ(book.SheetName(1), "Trial");
    // 5*2 gives 10; a result merely stored in the file would still read 2400.
    book.SetCellEntry(1, 1, 1, "5");
    EXPECT_EQ(book.CellNumber(1, 3, 1), 10);
}

TEST(FileioDetect, UnreadableFilesAreRefusedAndTheBookStays) {
    TempDir dir;
    // Split so that \x7f does not take the E as a hex digit.
    std::string elf("\x7f" "ELF\0\0\0\x01", 8);
    elf.resize(108, '\0');
    WriteBytes(dir.File("binary.vts"), elf);
    WriteBytes(dir.File("archive.xlsx"), "");
    {
        int err = 0;
        // A well-formed zip with no workbook inside: an Excel file is a zip too, so being one must
        // not be enough to be accepted.
        zip_t* za = zip_open(dir.File("archive.xlsx").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(za, nullptr);
        // libzip reads the buffer only at zip_close and, with the last argument 0, does not free
        // it, so it must live until then.
        static const char body[] = "hello";
        zip_file_add(za, "readme.txt", zip_source_buffer(za, body, 5, 0), 0);
        ASSERT_EQ(zip_close(za), 0);
    }
    const std::string cases[] = {dir.File("binary.vts"), dir.File("archive.xlsx"), dir.File("missing.vts"),
                                 dir.Path()};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        Book book;
        // An entry made beforehand shows whether a refused read cleared or half filled the book.
        book.SetCellEntry(1, 1, 1, "kept");
        try {
            book.ReadFile(path);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_EQ(book.CellText(1, 1, 1), "kept");
    }
}

TEST(FileioDetect, TextWriteUsesTheActiveSheet) {
    TempDir dir;
    Book book;
    book.SetSheetCount(2);
    book.SetCellEntry(1, 1, 1, "first");
    book.SetCellEntry(2, 1, 1, "second");
    // Sheets count from 1. Had the first sheet or both been written, "first" would appear in the
    // output.
    book.SetActiveSheet(2);
    book.WriteFile(dir.File("out.txt"), FileType::Text);
    EXPECT_EQ(ReadBytes(dir.File("out.txt")), "second\n");
}

}  // namespace
}  // namespace corvanel::test
