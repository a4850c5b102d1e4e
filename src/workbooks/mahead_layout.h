#pragma once
// Which department block layout a headings workbook has. Revision 3.28 placed the blocks 90
// rows apart for every group but "Tolverin" (95, the layout mahead.h calls tolverin); from
// 3.29 every group's blocks are 95 rows apart. Companies of either revision are opened, so
// readers of the blocks ask the workbook, never the layout group.
#include <cctype>
#include <string>

#include "workbooks/mahead.h"

namespace corvanel::mahead {

// G1 of sheet 1: the revision the upgrade program brought the site to, written with the
// last of the site's files, so that a run after a failure or a kill passes over the site.
inline constexpr Cell UpgradedRevision{kHeadings, 1, 7};

enum class BlockLayout { Unknown, Ordinary, Wide };  // 90 or 95 rows apart

namespace detail {
// The sheet-1 row that a line definition's formula reads ("Headings!A127&\"\""), 0 if none.
inline int ReferencedRow(const std::string& formula) {
    const auto bang = formula.find('!');
    if (bang == std::string::npos) return 0;
    std::size_t i = bang + 1;
    if (i < formula.size() && formula[i] == '$') ++i;
    while (i < formula.size() && std::isalpha(static_cast<unsigned char>(formula[i]))) ++i;
    if (i < formula.size() && formula[i] == '$') ++i;
    int row = 0;
    for (; i < formula.size() && std::isdigit(static_cast<unsigned char>(formula[i])); ++i)
        row = row * 10 + (formula[i] - '0');
    return row;
}
}  // namespace detail

// Read from the line definitions (sheet 2), whose formulas follow the blocks of sheet 1; a
// book whose line definitions were frozen to values is judged by the codes of sheet 1.
inline BlockLayout FindBlockLayout(const Book& head) {
    if (head.SheetCount() < kHeadings) return BlockLayout::Unknown;
    // A headings sheet alone (a consolidation headings export) has no line definitions.
    for (int d : {3, kDepartments}) {
        if (head.SheetCount() < kLines) break;
        const int ma = MaRowOfHeading(d, DepartmentFirstRow(d));
        const int row = detail::ReferencedRow(head.CellFormula(kLines, ma, ma_col::Text));
        if (row == DepartmentFirstRow(d, true)) return BlockLayout::Wide;
        if (row == DepartmentFirstRow(d)) return BlockLayout::Ordinary;
    }
    // A block's first line carries its MA row as its code in both layouts.
    const int ma = DepartmentFirstRow(3);
    if (head.CellNumber(kHeadings, DepartmentFirstRow(3, true), line_col::Code) == ma)
        return BlockLayout::Wide;
    if (head.CellNumber(kHeadings, DepartmentFirstRow(3), line_col::Code) == ma)
        return BlockLayout::Ordinary;
    return BlockLayout::Unknown;
}

// Sheet 1 lists what a headings sheet lists: the schedules numbered in order in L and most
// departments flagged "Y" or "N" in H. A site's mahead.vts, the consolidation headings and
// the budgeting product's headings.vts have it; no other workbook does.
inline bool IsHeadingsSheet(const Book& b) {
    if (b.SheetCount() < kHeadings) return false;
    int numbered = 0, flagged = 0;
    for (int n = 1; n <= kHeadingSchedules; ++n) {
        const Value v = b.CellValue(kHeadings, ListTable.Number(n).row, list_col::Number);
        numbered += v.IsNumber() && v.number == n;
        if (n > kDepartments) continue;
        const std::string flag = CellText(b, ListTable.DepartmentUsed(n));
        flagged += flag == "Y" || flag == "N";
    }
    return numbered == kHeadingSchedules && flagged >= kDepartments / 2;
}

// True for 95-row blocks; a book that shows neither layout is taken as the ordinary one.
inline bool HasWideBlocks(const Book& head) { return FindBlockLayout(head) == BlockLayout::Wide; }

// The root template of a block layout.
inline const char* HeadingsTemplate(bool wide) { return wide ? "mahead95.vts" : "mahead.vts"; }

}  // namespace corvanel::mahead
