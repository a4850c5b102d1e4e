#pragma once
// Helpers shared by the file-format readers and writers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanel { struct BookData; }
struct zip_file;

namespace corvanel::fileio::detail {

// The .vts reader on bytes in memory; `path` names them in messages.
void ParseVts(std::string_view bytes, const std::string& path, BookData& out);

// A worksheet an .xlsx workbook lists: its name, the package part its relationship names,
// whether the package holds that part, and whether the part holds cells with values.
struct XlsxSheetPart {
    std::string name, part;
    bool present = false, holdsCells = false;
};
// Calls `put` for each inline-string cell of an .xlsx file (sheet, row and column from 1);
// returns the workbook's sheets in order.
using InlineStringSink = std::function<void(int sheet, long row, long col, std::string text)>;
std::vector<XlsxSheetPart> ReadXlsxInlineStrings(const std::string& path, const InlineStringSink& put);

// The bytes of an .xlsx package whose relationships name parts by absolute names
// (Target="/xl/worksheets/sheet1.xml"), with those targets made relative to the part that
// holds them, which is how orcus follows them; nullopt when every target is relative already.
std::optional<std::string> XlsxWithRelativeTargets(const std::string& path);

// Legacy .xls through freexl: values only.
void ReadXls(const std::string& path, BookData& out);

// Throws std::runtime_error("<path>: <what>").
[[noreturn]] void Fail(const std::string& path, std::string_view what);

// The whole file in memory; throws (naming the file) when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Writes all bytes to an open file descriptor; throws naming `path`.
void WriteAll(int fd, const char* data, std::size_t size, const std::string& path);

// The first `limit` bytes of a file (fewer when it is shorter).
std::string ReadFileHead(const std::string& path, std::size_t limit);

// Replaces `path` through a temporary file in the same folder: `writeTemp` fills the
// temporary file (named by its argument) and throws on failure; the file is then synced
// and renamed over `path`. On any failure the temporary file is removed and the error
// rethrown, so an earlier file at `path` stays whole.
void AtomicReplace(const std::string& path,
                   const std::function<void(const std::string& tempPath)>& writeTemp);

// What kind of Excel file this is, from its content.
enum class ExcelFlavour { None, Xlsx, Ods, Xls };
ExcelFlavour DetectExcelFlavour(const std::string& path);

// What a zip package (.xlsx, .ods) may unpack to, each part and in all: far above any real
// workbook (a full 16384 x 256 sheet is about 150 MB of XML), far below what would exhaust
// memory.
inline constexpr std::uint64_t kMaxZipPartBytes = std::uint64_t(256) << 20;
inline constexpr std::uint64_t kMaxZipPackageBytes = std::uint64_t(512) << 20;
// Refuses (naming the file) a zip package that cannot be opened, whose sizes pass the caps
// above, or any of whose parts fails its CRC or size check. Reads each part once, in pieces.
void CheckZipPackage(const std::string& path);
// The bytes CheckZipPackage has inflated in this process so far (tests bound its work).
std::uint64_t ZipBytesChecked();
// The whole of a part opened with zip_fopen or zip_fopen_index, which it closes; "" when the
// part could not be opened (f null).
std::string ReadZipPart(zip_file* f);

// CRC-32 of data; pass the CRC of what came before to continue over several pieces.
std::uint32_t Crc32(const char* data, std::size_t size, std::uint32_t previous = 0);

// Excel's rules for sheet names applied: at most 31 characters, none of []:*?/\ and no
// control characters, no apostrophe at either end, unique ignoring case.
std::vector<std::string> ExcelSheetNames(const std::vector<std::string>& names);

// An OpenDocument formula ("of:=SUM([.A1:.B2];[$Sheet2.C3])") in A1 form
// ("SUM(A1:B2,'Sheet2'!C3)"); false when it uses what A1 form cannot say.
bool OdsFormulaToA1(std::string_view ods, std::string& out);

// Serial date (days since 1899-12-30, as spreadsheets count) of a calendar date.
double SerialDate(int year, int month, int day);

}  // namespace corvanel::fileio::detail

namespace corvanel::fileio::detail {
// The first bytes of a .vts file. The high byte and the CR LF / ^Z / LF sequence catch a
// file mangled by a text-mode transfer, as PNG's signature does.
inline constexpr char kVtsMagic[8] = {'\x89', 'V', 'T', 'S', '\r', '\n', '\x1a', '\n'};
}  // namespace corvanel::fileio::detail
