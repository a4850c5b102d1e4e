#pragma once
// The workbooks that a configuration save derives from maparam.vts, madate.vts and
// mahead.vts, prepared in memory for the current site. Nothing here writes a file.
#include <array>
#include <functional>
#include <string>

#include "platform/book.h"
#include "workbooks/layout_group.h"

namespace corvanel {

struct RebuildInput {
    const Book& MaParam;     // with the new options
    Book& MaDate;            // recalculated with the new periods
    Book& MaHead;            // recalculated with the new names and sections
    std::string rootFolder, siteFolder;
    Layout layoutGroup = Layout::Other;
    std::array<double, 13> widths{};  // checked, in characters
    bool hideParts = false, hideFastFit = false;
    std::array<double, 12> debitCodes{}, creditCodes{};
};

struct DerivedBooks {
    Book MaTrend, MaHist, MaDbase, MaData, MaReport;
    bool reportBuilt = false;  // false: no report source (Standard without style 1 or 2)
};

// Each step of the rebuild, in order; progress receives the bar values.
void RebuildTrendMonths(const RebuildInput& in, DerivedBooks& out);
void RebuildLineColumns(const RebuildInput& in, DerivedBooks& out);
void RebuildHistoryMonths(const RebuildInput& in, DerivedBooks& out);
void RebuildData(const RebuildInput& in, DerivedBooks& out);
void RebuildReport(const RebuildInput& in, DerivedBooks& out);

}  // namespace corvanel
