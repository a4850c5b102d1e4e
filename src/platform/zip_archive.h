#pragma once
// Zip archives through libzip: standard archives that any unzip reads. Writing streams each
// file from disk as the archive is written; reading streams each entry to its file. Neither
// holds a whole file in memory, but for a HeldArchive (an archive of a few hundred KB).
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvanel::zip {

// An archive that cannot be written or read (missing, damaged, a full disk).
struct ZipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// An archive refused before anything of it was written: an entry named with "..", an
// absolute name, a link or device, an entry too large, too many entries, an encrypted entry.
struct UnsafeArchive : ZipError {
    using ZipError::ZipError;
};

// Writes archivePath anew, holding each file (a full path) under its bare file name. The
// archive is written beside its target under a temporary name, synced to disk and renamed
// into place, so a failure leaves no half archive and an earlier one whole.
void WriteArchive(const std::string& archivePath, const std::vector<std::string>& files);
// As WriteArchive, with every entry of the archive `from` besides the files: each is copied
// as it is stored there, not compressed again. The entries of both are in name order.
void WriteArchiveWith(const std::string& archivePath, const std::string& from,
                      const std::vector<std::string>& files);

struct ExtractLimits {
    std::size_t maxEntries = 64;                      // entries in the archive
    std::uint64_t maxEntrySize = 512ull << 20;        // bytes of one extracted entry
    std::uint64_t maxTotalSize = 2048ull << 20;       // bytes of all extracted entries
    std::uint64_t maxHeldSize = 64ull << 20;          // bytes of an archive a caller holds in memory
};

// Extracts from archivePath the entries whose base names are in `wanted` into folder (ending
// '/'), each under its base name, replacing a file of that name. Other entries are passed
// over. Every entry is checked before the first byte is written, and the sizes again while
// writing; on any refusal or failure the files this call wrote are removed and it throws
// (UnsafeArchive for a refusal). The files are not synced to disk: extraction is into a
// run's scratch folder. Returns the names written.
std::vector<std::string> ExtractArchive(const std::string& archivePath, const std::string& folder,
                                        const std::set<std::string>& wanted,
                                        const ExtractLimits& limits = {});

// An archive read whole into memory: its entries can be extracted later, on another thread,
// when the medium it was read from has gone (a disk swapped for the next one). The bytes its
// extractions unpack count together against the total allowed; one extraction at a time.
class HeldArchive {
public:
    // Throws ZipError when the file cannot be read.
    explicit HeldArchive(std::string archivePath);
    const std::string& Path() const { return path_; }
    const std::string& Bytes() const { return bytes_; }

private:
    friend std::vector<std::string> ExtractArchive(const HeldArchive&, const std::string&,
                                                   const std::set<std::string>&, const ExtractLimits&);
    std::string path_, bytes_;
    mutable std::uint64_t extracted_ = 0;
};

// Of the entries whose base names are in `wanted`, those the archive holds; every entry is
// checked as ExtractArchive checks it before writing (an entry that unpacks to more than it
// declares is refused only as it is extracted). Throws as ExtractArchive does.
std::set<std::string> CheckArchive(const HeldArchive& archive, const std::set<std::string>& wanted,
                                   const ExtractLimits& limits = {});
// ExtractArchive from a held archive.
std::vector<std::string> ExtractArchive(const HeldArchive& archive, const std::string& folder,
                                        const std::set<std::string>& wanted, const ExtractLimits& limits = {});

// The entry names of an archive, in archive order.
std::vector<std::string> ListArchive(const std::string& archivePath);

}  // namespace corvanel::zip
