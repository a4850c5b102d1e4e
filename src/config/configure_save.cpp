/*
 * Checks the entries of the configuration window and carries them into the workbooks that depend
 * on them. The writing helpers dereference parsed entries and so rely on CheckConfigure having
 * passed, which is why SaveConfigure runs it before it touches a book. It then updates the period,
 * parameter and heading books, lets the rebuild steps derive the others from them in memory, and
 * hands the whole set to SaveTogether. The session's own copies of the settings change last, after
 * that call has returned.
 */
#include "config/configure_save.h"

#include <QString>

#include <cmath>

#include "config/configure_rebuild.h"
#include "config/entry_checks.h"
#include "config/save_together.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"
#include "workbooks/matrend.h"

namespace corvanel {

namespace {

const char* YN(bool on) { return on ? "Y" : "N"; }

EntryProblem Problem(int tab, const std::string& control, const std::string& what) {
    return {tab, control, "Invalid Entry - " + what, "Entry Error"};
}

bool Blank(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

bool WholeIn(const std::string& t, long lo, long hi) {
    const auto n = ParseWhole(t);
    return n && *n >= lo && *n <= hi;
}

// The value is rounded to whole 1/256 steps: 0.001 rounds to 0 and is refused, 0.002 rounds to 1
// and passes, 127.99 gives 32765 and passes, and 128 gives 32768, one too many.
std::optional<double> Width(const std::string& t) {
    const auto w = ParseNumber(t);
    // A width is set in 1/256 of a character and must stay below 32,768; 0 would leave the
    // column as it was.
    if (!w || std::lround(*w * 256) <= 0 || std::lround(*w * 256) >= 32768) return std::nullopt;
    return w;
}

void WriteParam(Book& p, const ConfigureEntries& e, const SessionState& s) {
    namespace mp = maparam;
    const int site = s.SiteNumber;
    for (int d = 1; d <= mp::kDepartments; ++d) {
        // The name is read back from the cell to decide the flag. An empty one sets the site's
        // flag to N, but a name does not set it to Y: the flag then stays as it was.
        SetCellText(p, mp::SiteDepartmentName(d, site), e.departmentNames[d - 1]);
        if (CellText(p, mp::SiteDepartmentName(d, site)).empty())
            SetCellText(p, mp::DepartmentTable.Site(d, site), "N");
    }
    // An index of -1, which SystemIndex gives for an unknown code, leaves the stored code alone.
    if (e.systemIndex >= 0) SetCellText(p, mp::SystemCode, AccountingSystems()[e.systemIndex].code);
    // The MA code is a number to its readers.
    if (const auto code = ParseWhole(e.interSiteCode)) SetCellNumber(p, mp::InterSiteCode, *code);
    else ClearCell(p, mp::InterSiteCode);
    const std::pair<workbooks::Cell, bool> flags[] = {
        {mp::PrintWithDifference, e.scheduleDifference},
        {mp::BackupToHardDisk, e.backupToDisk},
        {mp::AccountAnalysis, e.accountAnalysis},
        {mp::HeadingsOnSystemMenu, e.moveHeadings},
        {mp::NominalOnSystemMenu, e.moveRecords},
        {mp::StandAlone, e.standAlone},
        {mp::NoBackupAtMonthEnd, e.noMonthEndBackup},
        {mp::NonUkNumbers, e.nonUkNumbers},
        {mp::CompositeReporting, e.composites},
        {mp::TwoPagePrinting, e.twoPagePrinting},
        {mp::DisablePrinterSelection, e.disablePrinterSelection}};
    for (const auto& [cell, on] : flags) SetCellText(p, cell, YN(on));
    // In the other layouts the stored style and both switches stay as they are.
    if (s.LayoutGroup == Layout::Standard) {
        if (e.reportStyle == 1 || e.reportStyle == 2) SetCellNumber(p, mp::ReportStyle, e.reportStyle);
        SetCellText(p, mp::HidePartsSplLines, YN(e.hideParts));
        SetCellText(p, mp::HideFastFitSphLines, YN(e.hideFastFit));
    }
    // e.options is indexed from 1 to 6 like CheckOption, while the other entry arrays used here
    // start at 0.
    for (int i = 1; i <= 6; ++i) SetCellText(p, CheckOption(i), YN(e.options[i]));
    SetCellText(p, mp::HideZeroRows, YN(e.hideZeroRows));
    SetCellText(p, mp::ShowMaCode, YN(e.showMaCode));
    SetCellText(p, mp::ShowLineNo, YN(e.showLineNo));
    for (int i = 1; i <= 13; ++i) SetCellNumber(p, mp::ReportColumnWidth(i - 1), *Width(e.widths[i - 1]));
    // Print areas are the user's text; a text starting "=" must not become a formula.
    for (int d = 1; d <= mp::kDepartments; ++d)
        SetCellText(p, mp::DepartmentTable.PrintArea(d), e.departmentAreas[d - 1]);
    for (int k = 1; k <= mp::kSchedules; ++k) SetCellText(p, mp::ScheduleTable.PrintArea(k), e.scheduleAreas[k - 1]);
}

void WriteHead(Book& h, const ConfigureEntries& e) {
    using mahead::ListTable;
    SetCellText(h, mahead::HidePartsLines, YN(e.hideParts));
    SetCellText(h, mahead::HideFastFitLines, YN(e.hideFastFit));
    for (int d = 1; d <= mahead::kDepartments; ++d) {
        SetCellText(h, ListTable.DepartmentName(d), e.departmentNames[d - 1]);
        if (e.departmentNames[d - 1].empty()) SetCellText(h, ListTable.DepartmentUsed(d), "N");
    }
    SetCellText(h, mahead::NamedVehicleSections, YN(e.namedSections));
    for (int i = 1; i <= mahead::kVehicleSections; ++i) {
        // An unused section loses its name in the workbook even if the entry still holds one, and
        // its schedule title falls back to the bare words. Section 1, used and named "Vans",
        // titles schedule kFirstVehicleSchedule "VEHICLE SCHEDULE VANS".
        const bool used = e.sectionUsed[i - 1];
        const std::string name = e.sectionNames[i - 1];
        const int schedule = mahead::kFirstVehicleSchedule - 1 + i;
        SetCellText(h, mahead::VehicleSectionName(i), used ? name : "");
        SetCellText(h, mahead::VehicleSectionUsed(i), YN(used));
        SetCellText(h, ListTable.ScheduleName(schedule),
                    used ? "VEHICLE SCHEDULE " + QString::fromStdString(name).toUpper().toStdString()
                         : std::string("VEHICLE SCHEDULE"));
        SetCellText(h, ListTable.ScheduleUsed(schedule), YN(used));
    }
}

}  // namespace

// The caller must keep i within 1 to 6. The order here ties e.options to the cells, so moving an
// entry would store an option under another one's cell.
workbooks::Cell CheckOption(int i) {
    static constexpr workbooks::Cell options[] = {
        maparam::JournalProcessing,    maparam::ShowVarianceMonth,   maparam::ShowVarianceYtd,
        maparam::ShowMonthPreviousYtd, maparam::ShowYtdPreviousYear, maparam::ShowZeroValue};
    return options[i - 1];
}

// The position in this list is what the entries carry as systemIndex, and SystemIndex returns the
// same number. The loop there counts to 19 on its own, so a new system means a change in both
// places.
const std::array<AccountingSystem, 19>& AccountingSystems() {
    static const std::array<AccountingSystem, 19> systems = {{
        {"ADP Modems", "A"}, {"Axapta", "P"}, {"BMW", "B"}, {"Darts", "F"},
        {"Datawork", "D"}, {"DMS-Navigator", "N"}, {"Ego", "EG"}, {"Elite", "L"},
        {"Excel Spreadsheet", "E"}, {"Global", "G"}, {"Kerridge", "K"},
        {"Kerridge - IR", "I"}, {"Kerridge - IR2012", "IR"},
        {"Kerridge Spreadsheet Interface", "S"}, {"Mercedes", "M"}, {"Pinnacle", "C"},
        {"Sage", "SA"}, {"SAP", "SP"}, {"Special", "X"},
    }};
    return systems;
}

// "B" gives 2. The match is exact, so a code in lower case counts as unknown.
int SystemIndex(const std::string& code) {
    for (int i = 0; i < 19; ++i)
        if (code == AccountingSystems()[i].code) return i;
    return -1;
}

std::optional<int> ParsePeriod(const std::string& text) {
    const auto n = ParseWhole(text);
    if (!n || *n < 1 || *n > 12) return std::nullopt;
    return static_cast<int>(*n);
}

// Stops at the first problem, in the order of the tabs, so one call reports one entry. The
// inter-site code and the print areas may be blank, and a blank inter-site code makes WriteParam
// clear its cell.
std::optional<EntryProblem> CheckConfigure(const ConfigureEntries& e) {
    if (!Blank(e.interSiteCode) && !WholeIn(e.interSiteCode, madbase::kFirstListRow, madbase::kLastMaRow))
        return Problem(0, "Text7", MaLineWords("inter-site balances"));
    if (!ParsePeriod(e.firstPeriod))
        return Problem(2, "Text2", "the first period of the financial year must be a whole number from 1 to 12");
    if (!ParsePeriod(e.processingPeriod))
        return Problem(2, "Text3", "the first processing period must be a whole number from 1 to 12");
    if (!WholeIn(e.processingYear, 1900, 9999))
        return Problem(2, "Text4", "the first processing year must be a year such as 2026");
    for (int i = 1; i <= 12; ++i) {
        if (!WholeIn(e.debitCodes[i - 1], 0, 16384))
            return Problem(3, "Text5(" + std::to_string(i) + ")",
                           "debit MA code " + std::to_string(i) + " must be a whole number");
        if (!WholeIn(e.creditCodes[i - 1], 0, 16384))
            return Problem(3, "Text6(" + std::to_string(i) + ")",
                           "credit MA code " + std::to_string(i) + " must be a whole number");
    }
    for (int d = 1; d <= 25; ++d)
        if (!Blank(e.departmentAreas[d - 1]) && !IsPrintArea(e.departmentAreas[d - 1]))
            return Problem(4, "Text8(" + std::to_string(d) + ")",
                           "the print area of department " + std::to_string(d) +
                               " must be a range such as A1:AG200");
    for (int k = 1; k <= 12; ++k)
        if (!Blank(e.scheduleAreas[k - 1]) && !IsPrintArea(e.scheduleAreas[k - 1]))
            return Problem(5, "Text9(" + std::to_string(k) + ")",
                           "the print area of schedule " + std::to_string(k) +
                               " must be a range such as A1:R60");
    for (int i = 1; i <= 13; ++i)
        if (!Width(e.widths[i - 1]))
            return Problem(6, "Text10(" + std::to_string(i) + ")",
                           "a report column width must be a number of characters above 0 and below 128");
    return std::nullopt;
}

ConfigureResult SaveConfigure(ConfigureBooks books, const ConfigureEntries& e, SessionState& s,
                              const std::function<void(int)>& progress) {
    const auto bar = [&](int value) {
        if (progress) progress(value);
    };
    // Runs here whatever the caller has checked, because the dereferences below depend on it; no
    // book has been changed yet when it throws.
    if (const auto problem = CheckConfigure(e)) throw std::runtime_error(problem->text);
    bar(10);
    Book& date = books.MaDate;
    SetCellNumber(date, madate::FirstMonth, *ParsePeriod(e.firstPeriod));
    SetCellNumber(date, madate::CurrentPeriod, *ParsePeriod(e.processingPeriod));
    SetCellNumber(date, madate::FirstYear, static_cast<double>(*ParseWhole(e.processingYear)));
    // The rebuild copies values, not formulas, so the month words must be recalculated before a
    // step reads them. MaHead is recalculated below for the same reason.
    date.Recalc();
    WriteParam(books.MaParam, e, s);
    WriteHead(books.MaHead, e);
    books.MaHead.Recalc();

    // Holds references to the three books, not copies, so the rebuild steps see the cells just
    // written.
    RebuildInput in{books.MaParam, date, books.MaHead, s.RootFolder, s.SiteFolder, s.LayoutGroup};
    for (int i = 0; i < 13; ++i) in.widths[i] = *Width(e.widths[i]);
    for (int i = 0; i < 12; ++i) {
        in.debitCodes[i] = static_cast<double>(*ParseWhole(e.debitCodes[i]));
        in.creditCodes[i] = static_cast<double>(*ParseWhole(e.creditCodes[i]));
    }
    // Outside the "Standard" layout the two boxes are hidden and clear.
    in.hideParts = s.LayoutGroup == Layout::Standard && e.hideParts;
    in.hideFastFit = s.LayoutGroup == Layout::Standard && e.hideFastFit;

    DerivedBooks out;
    // The order counts: RebuildHistoryMonths works on the history loaded by RebuildLineColumns,
    // and RebuildReport reads the data book finished by RebuildData.
    RebuildTrendMonths(in, out);
    bar(30);
    RebuildLineColumns(in, out);
    bar(50);
    RebuildHistoryMonths(in, out);
    bar(35);
    RebuildData(in, out);
    bar(70);
    RebuildReport(in, out);
    bar(90);

    Book& param = books.MaParam;
    param.SetActiveSheet(maparam::kSheet);
    param.SetActiveCell(1, 1);
    param.Recalc();
    std::vector<BookFile> files = {
        {&date, s.CompanyFolder + "madate.vts"},
        {&out.MaTrend, s.RootFolder + matrend::HistoryTemplate(s.LayoutGroup)},
        {&books.MaHead, s.SiteFolder + "mahead.vts"},
        {&out.MaDbase, s.SiteFolder + "madbase.vts"},
        {&out.MaHist, s.SiteFolder + "mahist.vts"},
        {&out.MaData, s.SiteFolder + "madata.vts"}};
    // Without a built report there is nothing to store, so the book is left off the list and the
    // site's mareport.vts stays.
    if (out.reportBuilt) files.push_back({&out.MaReport, s.SiteFolder + "mareport.vts"});
    files.push_back({&param, s.CompanyFolder + "maparam.vts"});
    SaveTogether(files);
    bar(100);

    // The session changes only after SaveTogether has returned, so an exception before this point
    // leaves it as it was. The code is read back from the book, because a systemIndex of -1 keeps
    // the stored one.
    s.SystemCode = CellEntry(param, maparam::SystemCode);
    s.NoMonthEndBackup = e.noMonthEndBackup;
    s.NonUkNumbers = e.nonUkNumbers;
    return {out.reportBuilt};
}

}  // namespace corvanel
