#include "session/sample_company.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/fileio.h"
#include "platform/register_file.h"
#include "session/demo_dealer.h"
#include "session/demo_schedules.h"
#include "session/company_create.h"
#include "session/data_title.h"
#include "session/coselect_support.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

const char* const kNames[] = {"Freehold Property", "Plant and Machinery", "Stock - New Vehicles",
                              "Stock - Used Vehicles", "Trade Debtors", "Bank Current Account",
                              "Trade Creditors", "VAT Liability", "Sales - New Vehicles",
                              "Sales - Used Vehicles", "Sales, Parts", "Cost of Sales - New",
                              "Cost of Sales - Used", "Wages and Salaries", "Rent and Rates",
                              "Light and Heat"};

int Code(int line) { return 1000 + line; }

void WithData(const std::string& siteFolder, const std::function<void(Book&)>& change) {
    Book data;
    data.ReadFile(siteFolder + "madata.vts");
    change(data);
    data.WriteFile(siteFolder + "madata.vts", FileType::Workbook);
}

// An MA line of the trial-balance block for each code, spread over the first lines.
int MaLine(int line) { return 10 + line % 300; }

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The site's share of the codes, with the record formulas of the template's row 2.
// Balance to date and check of record row r from the template row's U2:V2.
void CopyRecordFormulas(Book& dbase, int r) {
    namespace rec = madbase::rec;
    const workbooks::Cell from = madbase::RecordTemplate(rec::BalanceToDate);
    const workbooks::Cell last = madbase::RecordTemplate(rec::Check);
    dbase.CopyRangeFrom(madbase::kRecords, r, rec::BalanceToDate, r, rec::Check, dbase, from.sheet,
                        from.row, from.col, last.row, last.col);
}

void MapCodes(const std::string& siteFolder, int site, int codesPerSite) {
    Book dbase;
    dbase.ReadFile(siteFolder + "madbase.vts");
    dbase.SetAutoRecalc(false);
    for (int k = 0; k < codesPerSite; ++k) {
        const int line = (site - 1) * codesPerSite + k;
        using madbase::Record;
        namespace rec = madbase::rec;
        const int r = madbase::kFirstRecordRow + k;
        char code[16];
        std::snprintf(code, sizeof code, "%04d", Code(line));
        SetCellText(dbase, Record(r, rec::Code), code);
        SetCellText(dbase, Record(r, rec::Description), kNames[line % (sizeof kNames / sizeof kNames[0])]);
        SetCellNumber(dbase, Record(r, rec::MaCode), MaLine(line));
        SetCellNumber(dbase, Record(r, rec::LastMonthEnd), 0);
        CopyRecordFormulas(dbase, r);
    }
    SetCellText(dbase, madbase::RecordCount, std::to_string(codesPerSite));
    dbase.SetAutoRecalc(true);
    dbase.Recalc();
    dbase.WriteFile(siteFolder + "madbase.vts", FileType::Workbook);
}

// The departments (1-25) and schedules (1-12) each demo site trades in and prints: the main
// dealership sells new cars and runs the aftersales departments, the used car centre sells
// used cars; each has its balance sheet and the summaries of what it trades.
const std::vector<int> kDealerDepartments[] = {{1, 2, 3, 12, 13, 16, 17, 21, 22, 23, 24, 25},
                                               {6, 21, 22, 24, 25}};
const std::vector<int> kDealerSchedules[] = {{1, 5, 9, 10, 11, 12}, {5, 9, 10, 11, 12}};

void FlagDealerSites(Book& param) {
    auto on = [](const std::vector<int>& list, int k) { return std::find(list.begin(), list.end(), k) != list.end(); };
    auto flag = [](bool yes) { return yes ? "Y" : "N"; };
    for (int s = 1; s <= 2; ++s) {
        for (int d = 1; d <= maparam::kDepartments; ++d)
            SetCellText(param, maparam::DepartmentTable.Site(d, s), flag(on(kDealerDepartments[s - 1], d)));
        for (int k = 1; k <= maparam::kSchedules; ++k)
            SetCellText(param, maparam::ScheduleTable.Site(k, s), flag(on(kDealerSchedules[s - 1], k)));
    }
    // The consolidation takes what one site or the other trades in: a department neither
    // trades in would print a page of headings alone.
    for (int d = 1; d <= maparam::kDepartments; ++d)
        SetCellText(param, maparam::DepartmentTable.Consolidate(d),
                    flag(on(kDealerDepartments[0], d) || on(kDealerDepartments[1], d)));
    for (int k = 1; k <= maparam::kSchedules; ++k)
        SetCellText(param, maparam::ScheduleTable.Consolidate(k),
                    flag(on(kDealerSchedules[0], k) || on(kDealerSchedules[1], k)));
}

// The demo dealer's accounts as each site's nominal records, its trial balance as Sage
// exports it, and its history.
void FurnishDealer(const CreatedCompany& made, const SampleCompany& c, const Book& param) {
    Book date;
    date.ReadFile(made.folder + "madate.vts");
    Book headings;
    headings.ReadFile(made.folder + "site1/mahead.vts");
    const DemoDealer dealer =
        MakeDemoDealer(static_cast<int>(CellNumber(date, madate::CurrentPeriod)), HeadingLines(headings));
    // The Tolverin layout keeps last month's balances by code beside the records.
    const bool tolverin = LayoutOf(CellText(param, maparam::LayoutGroup)) == Layout::Tolverin;
    for (int s = 1; s <= static_cast<int>(c.sites.size()); ++s) {
        const std::string folder = made.folder + "site" + std::to_string(s) + "/";
        // The company's schedule headings, as its headings editor saves them at each site.
        Book head;
        head.ReadFile(folder + "mahead.vts");
        WriteDemoScheduleHeadings(head);
        head.WriteFile(folder + "mahead.vts", FileType::Workbook);
        Book dbase;
        dbase.ReadFile(folder + "madbase.vts");
        dbase.SetAutoRecalc(false);
        using madbase::Record;
        namespace rec = madbase::rec;
        int r = madbase::kFirstRecordRow;
        for (const DemoAccount& a : dealer.accounts) {
            if (a.site != s) continue;
            SetCellText(dbase, Record(r, rec::Code), a.code);
            SetCellText(dbase, Record(r, rec::Description), a.name);
            SetCellNumber(dbase, Record(r, rec::MaCode), a.ma);
            if (a.sh) SetCellNumber(dbase, Record(r, rec::ShCode), a.sh);
            if (tolverin) {
                SetCellText(dbase, Record(r, rec::LastMonthCode), a.code);
                SetCellNumber(dbase, Record(r, rec::LastMonthToDate), a.lastMonthEnd);
            } else {
                SetCellNumber(dbase, Record(r, rec::LastMonthEnd), a.lastMonthEnd);
            }
            CopyRecordFormulas(dbase, r);
            ++r;
        }
        // As the mapping import leaves site 1: the record that takes a trial balance's
        // difference, the balancing code on the MA code for inter-site balances.
        if (s == 1) {
            SetCellText(dbase, Record(r, rec::Code), CellText(param, maparam::BalancingCode));
            SetCellText(dbase, Record(r, rec::Description), "TB Error Account");
            SetCellNumber(dbase, Record(r, rec::MaCode), CellNumber(param, maparam::InterSiteCode));
            SetCellNumber(dbase, Record(r, rec::LastMonthEnd), 0);
            CopyRecordFormulas(dbase, r);
            ++r;
        }
        SetCellText(dbase, madbase::RecordCount, std::to_string(r - madbase::kFirstRecordRow));
        WriteDemoScheduleList(dbase);
        dbase.SetAutoRecalc(true);
        dbase.WriteFile(folder + "madbase.vts", FileType::Workbook);
        WriteDemoHistory(folder, s, dealer);
        WithData(folder, [&](Book& data) { SetCellText(data, madata::Title, DataTitle(c.name, c.sites[s - 1])); });
    }
    Book cons;
    cons.ReadFile(made.folder + "macons.vts");
    WriteDemoScheduleConsolidation(cons);
    cons.WriteFile(made.folder + "macons.vts", FileType::Workbook);
    fileio::AtomicWriteFile(made.folder + c.trialBalanceFile,
                            SageReportExport(c.name + " Ltd", CellText(date, madate::PeriodCaption), dealer.accounts));
}

// What the settings and the configuration would give the company after its creation: the
// names, the trial-balance file, the system code; then the nominal records and the file.
void Furnish(const std::string& root, const CreatedCompany& made, const SampleCompany& c) {
    const std::string relative = "co" + std::to_string(made.number) + "/";
    Book param;
    param.ReadFile(made.folder + "maparam.vts");
    if (CellNumber(param, maparam::SiteRows) != static_cast<double>(c.sites.size()))
        throw std::runtime_error("the template maparam.vts does not describe one first site");
    SetCellText(param, maparam::CompanyName, c.name);
    SetCellEntry(param, maparam::ImportFile, relative + c.trialBalanceFile);
    SetCellEntry(param, maparam::SystemCode, "SA");
    for (int s = 1; s <= static_cast<int>(c.sites.size()); ++s) {
        SetCellEntry(param, maparam::SiteTable.Name(s), c.sites[s - 1]);
        SetCellEntry(param, maparam::SiteName.Of(s), c.sites[s - 1]);
        if (!c.dealer) MapCodes(made.folder + "site" + std::to_string(s) + "/", s, c.codesPerSite);
    }
    if (c.dealer) FlagDealerSites(param);
    param.Recalc();
    param.WriteFile(made.folder + "maparam.vts", FileType::Workbook);

    if (c.dealer) {
        FurnishDealer(made, c, param);
    } else {
        const int lines = c.codesPerSite * static_cast<int>(c.sites.size());
        fileio::AtomicWriteFile(made.folder + c.trialBalanceFile, SageTrialBalance(lines));
    }

    CompanyLock registerLock;
    Book reg;
    ReadRegisterUnderLock(registerLock, reg, root);
    SetCellEntry(reg, macomp::CompanyTable.Name(made.number), c.name);
    reg.WriteFile(RegisterFile(root), FileType::Workbook);
}

}  // namespace

SampleCompany DemoCompany() {
    SampleCompany demo;
    demo.name = "Demo Motors";
    demo.sites = {"Main Dealership", "Used Car Centre"};
    demo.trialBalanceFile = "sage-trial-balance.csv";
    demo.dealer = true;
    return demo;
}

std::string SageTrialBalance(int lines) {
    std::string out = "\"N/C\",\"Name\",\"Debit\",\"Credit\"\r\n";
    char buf[160];
    for (int i = 0; i < lines; ++i) {
        // Lines come in pairs of equal debit and credit, so any even count totals zero; an
        // odd last line balances against nothing and is given as zero.
        const int pair = i / 2;
        const double amount = (i % 2 == 1 || i + 1 < lines) ? 100 + (pair * 37) % 900 + 0.25 : 0;
        const char* name = kNames[i % (sizeof kNames / sizeof kNames[0])];
        if (i % 2 == 0)
            std::snprintf(buf, sizeof buf, "\"%04d\",\"%s\",%.2f,\r\n", Code(i), name, amount);
        else
            std::snprintf(buf, sizeof buf, "\"%04d\",\"%s\",,%.2f\r\n", Code(i), name, amount);
        out += buf;
    }
    return out;
}

std::string WriteSampleCompany(const std::string& root, const SampleCompany& c) {
    if (c.dealer && c.sites.size() != 2) throw std::invalid_argument("the demo dealer has two sites");
    if (c.sites.empty() || c.codesPerSite < 1) throw std::invalid_argument("no sites or codes");
    if (static_cast<int>(c.sites.size()) > kMaxSites)
        throw std::invalid_argument("a company can have no more than " +
                                    std::to_string(kMaxSites) + " sites");
    const std::string registerBefore = FileBytes(root + "macomp.vts");
    const std::optional<CreatedCompany> made = CreateCompany(root, 1);
    if (!made) throw std::runtime_error("the company register of " + root + " is full");
    try {
        Book param;
        param.ReadFile(made->folder + "maparam.vts");
        const bool standard = LayoutOf(CellText(param, maparam::LayoutGroup)) == Layout::Standard;
        // The template describes site 1; the others are created as New Site creates them.
        for (int s = 2; s <= static_cast<int>(c.sites.size()); ++s)
            if (CreateSite(root, made->folder, standard).result != SiteCreation::Created)
                throw std::runtime_error("site " + std::to_string(s) + " cannot be created");
        Furnish(root, *made, c);
    } catch (...) {
        fileio::AtomicWriteFile(root + "macomp.vts", registerBefore);
        if (made->newFolder) RemoveFolderQuietly(made->folder);
        throw;
    }
    return made->folder;
}

}  // namespace corvanel
