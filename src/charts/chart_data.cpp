#include "charts/chart_data.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/book.h"
#include "platform/paths.h"
#include "platform/work_folder.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"
#include "workbooks/maprochart.h"
#include "workbooks/maprofile.h"

namespace corvanel {

namespace {

namespace mp = maprochart;
namespace field = maprofile::field;

// The whole number a profile cell holds; 0 for an empty or non-numeric one.
int WholeNumber(const Book& profile, workbooks::Cell c) {
    double n = 0;
    const std::string text = CellText(profile, c);
    if (!TextToNumber(text, n)) return 0;
    return static_cast<int>(n);
}

// Rows From to To of the history sheet, months and line texts (columns A-P), onto the line's
// sheet at column `toCol`; nothing when either end is 0 or the rows lie outside the history.
void CopyRange(Book& data, int sheet, int toCol, const Book& hist, int histSheet, int from, int to) {
    if (from <= 0 || to <= 0) return;
    if (from > to) std::swap(from, to);
    if (to > mp::kClearRow2) to = mp::kClearRow2;
    if (from > to) return;
    data.CopyRangeFrom(sheet, from, toCol, to, toCol + mp::kRangeCols - 1, hist, histSheet, from, 1, to,
                       mp::kRangeCols);
}

// The months a line has figures for: a current year's run to its company's current period
// (the open company's for a line read from the root's template); other years are whole.
class LineMonths {
public:
    LineMonths(const std::string& root, const Book& openDates) : root_(root), open_(Period(openDates)) {}

    int Of(int histSheet, const std::string& source) {
        if (histSheet != mahist::kCurrentYear) return 12;
        if (source.empty()) return open_;
        const std::string company = maprofile::SplitSourcePath(source).company;
        auto it = periods_.find(company);
        if (it == periods_.end()) {
            Book dates;
            dates.ReadFile(JoinStored(root_, company) + "madate.vts");
            it = periods_.emplace(company, Period(dates)).first;
        }
        return it->second;
    }

private:
    static int Period(const Book& dates) {
        return std::clamp(static_cast<int>(CellNumber(dates, madate::CurrentPeriod)), 0, 12);
    }
    std::string root_;
    int open_;
    std::map<std::string, int> periods_;
};

}  // namespace

std::string ProfileChartPath() { return RunFolder() + "maprochart.vts"; }

void BuildChartData(const ChartDataRequest& request, const Book& dates, Book& profile, Book& data,
                    Book& hist) {
    const std::string root = Session().RootFolder;
    profile.ReadFile(root + "maprofile.vts");
    const std::string dataPath = root + "maprochart.vts";
    data.ReadFile(dataPath);
    if (data.SheetCount() < mp::kSheetCount - 1)
        throw std::runtime_error(dataPath + " has fewer sheets than a chart workbook");
    data.SetAutoRecalc(false);
    const int ps = maprofile::kChartSheet, col = request.profileColumn;
    const auto line = [&](int i, int f) { return maprofile::LineCell(ps, col, i, f); };

    SetCellText(data, mp::ChartCaption, request.profileName);

    LineMonths months(root, dates);
    std::string loaded;  // the history workbook in `hist`, read once for lines that share it
    for (int i = 1; i <= mp::kLines; ++i) {
        const int sheet = mp::RangeSheet(i);
        data.SetActiveSheet(sheet);
        data.ClearRange(mp::kClearRow1, 1, mp::kClearRow2, mp::kClearCol2, ClearKind::All);
        const std::string source = CellText(profile, line(i, field::SourcePath));
        const std::string path = source.empty() ? root + "mahist.vts" : JoinStored(root, source) + "mahist.vts";
        if (path != loaded) {
            try {
                hist.ReadFile(path);
            } catch (const std::exception& e) {
                throw std::runtime_error("Line " + std::to_string(i) + " of the profile: " + e.what());
            }
            loaded = path;
        }
        // A line without a year word copies nothing: no other year stands in for it.
        const int histSheet = maprofile::YearSheet(CellText(profile, line(i, field::Year)));
        if (histSheet > 0) {
            CopyRange(data, sheet, mp::kFirstRangeCol, hist, histSheet,
                      WholeNumber(profile, line(i, field::Range1From)), WholeNumber(profile, line(i, field::Range1To)));
            CopyRange(data, sheet, mp::kSecondRangeCol, hist, histSheet,
                      WholeNumber(profile, line(i, field::Range2From)), WholeNumber(profile, line(i, field::Range2To)));
        }
        SetCellText(data, mp::Operator(i), CellText(profile, line(i, field::Operator)));
        try {
            SetCellNumber(data, mp::LineMonths(i), months.Of(histSheet, source));
        } catch (const std::exception& e) {
            throw std::runtime_error("Line " + std::to_string(i) + " of the profile: " + e.what());
        }
    }

    data.SetActiveSheet(mp::kChartSheet);
    for (int i = 1; i <= mp::kLines; ++i) {
        ClearCell(data, mp::LineLabel(i));
        const std::string label = CellText(profile, line(i, field::AxisLabel));
        if (!label.empty()) SetCellText(data, mp::LineLabel(i), label);
    }
    // The month headings as values.
    for (int m = 1; m <= 12; ++m) {
        const Value v = CellValue(dates, madate::MonthHeader(m));
        if (v.IsNumber())
            SetCellNumber(data, mp::MonthHeading(m), v.number);
        else
            SetCellText(data, mp::MonthHeading(m), CellText(dates, madate::MonthHeader(m)));
    }
    for (int i = 1; i <= mp::kLines; ++i) {
        SetCellNumber(data, mp::LineReverse(i), WholeNumber(profile, line(i, field::ReverseSign)));
        const bool budget = CellText(profile, line(i, field::Year)) == "Budget";
        int code = mp::kCodeMonthly;
        if (request.cumulative) code = budget ? mp::kCodeBudgetCumulative : mp::kCodeCumulative;
        else if (budget) code = mp::kCodeBudgetMonthly;  // budget months are month amounts already
        SetCellNumber(data, mp::LineDataCode(i), code);
    }
    data.SetActiveSheet(mp::kChartSheet);
    data.SetSelection(1, 1, 1, 1);
    data.SetAutoRecalc(true);
    data.Recalc();
    data.Recalc();
    // The template in the root stays as installed: the built chart is this user's own.
    data.WriteFile(ProfileChartPath(), FileType::Workbook);
}

}  // namespace corvanel
