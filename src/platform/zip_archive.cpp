/*
 * Writes, lists, checks and extracts zip archives with libzip. Writing gathers the entries,
 * deflates smaller files with libdeflate, copies entries of an existing archive as stored, and
 * builds the result in a temporary file that is synced and then renamed. Extraction has two steps:
 * Plan examines the entries and picks the wanted ones, and only then does ExtractEntry write them.
 * An archive is read from its path or from a HeldArchive, which takes in the file's bytes once, so
 * that a check and a later extraction see the same content.
 */
#include "platform/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "platform/disk_sync.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::zip {

namespace {

constexpr zip_uint32_t kDeflateLevel = 6;
namespace fs = std::filesystem;

std::string ZipMessage(int code) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    // The text belongs to the error object, so it is copied before zip_error_fini frees it.
    std::string text = zip_error_strerror(&err);
    zip_error_fini(&err);
    return text;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// zip_discard closes an archive without writing, so an exception drops what was queued. After a
// successful zip_close the pointer has to be released instead.
struct Closer {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};
using Archive = std::unique_ptr<zip_t, Closer>;

Archive OpenForReading(const std::string& path) {
    int code = 0;
    // ZIP_CHECKCONS adds consistency checks, so that an archive whose records disagree fails on
    // opening rather than midway.
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) throw ZipError(path + " cannot be read as a zip archive (" + ZipMessage(code) + ")");
    return Archive(z);
}

// The base name an entry is extracted under, or "" for a folder entry. Refuses names that
// climb out ("..") or start at a root or a drive.
std::string SafeBaseName(const std::string& archive, std::string name) {
    // Backslashes become slashes first, so that "..\x" meets the same tests as "../x".
    for (char& c : name)
        if (c == '\\') c = '/';
    auto refuse = [&](const char* why) {
        throw UnsafeArchive(archive + " is refused: its entry \"" + name + "\" " + why);
    };
    if (name.empty()) refuse("has no name");
    if (name.front() == '/') refuse("has an absolute name");
    // A colon in second place is enough: "C:x" is refused as well as "C:/x".
    if (name.size() >= 2 && name[1] == ':') refuse("names a drive");
    std::size_t start = 0;
    while (start <= name.size()) {
        // Whole parts between slashes are compared: "a/../b" is refused at its second part, while
        // "a..b" passes. For a name ending in '/' the last part is empty, and the step past it
        // ends the loop.
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            refuse("leads out of its folder (\"..\")");
        start = end + 1;
    }
    if (name.back() == '/') return {};
    // The folders in the name are dropped: "site1/data.xls" is extracted as "data.xls".
    return BaseName(name);
}

// An entry chosen for extraction. The index holds only for the archive it was planned from.
struct Planned {
    zip_uint64_t index;
    std::string base;
};

// Streams one entry to folder/base through a temporary file renamed into place.
void ExtractEntry(zip_t* z, const std::string& archive, const Planned& p, const std::string& folder,
                  std::uint64_t maxSize, std::uint64_t& total, std::uint64_t maxTotal) {
    zip_file_t* in = zip_fopen_index(z, p.index, 0);
    if (!in) throw ZipError(archive + ": " + p.base + " cannot be read (" + zip_strerror(z) + ")");
    // folder must end in '/'. The temporary lies beside its target, so that the rename stays
    // within one file system.
    const std::string tmp = folder + "." + p.base + ".part";
    ::unlink(tmp.c_str());
    // With O_EXCL and O_NOFOLLOW the open fails, rather than writing into something else, if the
    // name is taken again after the unlink.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        zip_fclose(in);
        throw ZipError(tmp + " cannot be written (" + std::strerror(errno) + ")");
    }
    // Errors are gathered here instead of thrown, so that one piece of code below closes both ends
    // and removes the temporary. A leading \x01 marks a refusal, thrown as UnsafeArchive; the rest
    // become ZipError.
    std::string failure;
    std::uint64_t size = 0;
    char buf[1 << 16];
    for (;;) {
        const zip_int64_t n = zip_fread(in, buf, sizeof buf);
        if (n < 0) {
            failure = archive + ": " + p.base + " is damaged (" + zip_file_strerror(in) + ")";
            break;
        }
        if (n == 0) break;
        size += static_cast<std::uint64_t>(n);
        total += static_cast<std::uint64_t>(n);
        // Counts the bytes really unpacked, whatever size the archive declares, and does so before
        // they are written. total runs on across entries, size starts anew for each.
        if (size > maxSize || total > maxTotal) {
            failure = "\x01" + archive + " is refused: its entry " + p.base +
                      " unpacks to more than the size allowed";
            break;
        }
        const char* at = buf;
        zip_int64_t left = n;
        // write may take less than it is offered: if 40000 of 65536 bytes go out, the next turn
        // offers the remaining 25536.
        while (left > 0) {
            const ssize_t w = ::write(fd, at, static_cast<size_t>(left));
            if (w < 0) {
                // A signal interrupted the call before a byte was written; the same bytes are
                // offered again.
                if (errno == EINTR) continue;
                failure = folder + p.base + " cannot be written (" + std::strerror(errno) + ")";
                break;
            }
            at += w;
            left -= w;
        }
        // The break above leaves only the write loop; this one ends the reading.
        if (!failure.empty()) break;
    }
    zip_fclose(in);
    // Not synced: what is extracted is read back by this run, and whatever of it is kept is
    // written anew, synced, where it belongs.
    if (::close(fd) != 0 && failure.empty())
        failure = folder + p.base + " cannot be written (" + std::strerror(errno) + ")";
    // The file gets its final name only when its content is complete, and replaces one already
    // there.
    if (failure.empty() && ::rename(tmp.c_str(), (folder + p.base).c_str()) != 0)
        failure = folder + p.base + " cannot be written (" + std::strerror(errno) + ")";
    if (!failure.empty()) {
        ::unlink(tmp.c_str());
        if (failure[0] == '\x01') throw UnsafeArchive(failure.substr(1));
        throw ZipError(failure);
    }
}

// A file deflated here and handed to libzip as already compressed, which it copies into the
// archive as it is: libdeflate deflates about three times faster than zlib at the same level,
// and a little smaller, and a month end deflates every site's backup.
struct Deflated {
    std::vector<unsigned char> bytes;
    // The length before compression; the compressed length is bytes.size().
    zip_uint64_t size = 0;
    zip_uint32_t crc = 0;
    time_t mtime = 0;
    mode_t mode = 0;
    // How far libzip has read into bytes; each open sets it back to the start.
    std::size_t at = 0;
    // Set up with zip_error_init by DeflatedFile. The struct has no destructor for it, so whoever
    // frees the object calls zip_error_fini first.
    zip_error_t error;
};

// The callback through which libzip drives such a source: state is the Deflated object, and the
// command decides what data and len mean. Failures are noted in d->error, which libzip fetches
// with ZIP_SOURCE_ERROR.
zip_int64_t DeflatedSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* d = static_cast<Deflated*>(state);
    switch (cmd) {
        case ZIP_SOURCE_OPEN: d->at = 0; return 0;
        case ZIP_SOURCE_READ: {
            // Once everything has been read, n is 0, which libzip takes as the end of the data.
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(len), d->bytes.size() - d->at);
            std::memcpy(data, d->bytes.data() + d->at, n);
            d->at += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: {
            // The macro checks that len is large enough for the struct; if not, it sets the error
            // and gives null.
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &d->error);
            if (!st) return -1;
            zip_stat_init(st);
            // Each bit vouches for one field set below. size and crc describe the plain content,
            // comp_size the bytes that READ delivers; naming the method tells libzip that these
            // are deflated already.
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
            st->size = d->size;
            st->comp_size = d->bytes.size();
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = d->crc;
            st->mtime = d->mtime;
            return sizeof(*st);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            // The file's mode, as libzip records it for a file it reads itself.
            auto* a = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, len, &d->error);
            if (!a) return -1;
            a->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
            a->host_system = ZIP_OPSYS_UNIX;
            // The mode goes into the upper 16 bits: a regular file with rights 0644 has mode
            // 0100644, or 0x81A4, and gives 0x81A40000. Plan shifts it back down when it reads an
            // archive.
            a->external_file_attributes = static_cast<zip_uint32_t>(d->mode & 0xffff) << 16;
            return 0;
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&d->error, data, len);
        case ZIP_SOURCE_FREE:
            // The last command a source gets; it frees the object whose ownership DeflatedFile
            // gave up.
            zip_error_fini(&d->error);
            delete d;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // This list must name the commands handled above, and -1 ends it.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
        default: zip_error_set(&d->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// Larger files are left to libzip, which reads them as it writes rather than whole.
constexpr std::uintmax_t kMostDeflatedHere = std::uintmax_t(64) << 20;

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

// The file as a source of deflated bytes; null where libzip does better on its own: an
// empty file, one too large to hold, or one that deflating would not make smaller.
zip_source_t* DeflatedFile(zip_t* z, const std::string& file, Compressor& compressor) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<std::uintmax_t>(st.st_size) > kMostDeflatedHere)
        return nullptr;
    std::string text;
    try {
        text = fileio::detail::ReadWholeFile(file);
    } catch (const std::exception&) {
        return nullptr;  // libzip's own read reports it
    }
    // A file that changed size since is left to libzip, which reads it as it then stands.
    if (text.size() != static_cast<std::size_t>(st.st_size)) return nullptr;
    // Made for the first file that needs it and kept by the caller, so that the other files of the
    // archive use it again.
    if (!compressor) compressor.reset(libdeflate_alloc_compressor(static_cast<int>(kDeflateLevel)));
    if (!compressor) return nullptr;
    auto d = std::make_unique<Deflated>();
    zip_error_init(&d->error);
    // The bound covers the worst case for this length, so the result has room; bytes is cut to the
    // real length afterwards.
    d->bytes.resize(libdeflate_deflate_compress_bound(compressor.get(), text.size()));
    const std::size_t n =
        libdeflate_deflate_compress(compressor.get(), text.data(), text.size(), d->bytes.data(), d->bytes.size());
    if (n == 0 || n >= text.size()) {
        // The unique_ptr frees the object but not what its error may hold, hence this call before
        // giving up.
        zip_error_fini(&d->error);
        return nullptr;
    }
    d->bytes.resize(n);
    d->size = text.size();
    // A zip entry's checksum is that of the uncompressed content, not of the deflated bytes.
    d->crc = static_cast<zip_uint32_t>(libdeflate_crc32(0, text.data(), text.size()));
    d->mtime = st.st_mtime;
    d->mode = st.st_mode;
    zip_source_t* src = zip_source_function(z, DeflatedSource, d.get());
    if (!src) {
        zip_error_fini(&d->error);
        return nullptr;
    }
    d.release();  // the source's now: freed by its ZIP_SOURCE_FREE
    return src;
}

}  // namespace

void WriteArchive(const std::string& archivePath, const std::vector<std::string>& files) {
    // Without an archive to copy from, the entries keep the order of files; sorting by name
    // happens only when there is one.
    WriteArchiveWith(archivePath, {}, files);
}

void WriteArchiveWith(const std::string& archivePath, const std::string& from,
                      const std::vector<std::string>& files) {
    // Has to stay open until zip_close, which reads the copied entries out of it. Declared before
    // guard, it is also closed after it.
    Archive source;
    // Each entry: its name, and a file to compress or an entry of `from` to copy (-1 for none).
    struct Entry {
        std::string name, file;
        zip_int64_t index = -1;
        zip_int32_t method = ZIP_CM_DEFLATE;
    };
    std::vector<Entry> entries;
    if (!from.empty()) {
        source = OpenForReading(from);
        const zip_int64_t n = zip_get_num_entries(source.get(), 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* name = zip_get_name(source.get(), static_cast<zip_uint64_t>(i), 0);
            if (!name) throw ZipError(from + " is damaged (" + zip_strerror(source.get()) + ")");
            zip_stat_t st;
            zip_stat_init(&st);
            // The stored method is needed to copy the entry unchanged, so an entry that does not
            // tell it counts as damaged.
            if (zip_stat_index(source.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
                !(st.valid & ZIP_STAT_COMP_METHOD))
                throw ZipError(from + " is damaged (" + zip_strerror(source.get()) + ")");
            entries.push_back({name, {}, i, static_cast<zip_int32_t>(st.comp_method)});
        }
    }
    // These come after the copied entries, and the stable sort keeps them there among equal names.
    // A file therefore replaces the copied entry of the same name when it is added.
    for (const std::string& file : files) entries.push_back({BaseName(file), file, -1, ZIP_CM_DEFLATE});
    if (!from.empty())
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.name < b.name; });

    // Named as a save's temporary (".name.tmp-<pid>-..."): a killed run's half archive is
    // known as such, and removed, when a company is next opened.
    const fs::path target(archivePath);
    // For "/data/b.zip" and process 4711 this gives "/data/.b.zip.tmp-4711-zip". Being in the
    // target's own folder, it can be renamed over it within one file system.
    const std::string tmp = (target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                                     std::to_string(::getpid()) + "-zip"))
                                .string();
    std::error_code ec;
    // ZIP_EXCL makes the open fail if the file exists, so a leftover of the same name has to go
    // first.
    fs::remove(tmp, ec);
    int code = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!z)
        throw ZipError(archivePath + " cannot be written (" + ZipMessage(code) + ")");
    Archive guard(z);
    Compressor compressor;
    for (const Entry& e : entries) {
        const bool copied = e.index >= 0;
        // Null for a copied entry and also for a file that libzip is to read itself; the choice of
        // src below tells the two apart.
        zip_source_t* deflated = copied ? nullptr : DeflatedFile(z, e.file, compressor);
        // A whole entry of another archive comes as it is stored there: its compressed bytes
        // are copied, not inflated and deflated again.
        zip_source_t* src = copied     ? zip_source_zip(z, source.get(), static_cast<zip_uint64_t>(e.index), 0, 0, -1)
                            : deflated ? deflated
                                       : zip_source_file(z, e.file.c_str(), 0, -1);
        // The choice yields a new string, which this reference keeps alive to the end of the loop
        // body.
        const std::string& what = copied ? from + ": " + e.name : e.file;
        if (!src) throw ZipError(what + " cannot be read for " + archivePath + " (" + zip_strerror(z) + ")");
        // ZIP_FL_OVERWRITE replaces an entry already added under this name, so of two files with
        // the same base name the later one stays.
        const zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip takes over the source only when the call succeeds; after a failure it still
            // has to be freed here.
            zip_source_free(src);
            throw ZipError(archivePath + ": " + what + " cannot be added (" + zip_strerror(z) + ")");
        }
        // Level 6 deflates about ten times faster than libzip's default 9 for archives only
        // a fraction of a percent bigger. A copied entry keeps its method, so that libzip
        // takes its bytes as they are.
        if (zip_set_file_compression(z, static_cast<zip_uint64_t>(index),
                                     copied ? e.method : ZIP_CM_DEFLATE, copied ? 0 : kDeflateLevel) != 0)
            throw ZipError(archivePath + ": " + what + " cannot be added (" + zip_strerror(z) + ")");
    }
    // libzip reads the files it was left while it writes the archive.
    if (zip_close(z) != 0) {
        // Copied first, because the text belongs to the archive that the next line discards.
        const std::string why = zip_strerror(z);
        guard.reset();  // discards
        fs::remove(tmp, ec);
        throw ZipError(archivePath + " cannot be written (" + why + ")");
    }
    // A successful zip_close has freed the archive already, so the guard must not discard it
    // again.
    guard.release();
    // On disk before its name is: a power loss never leaves an empty archive in place of
    // the last good one.
    if (const int err = disk::SyncFile(tmp)) {
        fs::remove(tmp, ec);
        throw ZipError(archivePath + " cannot be written (" + std::strerror(err) + ")");
    }
    // The rename replaces the target in one step: whoever opens archivePath finds the old archive
    // or the complete new one.
    fs::rename(tmp, archivePath, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw ZipError(archivePath + " cannot be written (" + ec.message() + ")");
    }
    // Has to follow the rename, since the new name is a record of the folder and not of the file.
    disk::SyncFolderOf(archivePath);
}

// Gives the names as stored, folders included, without the tests that Plan makes.
std::vector<std::string> ListArchive(const std::string& archivePath) {
    Archive z = OpenForReading(archivePath);
    std::vector<std::string> names;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0);
        // A name that cannot be read is listed as an empty one, so the list keeps one place for
        // each entry.
        names.push_back(name ? name : "");
    }
    return names;
}

namespace {

Archive OpenHeld(const HeldArchive& archive) {
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves the bytes in the hands of the HeldArchive, which must therefore outlive the
    // Archive returned here.
    zip_source_t* source = zip_source_buffer_create(archive.Bytes().data(), archive.Bytes().size(), 0, &err);
    zip_t* z = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
    if (!z) {
        // An open that fails does not take over the source, so it is freed here.
        if (source) zip_source_free(source);
        const std::string why = zip_error_strerror(&err);
        zip_error_fini(&err);
        throw ZipError(archive.Path() + " cannot be read as a zip archive (" + why + ")");
    }
    zip_error_fini(&err);
    return Archive(z);
}

// Every entry checked, nothing written: the wanted entries to extract.
std::vector<Planned> Plan(zip_t* z, const std::string& archivePath, const std::set<std::string>& wanted,
                          const ExtractLimits& limits) {
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries)
        throw UnsafeArchive(archivePath + " is refused: it holds more entries than a backup has");
    std::vector<Planned> plan;
    std::map<std::string, int> seen;
    // The sum of the sizes that the wanted entries declare, compared with maxTotalSize below.
    std::uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            throw ZipError(archivePath + " is damaged (" + zip_strerror(z) + ")");
        const std::string name = st.name;
        // Called for wanted and unwanted entries alike: a single name that climbs out refuses the
        // whole archive.
        const std::string base = SafeBaseName(archivePath, name);
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // Only entries marked as made on Unix are read as carrying a file mode in the upper 16
        // bits.
        if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            const mode_t mode = static_cast<mode_t>(attributes >> 16);
            // Tested before the entry is looked up in wanted, so a link refuses the archive even
            // if it would not be extracted.
            if (S_ISLNK(mode))
                throw UnsafeArchive(archivePath + " is refused: its entry \"" + name + "\" is a link");
            if (S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode))
                throw UnsafeArchive(archivePath + " is refused: its entry \"" + name + "\" is a device");
            // Catches a folder known by its mode alone, whose name does not end in '/'.
            if (S_ISDIR(mode)) continue;
        }
        // The tests from here on concern wanted entries only; an encrypted file that is not wanted
        // does no harm to the rest.
        if (base.empty() || !wanted.count(base)) continue;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            throw UnsafeArchive(archivePath + " is refused: its entry \"" + name + "\" is encrypted");
        // "a/x.db" and "b/x.db" share the base name "x.db", so the second would overwrite the
        // first.
        if (++seen[base] > 1)
            throw UnsafeArchive(archivePath + " is refused: it holds " + base + " twice");
        // The sum grows inside the condition, after the entry's own limit has been tested. With
        // limits of 100 and 250, three entries of 90 pass one by one, but the third brings
        // declared to 270 and is refused. ExtractEntry later counts the real bytes.
        if ((st.valid & ZIP_STAT_SIZE) &&
            (st.size > limits.maxEntrySize || (declared += st.size) > limits.maxTotalSize))
            throw UnsafeArchive(archivePath + " is refused: its entry " + base +
                                " unpacks to more than the size allowed");
        plan.push_back({index, base});
    }
    return plan;
}

std::vector<std::string> Extract(zip_t* z, const std::string& archivePath, const std::string& folder,
                                 const std::set<std::string>& wanted, const ExtractLimits& limits,
                                 std::uint64_t& total) {
    // Every entry is checked before anything is written.
    const std::vector<Planned> plan = Plan(z, archivePath, wanted, limits);
    // Takes a name only after its file is in place, so it lists just what has to be removed after
    // a failure.
    std::vector<std::string> written;
    try {
        for (const Planned& p : plan) {
            ExtractEntry(z, archivePath, p, folder, limits.maxEntrySize, total, limits.maxTotalSize);
            written.push_back(p.base);
        }
    } catch (...) {
        // Removes the files this call finished before the failure; the entry that failed has
        // already removed its own temporary.
        for (const std::string& w : written) ::unlink((folder + w).c_str());
        throw;
    }
    return written;
}

}  // namespace

std::vector<std::string> ExtractArchive(const std::string& archivePath, const std::string& folder,
                                        const std::set<std::string>& wanted,
                                        const ExtractLimits& limits) {
    Archive z = OpenForReading(archivePath);
    // Starts from zero at each call, unlike the count that a HeldArchive carries from one
    // extraction to the next.
    std::uint64_t total = 0;
    return Extract(z.get(), archivePath, folder, wanted, limits, total);
}

// Reads until the end of the file instead of relying on a size asked for beforehand, so short
// reads do no harm. When reading fails, the constructor throws and no object with partial bytes
// comes to be.
HeldArchive::HeldArchive(std::string archivePath) : path_(std::move(archivePath)) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ZipError(path_ + " cannot be read as a zip archive (" + std::strerror(errno) + ")");
    std::string failure;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // The message is taken now, because close may change errno.
        if (n < 0) failure = std::strerror(errno);
        if (n <= 0) break;
        bytes_.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!failure.empty()) throw ZipError(path_ + " cannot be read as a zip archive (" + failure + ")");
}

// Makes the same Plan as an extraction but writes nothing. A wanted name that the archive lacks is
// no error; it is just absent from the result.
std::set<std::string> CheckArchive(const HeldArchive& archive, const std::set<std::string>& wanted,
                                   const ExtractLimits& limits) {
    Archive z = OpenHeld(archive);
    std::set<std::string> held;
    for (const Planned& p : Plan(z.get(), archive.Path(), wanted, limits)) held.insert(p.base);
    return held;
}

std::vector<std::string> ExtractArchive(const HeldArchive& archive, const std::string& folder,
                                        const std::set<std::string>& wanted, const ExtractLimits& limits) {
    Archive z = OpenHeld(archive);
    // extracted_ adds up over calls, so several extractions from one held archive share
    // maxTotalSize: with a limit of 1000, a first call that unpacked 700 bytes leaves 300 for the
    // next.
    return Extract(z.get(), archive.Path(), folder, wanted, limits, archive.extracted_);
}

}  // namespace corvanel::zip
