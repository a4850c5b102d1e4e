/*
 * Checks the typed settings and carries them into seven workbooks, which are changed in memory and
 * written by one SaveTogether call. CheckSettings has to pass first, because WriteParam empties a
 * numeric cell without complaint when its text is no number. The books are then prepared in the
 * order they depend on each other: the settings feed the headings, the headings feed the data
 * book, and the data book feeds the report. The session takes the new names only after the write,
 * so a failure leaves the old ones in place.
 */
#include "config/settings_save.h"

#include <QString>

#include <set>

#include "config/entry_checks.h"
#include "config/save_together.h"
#include "generate/write_month.h"
#include "mapping/fill_and_clear.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/register_file.h"
#include "session/data_title.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

// Goes through QString because the text is UTF-8: accented letters are raised too, which a
// byte-by-byte toupper would not do.
std::string Upper(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

EntryProblem Problem(int tab, const std::string& control, const std::string& what) {
    return {tab, control, "Invalid Entry - " + what, "Entry Error"};
}

void Flag(Book& b, workbooks::Cell c, bool on) { SetCellText(b, c, on ? "Y" : "N"); }

// A number the readers take as a number: stored as one, or emptied.
void NumberOrEmpty(Book& b, workbooks::Cell c, const std::string& text) {
    // An empty field parses as nullopt and so clears the cell; it does not store 0.
    if (auto n = ParseNumber(text)) SetCellNumber(b, c, *n);
    else ClearCell(b, c);
}

// Cells addressed with site belong to the current site alone, and other sites keep theirs. The
// rest, such as the group name, code length and font sizes, are shared by the whole company.
void WriteParam(Book& param, const SettingsEntries& e, int site) {
    namespace mp = maparam;
    // Names, codes, paths and folders are the user's text: stored as text, so that "0123"
    // keeps its zero and "=x" does not become a formula.
    SetCellText(param, mp::GroupName, e.groupName);
    SetCellText(param, mp::CompanyName, e.companyName);
    SetCellText(param, mp::SiteName.Of(site), e.siteName);
    // The site name is held in two places, which must agree; the data update reads this one.
    SetCellText(param, mp::SiteTable.Name(site), e.siteName);
    SetCellText(param, mp::SiteId.Of(site), e.siteId);
    SetCellText(param, mp::SiteBackupCode.Of(site), e.backupCode);
    for (int d = 1; d <= mp::kDepartments; ++d) {
        Flag(param, mp::DepartmentTable.Site(d, site), e.printed[d - 1]);
        Flag(param, mp::TwoPageTable.Site(d, site), e.twoPage[d - 1]);
    }
    for (int k = 1; k <= mp::kSchedules; ++k) Flag(param, mp::ScheduleTable.Site(k, site), e.schedules[k - 1]);
    SetCellText(param, mp::ImportFile, e.importFile);
    SetCellText(param, mp::BackupFolder, e.backupFolder);
    NumberOrEmpty(param, mp::NominalCodeLength, e.nominalCodeLength);
    SetCellText(param, mp::BalancingCode, e.balancingCode);
    NumberOrEmpty(param, mp::RoundingCode, e.rounding);
    SetCellText(param, mp::SiteExportFolder.Of(site), e.exportFolder);
    SetCellText(param, mp::SiteExportName.Of(site), e.exportName);
    NumberOrEmpty(param, mp::AccountsFontSize, e.fontAccounts);
    NumberOrEmpty(param, mp::NominalFontSize, e.fontNominal);
    SetCellText(param, mp::CustomerTextFile, e.textFile);
    Flag(param, mp::SiteExportFormat.Of(site), e.siteIdNames);
    // The print order takes no site: one order serves every site of the company.
    for (int d = 1; d <= mp::kDepartments; ++d)
        SetCellText(param, mp::DepartmentTable.PrintOrder(d), e.printOrder[d - 1]);
}

void RefreshData(Book& data, Book& head, const SettingsEntries& e,
                 const std::function<void(int)>& progress) {
    // Off until the definitions are copied and the lines filled, so that formulas are worked out
    // once, on the finished sheet.
    data.SetAutoRecalc(false);
    SetCellText(data, madata::Title, DataTitle(e.companyName, e.siteName));
    // Only the data book gets the group name in capitals; maparam.vts keeps it as typed.
    SetCellText(data, madata::GroupName, Upper(e.groupName));
    // The line definitions and the schedule structure, row for row.
    namespace ma = mahead::ma_col;
    namespace sh = mahead::sh_col;
    const int firstMa = mahead::kFirstMaRow, top = mahead::SchedulesTitle.row;
    // Source and target start at the same row number, because a line is identified by its row. The
    // columns from Text to TradingCode go over as one block and must therefore stand in the same
    // order in both books.
    CopyValuesBetween(head, mahead::kLines, firstMa, ma::Text, mahead::kLastMaRow, ma::TradingCode,
                      data, madata::kData, firstMa, madata::ma::Text);
    CopyValuesBetween(head, mahead::kSchedules, top, sh::Text, mahead::kLastShRow, sh::Code,
                      data, madata::kData, top, madata::sh::Text);
    CopyValuesBetween(head, mahead::kSchedules, top, sh::Used, mahead::kLastShRow, sh::Used,
                      data, madata::kData, top, madata::sh::Use);
    if (progress) progress(30);
    // Has to follow the copies: it is given only the data book and would otherwise work on the old
    // line definitions.
    FillAndClearLines(data, kFillAllStages, {30, 50, 60}, progress);
    data.SetAutoRecalc(true);
    data.Recalc();
}

}  // namespace

// Twenty-five different whole numbers between 1 and 25 must include each of them, so no search for
// gaps is needed. With "1", "2", "2" the third insert finds 2 already present and the order is
// refused.
bool IsPrintOrder(const std::array<std::string, 25>& order) {
    std::set<long> seen;
    for (const std::string& text : order) {
        const auto n = ParseWhole(text);
        if (!n || *n < 1 || *n > 25 || !seen.insert(*n).second) return false;
    }
    return true;
}

std::optional<EntryProblem> CheckSettings(const SettingsEntries& e) {
    if (!IsPrintOrder(e.printOrder))
        return EntryProblem{4, "Text11", 
                            "A department print order number may have been duplicated or the "
                            "department numbers may not include all numbers from 1 to 25 - "
                            "please check",
                            "Print Order Error"};
    // With limits 1 and 40, "40" passes while "41" and "40.5" fail. Blank text passes where
    // emptyOk is set, and NumberOrEmpty later clears the cell for it.
    auto whole = [](const std::string& t, long lo, long hi, bool emptyOk) {
        if (emptyOk && t.find_first_not_of(' ') == std::string::npos) return true;
        const auto n = ParseWhole(t);
        return n && *n >= lo && *n <= hi;
    };
    if (!whole(e.nominalCodeLength, 1, 40, true))
        return Problem(0, "NomLength", "the nominal code length must be a whole number from 1 to 40");
    // The limits are the same constants that MaLineWords prints, so the check and its message
    // cannot drift apart.
    if (!whole(e.rounding, madbase::kFirstListRow, madbase::kLastMaRow, true))
        return Problem(0, "Rounding", MaLineWords("rounding"));
    // Fractions such as 10.5 are accepted, but unlike the two fields above an empty size is
    // refused.
    const auto font = [](const std::string& t) {
        const auto n = ParseNumber(t);
        return n && *n >= 4 && *n <= 72;
    };
    if (!font(e.fontAccounts))
        return Problem(0, "Combo1", "the font size for accounts/schedule prints must be a number from 4 to 72");
    if (!font(e.fontNominal))
        return Problem(0, "Combo2", "the font size for nominal balance prints must be a number from 4 to 72");
    return std::nullopt;
}

// The systems with a code length of their own are sorted out first; the caller takes 0 as nothing
// to write.
int CodeLengthSheet(const std::string& systemCode) {
    if (dealer::OwnCodeLength(systemCode)) return 0;
    return maimport::ParserSheet(systemCode);
}

void SaveSettings(Book& param, const SettingsEntries& e, SessionState& s,
                  const std::function<void(int)>& progress) {
    WriteParam(param, e, s.SiteNumber);

    // The installation's copy of the parser keeps the last company's length, as before;
    // each run of Generate takes its own company's length into its copy (generate).
    Book import;
    import.ReadFile(s.RootFolder + "maimport.vts");
    // The second bound covers a maimport.vts that has fewer sheets than the system's parser number
    // asks for; the length is then not written.
    if (const int sheet = CodeLengthSheet(s.SystemCode); sheet > 0 && sheet <= import.SheetCount()) {
        // An empty length leaves the parser's own rule (its installed F1) in force.
        if (auto n = ParseNumber(e.nominalCodeLength))
            SetCellNumber(import, maimport::CodeLength(sheet), *n);
    }
    import.Recalc();

    Book head;
    head.ReadFile(s.SiteFolder + "mahead.vts");
    // The site's print flags of the departments become the headings' in-use flags.
    const workbooks::Cell used = mahead::ListTable.DepartmentUsed(1),
                          usedEnd = mahead::ListTable.DepartmentUsed(mahead::kDepartments),
                          flag = maparam::DepartmentTable.Site(1, s.SiteNumber),
                          flagEnd = maparam::DepartmentTable.Site(mahead::kDepartments, s.SiteNumber);
    // Takes the flags from param in memory, so WriteParam must already have stored the new ones
    // for this site.
    head.CopyRangeFrom(used.sheet, used.row, used.col, usedEnd.row, usedEnd.col, param, flag.sheet,
                       flag.row, flag.col, flagEnd.row, flagEnd.col);
    if (progress) progress(20);
    // Needed before RefreshData, which copies values out of this book and would otherwise pick up
    // results from before the new flags.
    head.Recalc();

    Book data;
    data.ReadFile(s.SiteFolder + "madata.vts");
    RefreshData(data, head, e, progress);

    // Built from the entries, because the session still holds the old names at this point.
    const std::string caption = DataTitle(e.companyName, e.siteName);
    Book hist;
    hist.ReadFile(s.SiteFolder + "mahist.vts");
    for (int sheet = 1; sheet <= mahist::kLastYearSheet; ++sheet) SetCellText(hist, mahist::Caption(sheet), caption);
    hist.Recalc();

    Book report;
    report.ReadFile(s.SiteFolder + "mareport.vts");
    // The new data book is not on disk yet, so the report is recalculated against the one in
    // memory.
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    // Released at once, so that the report does not go on holding a pointer to a local book.
    report.BindExternal("madata.vts", nullptr);

    param.SetActiveSheet(maparam::kSheet);
    param.Recalc();

    // The register last, read afresh under its lock and written before the lock goes: what
    // another program wrote to it meanwhile (a user added, a password changed) is kept.
    CompanyLock registerLock;
    Book companies;
    ReadRegisterUnderLock(registerLock, companies, s.RootFolder);
    SetCellText(companies, macomp::CompanyTable.Name(s.CompanyNumber), e.companyName);
    if (progress) progress(90);
    companies.Recalc();
    // The list holds plain pointers, so each book must stay alive until the call returns. An
    // exception from here skips the session update below.
    SaveTogether({{&import, s.RootFolder + "maimport.vts"},
                  {&head, s.SiteFolder + "mahead.vts"},
                  {&data, s.SiteFolder + "madata.vts"},
                  {&hist, s.SiteFolder + "mahist.vts"},
                  {&report, s.SiteFolder + "mareport.vts"},
                  {&companies, RegisterFile(s.RootFolder)},
                  {&param, s.CompanyFolder + "maparam.vts"}});
    // Reported only once all files are in place, so 100 means saved and not merely prepared.
    if (progress) progress(100);
    s.CompanyName = e.companyName;
    s.SiteName = e.siteName;
}

}  // namespace corvanel
