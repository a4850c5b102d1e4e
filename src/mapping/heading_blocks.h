#pragma once
// Where the heading blocks of a headings sheet (mahead.vts sheet 1, macons.vts sheet 22)
// lie. Department blocks begin 90 rows apart, or 95 in a workbook with the wide layout
// (mahead::FindBlockLayout); the block's title is column A of the row above its first row.

namespace corvanel {

struct HeadingBlock {
    int first = 0, last = 0;
    bool operator==(const HeadingBlock&) const = default;
};

HeadingBlock DepartmentBlock(int department, bool wideBlocks);  // 1..21
HeadingBlock ScheduleBlock(int schedule);                       // 1..30
HeadingBlock AnalysisBlock(int report);                         // 1..30

}  // namespace corvanel
