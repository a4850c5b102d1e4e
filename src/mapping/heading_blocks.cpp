#include "mapping/heading_blocks.h"

#include "workbooks/mahead.h"

namespace corvanel {

namespace {
HeadingBlock Of(mahead::Block b) { return {b.first, b.last}; }
}  // namespace

HeadingBlock DepartmentBlock(int d, std::string_view layoutGroup) {
    return Of(mahead::DepartmentBlock(d, layoutGroup == "Tolverin"));
}

HeadingBlock ScheduleBlock(int s) { return Of(mahead::ScheduleBlock(s)); }

HeadingBlock AnalysisBlock(int r) { return Of(mahead::AnalysisBlock(r)); }

}  // namespace corvanel
