#pragma once
// Where the heading blocks of a headings sheet (mahead.vts sheet 1, macons.vts sheet 22)
// lie. Department blocks follow the layout group: "Tolverin" 95 rows apart, every other
// group 90 rows apart; the block's title is column A of the row above its first row.
#include <string_view>

namespace corvanel {

struct HeadingBlock {
    int first = 0, last = 0;
    bool operator==(const HeadingBlock&) const = default;
};

HeadingBlock DepartmentBlock(int department, std::string_view layoutGroup);  // 1..21
HeadingBlock ScheduleBlock(int schedule);                                    // 1..30
HeadingBlock AnalysisBlock(int report);                                      // 1..30

}  // namespace corvanel
