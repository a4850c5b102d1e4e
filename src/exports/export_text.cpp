#include "exports/export_text.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "exports/export_dest.h"
#include "exports/export_text_template.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel::exports {

namespace {

constexpr int kMaRows = 3160;
constexpr int kShRows = 6100;
constexpr int kScheduleBase = mahead::kTextFileScheduleBase;
constexpr int kLastWorkRow = kScheduleBase + kShRows;   // 9224
constexpr int kShCodeOffset = 5000;

int WholeRow(double v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0; }

// A sum of pence carries binary noise ("679.389999999999"): an amount with a fraction is
// written with two decimals; codes and whole amounts stay as they are.
void AmountsToTwoDecimals(Book& b, int sheet) {
    b.SetAutoRecalc(false);  // the book is written and dropped; nothing reads these cells
    char text[64];
    for (int r = 1; r <= b.LastRow(sheet); ++r)
        for (int c = 1; c <= b.LastCol(sheet); ++c) {
            const Value v = b.CellValue(sheet, r, c);
            if (!v.IsNumber() || !std::isfinite(v.number) || v.number == std::floor(v.number)) continue;
            const double rounded = std::round(v.number * 100) / 100;
            std::snprintf(text, sizeof text, "%.2f", rounded == 0 ? 0.0 : rounded);
            b.SetCellText(sheet, r, c, text);
        }
}

}  // namespace

void BuildGroupText(Book& data, const Book& heads, const std::string& siteNo, const std::string& monthText) {
    SessionState& s = Session();
    const int sh = madata::kData;
    data.SetActiveSheet(sh);
    // The whole sheet as values: the rows and columns deleted below would otherwise
    // re-evaluate formulas that read other workbooks by name, unbound here.
    data.FreezeSheet(sh);
    data.FillRight(1, 14, 1, 16);
    data.FillRight(1, 17, 1, 19);
    data.FillRight(1, 20, 1, 23);
    data.CopyValuesFrom(sh, kScheduleBase + 1, 1, data, sh, 1, 27, kShRows, 29);
    data.CopyValuesFrom(sh, kScheduleBase + 1, 14, data, sh, 1, 32, kShRows, 32);
    data.DeleteRange(1, 24, 1, 50, ShiftDirection::Columns);
    data.DeleteRange(1, 4, 1, 13, ShiftDirection::Columns);
    data.InsertRange(1, 1, 1, 3, ShiftDirection::Columns);
    data.MoveRange(kScheduleBase + 1, 3, kLastWorkRow, 4, 0, 1);

    SetBusyProgress(15);
    const mahead::TextFileDepartments& t = mahead::TextFileDepartmentTable;
    for (int n = 1; n <= mahead::kTextFileDepartments; ++n) {
        s.DeptName = QString::fromStdString(CellText(heads, t.Text(n))).toUpper().toStdString();
        const int first = WholeRow(CellNumber(heads, t.FirstRow(n)));
        const int last = WholeRow(CellNumber(heads, t.LastRow(n)));
        // An entry without a valid first or last row addresses nothing.
        if (first >= 1 && last <= madata::kLastRow)
            for (int r = first; r <= last; ++r) {
                data.SetCellText(sh, r, 1, siteNo);
                data.SetCellText(sh, r, 2, monthText);
                data.SetCellText(sh, r, 3, s.DeptName);
            }
        SetBusyProgress(15 + t.Row(n) * 15 / 209);
    }

    // Keep the numbered lines; drop headings and blank rows, a run at a time from the bottom.
    // The schedule lines follow the account lines at whatever row the count of numbered
    // account lines puts them; a fixed boundary would add 5000 to account codes, or miss
    // schedule codes, in a layout with another number of lines.
    int runEnd = 0, accounts = 0, schedules = 0;
    for (int r = kLastWorkRow; r >= 3; --r) {
        const double code = data.CellNumber(sh, r, 6);
        const bool keep = code > 4 && code < kShRows;
        if (keep) {
            ++(r > kScheduleBase ? schedules : accounts);
            data.SetCellText(sh, r, 4, data.CellText(sh, r, 4) + " " + data.CellText(sh, r, 5));
            if (runEnd) data.DeleteRange(r + 1, 1, runEnd, 1, ShiftDirection::Rows);
            runEnd = 0;
        } else if (!runEnd) {
            runEnd = r;
        }
    }
    if (runEnd) data.DeleteRange(3, 1, runEnd, 1, ShiftDirection::Rows);

    SetBusyProgress(50);
    data.DeleteRange(1, 5, 1, 5, ShiftDirection::Columns);
    data.SetCellText(sh, 1, 1, "SITE NO");
    data.SetCellText(sh, 1, 2, "MONTH");
    data.SetCellText(sh, 1, 3, "DEPT");
    const int lastAccountLine = 2 + accounts, lastScheduleLine = lastAccountLine + schedules;
    if (schedules > 0) data.FillDown(lastAccountLine, 1, lastScheduleLine, 2);
    for (int r = lastAccountLine + 1; r <= lastScheduleLine; ++r)
        data.SetCellNumber(sh, r, 5, data.CellNumber(sh, r, 5) + kShCodeOffset);
    SetBusyProgress(90);
    data.SetSelection(1, 1, 1, 1);
}

void ExportText(Corvanel& w) {
    // Scratch books of this export alone: the main window's stay as they are.
    Book MaData, MaDate, MaHead, MaParam, MaText;
    SessionState& s = Session();
    MaData.ReadFile(s.SiteFolder + "madata.vts");
    if (CellNumber(MaData, madata::ChecksFailing) != 0) {
        const int answer = TheDialogs().Msg(
            "There are validation entries that do not agree - please review these before exporting accounts - "
            "continue with export?",
            "Data Validation", Buttons::YesNo, Icon::Exclamation, 1);
        s.Answer = AsAnswer(answer);
        if (answer != AnswerYes) return;
    }
    MaHead.ReadFile(s.SiteFolder + "mahead.vts");
    ExportNaming naming{".txt", ".txt",
                        "You must enter a Site No in [utilities] [settings] before you can export the text file", {}};
    if (!NameExport(MaParam, MaDate, naming)) return;
    // The month column carries the current period in either name form.
    MaDate.ReadFile(s.CompanyFolder + "madate.vts");
    s.MonthName = CellText(MaDate, madate::MonthWord);
    const std::string caption = CellText(MaDate, madate::PeriodCaption);
    s.YearText = caption.size() >= 2 ? caption.substr(caption.size() - 2) : caption;
    const std::string monthText = s.MonthName + " " + s.YearText;
    const std::string siteNo = CellEntry(MaParam, maparam::SiteId.Of(s.SiteNumber));

    const auto file = PickExportPath(PathPickerMode::ExportTextFile, &w);
    if (!file) return;
    BeginExportBusy(" Exporting accounts as text file - please wait...   ");
    Book* out = &MaData;
    bool built = true;
    if (!BuildExport([&] {
            MaData.ReadFile(s.SiteFolder + "madata.vts");
            if (s.LayoutGroup == Layout::Tolverin) {
                built = BuildTemplateText(MaText, MaData, MaHead, siteNo, monthText);  // false: told, busy ended
                out = &MaText;
            } else {
                BuildGroupText(MaData, MaHead, siteNo, monthText);
            }
        }))
        return;
    if (!built) return;
    out->SetActiveSheet(1);
    AmountsToTwoDecimals(*out, 1);
    FinishExport(*file, [&](const std::string& path) { out->WriteFile(path, FileType::Text); },
                 "The Group text file has been saved as - ", true, 100);
}

}  // namespace corvanel::exports
