// One site's month close in memory: the moves of the closed month into the history and the
// next month's comparison figures, the period cells, the Dravel layout's rolling columns,
// the report's recalculation and the nominal database's roll.
#include <future>
#include <string>

#include "generate/write_month.h"
#include "periodend/backup_set.h"
#include "periodend/month_close.h"
#include "platform/book.h"
#include "platform/file_set.h"
#include "platform/thread_pool.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"

namespace corvanel {

namespace {

namespace ma = madata::ma;
namespace sh = madata::sh;
namespace rec = madbase::rec;
using madata::kData;
using madbase::kRecords;

void Step(const std::function<void(int)>& progress, int value) {
    if (progress) progress(value);
}

// The closed month into the history and the next month's figures into madata.
void MoveMonth(const MonthCloseInput& in, Book& data, Book& hist) {
    using madata::kFirstMaRow, madata::kLastMaRow, madata::kFirstShRow;
    const int p = in.period;
    CopyValues(data, kData, kFirstMaRow, ma::Total, kLastMaRow, ma::Total, hist,
               mahist::kCurrentYear, mahist::kFirstRow, mahist::MonthCol(p));
    CopyValues(data, kData, kFirstMaRow, ma::Total, kLastMaRow, ma::Total, data, kData, kFirstMaRow,
               ma::LastMonth);
    CopyValues(data, kData, kFirstMaRow, ma::BudgetToDate, kLastMaRow, ma::BudgetToDate, data, kData,
               kFirstMaRow, ma::BudgetBefore);
    // The history's month cells hold values; after period 12 the next month's column is the
    // year's figure (Q), taken as its value.
    CopyValues(hist, mahist::kBudget, mahist::kFirstRow, mahist::MonthCol(p + 1), mahist::kLastMaRow,
               mahist::MonthCol(p + 1), data, kData, kFirstMaRow, ma::Budget);
    CopyValues(hist, mahist::kLastYear, mahist::kFirstRow, mahist::MonthCol(p + 1),
               mahist::kLastMaRow, mahist::MonthCol(p + 1), data, kData, kFirstMaRow, ma::LastYear);
    if (in.layoutGroup != Layout::Dravel) {
        CopyValues(hist, mahist::kLastYear, mahist::kFirstRow, mahist::ScheduleMonthCol(p + 1),
                   mahist::kLastShRow, mahist::ScheduleMonthCol(p + 1), data, kData, kFirstShRow,
                   sh::LastYear);
        CopyValues(hist, mahist::kLastYear, mahist::kFirstRow, mahist::ScheduleMonthCol(p),
                   mahist::kLastShRow, mahist::ScheduleMonthCol(p), data, kData, kFirstShRow,
                   sh::LastYearBefore);
    }
    CopyValues(hist, mahist::kLastYear, mahist::kFirstRow, mahist::MonthCol(p), mahist::kLastMaRow,
               mahist::MonthCol(p), data, kData, kFirstMaRow, ma::LastYearBefore);
    CopyValues(hist, mahist::kLastYear, mahist::kFirstRow, mahist::kLastMonthCol, mahist::kLastMaRow,
               mahist::kLastMonthCol, data, kData, kFirstMaRow, ma::LastYearWhole);

    SetCellNumber(data, madata::Period, p + 1);
    SetCellText(data, madata::PeriodCaption, in.nextCaption);
}

// The Dravel layout's last twelve months move on by one.
void RollDravelColumns(const MonthCloseInput& in, Book& data) {
    using madata::kFirstMaRow, madata::kLastMaRow, madata::kFirstShRow, madata::kLastShRow;
    using madata::kFirstBalanceSheetRow, madata::kLastBalanceSheetRow;
    constexpr int kNewest = madata::kNewestRollingCol;
    data.SetActiveSheet(kData);
    data.MoveRange(kFirstShRow, madata::kFirstMonthTotalCol + 1, kLastShRow,
                   madata::kLastMonthTotalCol, 0, -1);
    CopyValues(data, kData, kFirstShRow, sh::Total, kLastShRow, sh::Total, data, kData, kFirstShRow,
               madata::kLastMonthTotalCol);
    data.MoveRange(kFirstMaRow, madata::kOldestRollingCol + 1, kLastMaRow, kNewest, 0, -1);
    CopyValues(data, kData, kFirstMaRow, ma::Month, kFirstBalanceSheetRow - 1, ma::Month, data,
               kData, kFirstMaRow, kNewest);
    CopyValues(data, kData, kFirstBalanceSheetRow, ma::Total, kLastBalanceSheetRow, ma::Total, data,
               kData, kFirstBalanceSheetRow, kNewest);
    CopyValues(data, kData, kLastBalanceSheetRow + 1, ma::Month, kLastMaRow, ma::Month, data, kData,
               kLastBalanceSheetRow + 1, kNewest);

    // The newest month balances: its difference goes to the balancing line.
    const workbooks::Cell total = madata::MaCell(madata::kMaTotalsRow, kNewest);
    const workbooks::Cell balancing = madata::MaCell(madata::kRollingBalanceRow, kNewest);
    SetCellFormula(data, total, "SUM(BE5:BE2396)");
    data.Recalc();
    SetCellNumber(data, balancing, CellNumber(data, balancing) - CellNumber(data, total));

    WriteDravelCaptions(data, in.rollingCaptions, in.daysInMonth, in.daysToDate);
}

// The year-to-date balances become last month's, then the month's journals go. Last month's
// balance keeps the month's journals, as the report's last month (madata column 15) does: a
// journal of one month only is reversed in the next month's movement in both, so that the
// drill-down's month and the report's tie.
void RollNominalRecords(const MonthCloseInput& in, Book& dbase) {
    using madbase::kFirstRecordRow, madbase::kLastRecordRow;
    dbase.SetActiveSheet(kRecords);
    double count = 0;
    TextToNumber(CellText(dbase, madbase::RecordCount), count);
    const int last = static_cast<int>(count) + kFirstRecordRow - 1;
    // Sorted with automatic recalculation on: what the sort moves is recalculated as it
    // moves, and records already in order (as they mostly are) move nothing, so the balances
    // stored with them stand as they were saved.
    if (in.layoutGroup != Layout::Tolverin && last >= kFirstRecordRow)
        dbase.SortRange(kFirstRecordRow, rec::Code, last, rec::LastMonthEnd, true, {{1, true}});
    NoAutoRecalc quiet(dbase);
    if (in.layoutGroup == Layout::Tolverin) {
        dbase.Recalc();
        CopyValues(dbase, kRecords, kFirstRecordRow, rec::Code, kLastRecordRow, rec::Code, dbase,
                   kRecords, kFirstRecordRow, rec::LastMonthCode);
        CopyValues(dbase, kRecords, kFirstRecordRow, rec::BalanceToDate, kLastRecordRow,
                   rec::BalanceToDate, dbase, kRecords, kFirstRecordRow, rec::LastMonthToDate);
        dbase.ClearRange(kFirstRecordRow, rec::MonthMovement, kLastRecordRow, rec::MonthMovement,
                         ClearKind::Contents);
    } else if (last >= kFirstRecordRow) {
        CopyValues(dbase, kRecords, kFirstRecordRow, rec::BalanceToDate, last, rec::BalanceToDate,
                   dbase, kRecords, kFirstRecordRow, rec::LastMonthEnd);
    }
    dbase.ClearRange(kFirstRecordRow, rec::Journal, kLastRecordRow, rec::Journal, ClearKind::Contents);
    // Not a second whole recalculation: what the copies and the cleared journals touch is
    // recalculated as automatic recalculation comes back on.
    dbase.SetActiveSheet(madbase::kLists);
    dbase.SetActiveCell(1, 1);
}

}  // namespace

void WriteDravelCaptions(Book& data, const std::vector<Value>& captions, double daysInMonth,
                         double daysToDate) {
    data.SetActiveSheet(kData);
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        const Value& v = captions[i];
        const workbooks::Cell label = madata::RollingLabel(i);
        if (v.IsNumber()) SetCellNumber(data, label, v.number);
        else if (v.IsEmpty()) data.ClearRange(label.row, label.col, label.row, label.col, ClearKind::Contents);
        else SetCellText(data, label, ValueToText(v));
    }
    SetCellNumber(data, madata::DaysInMonth, daysInMonth);
    SetCellNumber(data, madata::DaysToMonthEnd, daysToDate);
    SetCellNumber(data, madata::YearDaysLine, daysToDate);
}

void CopyValues(const Book& src, int srcSheet, int row1, int col1, int row2, int col2, Book& dst,
                int dstSheet, int dstRow, int dstCol) {
    NoAutoRecalc quiet(dst);
    const int rows = row2 - row1, cols = col2 - col1;
    // Read first: the source may be the target's own cells.
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(rows + 1) * (cols + 1));
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) values.push_back(src.CellValue(srcSheet, r, c));
    const int active = dst.ActiveSheet();
    dst.SetActiveSheet(dstSheet);
    dst.ClearRange(dstRow, dstCol, dstRow + rows, dstCol + cols, ClearKind::Contents);
    dst.SetActiveSheet(active);
    std::size_t i = 0;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c, ++i) {
            const Value& v = values[i];
            switch (v.kind) {
            case ValueKind::Empty: break;
            case ValueKind::Number: dst.SetCellNumber(dstSheet, dstRow + r, dstCol + c, v.number); break;
            case ValueKind::Bool: dst.SetCellNumber(dstSheet, dstRow + r, dstCol + c, v.boolean ? 1 : 0); break;
            default: dst.SetCellText(dstSheet, dstRow + r, dstCol + c, ValueToText(v)); break;
            }
        }
}

void CloseSiteMonth(const MonthCloseInput& in, const std::string& folder, Book& data, Book& hist,
                    Book& report, Book& dbase, FileSet& files,
                    const std::function<void(int)>& progress) {
    // Every book is read afresh, so a failed read can never leave another site's workbook
    // in hand to be written here.
    data = Book();
    hist = Book();
    report = Book();
    dbase = Book();
    Step(progress, 10);
    ReadWorkbook(data, folder + "madata.vts");
    ReadWorkbook(hist, folder + "mahist.vts");
    ReadWorkbook(dbase, folder + "madbase.vts");
    RollSiteBooks(in, folder, data, hist, report, dbase, files, progress);
}

void RollSiteBooks(const MonthCloseInput& in, const std::string& folder, Book& data, Book& hist,
                   Book& report, Book& dbase, FileSet& files,
                   const std::function<void(int)>& progress, bool reportInHand) {
    // The nominal database's roll touches no other book, and the report is read while madata
    // rolls: the site's roll is three pieces side by side, not one after the other. Once
    // madata has rolled, madata and mahist are written while the report recalculates (it only
    // reads madata). The staged files keep the order madata, mareport, mahist, madbase.
    FileSet dataFiles, reportFiles, histFiles, dbaseFiles;
    Task<void> dbaseRolled = OnWorker([&] {
        RollNominalRecords(in, dbase);
        dbaseFiles.StageBook(dbase, folder + "madbase.vts");
    });
    Task<void> reportRead;
    if (!reportInHand) reportRead = OnWorker([&] { ReadWorkbook(report, folder + "mareport.vts"); });
    Task<void> dataStaged;
    // Every piece ends before this returns or throws: they work on the caller's books.
    struct Join {
        Task<void>* pieces[3];
        ~Join() {
            for (Task<void>* f : pieces)
                if (f->valid()) f->wait();
        }
    } join{{&dbaseRolled, &reportRead, &dataStaged}};
    {
        // What the moves touch is recalculated as automatic recalculation comes back on: the
        // rest of each book stands as it was saved.
        NoAutoRecalc quietData(data);
        NoAutoRecalc quietHist(hist);
        MoveMonth(in, data, hist);
        if (in.layoutGroup == Layout::Dravel) RollDravelColumns(in, data);
    }
    data.SetActiveSheet(kData);
    data.SetActiveCell(1, 1);
    hist.SetActiveSheet(mahist::kCurrentYear);
    hist.SetActiveCell(1, 1);
    Step(progress, 30);
    dataStaged = OnWorker([&] {
        dataFiles.StageBook(data, folder + "madata.vts");
        histFiles.StageBook(hist, folder + "mahist.vts");
    });

    // The report reads the madata in hand, as the saved file will be.
    if (reportRead.valid()) reportRead.get();
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);
    reportFiles.StageBook(report, folder + "mareport.vts");
    Step(progress, 60);

    dataStaged.get();
    dbaseRolled.get();
    Step(progress, 80);
    files.Adopt(std::move(dataFiles));
    files.Adopt(std::move(reportFiles));
    files.Adopt(std::move(histFiles));
    files.Adopt(std::move(dbaseFiles));
    // The old files are kept for the commit here, side by side with the other sites, rather
    // than all by the commit once every site is done.
    files.KeepOldFiles();
    Step(progress, 100);
}

}  // namespace corvanel
