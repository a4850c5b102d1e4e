/*
 * Builds a two-site company on disk for the composite tests, works as its second site and sends
 * exports to an Out folder under the test's root. The writers change the workbook files
 * themselves, so they must run before the code under test loads them. The dialog helpers only
 * queue an answer, so they too come before the run, in the order the windows will open.
 */
#include "exports/comp_fixture.h"

#include <QDialog>

#include <filesystem>
#include <fstream>

#include "platform/book.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

namespace {
TemplateCompany TwoSites(std::string group) {
    TemplateCompany c;
    c.layoutGroup = std::move(group);
    c.sites = {{"North Road"}, {"Quay Street"}};
    return c;
}
}  // namespace

// Binary mode keeps any carriage return in the line, so a file with CRLF endings would not match
// the expected text. A final newline adds no empty last line.
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The order matters: SetSiteSetting finds maparam.vts through companyFolder, so the company must
// be built first. The folder in row 44 is the one the path dialog offers, and it must exist for a
// save to succeed.
CompTest::CompTest(std::string layoutGroup) : company(TwoSites(std::move(layoutGroup))) {
    companyFolder = MakeTemplateCompany(root, company);
    EnterTemplateSite(root, company, 2);
    std::filesystem::create_directories(OutFolder());
    SetSiteSetting(44, OutFolder());
}

std::string CompTest::OutFolder() const { return root.Folder() + "Out"; }

void CompTest::SetCustomer(const std::string& word) {
    WithBook(CompanyFile("maparam.vts"), [&](Book& b) { SetCellText(b, maparam::CustomerWord, word); });
}

void CompTest::ExpectPath(const std::string& caption, const std::string& note, const std::string& offered,
                          const std::string& path) {
    // The checks run when the dialog opens, after this function has returned, hence the captured
    // copies.
    dialogs.ExpectModal("FindPath", [=](QDialog& p) {
        EXPECT_EQ(p.windowTitle().toStdString(), caption);
        EXPECT_EQ(TextOf(p, "Label1"), note);
        EXPECT_EQ(TextOf(p, "Text1"), offered);
        SetText(p, "Text1", path);
        Click(p, "OK");
        return p.result();
    });
}

void CompTest::ExpectPathCancelled() {
    dialogs.ExpectModal("FindPath", [](QDialog& p) {
        Click(p, "Cancel");
        return p.result();
    });
}

std::string CompTest::SiteFile(const std::string& name) const { return companyFolder + "site2/" + name; }
std::string CompTest::CompanyFile(const std::string& name) const { return companyFolder + name; }

// Rewrites the list from its first row but does not clear rows left by a longer earlier list. At
// most two entries of below are used, for the rows right after the records, and an empty one
// leaves its cell alone.
void CompTest::WriteComposites(const std::vector<CompRecord>& records, const std::vector<std::string>& below) {
    WithBook(SiteFile("madbase.vts"), [&](Book& b) {
        using namespace madbase;
        namespace rec = madbase::rec;
        // One nominal record per composite carries its balance (column L, code in I).
        int row = kFirstRecordRow;
        for (const CompRecord& c : records) {
            SetCellText(b, Record(row, rec::Code), "N" + c.code);
            SetCellText(b, Record(row, rec::BmCode), c.code);
            SetCellNumber(b, Record(row, rec::BalanceToDate), c.balance);
            ++row;
        }
        row = kFirstListRow;
        for (const CompRecord& c : records) {
            SetCellText(b, List(row, kBmCodeCol), c.code);
            SetCellText(b, List(row, kBmDescCol), c.description);
            // Each row adds up the nominal balances whose composite code equals its own column AA.
            // The record in row 6 looks up AA6, so BM02 finds the one nominal NBM02 and shows
            // -200. A code listed twice would show the combined balance in both rows.
            SetCellFormula(b, List(row, kBmBalanceCol),
                           "SUMIF(NominalRecords!$I$5:$I$16384,AA" + std::to_string(row) +
                               ",NominalRecords!$L$5:$L$16384)");
            ++row;
        }
        for (int i = 0; i < 2 && i < static_cast<int>(below.size()); ++i)
            if (!below[i].empty()) b.SetCellEntry(kLists, row + i, kBmBalanceCol, below[i]);
        SetCellText(b, CompositeCount, std::to_string(records.size()));
        // Recalculating last gives the balance formulas their results from the records written
        // above.
        b.Recalc();
    });
}

void CompTest::WriteNominals(const std::vector<NomLine>& records) {
    WithBook(SiteFile("madbase.vts"), [&](Book& b) {
        using namespace madbase;
        namespace rec = madbase::rec;
        SetCellNumber(b, RecordCount, static_cast<double>(records.size()));
        int row = kFirstRecordRow;
        for (const NomLine& r : records) {
            // SetCellEntry stores a code such as 10012345 as a number, while SetCellText keeps it
            // as text. The extract has to read both.
            if (r.asNumber) b.SetCellEntry(kRecords, row, rec::Code, r.code);
            else SetCellText(b, Record(row, rec::Code), r.code);
            SetCellNumber(b, Record(row, rec::Balance), r.balance);
            ++row;
        }
    });
}

// Column 2 belongs to the site the constructor entered, so the setting applies to the current
// site.
void CompTest::SetSiteSetting(int row, const std::string& text) {
    WithBook(CompanyFile("maparam.vts"), [&](Book& b) {
        b.SetCellText(maparam::kSheet, row, maparam::SiteColumn(2), text);
    });
}

void CompTest::SetPeriod(const std::string& monthWord, const std::string& caption) {
    WithBook(CompanyFile("madate.vts"), [&](Book& b) {
        SetCellText(b, madate::MonthWord, monthWord);
        SetCellText(b, madate::PeriodCaption, caption);
    });
}

}  // namespace corvanel::test
