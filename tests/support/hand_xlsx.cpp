/*
 * Writes zip archives with libzip and builds a one-sheet workbook package on top of them.
 * WriteMinimalXlsx supplies the parts that lead a reader to the cells, from the content types
 * through both relationship files to the sheet, and WriteZip adds them in the order given. The
 * checks are gtest assertions, which return from WriteZip on failure and so need it to be void.
 */
#include "support/hand_xlsx.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace corvanel::test {

void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    bool first = true;
    for (const auto& [name, body] : entries) {
        // libzip neither copies nor frees this buffer (the last argument is 0) and reads it in
        // zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(za, body.data(), body.size(), 0);
        zip_int64_t idx = zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE);
        ASSERT_GE(idx, 0);
        if (first) zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
        first = false;
    }
    ASSERT_EQ(zip_close(za), 0);
}

void WriteMinimalXlsx(const std::string& path, const std::string& sheetData, bool absoluteTargets) {
    // A relative target is resolved from the folder of the part that owns the relationships:
    // "xl/workbook.xml" from the package root, but "worksheets/sheet1.xml" from xl/. That is why
    // the absolute form needs "/" in front of the first and "/xl/" in front of the second.
    // sheetData goes in unescaped and must be well-formed XML.
    const std::string from = absoluteTargets ? "/" : "";
    WriteZip(path, {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"" +
             from + "xl/workbook.xml\"/>"
                    "</Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
         " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"" +
             (absoluteTargets ? std::string("/xl/") : std::string()) + "worksheets/sheet1.xml\"/>"
                                                                        "</Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" + sheetData + "</sheetData></worksheet>"},
    });
}

}  // namespace corvanel::test
