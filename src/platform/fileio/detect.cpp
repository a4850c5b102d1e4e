// Recognising a file's kind from its content, whatever its name says.
#include <zip.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <cctype>
#include <string_view>
#include <cstring>
#include <vector>

#include "platform/fileio.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::fileio {
namespace detail {
namespace {

// An archive with no entries starts with its end-of-directory record instead of a local header, so
// it does not match here; DetectKind refuses it further down as binary.
constexpr std::string_view kZipSignature("PK\x03\x04", 4);
constexpr std::string_view kOle2Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view kOdsMime = "application/vnd.oasis.opendocument.spreadsheet";

// Owns one archive handle, either opened from a path or taken over from a caller that opened it
// itself. Entry streams must be closed before it goes.
class Zip {
public:
    // Opened in the body, after both members have their defaults: in the initialiser list the
    // later error_ = 0 would wipe out the code libzip stored. On failure get() is null and Error()
    // tells why.
    explicit Zip(const std::string& path) { za_ = zip_open(path.c_str(), ZIP_RDONLY, &error_); }
    explicit Zip(zip_t* za) : za_(za) {}
    int Error() const { return error_; }
    // Discarding frees the handle without writing anything back to the file.
    ~Zip() { if (za_) zip_discard(za_); }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    zip_t* get() const { return za_; }
private:
    zip_t* za_ = nullptr;
    int error_ = 0;
};

bool HasEntry(zip_t* za, const char* name) {
    return zip_name_locate(za, name, ZIP_FL_NOCASE) >= 0;
}

// Empty when the entry cannot be opened or read; otherwise at most limit bytes, fewer for a short
// entry.
std::string EntryHead(zip_t* za, const char* name, std::size_t limit) {
    zip_file_t* f = zip_fopen(za, name, 0);
    if (!f) return {};
    std::string out(limit, '\0');
    zip_int64_t n = zip_fread(f, out.data(), limit);
    zip_fclose(f);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::string ZipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// The name in the first local header: an Excel or OpenDocument file starts with one of its
// own parts, which tells a damaged workbook from any other damaged archive.
bool LooksLikeWorkbookPackage(const std::string& path) {
    // A local header has 30 fixed bytes, then the name; 64 more are ample for the names compared
    // below.
    const std::string head = ReadFileHead(path, 30 + 64);
    if (head.size() < 30) return false;
    // The name's length is little-endian at offset 26: bytes 19 and 0 give 19, the length of
    // "[Content_Types].xml". substr clamps a length that runs past the head.
    const std::size_t nameLength = std::size_t(static_cast<unsigned char>(head[26])) |
                                   std::size_t(static_cast<unsigned char>(head[27])) << 8;
    const std::string_view name = std::string_view(head).substr(30, nameLength);
    return name == "[Content_Types].xml" || name == "mimetype" || name.starts_with("xl/") ||
           name.starts_with("_rels/") || name.starts_with("docProps/");
}

// Reads the head again by path, since a failed open leaves no archive to ask.
[[noreturn]] void FailUnopened(const std::string& path, int err) {
    Fail(path, std::string(LooksLikeWorkbookPackage(path) ? "is a damaged Excel file"
                                                           : "is a damaged zip archive") +
                   " (" + ZipErrorText(err) + ")");
}

bool IsXmlPart(std::string_view name) {
    // Only the name is lowered, so the suffixes passed in must be lower case.
    auto endsWith = [&](std::string_view suffix) {
        if (name.size() < suffix.size()) return false;
        for (std::size_t i = 0; i < suffix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(name[name.size() - suffix.size() + i])) !=
                suffix[i])
                return false;
        return true;
    };
    return endsWith(".xml") || endsWith(".rels");
}

// The root element's name from the start of an XML part: past a byte-order mark, the
// declaration, comments and a doctype. Empty when there is none.
std::string RootName(std::string_view head, bool& selfClosed) {
    // i stays within head.size() throughout, which the substr calls need in order not to throw.
    std::size_t i = head.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i]))) ++i;
        if (head.substr(i, 2) == "<?") {
            i = head.find("?>", i);
        } else if (head.substr(i, 4) == "<!--") {
            i = head.find("-->", i);
        } else if (head.substr(i, 2) == "<!") {
            i = head.find('>', i);
        } else {
            break;
        }
        if (i == std::string_view::npos) return {};
        // i stands on the first character of the terminator found ("?>", "-->" or ">"), so the
        // next '>' is that terminator's own and the scan resumes just after it.
        i = head.find('>', i) + 1;
    }
    if (i >= head.size() || head[i] != '<') return {};
    std::size_t end = i + 1;
    // A namespace prefix stays in the name: "<x:workbook ...>" gives "x:workbook", just as its
    // closing tag spells it.
    while (end < head.size() && !std::isspace(static_cast<unsigned char>(head[end])) &&
           head[end] != '/' && head[end] != '>')
        ++end;
    const std::size_t close = head.find('>', end);
    // False also when the root tag's '>' lies beyond head; the part must then end with a closing
    // tag.
    selfClosed = close != std::string_view::npos && close > 0 && head[close - 1] == '/';
    return std::string(head.substr(i + 1, end - i - 1));
}

// A part cut short inside a package whose directory and checksum agree with the cut (as a
// program that died while writing leaves it) must not reach the spreadsheet library, which
// reads past the end of such a part: it has to end by closing its root element.
bool XmlPartComplete(std::string_view head, std::string_view tail) {
    bool selfClosed = false;
    const std::string root = RootName(head, selfClosed);
    if (root.empty()) return false;
    // Trailing whitespace and NUL padding do not count as a cut.
    std::size_t end = tail.size();
    while (end > 0 && (std::isspace(static_cast<unsigned char>(tail[end - 1])) || tail[end - 1] == '\0'))
        --end;
    tail = tail.substr(0, end);
    if (!tail.ends_with('>')) return false;
    if (selfClosed && tail.ends_with("/>")) return true;
    const std::size_t open = tail.rfind("</");
    if (open == std::string_view::npos) return false;
    // Drops "</" and ">": for "</worksheet>" 12 - 3 = 9 characters, "worksheet". A part cut after
    // "</row>" yields "row", which differs from the root and is refused. The '>' test above keeps
    // the length from going below zero.
    std::string_view last = tail.substr(open + 2, tail.size() - open - 3);
    while (!last.empty() && std::isspace(static_cast<unsigned char>(last.back()))) last.remove_suffix(1);
    return last == root;
}

// A plain tally across threads that orders no other data, hence the relaxed accesses.
std::atomic<std::uint64_t> zipBytesChecked{0};

// Rounds up: 1 byte shows as "1 MB" and 1048577 bytes as "2 MB".
std::string Megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

}  // namespace

// Returns only if every part inflates, matches its directory size and, for non-empty XML parts,
// closes its root element; otherwise throws naming the path. The first pass keeps each part's
// directory entry for the second to check against.
void CheckZipPackage(const std::string& path) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) FailUnopened(path, err);
    Zip zip(za);
    const zip_int64_t count = zip_get_num_entries(za, 0);
    std::vector<zip_stat_t> parts(count > 0 ? std::size_t(count) : 0);
    std::uint64_t total = 0;
    // Sizes first, from the directory: a part that would not fit is refused before any
    // of the package is inflated.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t& st = parts[std::size_t(i)];
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            Fail(path, "is a damaged Excel file (part " + std::to_string(i + 1) + " cannot be read)");
        const std::string name = (st.valid & ZIP_STAT_NAME) ? st.name : "?";
        if (st.size > kMaxZipPartBytes)
            Fail(path, "is too large to read: its part " + name + " unpacks to " + Megabytes(st.size) +
                           ", more than the " + Megabytes(kMaxZipPartBytes) + " a workbook part may hold");
        total += st.size;
        // Tested after each part, so the sum passes the package limit by at most one part's limit
        // before it is refused.
        if (total > kMaxZipPackageBytes)
            Fail(path, "is too large to read: it unpacks to more than " + Megabytes(kMaxZipPackageBytes));
    }
    std::vector<char> buffer(64 * 1024);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_stat_t& st = parts[std::size_t(i)];
        const std::string name = (st.valid & ZIP_STAT_NAME) ? st.name : "?";
        // Throws through Fail, so nothing after a call to it runs.
        auto damaged = [&](const std::string& why) {
            Fail(path, "is a damaged Excel file: its part " + name + " " + why);
        };
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!f) damaged(std::string("cannot be opened (") + zip_strerror(za) + ")");
        std::uint64_t read = 0;
        zip_int64_t n = 0;
        const bool xml = IsXmlPart(name);
        std::string head, tail;
        // libzip checks the CRC when the part's end is reached; more bytes than the
        // directory says, or fewer, are damage too.
        while ((n = zip_fread(f, buffer.data(), buffer.size())) > 0) {
            read += std::uint64_t(n);
            zipBytesChecked.fetch_add(std::uint64_t(n), std::memory_order_relaxed);
            // Stops a part that inflates past its stated size within one buffer; n is still
            // positive here, so the size comparison below reports it.
            if (read > st.size) break;
            // Other parts are still read to their end, for the checksum and the size.
            if (!xml) continue;
            const std::string_view got(buffer.data(), std::size_t(n));
            if (head.size() < 4096) head.append(got.substr(0, 4096 - head.size()));
            tail.append(got);
            // Trimming only above 2048 saves an erase on each small read, and still leaves at
            // least the last 1024 bytes, or the whole of a shorter part.
            if (tail.size() > 2048) tail.erase(0, tail.size() - 1024);
        }
        // The message belongs to f, so it is copied before f is closed.
        const std::string error = n < 0 ? zip_file_strerror(f) : "";
        zip_fclose(f);
        if (n < 0) damaged("fails its check (" + error + ")");
        if (read != st.size) damaged("does not hold the size its directory gives");
        if (xml && st.size > 0 && !XmlPartComplete(head, tail)) damaged("is cut short");
    }
}

std::uint64_t ZipBytesChecked() { return zipBytesChecked.load(std::memory_order_relaxed); }

// Takes over f and closes it; the caller must not use it again. A null f gives an empty string.
std::string ReadZipPart(zip_file_t* f) {
    std::string out;
    if (!f) return out;
    char buf[65536];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    zip_fclose(f);
    return out;
}

ExcelFlavour DetectExcelFlavour(const std::string& path) {
    std::string head = ReadFileHead(path, 8);
    if (head.starts_with(kOle2Signature)) return ExcelFlavour::Xls;
    // Without this test a plain text file would reach zip_open and be reported as a damaged
    // archive.
    if (!head.starts_with(kZipSignature)) return ExcelFlavour::None;
    Zip zip(path);
    if (!zip.get()) FailUnopened(path, zip.Error());
    if (HasEntry(zip.get(), "xl/workbook.xml")) return ExcelFlavour::Xlsx;
    if (HasEntry(zip.get(), "mimetype") &&
        EntryHead(zip.get(), "mimetype", 128).starts_with(kOdsMime))
        return ExcelFlavour::Ods;
    return ExcelFlavour::None;
}

// CRC-32 (the zip/PNG polynomial) by zlib, whose folded loop is about three times faster
// than a slice-by-8 table.
std::uint32_t Crc32(const char* data, std::size_t size, std::uint32_t previous) {
    // Start with previous = 0; passing an earlier result continues that checksum over the next
    // block.
    return std::uint32_t(crc32_z(previous, reinterpret_cast<const Bytef*>(data), size));
}

double SerialDate(int year, int month, int day) {
    // Days from civil (proleptic Gregorian), then shifted to the 1899-12-30 epoch.
    year -= month <= 2;
    // January and February count with the year before, so a leap day falls at the year's end. The
    // -399 makes the division round down for negative years: -1 gives era -1, not 0.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days1970 = static_cast<long>(era) * 146097 + static_cast<long>(doe) - 719468;
    // 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 -
    // 719468 = 0, so the result is 25569.
    return static_cast<double>(days1970 + 25569);
}

}  // namespace detail

FileType DetectKind(const std::string& path) {
    std::string head = detail::ReadFileHead(path, 64 * 1024);
    if (head.starts_with(std::string_view(detail::kVtsMagic, 4))) return FileType::Workbook;
    if (head.starts_with(detail::kZipSignature)) {
        // A damaged archive throws inside DetectExcelFlavour, so the message below is for sound
        // archives of another kind.
        if (detail::DetectExcelFlavour(path) != detail::ExcelFlavour::None) return FileType::Excel;
        detail::Fail(path, "is a zip archive, not a workbook, Excel file or text file");
    }
    if (head.starts_with(detail::kOle2Signature)) return FileType::Excel;
    // Only the first 64 KB are searched for a NUL. An empty file counts as text.
    if (head.find('\0') == std::string::npos) return FileType::Text;
    // Comes after the NUL test because UTF-16 text normally holds zero bytes; the byte-order mark
    // tells it from binary data.
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) return FileType::Text;  // UTF-16
    detail::Fail(path, "is not a workbook, Excel file or text file that can be read");
}

}  // namespace corvanel::fileio
