// Relationship targets of an .xlsx package named by absolute part names, as some writers
// (openpyxl among them) give them: orcus looks such a part up relative to the folder of the
// part that names it, finds nothing and reads the workbook as empty. The package is rebuilt
// in memory with those targets made relative.
#include <zip.h>

#include <memory>
#include <vector>

#include "platform/fileio/fileio_internal.h"

namespace corvanel::fileio::detail {
namespace {

std::string Part(zip_t* za, zip_uint64_t index) { return ReadZipPart(zip_fopen_index(za, index, 0)); }

std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        if (slash > at) out.emplace_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return out;
}

// "/xl/worksheets/sheet1.xml" seen from folder "xl/": "worksheets/sheet1.xml".
std::string RelativeTo(std::string_view folder, std::string_view absolute) {
    const std::vector<std::string> from = Segments(folder), to = Segments(absolute);
    std::size_t common = 0;
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common]) ++common;
    std::string out;
    for (std::size_t i = common; i < from.size(); ++i) out += "../";
    for (std::size_t i = common; i < to.size(); ++i) out += (i > common ? "/" : "") + to[i];
    return out;
}

// The relationships part with its internal absolute targets made relative; false when it
// has none. "xl/_rels/workbook.xml.rels" holds the relationships of a part in "xl/".
bool MakeTargetsRelative(const std::string& relsName, std::string& xml) {
    const std::size_t rels = relsName.rfind("_rels/");
    const std::string folder = relsName.substr(0, rels == std::string::npos ? 0 : rels);
    bool changed = false;
    for (std::size_t at = xml.find("Target="); at != std::string::npos; at = xml.find("Target=", at + 1)) {
        if (at > 0 && xml[at - 1] != ' ' && xml[at - 1] != '\t' && xml[at - 1] != '\n' && xml[at - 1] != '\r')
            continue;  // TargetMode=
        const std::size_t open = at + 7;
        if (open + 1 >= xml.size() || (xml[open] != '"' && xml[open] != '\'') || xml[open + 1] != '/') continue;
        const std::size_t close = xml.find(xml[open], open + 1);
        if (close == std::string::npos) break;
        const std::string relative = RelativeTo(folder, std::string_view(xml).substr(open + 2, close - open - 2));
        xml.replace(open + 1, close - open - 1, relative);
        changed = true;
    }
    return changed;
}

bool IsRels(const std::string& name) { return name.size() > 5 && name.compare(name.size() - 5, 5, ".rels") == 0; }

}  // namespace

std::optional<std::string> XlsxWithRelativeTargets(const std::string& path) {
    int err = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> in(zip_open(path.c_str(), ZIP_RDONLY, &err), zip_discard);
    if (!in) return std::nullopt;
    const zip_int64_t count = zip_get_num_entries(in.get(), 0);
    std::vector<std::pair<std::string, std::string>> parts;
    bool changed = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(in.get(), static_cast<zip_uint64_t>(i), 0);
        if (!name) Fail(path, "is a damaged Excel file (a part without a name)");
        parts.emplace_back(name, Part(in.get(), static_cast<zip_uint64_t>(i)));
        if (IsRels(parts.back().first)) changed |= MakeTargetsRelative(parts.back().first, parts.back().second);
    }
    if (!changed) return std::nullopt;

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) Fail(path, "cannot be read: no memory to rebuild its package");
    zip_source_keep(buffer);
    zip_t* out = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    auto fail = [&](const char* what) {
        if (out) zip_discard(out);
        zip_source_free(buffer);
        zip_error_fini(&error);
        Fail(path, what);
    };
    if (!out) fail("cannot be read: its package could not be rebuilt");
    for (const auto& [name, bytes] : parts) {
        zip_source_t* src = zip_source_buffer(out, bytes.data(), bytes.size(), 0);
        if (!src || zip_file_add(out, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            fail("cannot be read: its package could not be rebuilt");
        }
    }
    if (zip_close(out) != 0) fail("cannot be read: its package could not be rebuilt");
    out = nullptr;
    std::string bytes;
    zip_stat_t st;
    if (zip_source_open(buffer) == 0) {
        if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            bytes.resize(static_cast<std::size_t>(st.size));
            const zip_int64_t n = zip_source_read(buffer, bytes.data(), st.size);
            bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    if (bytes.empty()) Fail(path, "cannot be read: its package could not be rebuilt");
    return bytes;
}

}  // namespace corvanel::fileio::detail
