/*
 * Passes each block request to the mahead layout functions and returns their first and last rows
 * as a HeadingBlock, adding no range check.
 */
#include "mapping/heading_blocks.h"

#include "workbooks/mahead.h"

namespace corvanel {

namespace {
HeadingBlock Of(mahead::Block b) { return {b.first, b.last}; }
}  // namespace

HeadingBlock DepartmentBlock(int d, bool wideBlocks) {
    return Of(mahead::DepartmentBlock(d, wideBlocks));
}

HeadingBlock ScheduleBlock(int s) { return Of(mahead::ScheduleBlock(s)); }

HeadingBlock AnalysisBlock(int r) { return Of(mahead::AnalysisBlock(r)); }

}  // namespace corvanel
