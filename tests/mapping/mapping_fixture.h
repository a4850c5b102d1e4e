#pragma once
// A company of two sites made from the installed templates (maparam.vts, madbase.vts), the
// session pointed at one of its sites, the three books the mapping commands work on, and
// builders of the source files the imports read.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

// One row of a source sheet, columns A to E; "" leaves a cell empty, a text that spells a
// number is written as a number unless it starts with "0", "=..." is a formula.
struct SourceRow {
    std::string code, desc, ma, sh, bm;
};
struct SourceSheet {
    std::string name;
    std::vector<SourceRow> rows;
};

// A nominal record as madbase.vts holds it.
struct Record {
    std::string code;
    bool codeIsText = false;
    std::string desc, ma, sh, bm;
    bool operator==(const Record&) const = default;
};
void PrintTo(const Record& r, std::ostream* os);

class MappingTest : public RootTest {
protected:
    MappingTest();

    // The session on site `site` (1 or 2) under `systemCode`.
    void UseSite(int site, const std::string& systemCode);
    std::string Param() const { return company + "maparam.vts"; }
    std::string Dbase(int site) const { return company + "site" + std::to_string(site) + "/madbase.vts"; }
    std::string Dbase() const { return Dbase(Session().SiteNumber); }

    // maparam.vts on disk: the site flag ("Y" or "") of lines of an import department
    // table, a cell.
    void Flag(const maparam::ImportDepartments& table, const std::vector<int>& lines, int site,
              const std::string& flag = "Y");
    void SetParam(workbooks::Cell cell, const std::string& text);
    std::string ParamText(workbooks::Cell cell) const;

    // Records of madbase.vts on disk: rows 5 to S1 + 4; a cell such as S1 or T1.
    std::vector<Record> Records(int site) const;
    std::vector<Record> Records() const { return Records(Session().SiteNumber); }
    double DbaseNumber(int site, workbooks::Cell cell) const;
    // Writes records (and optionally column P) straight into a site's madbase.vts, with
    // their formula columns, as an earlier import would have left them.
    void SeedRecords(int site, const std::vector<Record>& records,
                     const std::vector<double>& lastMonthEnd = {});

    // Source files, written into the root folder; each returns its path.
    std::string WriteWorkbook(const std::string& name, const std::vector<SourceSheet>& sheets,
                              FileType type = FileType::Workbook);
    std::string WriteXls(const std::string& name, const SourceSheet& sheet);

    // Message texts shared by several tests.
    static MessageInfo Unsuccessful();
    static MessageInfo Missing(const std::string& code);

    std::string company;  // root + "co1/"
    Book maParam, maDbase, temp;
};

void FillRow(Book& b, int sheet, int row, const SourceRow& r);
// Record columns L:M of madbase.vts `row` from their templates in row 2, as a window or an
// import leaves them.
void CopyRecordFormulas(Book& b, int row);

}  // namespace corvanel::test
