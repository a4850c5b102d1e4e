// Blocks copied between a site's books and its backup workbook over only the rows that hold
// cells give, cell for cell, what copying every block whole gives: the backup workbook of a
// generated site of each layout group, and a restore's copy back into a site book.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "periodend/backup_set.h"
#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/fileio.h"
#include "support/generated_demo.h"
#include "support/test_root.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"

namespace corvanel::test {
namespace {

// Every block copied over its whole span, then the stored zeros emptied: what the backup
// workbook holds by definition.
void WholeBlocks(Book& out, const Book& hist, const Book& dbase, const Book& head, const Book& data,
                 bool tolverin, bool dravel) {
    using namespace mabackup;
    out.NewBook();
    out.SetAutoRecalc(false);
    for (const BackupBlock& b : BackupBlocks(tolverin, dravel)) {
        if (*b.title) out.SetCellText(kSheet, kTitleRow, b.col1, b.title);
        const Book& src = b.source == BackupSource::Hist    ? hist
                          : b.source == BackupSource::Dbase ? dbase
                          : b.source == BackupSource::Head  ? head
                                                            : data;
        out.CopyRangeFrom(kSheet, b.row1, b.col1, b.row2, b.col2, src, b.sheet, b.row1, b.srcCol1, b.row2,
                          b.srcCol1 + (b.col2 - b.col1));
    }
    const auto emptyZeros = [&](int row1, int row2, int col1, int col2) {
        for (int c = col1; c <= col2; ++c)
            for (int r = row1; r <= row2; ++r) {
                const Cell* cell = out.Data().sheets[kSheet - 1].Find(r, c);
                if (cell && !cell->IsFormula() && cell->value.IsNumber() && cell->value.number == 0)
                    out.ClearCell(kSheet, r, c);
            }
    };
    emptyZeros(mahist::kFirstRow, mahist::kLastMaRow, HistoryCol(1), kLastHistoryCol);
    emptyZeros(madata::kFirstShRow, madata::kLastShRow, kCumulativesCol, kTolverinCol);
    out.SetAutoRecalc(true);
}

// The first difference between the two books' cells (value, formula and format), "" for none.
std::string FirstDifference(const Book& got, const Book& want) {
    const BookData& g = got.Data();
    const BookData& w = want.Data();
    if (g.formats != w.formats) return "the format tables differ";
    if (g.sheets.size() != w.sheets.size()) return "the sheet counts differ";
    for (std::size_t s = 0; s < g.sheets.size(); ++s)
        for (std::size_t c = 0; c < g.sheets[s].columns.size(); ++c) {
            const Column& a = g.sheets[s].columns[c];
            const Column& b = w.sheets[s].columns[c];
            auto i = a.begin();
            auto j = b.begin();
            for (; i != a.end() && j != b.end(); ++i, ++j) {
                const std::string at = "sheet " + std::to_string(s + 1) + " column " + std::to_string(c + 1) +
                                       " row " + std::to_string(i->first);
                if (i->first != j->first) return at + ": the other holds row " + std::to_string(j->first);
                if (got.CellEntry(int(s) + 1, i->first, int(c) + 1) != want.CellEntry(int(s) + 1, j->first, int(c) + 1))
                    return at + ": " + got.CellEntry(int(s) + 1, i->first, int(c) + 1) +
                           " != " + want.CellEntry(int(s) + 1, j->first, int(c) + 1);
                if (i->second.format != j->second.format) return at + ": the formats differ";
            }
            if (i != a.end() || j != b.end())
                return "sheet " + std::to_string(s + 1) + " column " + std::to_string(c + 1) +
                       ": the cell counts differ";
        }
    return "";
}

class BackupBookTest : public RootTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackupBookTest, CopyingOnlyTheRowsInUseGivesWhatWholeBlocksGive) {
    const std::string layout = GetParam();
    const std::string site = CopyGeneratedDemo(root, layout) + "site1/";
    Book hist, dbase, head, data;
    hist.ReadFile(site + "mahist.vts");
    dbase.ReadFile(site + "madbase.vts");
    head.ReadFile(site + "mahead.vts");
    data.ReadFile(site + "madata.vts");
    const bool tolverin = layout == "Tolverin", dravel = layout == "Dravel";
    ASSERT_FALSE(dbase.CellText(madbase::kRecords, madbase::kFirstRecordRow, madbase::rec::Code).empty())
        << "the generated site has nominal records";

    // Cells far from the used lines: the very last row of the database's block, a lone
    // cell after a gap in the history, and a zero there (emptied in the backup).
    dbase.SetCellText(madbase::kRecords, madbase::kLastRecordRow, madbase::rec::Code, "9999");
    hist.SetCellNumber(mahist::kLastYear, mahist::kLastMaRow, mahist::kFirstMonthCol + 3, 12.5);
    hist.SetCellNumber(mahist::kBudget, mahist::kLastMaRow - 1, mahist::kFirstMonthCol, 0);
    // Zeros emptied around what stays: a figure, and a formatted cell with nothing in it,
    // between them; a formatted zero goes with its format.
    {
        constexpr int col = mahist::kFirstMonthCol + 1, from = mahist::kLastMaRow - 12;
        CellFormat bold;
        bold.bold = true;
        for (int r = from; r <= from + 6; ++r) hist.SetCellNumber(mahist::kBudget, r, col, 0);
        hist.SetCellNumber(mahist::kBudget, from + 2, col, 4);
        hist.ClearCell(mahist::kBudget, from + 4, col);
        hist.SetFormat(mahist::kBudget, from + 4, col, from + 5, col, bold);
    }

    Book got, want;
    BuildBackupBook(got, hist, dbase, head, data, tolverin, dravel);
    WholeBlocks(want, hist, dbase, head, data, tolverin, dravel);
    EXPECT_EQ(FirstDifference(got, want), "");
    EXPECT_EQ(got.CellText(mabackup::kSheet, madbase::kLastRecordRow, mabackup::kRecordsCol), "9999");
    // The stored cells of that budget month in the backup, by row: value and whether formatted.
    constexpr int from = mahist::kLastMaRow - 12;
    const int col = mabackup::HistoryCol(mahist::kBudget) + 1;
    std::vector<std::string> stored;
    for (int r = from; r <= from + 6; ++r)
        if (const Cell* c = got.Data().sheets[mabackup::kSheet - 1].Find(r, col))
            stored.push_back(std::to_string(r - from) + ":" + got.CellEntry(mabackup::kSheet, r, col) +
                             (c->format ? " formatted" : ""));
    EXPECT_EQ(stored, (std::vector<std::string>{"2:4", "4: formatted"}));
}

// The backup reads only its columns of a site's workbooks: what it reads is the whole read
// with the other columns emptied, and the backup workbook built from it is the same.
TEST_P(BackupBookTest, ReadingOnlyTheBackupColumnsGivesTheSameBackupWorkbook) {
    const std::string layout = GetParam();
    const std::string site = CopyGeneratedDemo(root, layout) + "site1/";
    struct Source {
        BackupSource source;
        const char* file;
    };
    const Source sources[] = {{BackupSource::Hist, "mahist.vts"},
                              {BackupSource::Dbase, "madbase.vts"},
                              {BackupSource::Head, "mahead.vts"},
                              {BackupSource::Data, "madata.vts"}};
    Book whole[4], columns[4];
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(sources[i].file);
        BookData all;
        fileio::ReadVts(site + sources[i].file, all);
        whole[i].ReplaceData(BookData(all));
        std::size_t kept = 0;
        for (std::size_t s = 0; s < all.sheets.size(); ++s)
            for (std::size_t c = 0; c < all.sheets[s].columns.size(); ++c) {
                if (!BackedUp(sources[i].source, int(s) + 1, int(c) + 1)) all.sheets[s].columns.Edit(c).clear();
                kept += all.sheets[s].columns[c].size();
            }
        EXPECT_GT(kept, 0u) << "the backup takes cells of the generated workbook";
        Book want;
        want.ReplaceData(std::move(all));
        BookData read;
        ReadBackupColumns(sources[i].source, site + sources[i].file, read);
        columns[i].ReplaceData(std::move(read));
        EXPECT_EQ(FirstDifference(columns[i], want), "");
    }
    const bool tolverin = layout == "Tolverin", dravel = layout == "Dravel";
    Book got, want;
    BuildBackupBook(got, columns[0], columns[1], columns[2], columns[3], tolverin, dravel);
    BuildBackupBook(want, whole[0], whole[1], whole[2], whole[3], tolverin, dravel);
    EXPECT_EQ(FirstDifference(got, want), "");
}

// A restore's copy back into a site book: each case puts cells where the cut-down copy could
// miss them, and the result must be what the whole block's copy gives.
TEST_F(RootTest, CopyingRowsInUseIntoASiteBookGivesWhatTheWholeBlockGives) {
    const std::string site = CopyGeneratedDemo(root) + "site1/";
    Book hist, dbase, head, data, backup;
    hist.ReadFile(site + "mahist.vts");
    dbase.ReadFile(site + "madbase.vts");
    head.ReadFile(site + "mahead.vts");
    data.ReadFile(site + "madata.vts");
    BuildBackupBook(backup, hist, dbase, head, data, false);
    using madbase::kRecords, madbase::kFirstRecordRow, madbase::kLastRecordRow;
    constexpr int kCode = madbase::rec::Code;
    CellFormat bold;
    bold.bold = true;
    struct Case {
        const char* what;
        std::function<void(Book& target, Book& source)> setUp;
    };
    const Case cases[] = {
        {"as generated", [](Book&, Book&) {}},
        {"a stray code far below the records, emptied by the copy",
         [](Book& t, Book&) { t.SetCellText(kRecords, 16000, kCode + 2, "stray"); }},
        {"a formatted empty cell in the target only",
         [&](Book& t, Book&) { t.SetFormat(kRecords, 9000, kCode + 1, 9000, kCode + 1, bold); }},
        {"a code on the last row of the backup only",
         [](Book&, Book& s) { s.SetCellText(mabackup::kSheet, kLastRecordRow, mabackup::kRecordsCol, "9999"); }},
        {"a formatted empty cell in the backup only", [&](Book&, Book& s) {
             s.SetFormat(mabackup::kSheet, 12000, mabackup::kRecordsCol + 3, 12000, mabackup::kRecordsCol + 3, bold);
         }},
        {"nothing on either side", [](Book& t, Book& s) {
             t.SetActiveSheet(kRecords);
             s.SetActiveSheet(mabackup::kSheet);
             t.ClearRange(kFirstRecordRow, kCode, kLastRecordRow, kCode + 6, ClearKind::All);
             s.ClearRange(kFirstRecordRow, mabackup::kRecordsCol, kLastRecordRow, mabackup::kLastRecordsCol,
                          ClearKind::All);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Book source, got, want;
        source.ReplaceData(BookData(backup.Data()));
        got.ReplaceData(BookData(dbase.Data()));
        c.setUp(got, source);
        want.ReplaceData(BookData(got.Data()));
        CopyRowsInUse(got, kRecords, kFirstRecordRow, kCode, kLastRecordRow, kCode + 6, source, mabackup::kSheet,
                      mabackup::kRecordsCol);
        want.CopyRangeFrom(kRecords, kFirstRecordRow, kCode, kLastRecordRow, kCode + 6, source, mabackup::kSheet,
                           kFirstRecordRow, mabackup::kRecordsCol, kLastRecordRow, mabackup::kLastRecordsCol);
        got.Recalc();
        want.Recalc();
        EXPECT_EQ(FirstDifference(got, want), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BackupBookTest, ::testing::Values("Standard", "Tolverin", "Dravel"));

}  // namespace
}  // namespace corvanel::test
