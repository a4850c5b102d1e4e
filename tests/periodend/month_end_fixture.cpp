/*
 * Writes a company's books to disk so that they agree with one another, and gives tests the means
 * to compare folders and to record service calls. SetUpCompany makes the folder first, since every
 * path helper builds on companyFolder, then stores the period and fills each site in turn. One
 * in-memory madata book per site supplies the history's current month and the report's
 * recalculation, while the database records add up to the same ledger figures. ReadFolder and
 * Differences then show what a run changed, and Services records its calls in the fixture's own
 * members.
 */
#include "month_end_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "mapping/fill_and_clear.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

namespace {
namespace fs = std::filesystem;
namespace ma = madata::ma;

struct RecordRow {
    const char* code;
    int ma;
    double balance, journal, lastMonthEnd;
};

// Sales, cost and bank of a site's month: the account lines total zero.
double Sales(int site, int period) { return -1000.0 * site - 10 * period; }
double Cost(int site) { return 600.0 * site; }
// Takes whatever balances the other two: for site 1 in period 4, sales are -1040 and cost 600, so
// the bank is 440.
double Bank(int site, int period) { return -(Sales(site, period) + Cost(site)); }

}  // namespace

double HistFigure(int site, int line, int sheet, int period) {
    return site * 10000 + sheet * 1000 + period * 10 + line % 7;
}

FolderBytes ReadFolder(const std::string& folder) {
    FolderBytes out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        // The company lock's file is no data of the company.
        if (!e.is_regular_file() || e.path().filename() == "corvanel.lock") continue;
        // Binary mode keeps line endings untranslated, so the comparison is of the exact bytes. An
        // empty file and one that cannot be opened both give an empty string.
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        out[fs::relative(e.path(), folder).string()] = bytes.str();
    }
    return out;
}

// The first pass finds names that are missing from b or changed, the second only names missing
// from a, so no name is listed twice.
std::vector<std::string> Differences(const FolderBytes& a, const FolderBytes& b) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        if (it == b.end() || it->second != bytes) out.push_back(name);
    }
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) out.push_back(name);
    return out;
}

PeriodEndTest::PeriodEndTest() = default;

// Adds no separator after companyFolder, which must therefore end in one and is empty until
// SetUpCompany has run.
std::string PeriodEndTest::SiteFile(int site, const std::string& name) const {
    return companyFolder + "site" + std::to_string(site) + "/" + name;
}

std::string PeriodEndTest::CompanyFile(const std::string& name) const { return companyFolder + name; }

// Edits the stored maparam.vts by its path, not the fixture's MaParam book.
void PeriodEndTest::SetParam(workbooks::Cell cell, const std::string& entry) const {
    WithBook(CompanyFile("maparam.vts"), [&](Book& b) { SetCellEntry(b, cell, entry); });
}

void PeriodEndTest::SetUpCompany(int period, const std::string& layoutGroup) {
    // The order gives the site numbers: North is site 1 and South site 2.
    company.sites = {{"North"}, {"South"}};
    company.layoutGroup = layoutGroup;
    companyFolder = MakeTemplateCompany(root, company);
    EnterTemplateSite(root, company, 1);
    SessionState& s = Session();
    s.SystemCode = "K";
    s.NoMonthEndBackup = false;
    s.SiteRowCount = 2;
    SetParam(maparam::YearEndDue, "N");
    SetParam(maparam::BackupToHardDisk, "N");
    WithBook(CompanyFile("madate.vts"),
             [&](Book& b) { SetCellNumber(b, madate::CurrentPeriod, period); });
    // Read back from the stored book, so it has to follow the write of the period above. The same
    // text goes into each site's madata and into the questions the tests expect.
    s.PeriodText = CellTextOf(CompanyFile("madate.vts"), madate::PeriodCaption);
    s.PeriodNumber = period;

    for (int site = 1; site <= 2; ++site) {
        Book data;
        data.ReadFile(SiteFile(site, "madata.vts"));
        data.SetAutoRecalc(false);
        // Runs before the figures are entered, so nothing it writes can replace them.
        FillAndClearLines(data, kFillAllStages, {0, 0, 0}, {});
        const std::pair<int, double> ledger[] = {
            {kSales, Sales(site, period)}, {kCost, Cost(site)}, {kBank, Bank(site, period)}};
        for (const auto& [line, value] : ledger) {
            SetCellNumber(data, madata::MaCell(line, madata::ma::Ledger), value);
            // Halving all three lines keeps last month's figures totalling zero too.
            SetCellNumber(data, madata::MaCell(line, madata::ma::LastMonth), value / 2);    // last month's cumulative
            SetCellNumber(data, madata::MaCell(line, madata::ma::BudgetBefore), 70.0 * site);  // last month's budget to date
            SetCellNumber(data, madata::MaCell(line, madata::ma::Budget), 7.0 * site);   // this month's budget
            // The history figures written below are all positive, so a -1 still here after a roll
            // marks a cell that was not replaced.
            for (int col : {ma::LastYear, ma::LastYearBefore, ma::LastYearWhole})
                SetCellNumber(data, madata::MaCell(line, col), -1);  // to be replaced
        }
        SetCellNumber(data, madata::ShCell(kShLine, madata::sh::Ledger), 77.0 * site);
        // Site 1 gets 311 to 322 here and 511 to 522 as last year's month-ends in the history, so
        // the two years cannot be confused.
        for (int m = 1; m <= 12; ++m) SetCellNumber(data, madata::ShCell(kShLine, madata::MonthTotalCol(m)), 300 + 10 * site + m);
        SetCellNumber(data, madata::Period, period);
        SetCellText(data, madata::PeriodCaption, s.PeriodText);
        data.SetAutoRecalc(true);
        // The book stays open after this save, because the history and the report below take their
        // figures from it.
        data.WriteFile(SiteFile(site, "madata.vts"), FileType::Workbook);

        WithBook(SiteFile(site, "mahist.vts"), [&](Book& h) {
            h.SetAutoRecalc(false);
            for (int sheet = mahist::kCurrentYear; sheet <= mahist::kLastYearSheet; ++sheet) {
                SetCellText(h, mahist::At(sheet, kMonthLine, mahist::line::Flag), "M");
                for (int line : {kSales, kCost, kBank, kMonthLine})
                    for (int p = 1; p <= 12; ++p) {
                        // Sheet 1 stops short of the current period: in period 4 it gets months 1
                        // to 3, and in period 1 none. The other sheets get all twelve.
                        if (sheet == 1 && p >= period) break;
                        SetCellNumber(h, mahist::Month(sheet, line, p), HistFigure(site, line, sheet, p));
                    }
            }
            // This month as Generate files it.
            const int month = mahist::MonthCol(period);
            // Fills the month the loop above left out, taking the Total column of madata row for
            // row.
            h.CopyRangeFrom(mahist::kCurrentYear, mahist::kFirstRow, month, mahist::kLastMaRow, month,
                            data, madata::kData, madata::kFirstMaRow, ma::Total, madata::kLastMaRow,
                            ma::Total);
            for (int m = 1; m <= 12; ++m) SetCellNumber(h, mahist::At(mahist::kLastYear, kShLine, mahist::ScheduleMonthCol(m)), 500 + 10 * site + m);
            h.SetAutoRecalc(true);
        });

        // Records out of code order, with journals and last month-end balances.
        const RecordRow records[] = {
            {"5000", kCost, Cost(site), 0, 11},
            {"1000", kBank, Bank(site, period) - 25, 25, 22},
            {"4000", kSales, Sales(site, period) + 25, -25, 33},
        };
        WithBook(SiteFile(site, "madbase.vts"), [&](Book& b) {
            b.SetAutoRecalc(false);
            namespace rec = madbase::rec;
            using madbase::Record;
            int row = madbase::kFirstRecordRow;
            for (const RecordRow& r : records) {
                SetCellText(b, Record(row, rec::Code), r.code);
                SetCellText(b, Record(row, rec::Description), std::string("Account ") + r.code);
                SetCellNumber(b, Record(row, rec::MaCode), r.ma);
                // Balance plus journal equals the line's ledger figure in madata: for site 1 in
                // period 4 the bank record holds 415 and 25, making 440.
                SetCellNumber(b, Record(row, rec::Balance), r.balance);
                SetCellNumber(b, Record(row, rec::Journal), r.journal);
                // For that bank record the movement is 415 + 25 - 22 = 418.
                SetCellNumber(b, Record(row, rec::MonthMovement),
                              r.balance + r.journal - r.lastMonthEnd);
                SetCellNumber(b, Record(row, rec::LastMonthEnd), r.lastMonthEnd);
                const workbooks::Cell from = madbase::RecordTemplate(rec::BalanceToDate);
                // Copies the template's cells from BalanceToDate through Check into this record's
                // row. Only the column is taken from the Check template, so both ends must sit on
                // one template row.
                b.CopyRangeFrom(madbase::kRecords, row, rec::BalanceToDate, row, rec::Check, b,
                                from.sheet, from.row, from.col, from.row,
                                madbase::RecordTemplate(rec::Check).col);
                ++row;
            }
            // Must match the number of entries in records.
            SetCellText(b, madbase::RecordCount, "3");
            b.SetAutoRecalc(true);
            b.Recalc();
        });

        WithBook(SiteFile(site, "mareport.vts"), [&](Book& r) {
            // Lets the report calculate from the open madata book instead of a file. The binding
            // is dropped again after the recalculation, since data lives only for this pass of the
            // loop.
            r.BindExternal("madata.vts", &data);
            r.Recalc();
            r.BindExternal("madata.vts", nullptr);
        });
    }
}

// The callbacks hold a pointer to the fixture, so they must not outlive it, and their records add
// up over several runs within one test.
PeriodEndServices PeriodEndTest::Services() {
    PeriodEndServices services;
    services.BackupData = [this](BackupOccasion occasion) {
        backupOccasions.push_back(occasion);
        // Cleared whatever the answer, so a failed or cancelled backup shows only in the returned
        // outcome. backupAnswer is read at each call, which lets a test change it between runs.
        Session().BackupFailed = false;
        return backupAnswer;
    };
    services.PrintNominalBalances = [this] { ++prints; };
    services.ShowPeriod = [this](bool due) { periodShown.push_back(due); };
    services.EnableYearEnd = [this](bool on) { yearEndItem.push_back(on); };
    return services;
}

void PeriodEndTest::ExpectMonthEndQuestions(const std::string& periodText) {
    dialogs.ExpectMessage({"Process Month End for " + periodText + "?", "Month-End",
                           Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerOK);
    dialogs.ExpectMessage({"Print Database Balances? - Cancel will abort month-end process",
                           "Month-End", Buttons::YesNoCancel, Icon::Exclamation, 3},
                          AnswerYes);
    dialogs.ExpectMessage({"Close Month End for " + periodText +
                               "? - Cancel will abort month-end process",
                           "Month-End", Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerOK);
}

}  // namespace corvanel::test
