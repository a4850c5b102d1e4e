#pragma once
// FillAndClearLines: spreads the template formulas of madata.vts rows 4 and 2404 down the
// lines and empties the lines out of use. The caller has madata.vts loaded, recalculates,
// and writes it; this step recalculates and saves nothing. Callers turn the book's automatic
// recalculation off around it, so that the row-by-row clearing does not recalculate.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/book.h"

namespace corvanel {

enum FillStage : unsigned {
    kFillTrialBalanceLines = 1,  // MA rows 5-2400 from row 4
    kFillStatisticsLines = 2,    // MA rows 2405-3003 from row 2404
    kFillShLines = 4,            // SH rows 5-6100 from row 4, column 32
    kFillAllStages = 7,
};

// What the caller does after the fill. A whole recalculation puts back the value of every
// formula, so a line that the fill would change in nothing but values is left alone: one
// that holds its template's formulas already, or one about to be emptied that has the
// template's formats. With a partial one (automatic recalculation switched back on) every
// fill is a write whose readers are recalculated.
enum class AfterFill { PartialRecalc, WholeRecalc };

// The cells of madata.vts whose values FillAndClearLines decides on (its sheet 1), for
// the stages given: a caller that recalculates only part of the book first brings them
// up to date.
std::vector<CellRange> FillAndClearReads(unsigned stages);

// stages: any of FillStage, always run in the order above. barStarts: the progress value at
// the start of each stage; progress (may be empty) receives the bar after each row, but
// only when its whole-number value moves.
void FillAndClearLines(Book& madata, unsigned stages, const std::array<double, 3>& barStarts,
                       const std::function<void(int)>& progress,
                       AfterFill after = AfterFill::PartialRecalc);

// Reads madata.vts at templatePath, fills every line of it, and keeps the order of its
// formulas (Book::KeepOrderAsWhole): every site's data, whose formula cells are some of
// those, then takes its order from it. Done while the program waits for its user; a
// template that cannot be read is passed over. Whether the order is kept.
bool KeepDataOrder(const std::string& templatePath);

// What the program keeps of the templates of rootFolder (ending '/') while it waits for its
// user: their formulas (KeepTemplateFormulas), then the order of the sites' data.
void KeepTemplates(const std::string& rootFolder);

}  // namespace corvanel
