// Zip archives: bare names in, base names out, and crafted archives refused with nothing
// written.
#include <sys/stat.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/work_folder.h"
#include "platform/zip_archive.h"
#include "support/harness.h"

namespace corvanel {
namespace {

namespace fs = std::filesystem;

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are on disk when this returns; binary mode keeps them unaltered.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory iteration has no fixed order, so the names are sorted to be comparable with a literal
// list.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct Entry {
    std::string name;
    std::string data;
    // The mode holds the file type as well as the permissions, which lets a test pass off an entry
    // as a link, a device or a folder.
    mode_t mode = S_IFREG | 0644;
};

// An archive as another program could have made it, entry names and modes as given.
void Craft(const std::string& path, const std::vector<Entry>& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const Entry& e : entries) {
        // The final 0 leaves the buffer with the caller: libzip neither copies nor frees it and
        // reads it only in zip_close, so entries must stay alive until then.
        zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        const zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << e.name;
        // Unix modes sit in the upper 16 bits of the external attributes: a regular file with 0644
        // is 0x81A4, stored as 0x81A40000.
        zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(e.mode) << 16);
    }
    // The archive is written here; until this call the entries are only registered.
    ASSERT_EQ(zip_close(z), 0);
}

// Files of every kind: empty, one byte, random bytes that do not deflate, text that does.
struct Kind {
    const char* name;
    std::string data;
    // Permission bits only, unlike Entry's mode; the test that checks them adds S_IFREG.
    mode_t mode;
};
// import.txt has to stay last, since EveryKindOfFileComesBackWithItsModeAndBytes takes
// cases.back() as the text that deflates.
std::vector<Kind> Kinds() {
    std::string random(200000, '\0');
    // The seed is fixed, so every run gets the same bytes. It must not be zero, because shifts and
    // exclusive ors would then yield nothing but zeros.
    std::uint32_t x = 2463534242u;
    for (char& c : random) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    std::string text;
    for (int i = 0; i < 30000; ++i) text += "4000" + std::to_string(i % 977) + ",\"Sales, parts\",1,234.56\n";
    return {{"empty.vts", "", 0644}, {"one.vts", "x", 0600}, {"random.vts", random, 0644}, {"import.txt", text, 0640}};
}

class ZipArchiveTest : public test::RootTest {
protected:
    // Declared before out, which is initialised from it; members are built in order of
    // declaration.
    WorkFolder work{"ziptest"};
    std::string out = work.Sub("out");
    // The names the extractions ask for. Entries with other base names are passed over.
    const std::set<std::string> wanted = {"siteid.vts", "mabackup.vts"};

    // A site's backup archive: its identity and a large workbook.
    std::string WriteSiteArchive() {
        // The sources are written to the work folder and the archive to the root folder, so
        // HalfArchivesIn(root.Folder()) sees only what the archive's writing left.
        const std::string src = work.Sub("src");
        WriteText(src + "siteid.vts", "identity");
        WriteText(src + "mabackup.vts", std::string(300000, 'x') + "end");
        const std::string archive = root.File("corv co1 site1 mar24.zip");
        zip::WriteArchive(archive, {src + "siteid.vts", src + "mabackup.vts"});
        return archive;
    }
    // An archive of every kind of file, each with its mode.
    std::string WriteKindsArchive(const std::vector<Kind>& kinds) {
        const std::string src = work.Sub("src");
        std::vector<std::string> files;
        for (const Kind& k : kinds) {
            WriteText(src + k.name, k.data);
            // The mode is set explicitly because the umask shapes the one a new file gets. EXPECT
            // is used since ASSERT cannot stand in a function that returns a value.
            EXPECT_EQ(::chmod((src + k.name).c_str(), k.mode), 0);
            files.push_back(src + k.name);
        }
        const std::string archive = root.File("kinds.zip");
        zip::WriteArchive(archive, files);
        return archive;
    }
};

// What an archive's writing left beside it.
std::vector<std::string> HalfArchivesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // Two patterns count as leftovers: ".tmp-" anywhere in the name, and ".part" at its end.
        if (name.find(".tmp-") != std::string::npos || name.ends_with(".part")) out.push_back(name);
    }
    return out;
}

// Another program reads the archives written: unzip tests every entry's bytes and checksum.
TEST_F(ZipArchiveTest, UnzipPassesTheWrittenArchives) {
    // command -v succeeds only if the shell finds unzip, so a machine without it skips the test
    // and does not fail it.
    if (std::system("command -v unzip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unzip is not on PATH (scripts/install-deps installs it)";
    for (const std::string& archive : {WriteSiteArchive(), WriteKindsArchive(Kinds())}) {
        SCOPED_TRACE(archive);
        // The quotes are needed because the site archive's name contains spaces.
        EXPECT_EQ(std::system(("unzip -tq '" + archive + "' >/dev/null").c_str()), 0);
    }
}

TEST_F(ZipArchiveTest, WrittenArchiveHoldsBareNamesAndExtractsBack) {
    const std::string archive = WriteSiteArchive();
    // The order is the one the files were given in, not alphabetical, and the folder part of each
    // source path is gone.
    EXPECT_EQ(zip::ListArchive(archive), (std::vector<std::string>{"siteid.vts", "mabackup.vts"}));
    EXPECT_EQ(HalfArchivesIn(root.Folder()), std::vector<std::string>{});
    const auto written = zip::ExtractArchive(archive, out, wanted);
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(ReadText(out + "siteid.vts"), "identity");
    EXPECT_EQ(ReadText(out + "mabackup.vts"), std::string(300000, 'x') + "end");
}

// Backups deflate at the normal level: the first local header's method is deflate (8) and
// its option bits (1-2) say "normal", where libzip's default level writes "maximum".
TEST_F(ZipArchiveTest, EntriesAreDeflatedAtTheNormalLevel) {
    const std::string src = work.Sub("src");
    std::string text;
    // The multiplier scatters the numbers, so the lines vary yet still compress. The largest
    // product, 19999 * 7919, is about 158 million and fits an int.
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i * 7919 % 1000) + "\n";
    WriteText(src + "mabackup.vts", text);
    const std::string archive = root.File("level.zip");
    zip::WriteArchive(archive, {src + "mabackup.vts"});
    const std::string bytes = ReadText(archive);
    // The fixed part of a zip local header is 30 bytes, so the fields read below at offsets 6 and
    // 8 are present.
    ASSERT_GE(bytes.size(), 30u);
    ASSERT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
    // Zip fields are little-endian: the bytes 08 00 read as 8. The cast to unsigned char keeps a
    // byte of 0x80 or more from being sign-extended.
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    EXPECT_EQ(u16(8), 8u) << "compression method";
    // Shifting by one drops bit 0, and the mask drops all above bit 2. Flags of 0x0002 would give
    // 1, 0x0004 would give 2, and 0x0008, which is not about the level, gives 0.
    EXPECT_EQ((u16(6) >> 1) & 3u, 0u) << "deflate option bits (1: maximum, 2: fast)";
    zip::ExtractArchive(archive, out, {"mabackup.vts"});
    EXPECT_EQ(ReadText(out + "mabackup.vts"), text);
}

TEST_F(ZipArchiveTest, RewritingAnArchiveReplacesItsEntries) {
    const std::string src = work.Sub("src");
    WriteText(src + "siteid.vts", "one");
    WriteText(src + "maparam.vts", "param");
    const std::string archive = root.File("a.zip");
    zip::WriteArchive(archive, {src + "siteid.vts", src + "maparam.vts"});
    WriteText(src + "siteid.vts", "two");
    // The second list lacks maparam.vts, so the entry must vanish: writing starts the archive anew
    // and does not add to the old one.
    zip::WriteArchive(archive, {src + "siteid.vts"});
    EXPECT_EQ(zip::ListArchive(archive), std::vector<std::string>{"siteid.vts"});
    zip::ExtractArchive(archive, out, wanted);
    EXPECT_EQ(ReadText(out + "siteid.vts"), "two");
}

// How an entry is stored: its method, its compressed size and its CRC.
struct Stored {
    zip_uint16_t method = 0;
    zip_uint64_t compressedSize = 0;
    zip_uint32_t crc = 0;
    // Compares all three fields, so two equal values mean the same method, the same stored size
    // and the same checksum of the contents.
    bool operator==(const Stored&) const = default;
};

// An archive that does not open, or a name it lacks, gives a default Stored with every field zero.
Stored StoredAs(const std::string& archive, const std::string& name) {
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!z) return {};
    zip_stat_t st;
    zip_stat_init(&st);
    Stored out;
    if (zip_stat(z, name.c_str(), 0, &st) == 0) out = {st.comp_method, st.comp_size, st.crc};
    // Closes the archive without writing anything back.
    zip_discard(z);
    return out;
}

// Entries taken from another archive keep the bytes they are stored with there (one
// deflated at the maximum level keeps its size, where compressing afresh at the normal level
// would not; one stored uncompressed stays so); the files given besides are compressed; all
// come out whole, in name order.
TEST_F(ZipArchiveTest, EntriesOfAnotherArchiveAreCopiedAsStored) {
    const std::string src = work.Sub("src");
    std::string backup;
    for (int i = 0; i < 20000; ++i) backup += "line " + std::to_string(i * 7919 % 1000) + "\n";
    const std::string from = root.File("from.zip");
    // The order matters: the compression calls below address mabackup.vts as entry 0 and
    // siteid.vts as entry 1.
    Craft(from, {{"mabackup.vts", backup}, {"siteid.vts", std::string(3000, 'i')}});
    {
        int err = 0;
        zip_t* z = zip_open(from.c_str(), 0, &err);
        ASSERT_NE(z, nullptr);
        ASSERT_EQ(zip_set_file_compression(z, 0, ZIP_CM_DEFLATE, 9), 0);
        ASSERT_EQ(zip_set_file_compression(z, 1, ZIP_CM_STORE, 0), 0);
        // The changed settings reach the file only with this close, so it must come before
        // from.zip is used as a source.
        ASSERT_EQ(zip_close(z), 0);
    }
    WriteText(src + "maparam.vts", std::string(50000, 'p'));
    WriteText(src + "import.txt", "lines");
    const std::string archive = root.File("corv co1 site1 mar24.zip");
    // Two entries come from from.zip and two from files on disk; none of the names occurs on both
    // sides.
    zip::WriteArchiveWith(archive, from, {src + "import.txt", src + "maparam.vts"});

    EXPECT_EQ(zip::ListArchive(archive),
              (std::vector<std::string>{"import.txt", "mabackup.vts", "maparam.vts", "siteid.vts"}));
    EXPECT_EQ(StoredAs(archive, "mabackup.vts"), StoredAs(from, "mabackup.vts"));
    EXPECT_EQ(StoredAs(archive, "siteid.vts"), StoredAs(from, "siteid.vts"));
    // Separately pins the method: 3000 equal letters would shrink well, so finding them stored
    // shows they were not compressed on the way.
    EXPECT_EQ(StoredAs(archive, "siteid.vts").method, ZIP_CM_STORE);
    EXPECT_EQ(StoredAs(archive, "maparam.vts").method, ZIP_CM_DEFLATE);
    // Compressed afresh, the same bytes would be stored otherwise: the test tells the two apart.
    WriteText(src + "mabackup.vts", backup);
    zip::WriteArchive(root.File("fresh.zip"), {src + "mabackup.vts"});
    EXPECT_NE(StoredAs(root.File("fresh.zip"), "mabackup.vts").compressedSize,
              StoredAs(from, "mabackup.vts").compressedSize);
    const std::set<std::string> all = {"import.txt", "mabackup.vts", "maparam.vts", "siteid.vts"};
    EXPECT_EQ(zip::ExtractArchive(archive, out, all).size(), 4u);
    EXPECT_EQ(ReadText(out + "mabackup.vts"), backup);
    EXPECT_EQ(ReadText(out + "siteid.vts"), std::string(3000, 'i'));
    EXPECT_EQ(ReadText(out + "maparam.vts"), std::string(50000, 'p'));
    EXPECT_EQ(ReadText(out + "import.txt"), "lines");
}

// Whatever a file holds, its entry gives back its bytes and carries its mode as a file libzip
// reads itself would; text is deflated.
TEST_F(ZipArchiveTest, EveryKindOfFileComesBackWithItsModeAndBytes) {
    const std::vector<Kind> cases = Kinds();
    std::set<std::string> names;
    for (const Kind& c : cases) names.insert(c.name);
    const std::string archive = WriteKindsArchive(cases);
    const std::string& text = cases.back().data;
    // The count includes empty.vts, which must arrive as a file although it has no bytes.
    EXPECT_EQ(zip::ExtractArchive(archive, out, names).size(), names.size());
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    for (const Kind& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadText(out + c.name), c.data);
        // Returns -1 for a name that is not there, hence the check before the value is cast to an
        // unsigned index.
        const zip_int64_t i = zip_name_locate(z, c.name, 0);
        ASSERT_GE(i, 0);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        ASSERT_EQ(zip_file_get_external_attributes(z, static_cast<zip_uint64_t>(i), 0, &system, &attributes), 0);
        EXPECT_EQ(system, ZIP_OPSYS_UNIX);
        // For import.txt, with 0640, the upper half must be 0100640 in octal: the regular-file
        // type together with the permissions.
        EXPECT_EQ(attributes >> 16, static_cast<zip_uint32_t>(S_IFREG | c.mode));
        zip_stat_t st;
        zip_stat_init(&st);
        ASSERT_EQ(zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st), 0);
        EXPECT_EQ(st.size, c.data.size());
    }
    zip_discard(z);
    const Stored deflated = StoredAs(archive, "import.txt");
    EXPECT_EQ(deflated.method, ZIP_CM_DEFLATE);
    // The text repeats itself closely, so a quarter of its size is a loose bound that an entry
    // stored uncompressed would miss.
    EXPECT_LT(deflated.compressedSize, text.size() / 4);
}

TEST_F(ZipArchiveTest, ADamagedArchiveToCopyFromFailsAndLeavesNoArchive) {
    const std::string src = work.Sub("src");
    WriteText(src + "maparam.vts", "param");
    const std::string from = root.File("from.zip");
    // The file starts with a zip entry's signature but has no directory, so a look at its first
    // four bytes would not expose it.
    WriteText(from, "PK\x03\x04 not an archive");
    const std::string archive = root.File("d.zip");
    EXPECT_THROW(zip::WriteArchiveWith(archive, from, {src + "maparam.vts"}), zip::ZipError);
    // Failure must leave neither an archive under the final name nor a partly written one beside
    // it.
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_EQ(HalfArchivesIn(root.Folder()), std::vector<std::string>{});
}

TEST_F(ZipArchiveTest, MissingSourceFileFailsAndLeavesNoArchive) {
    const std::string archive = root.File("b.zip");
    // The source was never created, so the failure comes from reading the input and not from the
    // archive's own folder.
    EXPECT_THROW(zip::WriteArchive(archive, {root.File("nothing.vts")}), zip::ZipError);
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_EQ(HalfArchivesIn(root.Folder()), std::vector<std::string>{});
}

TEST_F(ZipArchiveTest, EntriesInFoldersArriveUnderTheirBaseNamesOnlyWhenWanted) {
    const std::string archive = root.File("c.zip");
    // One entry for each outcome: a wanted name inside a folder, a file nobody asked for, and a
    // folder entry, which is passed over without the archive being refused.
    Craft(archive, {{"backup/siteid.vts", "id"}, {"other.txt", "x"}, {"dir/", "", S_IFDIR | 0755}});
    EXPECT_EQ(zip::ExtractArchive(archive, out, wanted), std::vector<std::string>{"siteid.vts"});
    EXPECT_EQ(FilesIn(out), std::vector<std::string>{"siteid.vts"});
    EXPECT_EQ(ReadText(out + "siteid.vts"), "id");
}

TEST_F(ZipArchiveTest, CraftedArchivesAreRefusedWithNothingWritten) {
    struct Case {
        // what labels the case in the trace; reason is a piece of text the exception's message
        // must contain, so a refusal on other grounds fails the test.
        const char* what;
        std::vector<Entry> entries;
        const char* reason;
    };
    // Several cases put a good siteid.vts before the bad entry, so extracting entry by entry would
    // already have written a file when the refusal came. In the last case the two paths differ but
    // share the base name siteid.vts, and would land on the same output file.
    const std::vector<Case> cases = {
        {"climbing name", {{"siteid.vts", "ok"}, {"../mabackup.vts", "evil"}}, "\"..\""},
        {"climbing inside", {{"a/../../siteid.vts", "evil"}}, "\"..\""},
        {"absolute name", {{"siteid.vts", "ok"}, {"/etc/mabackup.vts", "evil"}}, "absolute"},
        {"drive name", {{"C:\\mabackup.vts", "evil"}}, "drive"},
        {"symbolic link", {{"siteid.vts", "ok"}, {"mabackup.vts", "/etc/passwd", S_IFLNK | 0777}}, "link"},
        {"device", {{"mabackup.vts", "", S_IFCHR | 0666}}, "device"},
        {"twice", {{"siteid.vts", "a"}, {"x/siteid.vts", "b"}}, "twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = root.File("crafted.zip");
        // The same path serves every case; Craft truncates it, so no entries carry over.
        Craft(archive, c.entries);
        try {
            zip::ExtractArchive(archive, out, wanted);
            ADD_FAILURE() << "not refused";
        } catch (const zip::UnsafeArchive& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // Held in memory, it is refused by the check made before anything is extracted.
        try {
            zip::CheckArchive(zip::HeldArchive(archive), wanted);
            ADD_FAILURE() << "not refused when held";
        } catch (const zip::UnsafeArchive& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // out is shared by all cases, so it must still be empty after each one.
        EXPECT_TRUE(FilesIn(out).empty());
        EXPECT_FALSE(fs::exists(root.Folder() + "mabackup.vts"));
    }
}

// A held archive is unpacked from memory after its file has gone; what its extractions
// unpack counts together against the total allowed.
TEST_F(ZipArchiveTest, AHeldArchiveExtractsAfterItsFileHasGone) {
    const std::string archive = root.File("held.zip");
    Craft(archive, {{"siteid.vts", std::string(600, 'i')}, {"mabackup.vts", std::string(600, 'b')}});
    // Both are loaded before the file is removed. Two are needed because the unpacked total is
    // kept with each held archive: what held unpacks must not use up the allowance tested on
    // limited.
    const zip::HeldArchive held(archive), limited(archive);
    fs::remove(archive);
    // Returns those of the requested names that the archive has; maparam.vts is not in it, and its
    // absence is no error.
    EXPECT_EQ(zip::CheckArchive(held, {"siteid.vts", "mabackup.vts", "maparam.vts"}), wanted);
    EXPECT_EQ(zip::ExtractArchive(held, out, {"siteid.vts"}), std::vector<std::string>{"siteid.vts"});
    EXPECT_EQ(zip::ExtractArchive(held, out, {"mabackup.vts"}), std::vector<std::string>{"mabackup.vts"});
    EXPECT_EQ(ReadText(out + "siteid.vts"), std::string(600, 'i'));
    EXPECT_EQ(ReadText(out + "mabackup.vts"), std::string(600, 'b'));

    const std::string second = work.Sub("second");
    zip::ExtractLimits limits;
    limits.maxTotalSize = 1000;  // either entry alone, not both
    EXPECT_EQ(zip::ExtractArchive(limited, second, {"siteid.vts"}, limits).size(), 1u);
    // The first call used 600 of the 1000 bytes, and another 600 would make 1200, so the limit
    // holds across calls on one held archive.
    EXPECT_THROW(zip::ExtractArchive(limited, second, {"mabackup.vts"}, limits), zip::UnsafeArchive);
    // The refused entry leaves no file, while the one extracted earlier stays.
    EXPECT_EQ(FilesIn(second), std::vector<std::string>{"siteid.vts"});
    // The file is read in the constructor, so a missing one fails there and not at the first
    // extraction.
    EXPECT_THROW(zip::HeldArchive(root.File("none.zip")), zip::ZipError);
}

TEST_F(ZipArchiveTest, ZipBombAndTooManyEntriesAreRefused) {
    const std::string archive = root.File("bomb.zip");
    // 4 << 20 is 4,194,304 zero bytes, which deflate to a very small entry; the limit below is 1
    // << 20, or 1,048,576 bytes unpacked.
    Craft(archive, {{"siteid.vts", "ok"}, {"mabackup.vts", std::string(4 << 20, '\0')}});
    zip::ExtractLimits limits;
    limits.maxEntrySize = 1 << 20;
    EXPECT_THROW(zip::ExtractArchive(archive, out, wanted, limits), zip::UnsafeArchive);
    // siteid.vts is within the limit and comes first, yet it must not be written either.
    EXPECT_TRUE(FilesIn(out).empty());

    std::vector<Entry> many;
    // None of the 70 names is wanted, so the refusal under the default limits shows that all
    // entries are counted, not just those to be extracted.
    for (int i = 0; i < 70; ++i) many.push_back({"f" + std::to_string(i), "x"});
    Craft(archive, many);
    EXPECT_THROW(zip::ExtractArchive(archive, out, wanted), zip::UnsafeArchive);
}

TEST_F(ZipArchiveTest, DamagedOrMissingArchiveIsAZipError) {
    const std::string archive = root.File("damaged.zip");
    WriteText(archive, "PK\x03\x04 not really a zip");
    EXPECT_THROW(zip::ExtractArchive(archive, out, wanted), zip::ZipError);
    // A missing file and a damaged one raise the same type, so a caller can handle both in one
    // place.
    EXPECT_THROW(zip::ExtractArchive(root.File("none.zip"), out, wanted), zip::ZipError);
}

TEST(WorkFolderTest, PrivateFolderGoesWithItsRun) {
    // Kept outside the block, so the path can still be checked once the folder object is gone.
    std::string path;
    {
        WorkFolder w;
        path = w.Path();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask removes the file type from st_mode; what remains must give access to the owner
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        WriteText(path + "f", "x");
        fs::create_directory(path + "keep");
        // Clear removes the files but keeps subfolders; only the destructor, at the end of the
        // block, takes the whole tree.
        w.Clear();
        EXPECT_FALSE(fs::exists(path + "f"));
        EXPECT_TRUE(fs::exists(path + "keep"));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(WorkFolderTest, FloppyDriveSpellings) {
    for (const char* yes : {"A:", "a:", "A:\\", "a:\\", "a:/"}) EXPECT_TRUE(IsFloppyDrive(yes)) << yes;
    // Only the bare drive counts, with or without one slash of either kind. The colon is required,
    // and a path beyond the root, as in "A:\\x", is no longer the drive itself.
    for (const char* no : {"", "A", "B:", "A:\\x", "C:\\", "/media/a:"}) EXPECT_FALSE(IsFloppyDrive(no)) << no;
}

TEST(WorkFolderTest, DeleteTopLevelFilesLeavesFoldersAndLinkTargets) {
    WorkFolder w;
    const std::string medium = w.Sub("medium");
    const std::string elsewhere = w.Sub("elsewhere");
    WriteText(medium + "old.zip", "x");
    WriteText(elsewhere + "precious", "keep");
    fs::create_directory(medium + "folder");
    WriteText(medium + "folder/inner", "keep");
    // The link sits at the top level like old.zip but points to a file outside medium, so
    // following it would destroy something elsewhere.
    fs::create_symlink(elsewhere + "precious", medium + "link");
    EXPECT_TRUE(DeleteTopLevelFiles(medium));
    EXPECT_FALSE(fs::exists(medium + "old.zip"));
    EXPECT_TRUE(fs::exists(medium + "folder/inner"));
    // is_symlink looks at the link itself, where exists would follow it to the target.
    EXPECT_TRUE(fs::is_symlink(medium + "link"));
    EXPECT_EQ(ReadText(elsewhere + "precious"), "keep");
}

}  // namespace
}  // namespace corvanel
